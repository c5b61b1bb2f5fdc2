/*
 * Checks the settlement report queries against a small fixed set of bills, lines, commissions,
 * vouchers and units around one day. SetUp writes that set for each test through the add helpers;
 * a test then calls its queries with a range and compares rows and sums with literal figures that
 * follow from the tables. Bills and their lines are stored separately, each with its own time and
 * amounts, so a report built on lines can differ from one built on bills for the same period. Many
 * tests share the same rows, so changing one row means working out the expected figures again in
 * several of them.
 */
#include "cashier/settlementqueries.h"
#include "platform/db/query.h"
#include "tests/support/dbfixture.h"

#include <tuple>

using namespace settlement;

namespace {

// The day of the reports and its neighbours.
const QDate day(2026, 3, 10);
// Offsets count days from `day`: at(1, 0) is the midnight that starts 11 March 2026. Tables and
// ranges built on it move together when `day` changes, but the year range and the month keys
// further down are literal dates and do not.
QDateTime at(int dayOffset, int h, int m = 0, int s = 0) {
    return QDateTime(day.addDays(dayOffset), QTime(h, m, s));
}
// The window's default range: the day from 00:00:01 to 23:59:59.
Range dayRange(int dayOffset = 0) {
    // Both bounds stop one second inside midnight, so a row at exactly 00:00:00 is in no default
    // range: XH10 is outside dayRange() and dayRange(1) alike.
    return {at(dayOffset, 0, 0, 1), at(dayOffset, 23, 59, 59)};
}

// One row of ftxhhzb as addBill writes it. In each bill of the table btje, cbje and qtje add up to
// xsje (XH02: 60 + 30 + 10 = 100), and so do their totals in the reports (233.3 + 110 + 20 =
// 363.3). khkh holds either a card or the code of a unit: "C1" for XH03, "U1" for XH04.
struct Bill {
    const char* reallsh;
    const char* fjh;
    QDateTime jzsj;
    int djrqOffset;   // the business day, from `day`
    const char* jzfs; // nullptr: no method
    const char* jzr;
    const char* khkh;
    double xsje, zkhje, btje, cbje, qtje;
    int rs;
    double fpje;
};

// Settled bills around the day. Outside the day's range: XH01 at its midnight, XH10 at the next
// midnight. XH05 is signed to a unit that was deleted; XH06 was settled on the day for the
// business day before; XH07 has no method; XH08 is a signed bill of U1 paid later in cash.
const Bill bills[] = {
    {"XH01", "A01", at(0, 0), 0, "现金结帐", "张三", "", 100, 100, 100, 0, 0, 1, 0},
    {"XH02", "A01", at(0, 0, 0, 1), 0, "现金结帐", "张三", "", 100, 90, 60, 30, 10, 2, 0},
    {"XH03", "A02", at(0, 12), 0, "储值卡结帐", "李四", "C1", 80, 64, 50, 30, 0, 3, 64},
    {"XH04", "B01", at(0, 13), 0, "签单", "张三", "U1", 50, 45, 20, 30, 0, 4, 0},
    {"XH05", "B02", at(0, 14), 0, "签单", "李四", "U9", 30, 30, 30, 0, 0, 1, 0},
    {"XH06", "A03", at(0, 15), -1, "现金结帐", "李四", "", 33.3, 33.3, 33.3, 0, 0, 2, 0},
    {"XH07", "A04", at(0, 16), 0, nullptr, "张三", "", 10, 10, 0, 0, 10, 1, 0},
    {"XH08", "A05", at(0, 18), 0, "现金结帐", "张三", "U1", 40, 36, 40, 0, 0, 2, 0},
    {"XH09", "A01", at(0, 23, 59, 59), 0, "银联卡结帐", "李四", "", 20, 18, 0, 20, 0, 1, 0},
    {"XH10", "A01", at(1, 0), 1, "现金结帐", "张三", "", 999, 999, 999, 0, 0, 9, 0},
};

struct Line {
    int iid;
    const char* reallsh;
    const char* fjh;
    QDateTime jzsj;
    const char* xmmc;
    const char* xmmcbz;
    const char* dl;
    const char* xl; // nullptr: no subcategory
    // In the table xsje is sl times yfhdj, so a returned line of -1 at 10 carries -10. The two
    // lines marked (赠单) keep their xsje but have a zkhje of 0.
    double sl, yfhdj, xsje, zkhje;
    // Holds either a reason such as 上错 or the trace of a later payment. repaidLines is expected to
    // return the lines with either trace; only 签单转S--> counts towards "其中签单回款".
    const char* bz;
};

// Settled lines. Lines 1 and 11 lie outside the day's range. Lines 7 and 8 belong to the signed
// bill XH08 paid later (they keep the time of the signing), line 9 to an arrears bill paid later.
const Line lines[] = {
    {1, "XH01", "A01", at(0, 0), "茶水", "茶水", "吧台", "饮料", 5, 10, 50, 50, ""},
    {2, "XH02", "A01", at(0, 0, 0, 1), "茶水", "茶水", "吧台", "饮料", 2, 10, 20, 18, ""},
    {3, "XH02", "A01", at(0, 0, 0, 1), "果盘", "果盘", "厨部", "小吃", 1, 30, 30, 27, ""},
    {4, "XH03", "A02", at(0, 12), "茶水", "茶水(赠单)", "吧台", "饮料", 1, 10, 10, 0, ""},
    {5, "XH03", "A02", at(0, 12), "茶水", "茶水(退单)", "吧台", "饮料", -1, 10, -10, -8, "客人不要"},
    {6, "XH03", "A02", at(0, 12), "香烟", "香烟", "吧台", nullptr, 1, 20, 20, 20, ""},
    {7, "XH08", "A05", at(0, 9), "茶水", "茶水", "吧台", "饮料", 3, 10, 30, 27, "签单转S--> 现金结帐"},
    {8, "XH08", "A05", at(0, 9), "果盘", "果盘", "厨部", "小吃", 1, 10, 10, 9, "签单转S--> 现金结帐"},
    {9, "XH11", "B03", at(0, 10), "香烟", "香烟", "吧台", "烟酒", 2, 20, 40, 40, "欠款结帐转F--> 现金结帐"},
    {10, "XH09", "a01", at(0, 23, 59, 59), "果盘", "果盘(退单)(赠单)", "厨部", "小吃", 1, 30, 30, 0, "上错"},
    {11, "XH10", "A01", at(1, 0), "茶水", "茶水(退单)", "吧台", "饮料", -1, 10, -10, -10, ""},
};

} // namespace

// The settlement reports over one fixture of settled bills: for each report its rows and sums.
class SettlementQueries : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal assertion in the base SetUp returns from that function only, so
        // control comes back here. Without this check the inserts would run on a database that was
        // not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const Bill& b : bills)
            addBill(b);
        for (const Line& l : lines)
            addLine(l);
        // The rows are not grouped by waiter, so the order WaiterCommission expects, 李明 before 王芳,
        // differs from the order of insertion.
        addCommission("王芳", "茶水", 2, 1, -1);
        addCommission("王芳", "茶水", 3, 1, 0);
        addCommission("李明", "香烟", 1, 0.5, 0);
        addCommission("王芳", "香烟", 2, 0.5, 1);
        addCommission("李明", "茶水", 1.5, 1, 1);
        addVoucher("XH13", "N1", 0, 30, 27);
        addVoucher("XH00", "C1", -1, 50, 40);
        addVoucher("XH03", "C1", 0, 80, 64);
        addVoucher("XH10", "C1", 1, 20, 16);
        // memberVouchers is expected to return nothing while fkb is empty, so the vouchers above
        // need at least one card row to be listed at all.
        for (const char* card : {"C1", "N1"}) {
            Query q(db(), "insert into fkb(khkh) values(:k)");
            q.bind("k", card).exec();
        }
        // U9, the unit of XH05, is left out. That keeps XH05 out of signedBills, while
        // settlementMethods still counts its 30 under "签单".
        addUnit("U1", "星光公司");
        addUnit("U2", "远航公司");
    }

    // Derives what Bill does not hold: djsj is an hour before jzsj, nyf is the month of jzsj, and
    // djrq comes from djrqOffset alone. A bill settled far from `day` therefore still gets a
    // business day near it: XH20 of November 2025 has nyf 202511 but a djrq of 10 March 2026.
    void addBill(const Bill& b) {
        Query q(db(),
                "insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,xsje,zkhje,khkh,btje,cbje,qtje,"
                "fpje,jzfs,jzsj,jzr,reallsh,nyf) values(:fjh,:fjmc,:r,:sgdh,:rs,:djsj,:djrq,:czy,:xsje,"
                ":zkhje,:khkh,:btje,:cbje,:qtje,:fpje,:jzfs,:jzsj,:jzr,:r,:nyf)");
        // The placeholder :r occurs twice in the statement, so this one bind gives zdlsh and
        // reallsh the same bill number.
        q.bind("fjh", b.fjh).bind("fjmc", QString(b.fjh) + " 大厅").bind("r", b.reallsh);
        q.bind("sgdh", QString("S") + b.reallsh)
            .bindInt("rs", b.rs)
            .bindDateTime("djsj", b.jzsj.addSecs(-3600));
        q.bindDateTime("djrq", day.addDays(b.djrqOffset).startOfDay()).bind("czy", "点菜员");
        q.bindMoney("xsje", b.xsje).bindMoney("zkhje", b.zkhje).bind("khkh", b.khkh);
        q.bindMoney("btje", b.btje)
            .bindMoney("cbje", b.cbje)
            .bindMoney("qtje", b.qtje)
            .bindMoney("fpje", b.fpje);
        // XH07 needs a real null. An empty text would be a value of its own, and SettlementMethods
        // expects no row for it.
        if (b.jzfs)
            q.bind("jzfs", b.jzfs);
        else
            q.bindNull("jzfs");
        q.bindDateTime("jzsj", b.jzsj).bind("jzr", b.jzr).bind("nyf", b.jzsj.toString("yyyyMM"));
        q.exec();
    }

    // Unlike addBill, it takes djrq from the date of jzsj, as Line has no offset. It leaves the
    // bill's own row alone, so a test can add lines to XH02 without changing any sum over bills.
    void addLine(const Line& l) {
        Query q(db(),
                "insert into ftxhmxb(iid,xh,fjh,fjmc,zdlsh,sgdh,reallsh,djsj,djrq,xmmc,sl,yfhdj,xsje,"
                "zkhje,jzsj,xmmcbz,dl,xl,bz) values(:iid,:xh,:fjh,:fjmc,:r,:sgdh,:r,:djsj,:djrq,:xmmc,:sl,"
                ":yfhdj,:xsje,:zkhje,:jzsj,:xmmcbz,:dl,:xl,:bz)");
        q.bindInt("iid", l.iid)
            .bindInt("xh", l.iid)
            .bind("fjh", l.fjh)
            .bind("fjmc", QString(l.fjh) + " 大厅");
        q.bind("r", l.reallsh).bind("sgdh", QString("S") + l.reallsh);
        q.bindDateTime("djsj", l.jzsj.addSecs(-3600)).bindDateTime("djrq", l.jzsj.date().startOfDay());
        q.bind("xmmc", l.xmmc).bindNumber("sl", l.sl).bindMoney("yfhdj", l.yfhdj).bindMoney("xsje", l.xsje);
        q.bindMoney("zkhje", l.zkhje).bindDateTime("jzsj", l.jzsj).bind("xmmcbz", l.xmmcbz).bind("dl", l.dl);
        if (l.xl)
            q.bind("xl", l.xl);
        else
            q.bindNull("xl");
        q.bind("bz", l.bz).exec();
    }

    // ztcje is worked out as sl times each: 2 of 香烟 at 0.5 give 1. The day is stored at its
    // midnight.
    void addCommission(const char* waiter, const char* item, double sl, double each, int dayOffset) {
        Query q(db(), "insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                      "values(:y,:x,:sl,:d,:z,:rq,:b,:p)");
        q.bind("y", waiter)
            .bind("x", item)
            .bindNumber("sl", sl)
            .bindMoney("d", each)
            .bindMoney("z", sl * each);
        q.bindDateTime("rq", day.addDays(dayOffset).startOfDay()).bind("b", "XH").bindMoney("p", 10).exec();
    }

    // xye is a fixed 100 and yye is 100 plus yhhje, so XH03 stores 100 and 164. The day goes in
    // twice, at noon in rq and as a bare date in drq.
    void addVoucher(const char* xhpzh, const char* card, int dayOffset, double xhje, double yhhje) {
        Query q(db(), "insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,drq,xhje,kzk,kbz) "
                      "values(:x,:k,:m,:y,:xye,:j,:rq,:yye,:drq,:xhje,:kzk,:kbz)");
        q.bind("x", xhpzh).bind("k", card).bind("m", "会员").bindMoney("y", yhhje).bindMoney("xye", 100);
        q.bind("j", "张三").bindDateTime("rq", at(dayOffset, 12)).bindMoney("yye", 100 + yhhje);
        q.bindDate("drq", day.addDays(dayOffset))
            .bindMoney("xhje", xhje)
            .bindNumber("kzk", 8)
            .bind("kbz", "是");
        q.exec();
    }

    void addUnit(const char* code, const char* name) {
        Query q(db(), "insert into qddwb(dwbh,dwmc,zkd,bz) values(:b,:m,:z,:r)");
        q.bind("b", code).bind("m", name).bindNumber("z", 9).bind("r", "").exec();
    }

    // Reads one field in row order, so comparing the list checks which rows came back and also
    // their order. A null becomes an empty string here; a test that must tell the two apart has to
    // look at the value itself.
    static QStringList column(const settlement::Listing& l, const char* field) {
        QStringList values;
        for (int r = 0; r < l.size(); ++r)
            values << l.value(r, field).toString();
        return values;
    }
    // Rounds each value before the exact comparison: a sum of doubles such as 100 + 33.3 + 40 need
    // not equal the double written as 173.3.
    static QList<double> numbers(const settlement::Listing& l, const char* field) {
        QList<double> values;
        for (int r = 0; r < l.size(); ++r)
            values << roundMoney(l.value(r, field).toDouble());
        return values;
    }
};

// The checkout list: both ends of the range count, midnight does not; one settler or all.
TEST_P(SettlementQueries, CheckoutList) {
    // An empty settler means all of them. 张三 and 李四 settled the eight bills between them, so their
    // sums add up to the first case: 200 + 163.3 = 363.3 and 181 + 145.3 = 326.3.
    const struct {
        const char* settler;
        QStringList bills;
        double xsje, zkhje, btje, cbje, qtje;
    } cases[] = {
        {"", {"XH02", "XH03", "XH04", "XH05", "XH06", "XH07", "XH08", "XH09"}, 363.3, 326.3, 233.3, 110, 20},
        {"张三", {"XH02", "XH04", "XH07", "XH08"}, 200, 181, 120, 60, 20},
        {"李四", {"XH03", "XH05", "XH06", "XH09"}, 163.3, 145.3, 113.3, 50, 0},
        {"王五", {}, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settler);
        const settlement::Listing l = checkoutList(db(), dayRange(), c.settler);
        EXPECT_EQ(column(l, "reallsh"), c.bills);
        EXPECT_EQ(l.money("xsje"), c.xsje);
        EXPECT_EQ(l.money("zkhje"), c.zkhje);
        EXPECT_EQ(l.money("btje"), c.btje);
        EXPECT_EQ(l.money("cbje"), c.cbje);
        EXPECT_EQ(l.money("qtje"), c.qtje);
    }
    // A range of one second at either midnight.
    EXPECT_EQ(column(checkoutList(db(), {at(0, 0), at(0, 0)}, {}), "reallsh"), QStringList({"XH01"}));
    EXPECT_EQ(column(checkoutList(db(), {at(1, 0), at(1, 0)}, {}), "reallsh"), QStringList({"XH10"}));
    // The last bill and the last line lie at midnight of 11 March, so the range of 12 March serves
    // as the empty period in these tests.
    EXPECT_TRUE(checkoutList(db(), dayRange(2), {}).isEmpty());
}

// The business list: one row per bill by business day, signed bills and bills without a
// method included, and the sums of the status bar.
TEST_P(SettlementQueries, DailyBusiness) {
    // The range picks bills by jzsj, but the rows are ordered by djrq first: XH06 was settled at
    // 15:00 on the day and still leads the list, as its business day is 9 March.
    const settlement::Listing l = dailyBusiness(db(), dayRange());
    EXPECT_EQ(column(l, "reallsh"),
              QStringList({"XH06", "XH02", "XH03", "XH04", "XH05", "XH07", "XH08", "XH09"}));
    EXPECT_EQ(l.money("xsje"), 363.3);
    EXPECT_EQ(l.money("btje"), 233.3);
    EXPECT_EQ(l.money("cbje"), 110);
    EXPECT_EQ(l.money("qtje"), 20);
    EXPECT_EQ(l.sum("rs"), 16);
    EXPECT_EQ(l.money("fpje"), 64);

    const settlement::Listing none = dailyBusiness(db(), dayRange(2));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.money("xsje"), 0);
    EXPECT_EQ(none.sum("rs"), 0);
}

// Income by class: the lines without a subcategory form a group of their own, first.
TEST_P(SettlementQueries, IncomeByClass) {
    const settlement::Listing l = incomeByClass(db(), dayRange());
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l.value(0, "xl").isNull());
    EXPECT_EQ(column(l, "xl"), QStringList({"", "小吃", "烟酒", "饮料"}));
    EXPECT_EQ(numbers(l, "expr1001"), QList<double>({20, 36, 40, 37}));
    EXPECT_EQ(l.money("expr1001"), 133);

    const settlement::Listing edge = incomeByClass(db(), {at(1, 0), at(1, 0)});
    EXPECT_EQ(column(edge, "xl"), QStringList({"饮料"}));
    EXPECT_EQ(numbers(edge, "expr1001"), QList<double>({-10}));
    EXPECT_TRUE(incomeByClass(db(), dayRange(2)).isEmpty());
}

// Settlement methods: one row a method in text order, signed bills only in "签单", the lines of
// signed bills paid later in "其中签单回款" (an arrears repayment is not), the period's totals
// over every bill.
TEST_P(SettlementQueries, SettlementMethods) {
    const MethodTotals t = settlementMethods(db(), dayRange());
    EXPECT_EQ(column(t.rows, "jsfs"),
              QStringList({"储值卡结帐", "其中签单回款", "现金结帐", "签单", "银联卡结帐"}));
    EXPECT_EQ(numbers(t.rows, "expr1001"), QList<double>({80, 40, 173.3, 80, 20}));
    EXPECT_EQ(numbers(t.rows, "expr1002"), QList<double>({64, 36, 159.3, 75, 18}));
    EXPECT_EQ(t.sales, 363.3);
    EXPECT_EQ(t.net, 326.3);
    // XH04 and XH05 give 45 + 30. XH08 is neither added nor subtracted, since its method is now
    // cash.
    EXPECT_EQ(t.signedNet, 75);
    // "其中签单回款" is part of other rows: the others add up to the totals but for the bill
    // without a method.
    double sales = 0;
    // Row 1 is "其中签单回款" in the order checked above. Without it the rows give 80 + 173.3 + 80 + 20
    // = 353.3, the 363.3 of all bills less the 10 of XH07.
    for (int r = 0; r < t.rows.size(); ++r) {
        EXPECT_EQ(t.outsideSum(r), r == 1);
        if (!t.outsideSum(r))
            sales += t.rows.value(r, "expr1001").toDouble();
    }
    EXPECT_EQ(roundMoney(sales), 363.3 - 10);
}

TEST_P(SettlementQueries, SettlementMethodsOfAnEmptyOrCashOnlyPeriod) {
    // The two rows about signed bills are there even with nothing behind them, so the number of
    // rows does not tell whether a period is empty.
    const MethodTotals none = settlementMethods(db(), dayRange(2));
    EXPECT_EQ(column(none.rows, "jsfs"), QStringList({"其中签单回款", "签单"}));
    EXPECT_EQ(numbers(none.rows, "expr1001"), QList<double>({0, 0}));
    EXPECT_EQ(numbers(none.rows, "expr1002"), QList<double>({0, 0}));
    EXPECT_EQ(none.sales, 0);
    EXPECT_EQ(none.net, 0);
    EXPECT_EQ(none.signedNet, 0);

    // These two seconds hold XH01 and XH02: 100 + 100 = 200, and 100 + 90 = 190 after the
    // discount.
    const MethodTotals cash = settlementMethods(db(), {at(0, 0), at(0, 0, 0, 1)});
    EXPECT_EQ(column(cash.rows, "jsfs"), QStringList({"其中签单回款", "现金结帐", "签单"}));
    EXPECT_EQ(numbers(cash.rows, "expr1001"), QList<double>({0, 200, 0}));
    EXPECT_EQ(numbers(cash.rows, "expr1002"), QList<double>({0, 190, 0}));
    EXPECT_EQ(cash.signedNet, 0);
}

// A period that holds most of the rows, which the reports read through rather than find by
// their time: the same rows as the day's and those around it.
TEST_P(SettlementQueries, AYearHoldsTheDayAndTheRowsAroundIt) {
    const Range year{QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                     QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))};
    EXPECT_EQ(checkoutList(db(), year, {}).size(), 10);
    EXPECT_EQ(dailyBusiness(db(), year).money("xsje"), 363.3 + 100 + 999);
    EXPECT_EQ(numbers(incomeByClass(db(), year), "expr1001"), QList<double>({20, 36, 40, 77}));
    const MethodTotals t = settlementMethods(db(), year);
    EXPECT_EQ(numbers(t.rows, "expr1001"), QList<double>({80, 40, 1272.3, 80, 20}));
    EXPECT_EQ(t.sales, 1462.3);
    EXPECT_EQ(numbers(feeItemSales(db(), year, {}, {}, SalesOrder::Quantity), "sl"),
              QList<double>({9, 3, 3}));
    EXPECT_EQ(column(markedLines(db(), year, Mark::Returned, "A01").rows, "reallsh"),
              QStringList({"XH09", "XH10"}));
    EXPECT_EQ(column(signedBills(db(), year, {}), "reallsh"), QStringList({"XH04"}));
    EXPECT_EQ(repaidLines(db(), year).size(), 3);
    EXPECT_EQ(numbers(dailySales(db(), year), "expr1001"), QList<double>({33.3, 430, 999}));
}

// Waiters' commission: business days, both ends; one waiter or all, by waiter.
TEST_P(SettlementQueries, WaiterCommission) {
    // Both ends count: going from 0..0 to -1..1 takes 王芳 from 3 to 2 + 3 + 2 = 7. Commission rows
    // are not merged, so her name is expected once per row.
    const struct {
        int from, to;
        const char* waiter;
        QStringList waiters;
        double sl, ztcje;
    } cases[] = {
        {0, 0, "", {"李明", "王芳"}, 4, 3.5},
        {-1, 1, "王芳", {"王芳", "王芳", "王芳"}, 7, 6},
        {-1, 1, "", {"李明", "李明", "王芳", "王芳", "王芳"}, 9.5, 8},
        {1, 1, "李明", {"李明"}, 1.5, 1.5},
        {2, 3, "", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " " << c.waiter);
        const settlement::Listing l =
            waiterCommission(db(), day.addDays(c.from), day.addDays(c.to), c.waiter);
        EXPECT_EQ(column(l, "ygxm"), c.waiters);
        EXPECT_EQ(l.sum("sl"), c.sl);
        EXPECT_EQ(l.money("ztcje"), c.ztcje);
    }
}

// Fee-item sales: by item, largest quantity or amount first, of a category and subcategory as
// typed.
TEST_P(SettlementQueries, FeeItemSales) {
    // 茶水 leads by quantity with 2 + 1 - 1 + 3 = 5 and comes last by amount with 50. The amount
    // that sorts is xsje; by zkhje 香烟 would lead with 60. 果盘 and 香烟 tie at a quantity of 3, and
    // the test fixes 果盘 as the first of them.
    const struct {
        const char* dl;
        const char* xl;
        SalesOrder order;
        QStringList items;
        QList<double> sl, xsje, zkhje;
    } cases[] = {
        {"", "", SalesOrder::Quantity, {"茶水", "果盘", "香烟"}, {5, 3, 3}, {50, 70, 60}, {37, 36, 60}},
        {"", "", SalesOrder::Amount, {"果盘", "香烟", "茶水"}, {3, 3, 5}, {70, 60, 50}, {36, 60, 37}},
        {"吧台", "", SalesOrder::Quantity, {"茶水", "香烟"}, {5, 3}, {50, 60}, {37, 60}},
        {" 吧台 ", "饮料", SalesOrder::Amount, {"茶水"}, {5}, {50}, {37}},
        {"", "烟酒", SalesOrder::Quantity, {"香烟"}, {2}, {40}, {40}},
        {"其它", "", SalesOrder::Quantity, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dl << "/" << c.xl);
        const settlement::Listing l = feeItemSales(db(), dayRange(), c.dl, c.xl, c.order);
        EXPECT_EQ(column(l, "xmmc"), c.items);
        EXPECT_EQ(numbers(l, "sl"), c.sl);
        EXPECT_EQ(numbers(l, "xsje"), c.xsje);
        EXPECT_EQ(numbers(l, "zkhje"), c.zkhje);
    }
    // Names that differ only in case are one item, as the names of the bill lines compare.
    addLine({21, "XH02", "A01", at(0, 8), "Cola", "Cola", "其它", "汽水", 1, 5, 5, 5, ""});
    addLine({22, "XH02", "A01", at(0, 8), "COLA", "COLA", "其它", "汽水", 2, 5, 10, 10, ""});
    const settlement::Listing cola = feeItemSales(db(), dayRange(), "其它", "", SalesOrder::Amount);
    EXPECT_EQ(column(cola, "xmmc"), QStringList({"COLA"}));
    EXPECT_EQ(numbers(cola, "sl"), QList<double>({3}));
    EXPECT_EQ(numbers(cola, "xsje"), QList<double>({15}));
}

// Lines taken back or given free, by station: a line with both marks is under either kind; a
// station or period without lines differs from one whose lines carry no mark.
TEST_P(SettlementQueries, MarkedLines) {
    const MarkedLines returned = markedLines(db(), dayRange(), Mark::Returned, {});
    EXPECT_TRUE(returned.anyLine);
    EXPECT_EQ(column(returned.rows, "xmmc"), QStringList({"果盘(退单)(赠单)", "茶水(退单)"}));
    EXPECT_EQ(column(returned.rows, "reallsh"), QStringList({"XH09", "XH03"}));
    EXPECT_EQ(column(returned.rows, "bz"), QStringList({"上错", "客人不要"}));
    EXPECT_EQ(numbers(returned.rows, "je"), QList<double>({30, -10}));
    EXPECT_EQ(returned.rows.sum("sl"), 0);
    EXPECT_EQ(returned.rows.money("je"), 20);
    EXPECT_EQ(Query::parseDateTime(returned.rows.value(1, "djsj")), at(0, 11));

    const MarkedLines given = markedLines(db(), dayRange(), Mark::Given, {});
    EXPECT_EQ(column(given.rows, "xmmc"), QStringList({"果盘(退单)(赠单)", "茶水(赠单)"}));
    EXPECT_EQ(given.rows.sum("sl"), 2);
    EXPECT_EQ(given.rows.money("je"), 40);

    const struct {
        Range range;
        const char* station;
        Mark mark;
        bool anyLine;
        QStringList items;
    } cases[] = {
        {dayRange(), "A01", Mark::Returned, true, {"果盘(退单)(赠单)"}},
        {dayRange(), " a02", Mark::Given, true, {"茶水(赠单)"}},
        {dayRange(), "A05", Mark::Given, true, {}},
        {dayRange(), "Z9", Mark::Returned, false, {}},
        {dayRange(2), "", Mark::Returned, false, {}},
        {{at(1, 0), at(1, 0)}, "", Mark::Returned, true, {"茶水(退单)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        const MarkedLines m = markedLines(db(), c.range, c.mark, c.station);
        EXPECT_EQ(m.anyLine, c.anyLine);
        EXPECT_EQ(column(m.rows, "xmmc"), c.items);
    }
}

// Signed bills on account of a unit that still exists (once each, however often the unit was
// entered), of one unit or all; and the lines of signed and arrears bills paid later.
TEST_P(SettlementQueries, SignedBillsAndRepaidLines) {
    addBill({"XH12", "B01", at(0, 20), 0, "签单", "张三", "U2", 25, 25, 25, 0, 0, 1, 0});
    // With U1 entered twice, a plain join of bills and units would list XH04 twice.
    addUnit("U1", "星光公司");
    EXPECT_EQ(column(signedBills(db(), dayRange(), {}), "reallsh"), QStringList({"XH04", "XH12"}));
    EXPECT_EQ(column(signedBills(db(), dayRange(), "U1"), "reallsh"), QStringList({"XH04"}));
    EXPECT_EQ(column(signedBills(db(), dayRange(), "U2"), "reallsh"), QStringList({"XH12"}));
    EXPECT_TRUE(signedBills(db(), dayRange(), "U9").isEmpty());
    EXPECT_TRUE(signedBills(db(), dayRange(2), {}).isEmpty());

    const settlement::Listing repaid = repaidLines(db(), dayRange());
    EXPECT_EQ(column(repaid, "iid"), QStringList({"7", "8", "9"}));
    EXPECT_EQ(column(repaid, "fjh"), QStringList({"A05", "A05", "B03"}));
    EXPECT_TRUE(repaidLines(db(), {at(0, 11), at(0, 23)}).isEmpty());
}

// Member vouchers: business days, both ends, by voucher number; a card as typed; nothing while
// no card exists.
TEST_P(SettlementQueries, MemberVouchers) {
    // The day gives 80 + 30 = 110 and 64 + 27 = 91; C1 over three days gives 50 + 80 + 20 = 150.
    // "c1 " finds card C1 in spite of its case and the trailing blank.
    const struct {
        int from, to;
        const char* card;
        QStringList vouchers;
        double xhje, yhhje;
    } cases[] = {
        {0, 0, "", {"XH03", "XH13"}, 110, 91},
        {0, 0, "c1 ", {"XH03"}, 80, 64},
        {-1, 1, "C1", {"XH00", "XH03", "XH10"}, 150, 120},
        {0, 0, "X9", {}, 0, 0},
        {2, 2, "", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        const settlement::Listing l = memberVouchers(db(), day.addDays(c.from), day.addDays(c.to), c.card);
        EXPECT_EQ(column(l, "xhpzh"), c.vouchers);
        EXPECT_EQ(l.money("xhje"), c.xhje);
        EXPECT_EQ(l.money("yhhje"), c.yhhje);
    }
    // Only the cards go; the vouchers stay in their table. It comes last because the cases above
    // need the cards.
    db().execute("delete from fkb");
    EXPECT_TRUE(memberVouchers(db(), day, day, {}).isEmpty());
}

// Looks lines up by bill number alone, without a range, and keeps each line apart: the given and
// the returned 茶水 are two rows here, where feeItemSales merges them. An unknown number gives an
// empty listing.
TEST_P(SettlementQueries, BillLines) {
    const settlement::Listing l = billLines(db(), "XH03");
    EXPECT_EQ(column(l, "iid"), QStringList({"4", "5", "6"}));
    EXPECT_EQ(column(l, "xmmcbz"), QStringList({"茶水(赠单)", "茶水(退单)", "香烟"}));
    EXPECT_TRUE(billLines(db(), "XH99").isEmpty());
}

// The sales chart: per business day of a range, per month between two keys (text order).
TEST_P(SettlementQueries, SalesChart) {
    // The range goes by jzsj but the groups by djrq, so XH06 puts 33.3 on 9 March and the other
    // seven bills leave 330 on the day.
    const settlement::Listing daily = dailySales(db(), dayRange());
    ASSERT_EQ(daily.size(), 2);
    EXPECT_EQ(Query::parseDateTime(daily.value(0, "djrq")), day.addDays(-1).startOfDay());
    EXPECT_EQ(Query::parseDateTime(daily.value(1, "djrq")), day.startOfDay());
    EXPECT_EQ(numbers(daily, "expr1001"), QList<double>({33.3, 330}));
    EXPECT_TRUE(dailySales(db(), dayRange(2)).isEmpty());

    // Four bills around a year's end. Between 202512 and 202601, XH20 of November drops out, XH21
    // gives 8, and XH22 and XH23 give 9 + 1 = 10. With the year first and six digits each, text
    // order is also time order.
    addBill({"XH20", "A01", QDateTime(QDate(2025, 11, 30), QTime(12, 0)), 0, "现金结帐", "张三", "", 7, 7, 7,
             0, 0, 1, 0});
    addBill({"XH21", "A01", QDateTime(QDate(2025, 12, 31), QTime(23, 0)), 0, "现金结帐", "张三", "", 8, 8, 8,
             0, 0, 1, 0});
    addBill({"XH22", "A01", QDateTime(QDate(2026, 1, 1), QTime(9, 0)), 0, "现金结帐", "张三", "", 9, 9, 9, 0,
             0, 1, 0});
    addBill({"XH23", "A01", QDateTime(QDate(2026, 1, 2), QTime(9, 0)), 0, "现金结帐", "张三", "", 1, 1, 1, 0,
             0, 1, 0});
    const settlement::Listing months = monthlySales(db(), "202512", "202601");
    EXPECT_EQ(column(months, "nyf"), QStringList({"202512", "202601"}));
    EXPECT_EQ(numbers(months, "expr1001"), QList<double>({8, 10}));
    // Equal keys select one whole month, here all ten bills of the table with both midnights:
    // 363.3 + 100 + 999 = 1462.3.
    const settlement::Listing march = monthlySales(db(), "202603", "202603");
    EXPECT_EQ(column(march, "nyf"), QStringList({"202603"}));
    EXPECT_EQ(numbers(march, "expr1001"), QList<double>({1462.3}));
    EXPECT_TRUE(monthlySales(db(), "202604", "202612").isEmpty());
}

TEST_P(SettlementQueries, PickLists) {
    // Leaves the three operators below as the only ones, as the check compares the whole list.
    // They go in as 002, 001, 003 and are expected by code.
    db().execute("delete from userk");
    Query op(db(), "insert into userk(dm,loginuser,pd,grant1,userid) values(:a,:b,:p,:g,:u)");
    for (const auto& [dm, name] : {std::pair{"002", "张三"}, {"001", "李四"}, {"003", "王五"}})
        op.bind("a", dm).bind("b", name).bind("p", "").bind("g", "").bind("u", dm).exec();
    EXPECT_EQ(settlers(db()), QStringList({"李四", "张三", "王五"}));

    Query waiter(db(), "insert into fwydjb(xh,ygxm,bmmc,pyjsm) values(:x,:a,:b,:p)");
    for (const auto& [name, department] : {std::pair{"王芳", "前厅"}, {"李明", "包厢"}})
        waiter.bindInt("x", 1).bind("a", name).bind("b", department).bind("p", "").exec();
    // Ordered by department in code point order, where 前 (U+524D) comes before 包 (U+5305); pinyin
    // order would reverse them. The categories below follow the same rule, 厨 before 吧.
    EXPECT_EQ(waiters(db()), QStringList({"王芳", "李明"})); // 前厅, 包厢

    Query item(db(), "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,ygtc,pyjsm) "
                     "values(:x,:m,:a,:b,:d,0,1,:f,:f,:f,0,:d)");
    // 吧台 and 饮料 each occur on two items and are expected once in the lists.
    for (const auto& [name, dl, xl] :
         {std::tuple{"茶水", "吧台", "饮料"}, {"果盘", "厨部", "小吃"}, {"可乐", "吧台", "饮料"}}) {
        item.bindInt("x", 1).bind("m", name).bind("a", dl).bind("b", xl).bind("d", "").bindBool("f", false);
        item.exec();
    }
    EXPECT_EQ(categories(db()), QStringList({"厨部", "吧台"}));
    EXPECT_EQ(subcategories(db()), QStringList({"小吃", "饮料"}));

    // These are the units from SetUp; entry joins code and name with a blank.
    const QList<SigningUnit> units = signingUnits(db());
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].code, "U1");
    EXPECT_EQ(units[0].entry, "U1 星光公司");
    EXPECT_EQ(units[1].entry, "U2 远航公司");
}

// GoogleTest runs TEST_P bodies only for the parameters their suite is instantiated with, so the
// suite has to be named here.
VQ_DB_TESTS(SettlementQueries);
