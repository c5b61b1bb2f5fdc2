#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"
#include "tests/support/dbfixture.h"
#include "tests/support/pgrelay.h"

#include <functional>

namespace {

struct Register {
    const char* table;
    const char* column;
    std::function<QString(Database&)> next;
};

const Register registers[] = {
    {"js_jsmxb", "djh", nextConsumptionBillNumber},
    {"js_spxhmxb", "djh", nextGoodsBillNumber},
    {"zdlshb", "zdlsh", nextCheckoutBillNumber},
};

} // namespace

class BillNumbers : public DbTest {
protected:
    void store(const Register& r, const QString& number) {
        Query q(db(), QStringLiteral("insert into %1 (%2) values (:n)").arg(r.table, r.column));
        q.bind("n", number);
        q.exec();
    }
};

// Each register counts per prefix, day (the clock's, not the business date) and operator.
TEST_P(BillNumbers, SerialPerPrefixDayAndOperator) {
    shared.businessDate = QDate(2026, 12, 1);
    const struct {
        int reg;
        QStringList stored;
        const char* operatorId;
        const char* next;
    } cases[] = {
        {0, {}, "001", "XH26121600100001"},
        {0, {"XH26121600100007", "XH26121600100003"}, "001", "XH26121600100008"},
        {0, {"XH26121600100007"}, "002", "XH26121600200001"},
        {0, {"XH26121500100009", "XH26121700100009"}, "001", "XH26121600100001"},
        {0, {"XH26121600100009"}, "001", "XH26121600100010"},
        {0, {"XH26121600109999"}, "001", "XH26121600110000"},
        {0, {"XH26121600199998"}, "001", "XH26121600199999"},
        {1, {}, "001", "SP26121600100001"},
        {1, {"SP26121600100041", "XH26121600100077"}, "001", "SP26121600100042"},
        {2, {}, "003", "XH26121600300001"},
        {2, {"XH26121600300012"}, "003", "XH26121600300013"},
    };
    for (const auto& c : cases) {
        db().execute("delete from bill_numbers");
        for (const Register& r : registers)
            db().execute(QStringLiteral("delete from %1").arg(r.table));
        // A consumption number never counts for the checkout register and the other way round.
        store(registers[c.reg == 2 ? 0 : 2], "XH26121600150000");
        for (const QString& n : c.stored)
            store(registers[c.reg], n);
        shared.operatorId = c.operatorId;
        EXPECT_EQ(registers[c.reg].next(db()), c.next) << c.reg << " " << c.stored.join(',').toStdString();
    }
}

TEST_P(BillNumbers, FirstAndNextGoodsBillOfADay) {
    clock.set(QDateTime(QDate(2027, 3, 1), QTime(8, 30)));
    shared.operatorId = "002";
    const QString first = nextGoodsBillNumber(db());
    EXPECT_EQ(first, "SP27030100200001");
    store(registers[1], first);
    EXPECT_EQ(nextGoodsBillNumber(db()), "SP27030100200002");
}

// A number handed out is taken, whether or not its bill is written yet; one taken inside a
// transaction that rolls back is free again. Both XH registers draw from the one series.
TEST_P(BillNumbers, NumbersHandedOutAreTakenUntilTheirTransactionRollsBack) {
    EXPECT_EQ(nextGoodsBillNumber(db()), "SP26121600100001");
    EXPECT_EQ(nextGoodsBillNumber(db()), "SP26121600100002");
    {
        Transaction t(db());
        EXPECT_EQ(nextConsumptionBillNumber(db()), "XH26121600100001");
    }
    EXPECT_EQ(nextConsumptionBillNumber(db()), "XH26121600100001");
    EXPECT_EQ(nextCheckoutBillNumber(db()), "XH26121600100002");
    EXPECT_EQ(nextTopUpVoucherNumber(db()), "CZ2612160010001");
    EXPECT_EQ(nextTopUpVoucherNumber(db()), "CZ2612160010002");
}

// Beyond the last serial, or after a number whose serial is not digits, no number is made.
TEST_P(BillNumbers, RefusesWhenNoCorrectNumberCanFollow) {
    const struct {
        const char* stored;
        const char* message;
    } cases[] = {
        {"XH26121600199999", "操作员001今天的单据流水号已用到99999，不能再生成新的单据号！"},
        {"XH2612160019999A", "单据号“XH2612160019999A”的流水号不是五位数字，无法生成新的单据号！"},
        {"XH261216001", "单据号“XH261216001”的流水号不是五位数字，无法生成新的单据号！"},
        {"XH261216001 1234", "单据号“XH261216001 1234”的流水号不是五位数字，无法生成新的单据号！"},
    };
    for (const auto& c : cases) {
        for (const Register& r : {registers[0], registers[2]}) {
            db().execute("delete from bill_numbers");
            db().execute(QStringLiteral("delete from %1").arg(r.table));
            store(r, c.stored);
            try {
                r.next(db());
                ADD_FAILURE() << c.stored << " gave a number";
            } catch (const UserError& e) {
                EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
            }
        }
    }
}

// Top-up vouchers count per business date (not the clock's) and operator, four digits.
TEST_P(BillNumbers, TopUpVouchersCountPerBusinessDateAndOperator) {
    shared.businessDate = QDate(2026, 12, 1);
    const struct {
        QStringList stored;
        const char* operatorId;
        const char* next; // or the refusal
    } cases[] = {
        {{}, "001", "CZ2612010010001"},
        {{"CZ2612010010007", "CZ2612010010003"}, "001", "CZ2612010010008"},
        {{"CZ2612010010007"}, "002", "CZ2612010020001"},
        {{"CZ2611300019999", "CZ2612020010005", "CZ2612160010005"}, "001", "CZ2612010010001"},
        {{"CZ2612010019998"}, "001", "CZ2612010019999"},
        {{"CZ2612010019999"},
         "001",
         "操作员001在营业日期2026-12-01的充值凭证流水号已用到9999，不能再生成新的充值凭证号！"},
        {{"CZ261201001999A"},
         "001",
         "充值凭证号“CZ261201001999A”的流水号不是四位数字，无法生成新的充值凭证号！"},
    };
    for (const auto& c : cases) {
        db().execute("delete from bill_numbers");
        db().execute("delete from czpzb");
        for (const QString& n : c.stored) {
            Query q(db(), "insert into czpzb(czpzh) values(:n)");
            q.bind("n", n);
            q.exec();
        }
        shared.operatorId = c.operatorId;
        try {
            EXPECT_EQ(nextTopUpVoucherNumber(db()), c.next) << c.stored.join(',').toStdString();
        } catch (const UserError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.next));
        }
    }
}

VQ_DB_TESTS(BillNumbers);

// A number shown when a bill starts is taken in a transaction of its own: when the server
// cannot say whether it was stored, the operator is told which number to check.
TEST_P(BillNumbers, ANumberWhoseTakingCannotBeLearntIsNamed) {
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "an embedded file has no session to lose";
    shared.operatorId = "001";
    PgRelay relay(dbSettings());
    Database desk(QStringLiteral("desk"));
    desk.open(relay.settings());
    relay.loseNextAnswer("COMMIT", -1);
    try {
        nextGoodsBillNumber(desk);
        ADD_FAILURE() << "the server could not be asked";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Unknown);
        EXPECT_TRUE(e.message().contains("（单号：SP26121600100001）")) << e.message().toStdString();
    }
    relay.up();
    EXPECT_EQ(nextGoodsBillNumber(desk), "SP26121600100002") << "the number was taken";
}
