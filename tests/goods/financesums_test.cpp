#include "goods/financetotals.h"
#include "platform/db/query.h"
#include "tests/support/dbfixture.h"

// The records' sums are the same whether the statistics find the period's records by their
// dates (a short period) or read every record through the sums index (a period that holds
// most of them).
class FinanceRecordSums : public DbTest {
protected:
    void record(const char* kbz, const char* klx, double zkhje, const char* skfs, const QDateTime& at,
                const char* czy = "王五", const char* sfzf = "否") {
        Query q(db(), "insert into js_jsmxb(kbz,klx,zkhje,skfs,sfzf,rq,czy) "
                      "values(:kbz,:klx,:zkhje,:skfs,:sfzf,:rq,:czy)");
        q.bind("kbz", kbz).bind("klx", klx).bindMoney("zkhje", zkhje).bind("skfs", skfs).bind("sfzf", sfzf);
        q.bindDateTime("rq", at).bind("czy", czy).exec();
    }
};

TEST_P(FinanceRecordSums, AreTheSameForAShortAndALongPeriod) {
    const QDateTime december(QDate(2026, 12, 10), QTime(9, 0, 0));
    // A voided record long before: it counts nowhere, but the records now span a year and a half.
    record("否", "临时卡", 500, "现金", QDateTime(QDate(2025, 6, 1), QTime(8, 0, 0)), "王五", "是");
    record("是", "会员卡", 30, "会员卡", december);
    record("是", "会员卡", 12.5, "会员卡", december.addDays(1), "李四");
    record("否", "临时卡", 25, "现金", december);
    record("否", "临时卡", 15, "微信", december, "李四");
    record("否", "临时卡", 5, "其它", december.addSecs(60));
    record("否", "临时卡", 99, "现金", december, "王五", "是");
    record("是", "次数卡", 2, "", december);
    record("否", "临时卡", 7, "现金",
           QDateTime(QDate(2026, 11, 1), QTime(9, 0, 0))); // before the short period

    const QDateTime end(QDate(2026, 12, 16), QTime(23, 59, 59));
    for (const QString& who : {QStringLiteral("所有"), QStringLiteral("王五")}) {
        FinancePeriod shortPeriod{QDateTime(QDate(2026, 12, 1), QTime(0, 0)), end, who};
        FinancePeriod longPeriod{QDateTime(QDate(2025, 1, 1), QTime(0, 0)), end, who};
        const FinanceTotals month = computeFinanceTotals(db(), shortPeriod);
        const FinanceTotals all = computeFinanceTotals(db(), longPeriod);
        const bool everybody = who == QStringLiteral("所有");
        SCOPED_TRACE(who.toStdString());
        EXPECT_EQ(month.storedValueConsumption, everybody ? 42.5 : 30);
        EXPECT_EQ(month.countCardUses, 2);
        EXPECT_EQ(month.cashTakings.total, everybody ? 45 : 30);
        EXPECT_EQ(month.cashTakings.cash, 25);
        EXPECT_EQ(month.cashTakings.wechat, everybody ? 15 : 0);
        EXPECT_EQ(month.cashTakings.other, 5);
        // The long period holds the same records and the one of November.
        EXPECT_EQ(all.storedValueConsumption, month.storedValueConsumption);
        EXPECT_EQ(all.countCardUses, month.countCardUses);
        EXPECT_EQ(all.cashTakings.total, month.cashTakings.total + 7);
        EXPECT_EQ(all.cashTakings.cash, month.cashTakings.cash + 7);
        EXPECT_EQ(all.cashTakings.wechat, month.cashTakings.wechat);
        EXPECT_EQ(all.cashTakings.other, month.cashTakings.other);
    }
}

VQ_DB_TESTS(FinanceRecordSums);
