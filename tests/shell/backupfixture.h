/*
 * Gives the backup tests their common ground on top of DbTest: the paths under the test's home
 * folder, rows for both databases, and ways to count or write files from outside the program's
 * connections. The row number passed to addRows fixes every value it stores, so tests can tell
 * states apart by the ranges they add. Ranges within one test do not overlap, for example 1 to 10
 * and then 11 to 20.
 */
#pragma once

#include "platform/db/query.h"
#include "tests/support/dbfixture.h"
#include "tests/support/everytable.h"

#include <QDir>
#include <QFile>
#include <QMap>

// Backups of the program's files: rows in both files, a backup folder, and what the files hold.
class BackupTest : public DbTest {
protected:
    bool mainIsSQLite() const { return GetParam() == Backend::SQLite; }
    QString dat() const { return QDir(home()).filePath(QStringLiteral("dat")); }
    // Only a path: nothing here makes the folder, and the window test relies on it being absent at
    // first.
    QString backupFolder() const { return QDir(home()).filePath(QStringLiteral("backup")); }

    // Cards, records and log rows in the main database; goods lines in the scratch file.
    void addRows(int first, int count) {
        for (int n = first; n < first + count; ++n) {
            // Padded to four digits: n = 7 gives card "90007", a balance of 8.75 and bill
            // "XH26121600100007".
            const QString khkh = QStringLiteral("9%1").arg(n, 4, 10, QLatin1Char('0'));
            Query card(db(), "insert into fkb(khkh,khmc,ye) values(:khkh,:khmc,:ye)");
            card.bind("khkh", khkh).bind("khmc", QStringLiteral("会员%1").arg(n)).bindMoney("ye", n * 1.25);
            card.exec();
            Query record(db(), "insert into js_jsmxb(djh,khkh,zkhje,drq) values(:djh,:khkh,:zkhje,:drq)");
            record.bind("djh", QStringLiteral("XH261216001%1").arg(n, 5, 10, QLatin1Char('0')))
                .bind("khkh", khkh)
                .bindMoney("zkhje", n)
                .bindDate("drq", QDate(2026, 12, 16));
            record.exec();
            addScratchLine(scratch(), n);
        }
    }

    // Uses nothing but the connection passed in, so the writer thread can call it with its own.
    // The number is not padded here: n = 7 gives "97".
    static void addScratchLine(Database& scratchDb, int n) {
        Query line(scratchDb, "insert into js_spxhmxlsb(khkh,spmc,sl,je) values(:khkh,:spmc,:sl,:je)");
        line.bind("khkh", QStringLiteral("9%1").arg(n))
            .bind("spmc", "可乐")
            .bindNumber("sl", n)
            .bindMoney("je", n);
        line.exec();
    }

    // The rows of one table of a database file.
    static qint64 rowsIn(const QString& file, const QString& table) {
        // A connection of its own, so the count shows what is stored in the file and not what the
        // program's connections see.
        Database copy(QStringLiteral("copy"));
        ConnectionSettings s;
        s.sqlitePath = file;
        copy.open(s);
        // The table name is joined into the text because SQL cannot bind a name as a value.
        Query q(copy, QStringLiteral("select count(*) as n from ") + table);
        q.exec();
        q.next();
        return q.integer(QStringLiteral("n"));
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        // A failed ASSERT leaves only this function; the calling test runs on, marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};
