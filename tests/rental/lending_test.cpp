#include "platform/grid/querygrid.h"
#include "rental/lending.h"
#include "tests/rental/lendingrows.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"

using namespace lendtest;
using ridetest::toldWhy;

namespace {

const QDateTime now(QDate(2026, 12, 16), QTime(10, 0, 0));
const QDate today = now.date();

lending::Loan loanOf(const QString& wpmc, double sl, const QString& khkh = QStringLiteral("1001")) {
    lending::Loan loan;
    loan.khkh = khkh;
    loan.khmc = QStringLiteral("张三");
    loan.wpmc = wpmc;
    loan.dw = QStringLiteral("个");
    loan.sl = sl;
    return loan;
}

} // namespace

class Lending : public DbTest {
protected:
    qint64 count(const QString& table) { return rowCount(table); }

    // The khkh and wpmc of the rows a list statement gives, in order.
    QStringList listed(const QString& statement, const QueryGrid::Binder& bind) {
        QStringList rows;
        Query q(db(), statement);
        bind(q);
        q.exec();
        while (q.next())
            rows << q.text(QStringLiteral("khkh")) + u'/' + q.text(QStringLiteral("wpmc"));
        return rows;
    }
};

// An item is its code and name together, without regard to case or blanks around them: the
// same pair changes its unit and stock, another code or name adds an item.
TEST_P(Lending, ItemSaveFindsTheItemByCodeAndName) {
    lending::Item typed{0, QStringLiteral("W01"), QStringLiteral("头盔"), QStringLiteral("个"), 5};
    EXPECT_EQ(lending::saveItem(db(), typed), lending::Saved::Inserted);
    typed = {0, QStringLiteral(" w01 "), QStringLiteral("头盔 "), QStringLiteral("顶"), 7.5};
    EXPECT_EQ(lending::saveItem(db(), typed), lending::Saved::Updated);
    typed = {0, QStringLiteral("W02"), QStringLiteral("头盔"), QStringLiteral("个"), 1};
    EXPECT_EQ(lending::saveItem(db(), typed), lending::Saved::Inserted);
    typed = {0, QString(), QStringLiteral("车锁"), QStringLiteral("把"), 0};
    EXPECT_EQ(lending::saveItem(db(), typed), lending::Saved::Inserted);

    Query q(db(), QStringLiteral("select * from x_wpb order by iid"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("wpbh")), "W01");
    EXPECT_EQ(q.text(QStringLiteral("dw")), "顶");
    EXPECT_EQ(q.number(QStringLiteral("sl")), 7.5);
    EXPECT_EQ(q.text(QStringLiteral("bz")), "否");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("wpbh")), "W02");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("wpbh")), "");
    EXPECT_FALSE(q.next());
}

// Each refusal says why and writes nothing.
TEST_P(Lending, ItemSaveRefusals) {
    const qint64 iid = addItem(db(), QStringLiteral("W01"), QStringLiteral("头盔"), QStringLiteral("个"), 5);
    const lending::Item shown{iid, QStringLiteral("W01"), QStringLiteral("头盔"), QStringLiteral("个"), 4};
    const struct {
        const char* name;
        double sl;
        bool fromShown;
        QString told;
    } cases[] = {
        {"  ", 1, false, lending::kItemNameEmptyMessage},
        {"头盔", -1, false, lending::kNegativeStockMessage},
        {"头盔", 1e16, false,
         QStringLiteral(
             "“10000000000000000”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！")},
        // Opened at a stock of 4, the item now holds 5: a loan or return came between.
        {"头盔", 9, true, lending::kStockChangedMessage},
    };
    for (const auto& c : cases) {
        const lending::Item typed{0, QStringLiteral("W01"), QString::fromUtf8(c.name), QStringLiteral("顶"),
                                  c.sl};
        EXPECT_EQ(toldWhy([&] {
                      lending::saveItem(db(), typed, c.fromShown ? std::optional(shown) : std::nullopt);
                  }),
                  c.told)
            << c.name << " " << c.sl;
    }
    EXPECT_EQ(count(QStringLiteral("x_wpb")), 1);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 5);

    // Shown at the stock it holds, the change goes through; another item saved from the same
    // dialog is not held to the stock shown.
    lending::Item typed = shown;
    typed.sl = 9;
    lending::Item current = shown;
    current.sl = 5;
    EXPECT_EQ(lending::saveItem(db(), typed, current), lending::Saved::Updated);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 9);
    typed.wpmc = QStringLiteral("手套");
    EXPECT_EQ(lending::saveItem(db(), typed, shown), lending::Saved::Inserted);
}

// Lending lowers the stock by the quantity, which may be a fraction and may take all of it.
TEST_P(Lending, LendLowersTheStock) {
    addItem(db(), QStringLiteral("W01"), QStringLiteral("头盔"), QStringLiteral("个"), 5);
    lending::Loan loan = loanOf(QStringLiteral("头盔"), 2.5);
    loan.wpbh = QStringLiteral("W01");
    loan.idbh = QStringLiteral("-1294967296");
    lending::lendItem(db(), loan, QStringLiteral("管理员"), now);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 2.5);
    loan.sl = 2.5;
    loan.idbh.clear();
    lending::lendItem(db(), loan, QStringLiteral("管理员"), now.addSecs(60));
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 0);

    const QList<LoanRow> rows = loans(db());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].khkh, "1001");
    EXPECT_EQ(rows[0].sl, 2.5);
    EXPECT_EQ(rows[0].bz, "否");
    EXPECT_EQ(rows[0].idbh, "-1294967296");
    EXPECT_EQ(rows[0].czy, "管理员");
    EXPECT_EQ(rows[0].jcsj, now);
    EXPECT_FALSE(rows[0].ghsj.isValid()) << "not returned yet";
    EXPECT_EQ(rows[0].drq, today);
    EXPECT_EQ(rows[1].idbh, "");
}

// A quantity of 0 or less, one above the stock on hand, or an item deleted meanwhile is
// refused; nothing is written.
TEST_P(Lending, LendRefusals) {
    addItem(db(), QStringLiteral("W01"), QStringLiteral("头盔"), QStringLiteral("个"), 2);
    addItem(db(), QString(), QStringLiteral("车锁"), QStringLiteral("把"), -1); // an old negative stock
    const struct {
        const char* wpmc;
        double sl;
        QString told;
    } cases[] = {
        {"头盔", 0, lending::kQuantityNotPositiveMessage},
        {"头盔", -1, lending::kQuantityNotPositiveMessage},
        {"头盔", 0.00001, lending::kQuantityNotPositiveMessage}, // 0 at the four decimals kept
        {"头盔", 2.0001, lending::kQuantityAboveStockMessage.arg("2")},
        {"头盔", 3, lending::kQuantityAboveStockMessage.arg("2")},
        {"车锁", 1, lending::kQuantityAboveStockMessage.arg("-1")},
        {"手套", 1, lending::kItemGoneMessage},
        {"头盔", std::numeric_limits<double>::infinity(),
         QStringLiteral("“inf”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！")},
    };
    for (const auto& c : cases) {
        lending::Loan loan = loanOf(QString::fromUtf8(c.wpmc), c.sl);
        loan.wpbh = loan.wpmc == QStringLiteral("头盔") ? QStringLiteral("W01") : QString();
        EXPECT_EQ(toldWhy([&] { lending::lendItem(db(), loan, QStringLiteral("管理员"), now); }), c.told)
            << c.wpmc << " " << c.sl;
    }
    EXPECT_EQ(count(QStringLiteral("x_wpjmxb")), 0);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 2);
    EXPECT_EQ(stock(db(), QStringLiteral("车锁")), -1);
}

// A return gives the quantity back once; a second return of the same loan, or a deletion of a
// returned line, is refused and changes nothing. Deleting a line still out gives it back once.
TEST_P(Lending, ReturnAndDeleteGiveBackOnce) {
    addItem(db(), QString(), QStringLiteral("头盔"), QStringLiteral("个"), 10);
    lending::lendItem(db(), loanOf(QStringLiteral("头盔"), 3), QStringLiteral("管理员"), now);
    lending::lendItem(db(), loanOf(QStringLiteral("头盔"), 2, QStringLiteral("1002")),
                      QStringLiteral("管理员"), now);
    lending::lendItem(db(), loanOf(QStringLiteral("头盔"), 1), QStringLiteral("管理员"), now);
    const QList<LoanRow> lent = loans(db());
    ASSERT_EQ(lent.size(), 3);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 4);

    lending::returnLoan(db(), lent[0].iid, now.addSecs(3600));
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 7);
    EXPECT_EQ(toldWhy([&] { lending::returnLoan(db(), lent[0].iid, now.addSecs(7200)); }),
              lending::kLoanReturnedMessage);
    EXPECT_EQ(toldWhy([&] { lending::deleteLoan(db(), lent[0].iid); }), lending::kLoanGoneMessage);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 7);

    lending::deleteLoan(db(), lent[1].iid);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 9);
    EXPECT_EQ(toldWhy([&] { lending::deleteLoan(db(), lent[1].iid); }), lending::kLoanGoneMessage);
    EXPECT_EQ(toldWhy([&] { lending::returnLoan(db(), lent[1].iid, now); }), lending::kLoanGoneMessage);
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 9);

    const QList<LoanRow> rows = loans(db());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].bz, "是");
    EXPECT_EQ(rows[0].ghsj, now.addSecs(3600)) << "the first return's moment stays";
    EXPECT_EQ(rows[1].bz, "否") << "the other loan of the same item stays out";
}

// The item deleted while lent: its loans stay and their return raises no stock.
TEST_P(Lending, ReturnOfAnItemDeletedMeanwhile) {
    const qint64 iid = addItem(db(), QString(), QStringLiteral("头盔"), QStringLiteral("个"), 3);
    lending::lendItem(db(), loanOf(QStringLiteral("头盔"), 1), QStringLiteral("管理员"), now);
    lending::deleteItem(db(), iid);
    const qint64 loan = loans(db()).first().iid;
    lending::returnLoan(db(), loan, now);
    EXPECT_EQ(loans(db()).first().bz, "是");
    EXPECT_EQ(count(QStringLiteral("x_wpb")), 0);
}

// Lending, returning and deleting each write all of their rows or none: a failure part-way
// leaves the loan and the stock as they were.
TEST_P(Lending, EachMoveIsWholeOrNothing) {
    addItem(db(), QString(), QStringLiteral("头盔"), QStringLiteral("个"), 5);
    {
        ridetest::FailingInserts failing(db(), QStringLiteral("x_wpjmxb"));
        EXPECT_THROW(
            lending::lendItem(db(), loanOf(QStringLiteral("头盔"), 2), QStringLiteral("管理员"), now),
            DbError);
    }
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 5);
    EXPECT_EQ(count(QStringLiteral("x_wpjmxb")), 0);

    lending::lendItem(db(), loanOf(QStringLiteral("头盔"), 2), QStringLiteral("管理员"), now);
    const qint64 loan = loans(db()).first().iid;
    {
        ItemsGone gone(db()); // the stock cannot be given back
        EXPECT_THROW(lending::returnLoan(db(), loan, now), DbError);
        EXPECT_THROW(lending::deleteLoan(db(), loan), DbError);
    }
    ASSERT_EQ(loans(db()).size(), 1);
    EXPECT_EQ(loans(db()).first().bz, "否");
    EXPECT_EQ(stock(db(), QStringLiteral("头盔")), 3);
}

// The lending page lists the loans out from the last seven days; the return lists every loan
// of the card still out, however old, by card number or by the chip serial kept with it.
TEST_P(Lending, WhichLoansTheListsShow) {
    addLoan(db(), QStringLiteral("1001"), QStringLiteral("头盔"), 1, today);
    addLoan(db(), QStringLiteral("1001"), QStringLiteral("车锁"), 1, today.addDays(-7));
    addLoan(db(), QStringLiteral("1001"), QStringLiteral("雨衣"), 1, today.addDays(-8));
    addLoan(db(), QStringLiteral("1001"), QStringLiteral("手套"), 1, today.addDays(-40),
            QStringLiteral("555"));
    addLoan(db(), QStringLiteral("1001"), QStringLiteral("水壶"), 1, today, {}, QStringLiteral("是"));
    addLoan(db(), QStringLiteral("1002"), QStringLiteral("头盔"), 1, today);
    addLoan(db(), QStringLiteral("1003"), QStringLiteral("车锁"), 1, today.addDays(-2),
            QStringLiteral("555"));

    EXPECT_EQ(listed(lending::recentLoans, [](Query& q) { lending::bindRecentLoans(q, today); }),
              QStringList({"1001/头盔", "1001/车锁", "1002/头盔", "1003/车锁"}));
    EXPECT_EQ(listed(lending::recentLoansOfCard,
                     [](Query& q) { lending::bindRecentLoansOfCard(q, today, QStringLiteral("1001")); }),
              QStringList({"1001/头盔", "1001/车锁"}));
    const QStringList everyOpenLoanOf1001 = {"1001/头盔", "1001/手套", "1001/车锁", "1001/雨衣"};
    EXPECT_EQ(listed(lending::openLoansOfCard,
                     [](Query& q) { lending::bindOpenLoansOfCard(q, QStringLiteral("1001")); }),
              everyOpenLoanOf1001);
    const struct {
        const char* text;
        QStringList rows;
    } searches[] = {
        {"1001", everyOpenLoanOf1001},
        {"555", {"1001/手套", "1003/车锁"}}, // the chip serial kept at lending
        {"", {}},                            // loans lent without a chip serial are no one's
        {"100", {}},
    };
    for (const auto& s : searches)
        EXPECT_EQ(listed(lending::openLoansOfCardOrChip,
                         [&](Query& q) { lending::bindOpenLoansOfCardOrChip(q, QString::fromUtf8(s.text)); }),
                  s.rows)
            << s.text;
}

// The query page: card number or chip serial as a prefix, returned or not, days from and to.
TEST_P(Lending, QueryByCardFlagAndDays) {
    addLoan(db(), QStringLiteral("1001"), QStringLiteral("头盔"), 1, today);
    addLoan(db(), QStringLiteral("1001"), QStringLiteral("车锁"), 1, today.addDays(-40), {},
            QStringLiteral("是"));
    addLoan(db(), QStringLiteral("1002"), QStringLiteral("雨衣"), 1, today.addDays(-3),
            QStringLiteral("777"));
    const struct {
        lending::LoanQuery query;
        QStringList rows;
    } cases[] = {
        {{}, {"1001/车锁", "1002/雨衣", "1001/头盔"}},
        {{QStringLiteral("1001"), QStringLiteral("所有"), {}, {}}, {"1001/车锁", "1001/头盔"}},
        {{QStringLiteral("77"), QStringLiteral("所有"), {}, {}}, {"1002/雨衣"}},
        {{QString(), QStringLiteral("是"), {}, {}}, {"1001/车锁"}},
        {{QString(), QStringLiteral("否"), {}, {}}, {"1002/雨衣", "1001/头盔"}},
        {{QString(), QStringLiteral("所有"), today.addDays(-3), {}}, {"1002/雨衣", "1001/头盔"}},
        {{QString(), QStringLiteral("所有"), {}, today.addDays(-3)}, {"1001/车锁", "1002/雨衣"}},
        {{QString(), QStringLiteral("所有"), today.addDays(-30), today.addDays(-1)}, {"1002/雨衣"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(lending::loanQueryStatement(c.query),
                         [&](Query& q) { lending::bindLoanQuery(q, c.query); }),
                  c.rows)
            << lending::loanQueryStatement(c.query).toStdString();
}

VQ_DB_TESTS(Lending);
