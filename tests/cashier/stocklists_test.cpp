/*
 * Checks what the stock lists select and in which order. The functions under test mostly return a
 * Listing, a statement with an optional function that binds its values, and items runs it and
 * collects one column, so a table of cases can compare whole lists. The export functions return
 * finished rows with a header instead. DocumentHistory first has to save sheets, because lines
 * reach the history only as part of a saved document.
 */
#include "cashier/stock.h"
#include "cashier/stockhistory.h"
#include "cashier/stocksheets.h"
#include "shell/savechecks.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/dbfixture.h"

using stock::Direction;

// The lists of the stock windows: categories, the item list, the stock query and its export,
// the document history.
class StockLists : public DbTest {
protected:
    QStringList items(const stock::Listing& listing, const char* column = "xmmc") {
        Query q(db(), listing.statement);
        // A listing may come without a bind function, so it is tested before the call; the values
        // must be bound before exec.
        if (listing.bind)
            listing.bind(q);
        q.exec();
        QStringList values;
        while (q.next())
            values << q.text(column);
        return values;
    }
};

TEST_P(StockLists, Categories) {
    stockrows::addItem(db(), "可乐", "饮料");
    stockrows::addItem(db(), "雪碧", "饮料");
    stockrows::addItem(db(), "薯片", "零食");
    // The item added with false keeps its category 服务 out of the choices.
    stockrows::addItem(db(), "包间", "服务", false);
    // 饮料 has two items but is offered once, and the entry for all categories stands first.
    EXPECT_EQ(stock::categoryChoices(db()), QStringList({"所有类别", "零食", "饮料"}));
    // An empty category means no limit. Index 0 gives it whatever the text, and so does -1, a
    // typed text that matches no entry.
    EXPECT_EQ(stock::categoryOf(0, "所有类别"), "");
    EXPECT_EQ(stock::categoryOf(2, "饮料"), "饮料");
    EXPECT_EQ(stock::categoryOf(-1, "饮"), "");
}

TEST_P(StockLists, ItemSearch) {
    // The items are added out of order on purpose of the cases below: results come sorted by name,
    // by character code, so 可乐 stands before 可可 although KK sorts before KL.
    stockrows::addStock(db(), "雪碧", 1, 1, "饮料", "XB");
    stockrows::addStock(db(), "可乐", 1, 1, "饮料", "KL");
    stockrows::addStock(db(), "可可", 1, 1, "零食", "KK");
    stockrows::addStock(db(), "K歌券", 1, 1, "服务", "KGQ");
    const struct {
        const char* category;
        const char* typed;
        QStringList found;
    } cases[] = {
        {"", "", {"K歌券", "可乐", "可可", "雪碧"}},
        {"饮料", "", {"可乐", "雪碧"}},
        {"", "K", {"K歌券", "可乐", "可可"}},
        {"", "kl", {"可乐"}},
        {"", "可", {"可乐", "可可"}},
        {"", "k歌", {"K歌券"}},
        {"零食", "k", {"可可"}},
        {"饮料", "雪", {"雪碧"}},
        {"饮料", "Q", {}},
    };
    // The typed text may be the start of the code or of the name, in either case of letters: kl
    // finds 可乐 by its code, k歌 finds K歌券 by its name. A category narrows this further, so 零食 with
    // k leaves just 可可.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(items(stock::itemSearch(c.category, c.typed)), c.found);
    }
}

// The list takes the code as a start, the export as the whole code.
TEST_P(StockLists, StockQueryAndExport) {
    // The codes ABC and AB tell the two rules apart: the list for AB finds both items, the export
    // for AB finds only the second.
    stockrows::addStock(db(), "冰红茶", 2.5, 4, "饮料", "ABC");
    stockrows::addStock(db(), "矮包", 1, 2, "零食", "AB");
    stockrows::addStock(db(), "可乐", 3, 1, "饮料", "KL");
    EXPECT_EQ(items(stock::stockList("", "AB")), QStringList({"矮包", "冰红茶"}));
    EXPECT_EQ(items(stock::stockList("", "ab")), QStringList({"矮包", "冰红茶"}));
    EXPECT_EQ(items(stock::stockList("饮料", "")), QStringList({"冰红茶", "可乐"}));
    EXPECT_EQ(items(stock::stockList("", ""), "cplb"), QStringList({"零食", "饮料", "饮料"}));

    const TRowDatas ab = stock::stockExportRows(db(), "", "AB");
    // The header and one item; in the exported line the amount is price 2 times quantity 1.
    ASSERT_EQ(ab.size(), 2);
    EXPECT_EQ(ab[0], TColDatas({"产品类别", "项目名称", "单位", "单价", "库存数量", "库存金额", ""}));
    EXPECT_EQ(ab[1], TColDatas({"零食", "矮包", "瓶", "2", "1", "2", ""}));
    const TRowDatas tea = stock::stockExportRows(db(), "饮料", "abc");
    ASSERT_EQ(tea.size(), 2);
    // 4 times 2.5 gives the amount 10, and the code was typed in lower case.
    EXPECT_EQ(tea[1], TColDatas({"饮料", "冰红茶", "瓶", "4", "2.5", "10", ""}));
    // KL is an item of 饮料, so nothing fits 零食 and the header is left alone.
    EXPECT_EQ(stock::stockExportRows(db(), "零食", "KL").size(), 1);

    RowValues row;
    row.setValue("dj", 4);
    row.setValue("kcsl", 2.5);
    // The amount in the window's list is calculated from the row, and must agree with the 10 in
    // the export.
    computeCalculatedFields("kccx", row);
    EXPECT_DOUBLE_EQ(row.number("kcje2"), 10);
}

// The history's conditions: with 所有类别 the number box is a start, with a category the whole
// number; a date range holds both ends; the state and the search code.
TEST_P(StockLists, DocumentHistory) {
    // Document numbers carry the date of this clock, 261215, and not the dates of the lines, so
    // the numbers expected below hold only while it stands still.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    // Puts one line of quantity 1 on the entry sheet of a direction. Lines added before the next
    // saveSheet end up together in one document, each with its own date.
    auto add = [this](Direction d, const char* item, const char* category, const char* code,
                      const char* date) {
        stocksheets::NewLine l = stockrows::line(item, "1");
        l.cplb = category;
        l.pyjsm = code;
        l.date = date;
        stocksheets::addLine(db(), d, l);
    };
    add(Direction::In, "可乐", "饮料", "KL", "2026-12-01");
    add(Direction::In, "薯片", "零食", "SP", "2026-12-01");
    const QString first = stocksheets::saveSheet(db(), Direction::In).djh; // RK26121500100001
    add(Direction::In, "雪碧", "饮料", "XB", "2026-12-15");
    const QString second = stocksheets::saveSheet(db(), Direction::In).djh;
    add(Direction::In, "可乐", "饮料", "KL", "2026-12-16");
    const QString third = stocksheets::saveSheet(db(), Direction::In).djh;
    // The third stock-in is voided, so its 可乐 shows up only in the case that asks for voided
    // lines.
    stockhistory::voidDocument(db(), Direction::In, third);
    add(Direction::Out, "可乐", "饮料", "KL", "2026-12-02");
    add(Direction::Out, "薯片", "零食", "SP", "2026-12-02");
    stocksheets::saveSheet(db(), Direction::Out);
    add(Direction::Out, "茶水", "饮料", "CS", "2026-12-03");
    stocksheets::saveSheet(db(), Direction::Out);

    // Both limits are midnight of their day. A range from dec15 to dec15 still finds the line
    // dated that day, so both ends count as inside.
    const QDateTime dec1 = QDate(2026, 12, 1).startOfDay();
    const QDateTime dec15 = QDate(2026, 12, 15).startOfDay();
    const struct {
        Direction direction;
        bool all;
        const char* category;
        QString number;
        QDateTime from;
        QDateTime to;
        const char* code;
        bool voided;
        QStringList found;
    } cases[] = {
        {Direction::In, true, "", "", {}, {}, "", false, {"可乐", "薯片", "雪碧"}},
        {Direction::In, true, "", "", dec1, dec15, "", false, {"可乐", "薯片", "雪碧"}},
        {Direction::In, true, "", "", dec15, dec15, "", false, {"雪碧"}},
        {Direction::In, true, "", "", QDate(2026, 12, 2).startOfDay(), {}, "", false, {"雪碧"}},
        {Direction::In, true, "", "RK2612150010", {}, {}, "", false, {"可乐", "薯片", "雪碧"}},
        {Direction::In, true, "", "rk26121500100002", {}, {}, "", false, {"雪碧"}},
        {Direction::In, false, "饮料", "RK2612150010", {}, {}, "", false, {}},
        {Direction::In, false, "饮料", first, {}, {}, "", false, {"可乐"}},
        {Direction::In, false, "饮料", "", {}, {}, "", false, {"可乐", "雪碧"}},
        {Direction::In, true, "", "", {}, {}, "x", false, {"雪碧"}},
        {Direction::In, true, "", "", {}, {}, "", true, {"可乐"}},
        {Direction::Out, true, "", "", {}, {}, "", false, {"薯片", "可乐", "茶水"}},
        {Direction::Out, false, "饮料", "", {}, {}, "", false, {"可乐", "茶水"}},
    };
    // With all categories RK2612150010 works as a start and fits both documents, three lines in
    // all; with 饮料 it would have to be a whole number and finds none. The full first number with
    // 饮料 gives 可乐 alone, since the 薯片 in that document belongs to 零食. Stock-in lines come in the
    // order they were added, but the stock-out list puts 薯片 ahead of 可乐, which was added before
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number.toStdString() + " " + c.category);
        stockhistory::Filter f;
        f.allCategories = c.all;
        f.category = c.category;
        f.number = c.number;
        f.from = c.from;
        f.to = c.to;
        f.code = c.code;
        f.voided = c.voided;
        EXPECT_EQ(items(stockhistory::lines(c.direction, f)), c.found);
    }
    // Confirms the number that one of the cases writes out by hand in lower case.
    EXPECT_EQ(second, "RK26121500100002");
}

VQ_DB_TESTS(StockLists);
