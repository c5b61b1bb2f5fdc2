/*
 * Runs stock-ins, stock-outs, counts, voids and deletes against one item and checks its stock
 * after each step. The fixture's run method turns a step into calls on the stock modules and gives
 * the outcome back as text, so one table can hold document numbers, line counts and delete results
 * alike. It also remembers the numbers and line ids of saved documents, which later steps refer to
 * by position. The steps build on each other: taking one out or moving it changes the expected
 * stock of those after it.
 */
#include "cashier/stockcount.h"
#include "cashier/stockhistory.h"
#include "cashier/stocksheets.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/dbfixture.h"

#include <cmath>

using stock::Direction;

// Every operation on the stock, one after the other on one item, with the quantity and the
// amount (quantity × unit cost 4) the stock row holds after each.
class StockOperations : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 可乐 starts at zero and is the item moved; 茶水 is there to show that its 5 never changes,
        // even when a count covers it.
        stockrows::addStock(db(), "可乐", 0);
        stockrows::addStock(db(), "茶水", 5);
    }

    enum class Op { In, Out, Count, VoidIn, VoidOut, DeleteInLine, DeleteOutLine };

    // The ids of each document's lines, in the order the documents were saved.
    QList<QList<qint64>> documents[2];
    // Index 0 is stock-in and 1 is stock-out, as in documents.
    QStringList numbers[2];

    // Carries out one step. quantities matters to In, Out and Count, document to the voids and
    // deletes, and line to the deletes alone; the others ignore what they are given.
    QString run(Op op, const QList<double>& quantities, int document, int line) {
        const int d = op == Op::In || op == Op::VoidIn || op == Op::DeleteInLine ? 0 : 1;
        const Direction direction = d == 0 ? Direction::In : Direction::Out;
        switch (op) {
        case Op::In:
        case Op::Out: {
            QList<stocksheets::NewLine> lines;
            for (double q : quantities)
                lines << stockrows::line("可乐", QString::number(q));
            numbers[d] << stockrows::document(db(), direction, lines);
            Query ids(db(), QStringLiteral("select iid from %1 where djh= :d order by iid")
                                .arg(d == 0 ? "cprkbbak" : "cpckbbak"));
            ids.bind("d", numbers[d].last()).exec();
            QList<qint64> iids;
            while (ids.next())
                iids << ids.integer("iid");
            // Entries are not removed when a line is deleted or a document voided, so positions
            // stay valid and a step can try the same line twice.
            documents[d] << iids;
            return numbers[d].last();
        }
        case Op::Count: {
            // Asks for a leftover count to be cleared, so that one cannot refuse the start.
            EXPECT_EQ(stockcount::startCount(db(), "饮料", true, "管理员", QDate(2026, 12, 16)),
                      stockcount::Start::Started);
            Query typed(db(), "update cppdb set pdsl= :p where xmmc= :x");
            typed.bind("x", "可乐");
            // A double cannot be empty, so NaN stands for an emptied quantity and is stored as
            // null. It needs isnan, because NaN does not equal even itself.
            if (std::isnan(quantities[0]))
                typed.bindNull("p");
            else
                typed.bindNumber("p", quantities[0]);
            typed.exec();
            // Only 可乐 got a typed quantity; the other line is finished with its book quantity, so
            // the result is 2 lines.
            return QString::number(stockcount::finishCount(db()));
        }
        case Op::VoidIn:
        case Op::VoidOut:
            return QString::number(stockhistory::voidDocument(db(), direction, numbers[d][document]));
        case Op::DeleteInLine:
        case Op::DeleteOutLine:
            // Each listed outcome returns a text; any other value would reach the empty string
            // below, which no step expects.
            switch (stockhistory::deleteLine(db(), direction, documents[d][document][line])) {
            case stockhistory::Removal::Deleted:
                return "deleted";
            case stockhistory::Removal::AlreadyVoid:
                return "void";
            case stockhistory::Removal::Gone:
                return "gone";
            }
        }
        return {};
    }
};

TEST_P(StockOperations, EachOperationMovesTheStockOnce) {
    const double emptied = std::nan("");
    // kcsl is the running stock: 10 and 2.5 in give 12.5, 5 out leaves 7.5, and 10 more out gives
    // -2.5, as stock may go below zero. Deleting the 2.5 line gives -5, and voiding the document
    // then takes off only the 10 still in it, giving -15. Repeats change nothing. Voiding the
    // first stock-out returns 5, giving -10.
    const struct {
        const char* what;
        Op op;
        QList<double> quantities; // lines of a document, or the counted quantity
        int document;             // of the void or delete, in saving order
        int line;
        const char* result; // a document's number, lines counted or voided, a delete's outcome
        double kcsl;
    } steps[] = {
        {"stock-in of two lines", Op::In, {10, 2.5}, 0, 0, "RK26121600100001", 12.5},
        {"stock-out", Op::Out, {5}, 0, 0, "CK26121600100001", 7.5},
        {"stock-out beyond the stock", Op::Out, {10}, 0, 0, "CK26121600100002", -2.5},
        {"delete one stock-in line", Op::DeleteInLine, {}, 0, 1, "deleted", -5},
        {"delete that line again", Op::DeleteInLine, {}, 0, 1, "gone", -5},
        {"void the stock-in: its line left", Op::VoidIn, {}, 0, 0, "1", -15},
        {"void it again", Op::VoidIn, {}, 0, 0, "0", -15},
        {"delete a line of the voided stock-in", Op::DeleteInLine, {}, 0, 0, "void", -15},
        {"void a stock-out", Op::VoidOut, {}, 0, 0, "1", -10},
        {"count", Op::Count, {7}, 0, 0, "2", 7},
        {"void a stock-out saved before the count", Op::VoidOut, {}, 1, 0, "1", 17},
        {"stock-out of 3", Op::Out, {3}, 0, 0, "CK26121600100003", 14},
        {"delete its line", Op::DeleteOutLine, {}, 2, 0, "deleted", 17},
        {"void the stock-out whose line went", Op::VoidOut, {}, 2, 0, "0", 17},
        {"count with the counted quantity emptied", Op::Count, {emptied}, 0, 0, "2", 17},
        {"a second stock-in", Op::In, {1.5}, 0, 0, "RK26121600100002", 18.5},
    };
    // The count sets the stock to 7 whatever it was, yet voiding the stock-out of 10 saved before
    // it still adds 10, giving 17. The 3 go out and come back with their line, so voiding that
    // emptied document finds 0 lines. An emptied count keeps the 17, and the last 1.5 makes 18.5.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(run(s.op, s.quantities, s.document, s.line), s.result);
        EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), s.kcsl);
        Query amount(db(), "select kcsl, dj from cpkcb where xmmc= :x");
        amount.bind("x", "可乐").exec();
        ASSERT_TRUE(amount.next());
        // The amount follows the quantity at the unit cost 4, and turns negative with it.
        EXPECT_DOUBLE_EQ(stock::stockAmount(amount.number("kcsl"), amount.number("dj")), s.kcsl * 4);
        EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "茶水"), 5) << "another item's stock stays";
    }
    // Counts cannot be negative, so a sum of 0 shows that both entry sheets and the count sheet
    // are empty.
    EXPECT_EQ(stockrows::count(db(), "cprkb") + stockrows::count(db(), "cpckb") +
                  stockrows::count(db(), "cppdb"),
              0);
}

// What a void or a delete switched or removed is what the archive shows afterwards.
TEST_P(StockOperations, ArchiveStates) {
    const QString in = stockrows::document(db(), Direction::In,
                                           {stockrows::line("可乐", "3"), stockrows::line("可乐", "2")});
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 5);
    // One per line: both lines are of the same item, and each must be taken off.
    EXPECT_EQ(stockhistory::voidDocument(db(), Direction::In, in), 2);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 0) << "3 and 2 taken off";
    Query states(db(), "select zt, djh from cprkbbak order by iid");
    states.exec();
    int lines = 0;
    while (states.next()) {
        // Counted because the checks in the loop would pass unnoticed if the query returned no
        // rows.
        ++lines;
        EXPECT_EQ(states.text("zt"), "作废");
        EXPECT_EQ(states.text("djh"), in);
    }
    EXPECT_EQ(lines, 2) << "a voided document keeps its lines";

    // Takes the stock from 0 to -4, so deleting the line has to bring it back to 0.
    const QString out = stockrows::document(db(), Direction::Out, {stockrows::line("可乐", "4")});
    Query iid(db(), "select iid from cpckbbak where djh= :d");
    iid.bind("d", out).exec();
    // The document has a single line, so the first row is the one to delete.
    ASSERT_TRUE(iid.next());
    EXPECT_EQ(stockhistory::deleteLine(db(), Direction::Out, iid.integer("iid")),
              stockhistory::Removal::Deleted);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 0) << "4 out and 4 back";
    EXPECT_EQ(stockrows::count(db(), "cpckbbak"), 0) << "listed under neither state";
}

VQ_DB_TESTS(StockOperations);
