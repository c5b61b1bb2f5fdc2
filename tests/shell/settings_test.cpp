/*
 * Exercises how the settings are read from and written to the ini file, and how the first start
 * prepares the program folder. Each test has a temporary directory of its own and needs no
 * database. A TGlobal reads the file when it is made and writes it in saveSettings() and again
 * when it is destroyed, so the inner scopes decide when the file changes and have to end before a
 * test reads it back.
 */
#include "platform/ini/inifile.h"
#include "platform/text/gbk.h"
#include "shell/global.h"
#include "shell/installation.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The order counts: the first test expects the keys on the lines after the section heading in just
// this sequence.
const QStringList keyOrder = {"server_name", "strfd",   "strtmd",   "stryfje",      "strleft",
                              "strcom",      "strsydw", "strdyr",   "strqyfz",      "strfzje",
                              "strfdxr",     "strdxgg", "icom",     "strdxnr",      "strghf",
                              "strkqx",      "strjczy", "strjdyfs", "export_folder"};

// The file is read without text mode, so a carriage return would stay at the end of its line and
// break the exact comparisons.
QStringList fileLines(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return gbk::decode(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(Settings, NoIniFileGivesDefaultsAndExitWritesOnlyJudgeWithAllKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veloquant.ini");
    {
        TGlobal settings(path);
        EXPECT_EQ(settings.server_name, "127.0.0.1");
        EXPECT_EQ(settings.strfd, "01");
        EXPECT_EQ(settings.strsydw, "Torvan软件");
        EXPECT_EQ(settings.strdyr, "否");
        EXPECT_EQ(settings.strfzje, "0.02");
        EXPECT_EQ(settings.strfdxr, "N");
        EXPECT_EQ(settings.strghf, "是");
        EXPECT_EQ(settings.strjczy, "admin");
        EXPECT_EQ(settings.strjdyfs, "1");
        EXPECT_TRUE(settings.strdxnr.isEmpty());
        EXPECT_TRUE(settings.export_folder.isEmpty());
        EXPECT_FALSE(settings.strdxgg.isEmpty());
        // Reading must not create the file; it appears when the scope ends and the object is
        // destroyed.
        EXPECT_FALSE(QFile::exists(path));
    }
    const QStringList lines = fileLines(path);
    // One heading and nineteen keys make 20 lines. The check is fatal because the loop below
    // indexes up to lines[19].
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "[Judge]");
    for (int i = 0; i < keyOrder.size(); ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(keyOrder[i] + "=")) << lines[i + 1].toStdString();
}

TEST(Settings, LowerCaseSectionIsReadAndWrittenBackIntoTheSameSection) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veloquant.ini");
    {
        // The scope closes the file, so its bytes are on disk before TGlobal reads them.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(gbk::encode("[judge]\r\nserver_name=db.local\r\nstrsydw=平衡车租赁中心\r\nstrdxnr=\r\nstrdyr=\r\n"));
    }
    {
        TGlobal settings(path);
        EXPECT_EQ(settings.server_name, "db.local");
        EXPECT_EQ(settings.strsydw, "平衡车租赁中心");
        EXPECT_EQ(settings.strdyr, "") << "a key present with an empty value reads as empty";
        settings.strfd = "07";
        settings.saveSettings();
    }
    const QStringList lines = fileLines(path);
    EXPECT_EQ(lines.count("[judge]"), 1);
    EXPECT_FALSE(lines.contains("[Judge]"));
    EXPECT_TRUE(lines.contains("strsydw=平衡车租赁中心"));
    EXPECT_TRUE(lines.contains("strfd=07"));
    EXPECT_TRUE(lines.contains("strdyr="));
    // The file began with four keys; the other fifteen joined them under the same heading, again
    // 20 lines in all.
    EXPECT_EQ(lines.size(), 20);
}

TEST(Settings, OtherSectionsSurviveTheWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("veloquant.ini");
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("[Installation]\ndatabase=postgresql\n");
    }
    { TGlobal settings(path); }
    // A fresh IniFile reads what reached the disk, not what the settings object held in memory.
    IniFile ini(path);
    ini.load();
    EXPECT_EQ(ini.value("Installation", "database"), "postgresql");
    EXPECT_EQ(ini.value("Judge", "strjdyfs"), "1");
}

TEST(Settings, RefusedWriteRaisesAndKeepsTheValue) {
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the file cannot be created. The destructor meets the
    // same path at the end of the test and has to keep that failure to itself, as an exception
    // leaving it would end the process.
    TGlobal settings(dir.filePath("missing/veloquant.ini"));
    settings.strdyr = "是";
    EXPECT_THROW(settings.saveSettings(), std::runtime_error);
    EXPECT_EQ(settings.strdyr, "是");
}

// The first start in a program folder writes the installation section with every key at its
// shipped value, after which the settings read from the file are the shipped ones, and makes
// the backup folder; a later start leaves the installer's section as it stands.
TEST(Settings, FirstStartWritesTheInstallationSectionAndMakesTheBackupFolder) {
    QTemporaryDir dir;
    // Puts the variable back however the test ends, a fatal assertion included. A null value means
    // it was not set before and is removed again; an empty one is restored as empty.
    struct Home {
        QByteArray before = qgetenv("VELOQUANT_HOME");
        ~Home() { before.isNull() ? qunsetenv("VELOQUANT_HOME") : qputenv("VELOQUANT_HOME", before); }
    } restored;
    qputenv("VELOQUANT_HOME", dir.path().toLocal8Bit());
    const QString path = dir.filePath("veloquant.ini");

    prepareProgramFolder(path);
    EXPECT_TRUE(QFileInfo(dir.filePath("backup")).isDir());
    QStringList lines = fileLines(path);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "[Installation]");
    for (const char* key :
         {"database=sqlite", "sqlite_file=dat/iddb.sqlite3", "port=8829", "database_name=iddb",
          "user=", "printer=", "print_folder=print", "admin_password=1", "station_cashier=hidden",
          "backup=hidden", "lending=hidden", "idcard_work_folder=dat/idcard"})
        EXPECT_TRUE(lines.contains(key)) << key;
    IniFile ini(path);
    ini.load();
    Installation read;
    // Both start from values unlike the shipped ones, so finding hidden and 8829 after load()
    // proves that they came from the file.
    read.stationCashier = "shown";
    read.port = 1;
    read.load(ini);
    EXPECT_EQ(read.stationCashier, "hidden");
    EXPECT_EQ(read.port, 8829);
    EXPECT_EQ(read.mifareKeyHex, Installation().mifareKeyHex);

    // Stands for an installer's own choice. If the second call wrote the section afresh, the
    // database would be sqlite again and the lines would differ.
    ini.setValue("installation", "database", "postgresql");
    ini.save();
    lines = fileLines(path);
    // With the section present and the folder gone, the next call shows that the two are made
    // independently of each other.
    QDir(dir.filePath("backup")).removeRecursively();
    prepareProgramFolder(path);
    EXPECT_EQ(fileLines(path), lines) << "written once";
    EXPECT_TRUE(QFileInfo(dir.filePath("backup")).isDir()) << "made again when it is gone";
}
