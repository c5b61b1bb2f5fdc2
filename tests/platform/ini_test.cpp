/*
 * Drives IniFile through real files in a temporary folder: set up a file or leave it out, look up
 * or set values, save, then compare what is on disk. The helpers convert to and from GBK, so the
 * tests can state contents as ordinary text.
 */
#include "platform/ini/inifile.h"
#include "platform/text/gbk.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The QFile closes on return, so the bytes are on disk before the caller loads the path.
QString writeFile(const QTemporaryDir& dir, const QString& text) {
    const QString path = dir.filePath("app.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(gbk::encode(text));
    return path;
}

QString readGbkFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return gbk::decode(f.readAll());
}

} // namespace

TEST(IniFile, MatchesSectionsAndKeysWithoutRegardToCase) {
    QTemporaryDir dir;
    IniFile ini(writeFile(dir, "[judge]\r\nServer_Name = 10.0.0.5 \r\nempty=\r\n"));
    ini.load();
    EXPECT_EQ(ini.value("JUDGE", "server_name"), "10.0.0.5");
    EXPECT_TRUE(ini.contains("Judge", "EMPTY"));
    EXPECT_EQ(ini.value("Judge", "empty", "fallback"), "");
    // A null QString also equals "", so it takes this check to show that a present but empty key
    // gives a non-null value.
    EXPECT_FALSE(ini.value("Judge", "empty", "fallback").isNull());
    EXPECT_EQ(ini.value("Judge", "missing", "fallback"), "fallback");
    EXPECT_EQ(ini.value("Other", "server_name", "x"), "x");
}

TEST(IniFile, WritesIntoTheExistingSectionAndKeepsEverythingElse) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "; kept\n[Installation]\ndatabase=postgresql\n\n[judge]\nstrfd=02\n");
    IniFile ini(path);
    ini.load();
    ini.setValue("Judge", "strfd", "03");
    ini.setValue("Judge", "strsydw", "托万软件");
    ini.save();
    // The new key lands after the section's last one, and the header stays [judge] though the
    // calls say Judge.
    EXPECT_EQ(readGbkFile(path),
              "; kept\n[Installation]\ndatabase=postgresql\n\n[judge]\nstrfd=03\nstrsydw=托万软件\n");
}

TEST(IniFile, NewSectionTakesTheGivenSpellingAndGbkTextSurvives) {
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    IniFile ini(path);
    // No file exists yet; load must accept that.
    ini.load();
    ini.setValue("Judge", "strsydw", "Torvan软件");
    ini.save();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as raw bytes, since decoding with gbk could hide a mistake that encode and decode
    // share.
    EXPECT_EQ(f.readAll(), QByteArray("[Judge]\nstrsydw=Torvan\xC8\xED\xBC\xFE\n"));
    IniFile again(path);
    again.load();
    EXPECT_EQ(again.value("judge", "strsydw"), "Torvan软件");
}

TEST(IniFile, SaveIntoMissingFolderThrows) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("no/such/folder/app.ini"));
    ini.setValue("Judge", "a", "b");
    EXPECT_THROW(ini.save(), std::runtime_error);
}
