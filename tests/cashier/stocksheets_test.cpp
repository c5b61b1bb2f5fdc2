/*
 * Tests the sheet functions directly against the database, without a window. A line goes through
 * checks into the sheet table of its direction, and saving moves the sheet's lines to the archive
 * table, gives them one document number and changes the stock. The next number depends on the
 * clock, the operator and the numbers already archived, so tests set these up before they ask for
 * one. Refusals arrive as UserError, and the tests also check that a refusal leaves the tables as
 * they were.
 */
#include "cashier/stock.h"
#include "cashier/stocksheets.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/dbfixture.h"

#include <cmath>

using stock::Direction;

class StockSheets : public DbTest {
protected:
    // The message a line is refused with; empty when it was added.
    QString refusal(Direction d, const stocksheets::NewLine& l) {
        // Just UserError counts as a refusal; any other exception leaves this method and fails the
        // test.
        try {
            stocksheets::addLine(db(), d, l);
        } catch (const UserError& e) {
            return e.text();
        }
        return {};
    }

    // Writes an archive row without saving a sheet, so that a test can plant numbers that saving
    // would not produce. The caller supplies the id and keeps it distinct.
    void archive(const QString& table, qint64 iid, const QString& djh) {
        Query q(db(),
                QStringLiteral("insert into %1 (iid, xmmc, djh, zt) values (:i, :x, :d, :z)").arg(table));
        q.bindInt("i", iid).bind("x", "可乐").bind("d", djh).bind("z", "正常").exec();
    }
};

TEST_P(StockSheets, AddingALine) {
    // This check looks at the text, not the value: "0.0" passes here although it is zero, and
    // addLine refuses it in the cases below.
    EXPECT_TRUE(stocksheets::quantityMissing(""));
    EXPECT_TRUE(stocksheets::quantityMissing("0"));
    EXPECT_FALSE(stocksheets::quantityMissing("0.0")) << "left to the save check";
    EXPECT_EQ(stocksheets::missingQuantityMessage(Direction::In), "入库数量不能为空或零！");
    EXPECT_EQ(stocksheets::missingQuantityMessage(Direction::Out), "出库数量不能为空或零！");

    // The amount is quantity × price, as in 2.5 × 3.333 = 8.3325, and an empty price counts as 0.
    // A quantity of 0.0001 is accepted while 0.00001 is refused as not above zero. 1e10 × 1e10 is
    // refused for its size although both numbers are readable.
    const struct {
        Direction direction;
        const char* item;
        const char* quantity;
        const char* price;
        const char* date;
        const char* refused; // empty: added; else what the message says
        double amount;
    } cases[] = {
        {Direction::In, "可乐", "2.5", "3.333", "", "", 8.3325},
        {Direction::In, "可乐", "2", "", "2026-12-01", "", 0},
        {Direction::In, "可乐", "0.0", "1", "", "入库数量不能为0", 0},
        {Direction::In, "", "1", "1", "", "项目名称不能为空！", 0},
        {Direction::In, "可乐", "1x", "1", "", "“1x”不是有效的数字！", 0},
        {Direction::In, "可乐", "1", "-", "", "“-”不是有效的数字！", 0},
        {Direction::In, "可乐", "1", "1", "2026-13-01", "“2026-13-01”不是有效的日期！", 0},
        {Direction::In, "可乐", "1e10", "1e10", "", "超出允许的范围", 0},
        {Direction::Out, "可乐", "3", "1.5", "", "", 4.5},
        {Direction::Out, "可乐", "0.0", "1", "", "出库数量不能为0", 0},
        // A stock-in of -5 would lower the stock, a stock-out of -5 raise it.
        {Direction::In, "可乐", "-5", "1", "", "入库数量必须大于零！", 0},
        {Direction::Out, "可乐", "-5", "1", "", "出库数量必须大于零！", 0},
        {Direction::In, "可乐", "0.00001", "1", "", "入库数量必须大于零！", 0},
        {Direction::In, "可乐", "1", "-5", "", "购进单价不能小于零！", 0},
        {Direction::Out, "可乐", "1", "-5", "", "出库单价不能小于零！", 0},
        {Direction::In, "可乐", "0.0001", "0", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        const QString table = stocksheets::sheetTable(c.direction);
        // Accepted lines stay on the sheet from case to case, so a refusal is checked against the
        // count just before it.
        const qint64 before = stockrows::count(db(), table);
        stocksheets::NewLine l = stockrows::line(c.item, c.quantity, c.price);
        l.date = c.date;
        const QString refused = refusal(c.direction, l);
        if (QString::fromUtf8(c.refused).isEmpty()) {
            EXPECT_EQ(refused, "");
        } else {
            EXPECT_TRUE(refused.contains(QString::fromUtf8(c.refused))) << refused.toStdString();
            EXPECT_EQ(stockrows::count(db(), table), before) << "nothing added";
            continue;
        }
        const bool in = c.direction == Direction::In;
        // The highest id is the line just added; those of earlier cases are still there.
        Query q(db(), QStringLiteral("select * from %1 order by iid desc").arg(table));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.number(in ? "rksl" : "cksl"), QString(c.quantity).toDouble());
        // An empty price converts to 0 here too, which matches what is stored for it.
        EXPECT_DOUBLE_EQ(q.number(in ? "jhdj" : "ckdj"), QString(c.price).toDouble());
        EXPECT_DOUBLE_EQ(q.number(in ? "rkje" : "ckje"), c.amount);
        // A line without a date gets the current day of the test clock.
        const QDate day = *c.date ? QDate::fromString(c.date, Qt::ISODate) : QDate(2026, 12, 16);
        EXPECT_EQ(q.dateTime(in ? "rkrq" : "ckrq"), day.startOfDay());
        EXPECT_EQ(q.text("zt"), "正常");
        EXPECT_EQ(q.text("czy"), "管理员");
    }
}

// Saving archives the sheet as one document under a number of its own and books it: the
// lines keep their ids, every line gets the document's number, the sheet is emptied.
TEST_P(StockSheets, SavingASheet) {
    stockrows::addStock(db(), "可乐", 1);
    // The empty save also uses up no number: the next one is still 00001.
    EXPECT_EQ(stocksheets::saveSheet(db(), Direction::In).lines, 0) << "an empty sheet saves nothing";
    EXPECT_EQ(stocksheets::upcomingNumber(db(), Direction::In), "RK26121600100001");
    EXPECT_EQ(stocksheets::upcomingNumber(db(), Direction::In), "RK26121600100001")
        << "showing takes nothing";
    for (const char* q : {"3", "2"})
        stocksheets::addLine(db(), Direction::In, stockrows::line("可乐", q));
    stocksheets::addLine(db(), Direction::In, stockrows::line("没有库存的", "9"));
    // The ids are read now because saving empties the sheet; both lists are ordered by id, so they
    // can be compared directly.
    Query ids(db(), "select iid from cprkb order by iid");
    ids.exec();
    QList<qint64> sheetIds;
    while (ids.next())
        sheetIds << ids.integer("iid");

    const stocksheets::Saved saved = stocksheets::saveSheet(db(), Direction::In);
    EXPECT_EQ(saved.djh, "RK26121600100001");
    EXPECT_EQ(saved.lines, 3);
    // 1 in stock plus 3 and 2 makes 6.
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 6) << "both lines of the item";
    EXPECT_TRUE(std::isnan(stockrows::stockOf(db(), "没有库存的"))) << "archived, no stock changed";
    EXPECT_EQ(stockrows::count(db(), "cprkb"), 0);
    Query archived(db(), "select iid, djh, zt from cprkbbak order by iid");
    archived.exec();
    QList<qint64> archivedIds;
    while (archived.next()) {
        archivedIds << archived.integer("iid");
        // The helper puts "shown" into each line as its number, and saving has to replace it.
        EXPECT_EQ(archived.text("djh"), saved.djh) << "not the number shown when the line was added";
        EXPECT_EQ(archived.text("zt"), "正常");
    }
    EXPECT_EQ(archivedIds, sheetIds);
    EXPECT_EQ(stocksheets::upcomingNumber(db(), Direction::In), "RK26121600100002");
    EXPECT_EQ(stocksheets::upcomingNumber(db(), Direction::Out), "CK26121600100001") << "a series of its own";

    stocksheets::addLine(db(), Direction::Out, stockrows::line("可乐", "10"));
    EXPECT_EQ(stocksheets::saveSheet(db(), Direction::Out).djh, "CK26121600100001");
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), -4) << "nothing refuses a stock-out beyond the stock";
}

// The numbers count per prefix, day and operator; stored numbers without their serial (typed
// into the number box by hand) are passed over instead of stopping every later save.
TEST_P(StockSheets, DocumentNumbers) {
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    // A number is prefix, day, operator and a five-digit serial: RK, 261215, 001, 00004. The next
    // is the highest valid serial plus one, so 00004 and 00002 give 00005 and the gap at 00003
    // stays. Another operator, day or prefix does not count. In the fifth case the letters, the
    // extra X and the short serial are passed over, which leaves 00003 and gives 00004.
    const struct {
        const char* table;
        QStringList stored;
        const char* operatorId;
        Direction direction;
        const char* next;
    } cases[] = {
        {"cprkbbak", {}, "001", Direction::In, "RK26121500100001"},
        {"cprkbbak", {"RK26121500100004", "RK26121500100002"}, "001", Direction::In, "RK26121500100005"},
        {"cprkbbak", {"RK26121500100004"}, "002", Direction::In, "RK26121500200001"},
        {"cprkbbak", {"RK26121400100009", "CK26121500100007"}, "001", Direction::In, "RK26121500100001"},
        {"cprkbbak",
         {"RK26121500100003", "RK261215001ABCDE", "RK26121500100009X", "RK2612150011"},
         "001",
         Direction::In,
         "RK26121500100004"},
        {"cprkbbak", {"RK261215001手写"}, "001", Direction::In, "RK26121500100001"},
        {"cpckbbak",
         {"CK26121500100011", "CK26121500100011", "RK26121500100040"},
         "001",
         Direction::Out,
         "CK26121500100012"},
        {"cpckbbak", {"CK26121500100011", "CK261215001XXXXX"}, "001", Direction::Out, "CK26121500100012"},
    };
    qint64 iid = 1000; // clear of the sheet's own ids
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        // bill_numbers is emptied along with the archives, so that numbers taken in one case do
        // not carry over into the next.
        for (const char* t : {"cprkbbak", "cpckbbak", "bill_numbers"})
            db().execute(QStringLiteral("delete from %1").arg(t));
        for (const QString& n : c.stored)
            archive(c.table, iid++, n);
        shared.operatorId = c.operatorId;
        // The number shown beforehand and the one the save takes have to be the same, whatever is
        // stored.
        EXPECT_EQ(stocksheets::upcomingNumber(db(), c.direction), c.next);
        stocksheets::addLine(db(), c.direction, stockrows::line("可乐", "1"));
        EXPECT_EQ(stocksheets::saveSheet(db(), c.direction).djh, c.next);
    }
}

// A day's serials end at 99999: the save is refused with nothing written.
TEST_P(StockSheets, SerialsUsedUp) {
    // This is the highest serial of the fixture's own day and operator, so the next would need a
    // sixth digit. Afterwards the line is still on the sheet and the archive holds just this
    // planted row.
    archive("cprkbbak", 1000, "RK26121600199999");
    stocksheets::addLine(db(), Direction::In, stockrows::line("可乐", "1"));
    EXPECT_THROW(stocksheets::saveSheet(db(), Direction::In), UserError);
    EXPECT_EQ(stockrows::count(db(), "cprkb"), 1);
    EXPECT_EQ(stockrows::count(db(), "cprkbbak"), 1);
}

// Opening the stock-in window clears stock rows whose item is gone, but only empty ones.
TEST_P(StockSheets, OrphanStockRows) {
    // Of the three rows with stock 0, 可乐 has its item and TEA matches Tea regardless of case, so
    // 改名前 is the one removed. 删除的 and 欠的 have no item either, but 3 and -2 are not zero and they
    // stay.
    stockrows::addItem(db(), "可乐", "饮料");
    stockrows::addItem(db(), "Tea", "饮料");
    stockrows::addStock(db(), "可乐", 0);
    stockrows::addStock(db(), "TEA", 0);
    stockrows::addStock(db(), "改名前", 0);
    stockrows::addStock(db(), "删除的", 3);
    stockrows::addStock(db(), "欠的", -2);
    EXPECT_EQ(stock::removeOrphanRows(db()), 1);
    Query q(db(), "select xmmc from cpkcb order by iid");
    q.exec();
    QStringList left;
    while (q.next())
        left << q.text("xmmc");
    EXPECT_EQ(left, QStringList({"可乐", "TEA", "删除的", "欠的"}))
        << "names compare as the fee items do; stock on hand is never thrown away";
}

VQ_DB_TESTS(StockSheets);
