/*
 * Runs backupTo, backupKind and restoreFrom on real files, with the main database either in SQLite
 * or on a server; in the second case the scratch file alone is copied and restored. The usual
 * course is to fill the databases with addRows, back up, change the live rows, and compare row
 * counts, file bytes or whole contents with what was noted earlier. The backup folder has to be
 * made before backupTo, since the fixture gives only its path. A ".part" file left in the backup
 * folder or a ".replaced" file left in the data folder counts as a failure.
 */
#include "platform/db/schema.h"
#include "platform/db/sqlitefile.h"
#include "shell/backup.h"
#include "tests/shell/backupfixture.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

// Backups are sound databases also while the program writes, and a restore brings back every
// row, or, when it cannot, leaves what was there.
class Backup : public BackupTest {};

TEST_P(Backup, ABackupTakenWhileTheProgramWritesIsSound) {
    addRows(1, 20);
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    const QString scratchFile = scratch().settings().sqlitePath;
    const QString mainFile = db().settings().sqlitePath;
    // Both are atomic because two threads use them at once: the test sets stop to end the writer's
    // loop, and the writer counts its finished rounds in written.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    QString writerFailure;
    // Another desk, with connections of its own, writes to both files the whole time.
    std::thread writer([&] {
        try {
            // Opened inside the thread, because Qt lets a database connection be used only from
            // the thread that created it.
            Database scratchDb(QStringLiteral("writer-scratch"));
            ConnectionSettings s;
            s.sqlitePath = scratchFile;
            scratchDb.open(s);
            Database mainDb(QStringLiteral("writer-main"));
            // With a server as the main database mainDb stays closed, so the isOpen() test below
            // skips the insert and the writer fills the scratch file alone.
            if (GetParam() == Backend::SQLite)
                mainDb.open(dbSettings());
            for (int n = 100; !stop; ++n) {
                addScratchLine(scratchDb, n);
                if (mainDb.isOpen()) {
                    Query q(mainDb, "insert into fkb(khkh,khmc) values(:khkh,:khmc)");
                    q.bind("khkh", QString::number(n)).bind("khmc", "并发");
                    q.exec();
                }
                // Raised after the inserts of the round are done, so whoever reads written can
                // count on that many extra rows being stored already.
                ++written;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const DbError& e) {
            writerFailure = e.driverText();
        }
    });
    // The first backup waits for 20 finished rounds, so that it runs while writing is well under
    // way.
    while (written < 20 && writerFailure.isEmpty())
        std::this_thread::yield();
    for (int round = 0; round < 3; ++round) {
        // Read before the backup starts. With the 20 rows of addRows and, say, 35 finished rounds
        // the floor is 55; rows written during the copy can only raise the count, hence "at least"
        // below.
        const qint64 floor = 20 + written;
        backup::backupTo(*dbhouse, backupFolder());
        const QString scratchCopy = QDir(backupFolder()).filePath("tesna.sqlite3");
        // EXPECT and not ASSERT until the join: a failed ASSERT returns from the test, and
        // destroying a std::thread that is still joinable ends the whole process.
        EXPECT_EQ(sqlitefile::inspect(scratchCopy).integrity, "ok") << round;
        EXPECT_EQ(backup::backupKind(scratchCopy), backup::Restores::ScratchFile) << round;
        EXPECT_GE(rowsIn(scratchCopy, "js_spxhmxlsb"), floor) << round;
        const QString mainCopy = QDir(backupFolder()).filePath("iddb.sqlite3");
        if (mainIsSQLite()) {
            EXPECT_EQ(sqlitefile::inspect(mainCopy).integrity, "ok") << round;
            EXPECT_EQ(backup::backupKind(mainCopy), backup::Restores::MainDatabase) << round;
            EXPECT_GE(rowsIn(mainCopy, "fkb"), floor - 1) << round;
        } else {
            EXPECT_FALSE(QFile::exists(mainCopy)) << "a server's database is backed up by the server";
        }
    }
    // Must be set before join(), which would otherwise wait for a loop that goes on writing.
    stop = true;
    writer.join();
    EXPECT_TRUE(writerFailure.isEmpty()) << writerFailure.toStdString();
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files).filter(".part"), QStringList());
}

// A backup that fails part-way leaves the earlier backup as it was, byte for byte: not the new
// scratch copy beside the old main copy. The last file's copy cannot be written (a folder
// stands where it is written first).
TEST_P(Backup, AFailedBackupLeavesTheEarlierOneWhole) {
    addRows(1, 10);
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    backup::backupTo(*dbhouse, backupFolder());
    // Reads the folder into a map from file name to content, so one comparison finds a file added,
    // lost or changed. QDir::Files leaves out folders, so the ".part" folder made below does not
    // appear in it.
    const auto bytes = [this] {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(backupFolder()).entryList(QDir::Files)) {
            QFile f(QDir(backupFolder()).filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            files.insert(name, f.readAll());
        }
        return files;
    };
    const QMap<QString, QByteArray> earlier = bytes();
    ASSERT_EQ(earlier.size(), mainIsSQLite() ? 2 : 1);

    // Rows 11 to 20 make the live files differ from the earlier backup; without them a wrongly
    // replaced copy could look the same as the old one.
    addRows(11, 10);
    // The main copy comes after the scratch copy, so blocking it makes the failure strike when the
    // scratch copy has already been made. With a server the scratch copy is both first and last.
    const QString last = mainIsSQLite() ? "iddb.sqlite3" : "tesna.sqlite3";
    ASSERT_TRUE(QDir(backupFolder()).mkdir(last + ".part"));
    EXPECT_THROW(backup::backupTo(*dbhouse, backupFolder()), DbError);
    EXPECT_EQ(bytes(), earlier);
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files).filter(".part"), QStringList());

    // rmdir removes only an empty folder, so this also shows that the failed backup put nothing
    // inside it.
    ASSERT_TRUE(QDir(backupFolder()).rmdir(last + ".part"));
    backup::backupTo(*dbhouse, backupFolder());
    EXPECT_NE(bytes(), earlier);
    // 10 rows from before the first backup and 10 from after it: the retry copied the live state.
    EXPECT_EQ(rowsIn(QDir(backupFolder()).filePath("tesna.sqlite3"), "js_spxhmxlsb"), 20);
}

TEST_P(Backup, RestoredIntoAFreshFolderBringsBackEveryRowOfBothFiles) {
    addRows(1, 30);
    const auto mainBefore = everytable::contents(db());
    const auto scratchBefore = everytable::contents(scratch());
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    backup::backupTo(*dbhouse, backupFolder());

    // A new installation: empty files in a program folder of its own.
    QTemporaryDir fresh;
    ASSERT_TRUE(QDir(fresh.path()).mkpath("dat"));
    qputenv("VELOQUANT_HOME", fresh.path().toUtf8());
    const QString freshDat = QDir(fresh.path()).filePath("dat");
    // Moves the program's connections to the new folder, so the restores below replace the files
    // there and not those the backup was taken from.
    dbhouse->openLocal(QDir(freshDat).filePath("tesna.sqlite3"));
    if (mainIsSQLite()) {
        dbhouse->openMain(testdb::settings(Backend::SQLite, fresh.path()));
        ASSERT_NE(everytable::contents(db()), mainBefore);
    }
    // The new files must differ from the noted contents first, or the equality after the restore
    // would prove nothing.
    ASSERT_NE(everytable::contents(scratch()), scratchBefore);

    backup::restoreFrom(*dbhouse, QDir(backupFolder()).filePath("tesna.sqlite3"),
                        backup::Restores::ScratchFile);
    if (mainIsSQLite())
        backup::restoreFrom(*dbhouse, QDir(backupFolder()).filePath("iddb.sqlite3"),
                            backup::Restores::MainDatabase);

    EXPECT_EQ(everytable::contents(scratch()), scratchBefore);
    // The connection must still name the live file in the new folder; a restore that merely opened
    // the backup where it lies would pass the comparison of contents but fail here.
    EXPECT_EQ(scratch().settings().sqlitePath, QDir(freshDat).filePath("tesna.sqlite3"));
    if (mainIsSQLite()) {
        EXPECT_EQ(everytable::contents(db()), mainBefore);
        EXPECT_EQ(db().settings().sqlitePath, QDir(freshDat).filePath("iddb.sqlite3"));
    }
    // The connections work on the restored files, and no kept copy is left.
    addRows(100, 1);
    EXPECT_EQ(QDir(freshDat).entryList(QDir::Files).filter(".replaced"), QStringList());
    // These connections hold files inside fresh, whose destructor deletes the folder when the test
    // returns, before the fixture's own teardown. They are closed first because some systems,
    // Windows among them, cannot delete an open file.
    dbhouse->bdado.close();
    dbhouse->adoacccon.close();
}

// A backup whose tables cannot be brought up to date is not kept: what was there before is
// put back and opened.
TEST_P(Backup, ARestoreThatCannotBeOpenedPutsBackWhatWasThere) {
    addRows(1, 5);
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    backup::backupTo(*dbhouse, backupFolder());
    const struct {
        const char* file;
        const char* step; // forgotten by the backup: applying it again fails
        backup::Restores kind;
    } cases[] = {{"tesna.sqlite3", "rental/scratch/0100_receipt_buffers", backup::Restores::ScratchFile},
                 {"iddb.sqlite3", "shell/schema/0120_operator_log", backup::Restores::MainDatabase}};
    // The backup holds 5 rows and the live files 8, so a restore that wrongly stayed in place
    // would show in the comparison.
    addRows(10, 3); // the live files now differ from the backup
    const auto mainBefore = everytable::contents(db());
    const auto scratchBefore = everytable::contents(scratch());
    for (const auto& c : cases) {
        if (c.kind == backup::Restores::MainDatabase && !mainIsSQLite())
            continue;
        const QString file = QDir(backupFolder()).filePath(c.file);
        {
            // The block ends this connection before restoreFrom reads the same file.
            Database broken(QStringLiteral("broken"));
            ConnectionSettings s;
            s.sqlitePath = file;
            broken.open(s);
            // With its row gone from schema_steps the step counts as not yet applied, although its
            // tables are already in the file. The file is still a sound database, so the failure
            // comes when its tables are brought up to date.
            Query q(broken, "delete from schema_steps where id= :id");
            q.bind("id", c.step);
            q.exec();
        }
        EXPECT_THROW(backup::restoreFrom(*dbhouse, file, c.kind), DbError) << c.file;
        // The scratch file is compared in both rounds, so a failed restore of the main database
        // must leave it alone too.
        EXPECT_EQ(everytable::contents(scratch()), scratchBefore) << c.file;
        if (mainIsSQLite()) {
            EXPECT_EQ(everytable::contents(db()), mainBefore) << c.file;
        }
        EXPECT_EQ(QDir(dat()).entryList(QDir::Files).filter(".replaced"), QStringList()) << c.file;
    }
    addRows(20, 1); // both connections are open again
}

// Files that run with a write-ahead log are backed up as one file each, and restored into.
TEST_P(Backup, FilesWithAWriteAheadLogAreBackedUpAsOneFileEach) {
    QList<Database*> live{&scratch()};
    if (mainIsSQLite())
        live << &db();
    for (Database* database : live) {
        QSqlQuery q(database->handle());
        ASSERT_TRUE(q.exec("pragma journal_mode = wal") && q.next());
        ASSERT_EQ(q.value(0).toString(), "wal");
    }
    // In this mode fresh commits can sit in the log beside the database file. A plain copy of the
    // database file could therefore lack these ten rows.
    addRows(1, 10);
    const auto mainBefore = everytable::contents(db());
    const auto scratchBefore = everytable::contents(scratch());
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    backup::backupTo(*dbhouse, backupFolder());
    // Sorted by name to match the fixed lists, "iddb" before "tesna". A log file copied along
    // would appear as an extra entry.
    const QStringList copies = QDir(backupFolder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(copies,
              mainIsSQLite() ? QStringList({"iddb.sqlite3", "tesna.sqlite3"}) : QStringList("tesna.sqlite3"));

    // Rows 20 to 24 are newer than the backup and may still be in the live logs. The contents
    // match again only if the restore gets rid of them there too.
    addRows(20, 5);
    for (const QString& copy : copies) {
        const QString file = QDir(backupFolder()).filePath(copy);
        const auto kind = backup::backupKind(file);
        // Has to stop the test when empty, because *kind below is undefined for an empty optional.
        ASSERT_TRUE(kind.has_value()) << copy.toStdString();
        backup::restoreFrom(*dbhouse, file, *kind);
    }
    EXPECT_EQ(everytable::contents(scratch()), scratchBefore);
    if (mainIsSQLite()) {
        EXPECT_EQ(everytable::contents(db()), mainBefore);
    }
    // Reading the backups left no log beside them.
    EXPECT_EQ(QDir(backupFolder()).entryList(QDir::Files, QDir::Name), copies);
    EXPECT_EQ(QDir(dat()).entryList(QDir::Files).filter(".replaced"), QStringList());
    addRows(30, 1); // both connections are open again
}

TEST_P(Backup, OnlyTheProgramsOwnSoundDatabasesAreBackups) {
    ASSERT_TRUE(QDir().mkpath(backupFolder()));
    backup::backupTo(*dbhouse, backupFolder());
    const QString folder = backupFolder();
    writeFile(QDir(folder).filePath("text.sqlite3"), "not a database at all, only some text\n");
    // SQLite opens a file of no bytes as an empty database without complaint, so opening alone
    // does not show that a file is a backup.
    writeFile(QDir(folder).filePath("empty.sqlite3"), {});
    {
        Database other(QStringLiteral("other"));
        ConnectionSettings s;
        s.sqlitePath = QDir(folder).filePath("other.sqlite3");
        other.open(s);
        // A sound database with a table named like one of the program's own; one familiar table
        // name must not be enough.
        other.execute("create table fkb (khkh text)");
    }
    QFile whole(QDir(folder).filePath("tesna.sqlite3"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The first half keeps the SQLite header and loses later pages, so a look at the start of the
    // file would not find the damage.
    writeFile(QDir(folder).filePath("half.sqlite3"), bytes.left(bytes.size() / 2));

    for (const char* name :
         {"text.sqlite3", "empty.sqlite3", "other.sqlite3", "half.sqlite3", "missing.sqlite3"})
        EXPECT_EQ(backup::backupKind(QDir(folder).filePath(name)), std::nullopt) << name;
    // The untouched backup in the same folder is still recognised, so the refusals above do not
    // come from the folder or from a check that refuses everything.
    EXPECT_EQ(backup::backupKind(QDir(folder).filePath("tesna.sqlite3")), backup::Restores::ScratchFile);
}

VQ_DB_TESTS(Backup);
