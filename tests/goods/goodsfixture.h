#pragma once

#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "tests/support/dbfixture.h"
#include "tests/support/typing.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <memory>

// Cards, card types and catalogue items for the goods tests, and ways to read back what a
// posting wrote.
class GoodsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        shared.operatorName = QStringLiteral("王五");
        shared.operatorCode = QStringLiteral("admin");
    }

    // A card type: inserted, or changed when it exists (the built-in ones do).
    void setType(const QString& klx, double jfl, bool sfymm, bool sfczk = true) {
        Query exists(db(), "select count(*) as n from fyklxb where klx= :klx");
        exists.bind("klx", klx);
        exists.exec();
        exists.next();
        Query q(db(), exists.integer("n") > 0
                          ? "update fyklxb set jfl= :jfl,sfymm= :sfymm,sfczk= :sfczk where klx= :klx"
                          : "insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:klx,:jfl,10,:sfymm,:sfczk)");
        q.bind("klx", klx).bindNumber("jfl", jfl).bindBool("sfymm", sfymm).bindBool("sfczk", sfczk);
        q.exec();
    }

    // A card whose password is "1234" unless told.
    void addCard(const QString& khkh, const QString& khmc, const QString& klx, const QString& kbz, double ye,
                 double kzk, const QString& tell = {}, const QString& snr = {},
                 const QString& password = QStringLiteral("1234")) {
        Query q(db(), "insert into fkb(khkh,khmc,klx,kbz,ye,kzk,tell,snr,mm,yjf) "
                      "values(:khkh,:khmc,:klx,:kbz,:ye,:kzk,:tell,:snr,:mm,0)");
        q.bind("khkh", khkh)
            .bind("khmc", khmc)
            .bind("klx", klx)
            .bind("kbz", kbz)
            .bindMoney("ye", ye)
            .bindNumber("kzk", kzk)
            .bind("tell", tell)
            .bind("snr", snr)
            .bind("mm", runWideHash(password));
        q.exec();
    }

    void addItem(const QString& spbh, const QString& spmc, const QString& dw, double dj,
                 const QString& sfdz) {
        Query q(db(), "insert into js_spmcb(spbh,spmc,dw,dj,sfdz) values(:spbh,:spmc,:dw,:dj,:sfdz)");
        q.bind("spbh", spbh).bind("spmc", spmc).bind("dw", dw).bindMoney("dj", dj).bind("sfdz", sfdz);
        q.exec();
    }

    // One value of the card's row.
    double cardNumber(const QString& khkh, const QString& column) {
        Query q(db(), "select * from fkb where khkh= :khkh");
        q.bind("khkh", khkh);
        q.exec();
        return q.next() ? q.number(column) : -1;
    }

    // A one-value statement's result (its column "v").
    QVariant scalar(const QString& statement, const std::function<void(Query&)>& bind = {}) {
        Query q(db(), statement);
        if (bind)
            bind(q);
        q.exec();
        return q.next() ? q.value("v") : QVariant();
    }

    // Renames a table for the scope, so that the statements that need it fail part-way.
    class BrokenTable {
    public:
        BrokenTable(Database& db, const QString& table) : db_(db), table_(table) {
            db_.execute(QStringLiteral("alter table %1 rename to %1_gone").arg(table_));
        }
        ~BrokenTable() { db_.execute(QStringLiteral("alter table %1_gone rename to %1").arg(table_)); }

    private:
        Database& db_;
        QString table_;
    };
};

// Finds a control of a window by its name; fails the test when there is none.
template <typename T = QWidget> T* control(QWidget& window, const char* name) {
    T* w = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void click(QWidget& window, const char* name) {
    control<QAbstractButton>(window, name)->click();
}

inline QString boxText(QWidget& window, const char* name) {
    return control<QLineEdit>(window, name)->text();
}

inline void setBox(QWidget& window, const char* name, const QString& text) {
    control<QLineEdit>(window, name)->setText(text);
}

inline void pressEnter(QWidget& window, const char* name) {
    pressKey(control<QLineEdit>(window, name), Qt::Key_Return);
}

// The text of the cell after a caption's cell on printed paper (cells come out one a line):
// "<none>" when the caption is not printed.
inline QString cellAfter(const QString& paper, const QString& caption) {
    const QStringList lines = paper.split(u'\n');
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].trimmed() == caption)
            return lines[i + 1].trimmed();
    return QStringLiteral("<none>");
}
