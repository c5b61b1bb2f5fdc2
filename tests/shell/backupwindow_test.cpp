/*
 * Drives the backup window as an operator would, by clicking its buttons while the fixture's
 * dialogs object supplies the chosen files and the answers and records what was shown. SetUp signs
 * in the super user, stores four rows and opens the window. Answers have to be given before the
 * click that needs them. The window closes after a successful backup or restore, so tests call
 * open() again before the next step. Refusals are checked by their message and by unchanged
 * contents, successes by the files or rows that result.
 */
#include "platform/db/schema.h"
#include "shell/dbware.h"
#include "shell/xtbf.h"
#include "tests/shell/backupfixture.h"
#include "tests/support/typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

// The backup window: its options, refusals and messages, and restore for the super user.
class BackupWindow : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // asked for here before any database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The space at the end matters: the restore controls are expected to show for this code,
        // so the check for the super user has to cope with a padded one.
        shared.operatorCode = QStringLiteral("admin ");
        addRows(1, 4);
        open();
    }

    void open() {
        // The new window is built before the assignment destroys the old one. Pointers to widgets
        // of the earlier window are invalid afterwards.
        form = std::make_unique<TFormxtbf>();
        form->show();
    }

    // Chooses the restore option and the file through the "..." of the restore source.
    void chooseRestoreFile(const QString& file) {
        form->RadioButton3->setChecked(true);
        // Handed over before the click, because click() runs the button's handler, chooser
        // included, before it returns.
        dialogs.file(file);
        form->BitBtn5->click();
    }

    std::unique_ptr<TFormxtbf> form;
};

TEST_P(BackupWindow, BacksUpToTheDefaultFolderOnlyWhenItExists) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("数据备份与恢复"));
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_EQ(form->Edit1->text(), QDir(home()).filePath("backup"));
    EXPECT_FALSE(form->Edit1->isEnabled());
    EXPECT_FALSE(form->BitBtn4->isEnabled());
    EXPECT_FALSE(form->Edit2->isEnabled());
    EXPECT_EQ(form->Label2->isVisible(), !mainIsSQLite()) << "the note on the server's own backup";

    // The folder does not exist yet, so this click must refuse, and the checks below make sure
    // that it neither creates the folder nor closes the window.
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"路径不存在，不能备份！"});
    EXPECT_FALSE(QDir(backupFolder()).exists()) << "the folder is not made";
    EXPECT_TRUE(form->isVisible());

    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    // Forgets the refusal, so that the exact list compared next holds the messages of this click
    // alone.
    dialogs.clear();
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"数据备份完毕"});
    EXPECT_FALSE(form->isVisible()) << "the window closes after the backup";
    EXPECT_EQ(rowsIn(QDir(backupFolder()).filePath("tesna.sqlite3"), "js_spxhmxlsb"), 4);

    // A second backup replaces the first.
    addRows(10, 2);
    open();
    form->BitBtn1->click();
    // 4 rows from SetUp and 2 new ones. A count of 4 would mean the old copy had stayed, and 10
    // that the new rows had been added to it.
    EXPECT_EQ(rowsIn(QDir(backupFolder()).filePath("tesna.sqlite3"), "js_spxhmxlsb"), 6);
    if (mainIsSQLite()) {
        EXPECT_EQ(rowsIn(QDir(backupFolder()).filePath("iddb.sqlite3"), "fkb"), 6);
    }
}

TEST_P(BackupWindow, TheChosenFolderMustNotBeTheDataFolder) {
    form->RadioButton2->setChecked(true);
    EXPECT_TRUE(form->Edit1->isEnabled());
    EXPECT_TRUE(form->BitBtn4->isEnabled());

    // Only letters and digits can be typed: a folder with separators comes from the chooser.
    form->Edit1->clear();
    // Six keys are typed; "/" and "." are refused with a beep each, which leaves "abc1" and two
    // beeps.
    typeText(form->Edit1, "ab/c.1");
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("abc1"));
    EXPECT_EQ(dialogs.beeps(), 2);

    // The slash at the end must not hide that this is the data folder.
    dialogs.file(dat() + "/");
    form->BitBtn4->click();
    EXPECT_EQ(dialogs.shown().last().caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("不是系统备份路径，错误的路径!"));
    // After the refusal the field holds "data" under the home folder: neither the refused "dat"
    // nor the "backup" it started with.
    EXPECT_EQ(form->Edit1->text(), QDir(home()).filePath("data"));

    dialogs.clear();
    // setText goes past both the key filter and the chooser's check, so the backup button has to
    // test the folder again by itself.
    form->Edit1->setText(dat()); // as an older chooser could have left it
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"备份路径不对，不能备份！"});
    EXPECT_EQ(QDir(dat()).entryList(QDir::Files).filter(".part"), QStringList());

    const QString elsewhere = QDir(home()).filePath("U盘");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    dialogs.clear();
    dialogs.file(elsewhere);
    form->BitBtn4->click();
    EXPECT_EQ(form->Edit1->text(), elsewhere);
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"数据备份完毕"});
    EXPECT_TRUE(QFile::exists(QDir(elsewhere).filePath("tesna.sqlite3")));
    // Compared with mainIsSQLite(), so it demands the main copy for SQLite and its absence for a
    // server.
    EXPECT_EQ(QFile::exists(QDir(elsewhere).filePath("iddb.sqlite3")), mainIsSQLite());
}

TEST_P(BackupWindow, OnlyTheSuperUserSeesTheRestore) {
    for (QWidget* w : std::initializer_list<QWidget*>{form->BitBtn2, form->RadioButton3, form->Edit2})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The window is opened anew after the change, and the checks below look at the new one. The
    // "..." button of the restore source is now in the list as well.
    shared.operatorCode = QStringLiteral("002");
    open();
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->BitBtn2, form->RadioButton3, form->Edit2, form->BitBtn5})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_P(BackupWindow, RestoresAChosenBackupAfterYes) {
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    form->BitBtn1->click();
    // Nothing is written between the backup and these two snapshots, so they stand for what the
    // backup holds.
    const auto mainBackedUp = everytable::contents(db());
    const auto scratchBackedUp = everytable::contents(scratch());
    // Sets the live rows apart from the backup; otherwise a restore that did nothing would pass.
    addRows(20, 3);

    open();
    form->RadioButton3->setChecked(true);
    // With the restore option chosen the backup button must refuse, and so must the restore button
    // below while no file has been chosen.
    form->BitBtn1->click();
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("请您先选择备份路径！"));
    form->BitBtn2->click();
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("请您先选择需恢复的源数据路径！"));

    const QString files[] = {"tesna.sqlite3", "iddb.sqlite3"};
    for (const QString& name : files) {
        if (name == "iddb.sqlite3" && !mainIsSQLite())
            continue;
        open();
        chooseRestoreFile(QDir(backupFolder()).filePath(name));
        EXPECT_EQ(form->Edit2->text(), QDir(backupFolder()).filePath(name));
        EXPECT_EQ(dialogs.shown().last().kind, QStringLiteral("openFile"));

        dialogs.clear();
        // First the answer No: the question must be the one dialog shown, and both databases must
        // stay as they were.
        dialogs.answer(Answer::No);
        // Taken anew for each file, because the round before may already have restored the scratch
        // file.
        const auto mainNow = everytable::contents(db());
        const auto scratchNow = everytable::contents(scratch());
        form->BitBtn2->click();
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().text,
                  QStringLiteral("您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!"));
        EXPECT_EQ(everytable::contents(scratch()), scratchNow);
        EXPECT_EQ(everytable::contents(db()), mainNow);

        dialogs.clear();
        dialogs.answer(Answer::Yes);
        form->BitBtn2->click();
        EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("数据已经恢复!")) << name.toStdString();
        EXPECT_FALSE(form->isVisible());
    }
    // Checked after the loop, so restoring the main database second must not have undone the
    // scratch restore.
    EXPECT_EQ(everytable::contents(scratch()), scratchBackedUp);
    if (mainIsSQLite()) {
        EXPECT_EQ(everytable::contents(db()), mainBackedUp);
    } else {
        // The three rows added after the backup must still be there, which keeps the contents
        // different.
        EXPECT_NE(everytable::contents(db()), mainBackedUp) << "a server's database is not touched";
    }
}

TEST_P(BackupWindow, RefusesWhatIsNoBackupAndReplacesNothing) {
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    form->BitBtn1->click();
    const QString folder = backupFolder();
    // A real SQLite file begins with the same words, but a zero byte follows the "3" where this
    // text has a space. Comparing the visible words alone would accept it.
    writeFile(QDir(folder).filePath("text.sqlite3"), "SQLite format 3 - but only text\n");
    {
        Database other(QStringLiteral("other"));
        ConnectionSettings s;
        s.sqlitePath = QDir(folder).filePath("other.sqlite3");
        other.open(s);
        // Has the name of the program's scratch table but a single column, in a database that is
        // otherwise sound.
        other.execute("create table js_spxhmxlsb (khkh text)");
    }
    addRows(30, 2);
    const auto mainNow = everytable::contents(db());
    const auto scratchNow = everytable::contents(scratch());

    const QString noBackup = QStringLiteral("所选文件不是本系统的备份数据文件，不能恢复！");
    // The last two cases name the live scratch file itself, once plainly and once through "./", so
    // the two spellings must be recognised as one file. Its content would pass as a backup, so the
    // path has to decide.
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {QDir(folder).filePath("text.sqlite3"), noBackup},
        {QDir(folder).filePath("other.sqlite3"), noBackup},
        {QDir(folder).filePath("missing.sqlite3"), "以前备份的路径或文件找不到,不能恢复！"},
        {scratch().settings().sqlitePath, "以前备份的路径或文件不对，不能备份！"},
        {QDir(dat()).filePath("./tesna.sqlite3"), "以前备份的路径或文件不对，不能备份！"},
    };
    for (const auto& c : cases) {
        open();
        chooseRestoreFile(c.file);
        dialogs.clear();
        // Yes is ready in every case, so the refusal cannot come from the operator declining.
        dialogs.answer(Answer::Yes);
        form->BitBtn2->click();
        EXPECT_EQ(dialogs.lastMessage(), c.message) << c.file.toStdString();
        EXPECT_EQ(dialogs.shown().last().caption, QStringLiteral("提示"));
        // A refusal keeps the window open for another choice, whereas a finished restore closes
        // it.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(everytable::contents(scratch()), scratchNow) << c.file.toStdString();
        EXPECT_EQ(everytable::contents(db()), mainNow) << c.file.toStdString();
        EXPECT_EQ(QDir(dat()).entryList(QDir::Files).filter(".replaced"), QStringList());
    }
}

// With the main database on a server, a backup of an embedded main database is refused.
TEST_P(BackupWindow, AServersDatabaseIsNotRestoredHere) {
    if (mainIsSQLite())
        GTEST_SKIP() << "the embedded main database is restored here";
    const QString file = QDir(home()).filePath("iddb.sqlite3");
    {
        Database embedded(QStringLiteral("embedded"));
        embedded.open(testdb::settings(Backend::SQLite, home(), "-embedded"));
        // Given the program's full main schema, so the file is a proper main backup and the
        // refusal must come from where the live main database is kept.
        SchemaRunner(mainSchemaSteps()).apply(embedded);
        const QString path = embedded.settings().sqlitePath;
        // Closed before the rename, as an open file cannot be renamed on every system.
        embedded.close();
        ASSERT_TRUE(QFile::rename(path, file));
    }
    const auto mainNow = everytable::contents(db());
    chooseRestoreFile(file);
    dialogs.answer(Answer::Yes);
    form->BitBtn2->click();
    // Only the part of the message that points to the server's own backup tool is compared; the
    // rest of the wording may change.
    EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("数据库服务器自己的备份工具")))
        << dialogs.lastMessage().toStdString();
    EXPECT_EQ(everytable::contents(db()), mainNow);
}

VQ_DB_TESTS(BackupWindow);
