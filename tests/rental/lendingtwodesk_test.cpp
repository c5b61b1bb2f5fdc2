#include "platform/usererror.h"
#include "rental/lending.h"
#include "tests/rental/lendingrows.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace lendtest;

// Two desks lending, returning and deleting the same loans and items at the same moment,
// round after round. Afterwards the stock holds: the item's stock is what it started with less
// the quantities still out; a loan goes back once; the desk that lost was told why and wrote
// nothing. Each test prints its figures for the run's notes.

namespace {

const QDateTime raceMoment(QDate(2026, 12, 16), QTime(10, 0, 0));

lending::Loan helmet(const QString& khkh, double sl) {
    lending::Loan loan;
    loan.khkh = khkh;
    loan.khmc = QStringLiteral("张三");
    loan.wpmc = QStringLiteral("头盔");
    loan.dw = QStringLiteral("个");
    loan.sl = sl;
    return loan;
}

struct Figures {
    int rounds = 0;
    int lost = 0;    // stock that did not come back, or a loan that was not written
    int doubled = 0; // stock given back twice, or lent beyond what there was
    int refused = 0;
    int errors = 0;
};

void print(const char* what, Backend backend, const Figures& f) {
    std::printf("[two desks] %-34s %-10s rounds %d  lost %d  doubled %d  refused %d  errors %d\n", what,
                backendName(backend).toUtf8().constData(), f.rounds, f.lost, f.doubled, f.refused, f.errors);
    std::fflush(stdout);
}

Figures tally(int rounds, const std::array<twodesks::Desk, 2>& desks) {
    Figures f;
    f.rounds = rounds;
    f.refused = static_cast<int>(desks[0].refusals.size() + desks[1].refusals.size());
    f.errors = static_cast<int>(desks[0].failures.size() + desks[1].failures.size());
    return f;
}

int done(const std::array<twodesks::Desk, 2>& desks) {
    return desks[0].done + desks[1].done;
}

} // namespace

class LendingTwoDesks : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem(db(), QString(), QStringLiteral("头盔"), QStringLiteral("个"), 0);
    }

    // The quantity of the helmets still out.
    double out() {
        Query q(db(), QStringLiteral("select sum(sl) as expr1000 from x_wpjmxb where bz= :bz"));
        q.bind(QStringLiteral("bz"), QStringLiteral("否"));
        q.exec();
        q.next();
        return q.number(QStringLiteral("expr1000"));
    }

    // Rounds on one loan of `sl` helmets, the stock 0 before each: `step` ends it at both desks.
    // Counts the rounds after which the stock is not what the loan gave back once.
    struct OneLoanRace {
        std::array<twodesks::Desk, 2> desks;
        int wrong = 0;
    };
    OneLoanRace raceOnOneLoan(double sl, const std::function<void(Database&, int desk, qint64 loan)>& step) {
        const int rounds = twodesks::rounds();
        qint64 loan = 0;
        OneLoanRace result;
        const auto check = [&] {
            if (stock(db(), QStringLiteral("头盔")) != sl)
                ++result.wrong;
        };
        result.desks = twodesks::race(
            dbSettings(), rounds, [&](Database& desk, int index, int) { step(desk, index, loan); },
            [&](int round) {
                if (round > 0)
                    check();
                setStock(db(), QStringLiteral("头盔"), 0);
                loan = addLoan(db(), QStringLiteral("1001"), QStringLiteral("头盔"), sl, raceMoment.date());
            });
        check();
        return result;
    }

    static void expectToldOnly(const std::array<twodesks::Desk, 2>& desks, const QStringList& whys) {
        for (const auto& d : desks) {
            EXPECT_TRUE(d.failures.isEmpty()) << d.failures.join(u'\n').toStdString();
            for (const QString& told : d.refusals)
                EXPECT_TRUE(whys.contains(told)) << told.toStdString();
        }
    }
};

// Both desks return the same loan: it goes back once, the other desk is told.
TEST_P(LendingTwoDesks, BothReturnOneLoan) {
    const int rounds = twodesks::rounds();
    const auto [desks, wrong] = raceOnOneLoan(
        1, [](Database& desk, int, qint64 loan) { lending::returnLoan(desk, loan, raceMoment); });
    Figures f = tally(rounds, desks);
    f.doubled = wrong;
    f.lost = rounds - done(desks);
    print("return one loan", GetParam(), f);

    expectToldOnly(desks, {lending::kLoanReturnedMessage});
    EXPECT_EQ(done(desks), rounds);
    EXPECT_EQ(f.refused, rounds);
    EXPECT_EQ(wrong, 0) << "a loan went back twice or not at all";
    EXPECT_EQ(out(), 0);
}

// Both desks lend the last helmet: one lends it, the other is told there is not enough; the
// stock never goes below 0.
TEST_P(LendingTwoDesks, BothLendTheLastItem) {
    const int rounds = twodesks::rounds();
    int overdrawn = 0;
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int) {
            lending::lendItem(desk, helmet(QStringLiteral("100%1").arg(index), 1), QStringLiteral("管理员"),
                              raceMoment);
        },
        [&](int round) {
            if (round > 0 && stock(db(), QStringLiteral("头盔")) < 0)
                ++overdrawn;
            setStock(db(), QStringLiteral("头盔"), 1);
        });
    if (stock(db(), QStringLiteral("头盔")) < 0)
        ++overdrawn;
    const int lent = static_cast<int>(rowCount(QStringLiteral("x_wpjmxb")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(overdrawn, lent - rounds);
    f.lost = std::max(0, rounds - lent);
    print("lend the last item", GetParam(), f);

    expectToldOnly(desks, {lending::kQuantityAboveStockMessage.arg("0")});
    EXPECT_EQ(lent, rounds);
    EXPECT_EQ(overdrawn, 0);
    EXPECT_EQ(f.refused, rounds);
}

// Both desks lend from a stock that has plenty: every loan lowers it once.
TEST_P(LendingTwoDesks, BothLendFromPlenty) {
    const int rounds = twodesks::rounds();
    const double start = 2.0 * rounds + 3;
    setStock(db(), QStringLiteral("头盔"), start);
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int index, int) {
        lending::lendItem(desk, helmet(QStringLiteral("100%1").arg(index), 1), QStringLiteral("管理员"),
                          raceMoment);
    });
    const double left = stock(db(), QStringLiteral("头盔"));
    Figures f = tally(rounds, desks);
    f.lost = std::max(0, static_cast<int>(left + out() - start)); // loans written without their stock
    f.doubled = std::max(0, static_cast<int>(start - left - out()));
    print("lend from plenty", GetParam(), f);

    expectToldOnly(desks, {});
    EXPECT_EQ(done(desks), 2 * rounds);
    EXPECT_EQ(left, start - 2 * rounds);
    EXPECT_EQ(out(), 2 * rounds);
}

// One desk returns a loan while the other deletes its line: one of them wins, and the quantity
// comes back once.
TEST_P(LendingTwoDesks, ReturnBesideDelete) {
    const int rounds = twodesks::rounds();
    const auto [desks, wrong] = raceOnOneLoan(2, [](Database& desk, int index, qint64 loan) {
        if (index == 0)
            lending::returnLoan(desk, loan, raceMoment);
        else
            lending::deleteLoan(desk, loan);
    });
    Figures f = tally(rounds, desks);
    f.doubled = wrong;
    print("return beside delete", GetParam(), f);

    expectToldOnly(desks, {lending::kLoanReturnedMessage, lending::kLoanGoneMessage});
    EXPECT_EQ(done(desks), rounds);
    EXPECT_EQ(f.refused, rounds);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(out(), 0);
}

// Both desks add the same new item: it is kept once.
TEST_P(LendingTwoDesks, BothAddOneItem) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int index, int round) {
        lending::Item item{0, QStringLiteral("N%1").arg(round), QStringLiteral("水壶"), QStringLiteral("个"),
                           static_cast<double>(10 + index)};
        lending::saveItem(desk, item);
    });
    Query q(db(), QStringLiteral("select count(*) as expr1000 from x_wpb where wpmc= :wpmc"));
    q.bind(QStringLiteral("wpmc"), QStringLiteral("水壶"));
    q.exec();
    q.next();
    const int rows = static_cast<int>(q.integer(QStringLiteral("expr1000")));
    Figures f = tally(rounds, desks);
    f.doubled = std::max(0, rows - rounds);
    f.lost = std::max(0, rounds - rows);
    print("add one item", GetParam(), f);

    expectToldOnly(desks, {});
    EXPECT_EQ(done(desks), 2 * rounds);
    EXPECT_EQ(rows, rounds);
}

VQ_DB_TESTS(LendingTwoDesks);
