#include "cashier/stockcount.h"
#include "cashier/stockhistory.h"
#include "cashier/stocksheets.h"
#include "tests/cashier/stockrows.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

#include <QSet>
#include <array>

using stock::Direction;

// Two desks of one operator work the shared stock sheets, voids and counts at the same moment:
// every line is booked once, every void and delete sets back once, no document number twice.
class StockTwoDesks : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        stockrows::addStock(db(), "可乐", 0);
        stockrows::addStock(db(), "雪碧", 0);
    }

    static void expectNoFailures(const std::array<twodesks::Desk, 2>& desks, int rounds) {
        for (const auto& d : desks) {
            EXPECT_TRUE(d.failures.isEmpty()) << d.failures.join(u'\n').toStdString();
            EXPECT_TRUE(d.refusals.isEmpty()) << d.refusals.join(u'\n').toStdString();
            EXPECT_EQ(d.done, rounds);
        }
    }

    // The archive's lines of each number.
    QMap<QString, int> linesByNumber(const QString& archive) {
        QMap<QString, int> lines;
        Query q(db(), QStringLiteral("select djh from %1").arg(archive));
        q.exec();
        while (q.next())
            ++lines[q.text("djh")];
        return lines;
    }

    double archivedQuantity(const QString& archive, const QString& column, const QString& item) {
        Query q(db(), QStringLiteral("select sum(%1) as expr1001 from %2 where xmmc= :x and zt= :z")
                          .arg(column, archive));
        q.bind("x", item).bind("z", "正常").exec();
        return q.next() ? q.number("expr1001") : 0;
    }
};

// Both desks add lines to the one stock-in sheet and save it: each line goes into exactly one
// document, each document holds what its save read, and the stock holds every line once.
TEST_P(StockTwoDesks, SavingTheSharedSheet) {
    const int rounds = twodesks::rounds();
    std::array<QList<stocksheets::Saved>, 2> saves;
    const auto desks = twodesks::race(dbSettings(), rounds, [&](Database& desk, int index, int) {
        const QList<std::pair<const char*, const char*>> lines =
            index == 0 ? QList<std::pair<const char*, const char*>>{{"可乐", "1"}, {"雪碧", "2"}}
                       : QList<std::pair<const char*, const char*>>{{"雪碧", "1"}, {"可乐", "3"}};
        for (const auto& [item, quantity] : lines)
            stocksheets::addLine(desk, Direction::In, stockrows::line(item, quantity));
        saves[index] << stocksheets::saveSheet(desk, Direction::In);
    });
    expectNoFailures(desks, rounds);
    EXPECT_EQ(stockrows::count(db(), "cprkb"), 0) << "each desk's own save came after its lines";
    EXPECT_EQ(stockrows::count(db(), "cprkbbak"), 4 * rounds);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 4 * rounds);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "雪碧"), 3 * rounds);

    const QMap<QString, int> documents = linesByNumber("cprkbbak");
    int saved = 0;
    QSet<QString> numbers;
    for (const auto& desk : saves)
        for (const stocksheets::Saved& s : desk) {
            if (s.lines == 0)
                continue;
            ++saved;
            EXPECT_FALSE(numbers.contains(s.djh)) << s.djh.toStdString() << " taken twice";
            numbers.insert(s.djh);
            EXPECT_EQ(documents.value(s.djh), s.lines) << "a document holds what its save read";
        }
    EXPECT_EQ(documents.size(), saved);
}

// One desk books stock in while the other books it out, on the same items in the other order.
TEST_P(StockTwoDesks, StockInAgainstStockOut) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(dbSettings(), rounds, [](Database& desk, int index, int) {
        const Direction d = index == 0 ? Direction::In : Direction::Out;
        stocksheets::addLine(desk, d, stockrows::line(index == 0 ? "可乐" : "雪碧", "5"));
        stocksheets::addLine(desk, d, stockrows::line(index == 0 ? "雪碧" : "可乐", "2"));
        stocksheets::saveSheet(desk, d);
    });
    expectNoFailures(desks, rounds);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 3 * rounds);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "雪碧"), -3 * rounds);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), archivedQuantity("cprkbbak", "rksl", "可乐") -
                                                           archivedQuantity("cpckbbak", "cksl", "可乐"));
}

// A document of three lines is voided at both desks at once, or voided at one while the other
// deletes one of its lines: whatever the order, the document's quantities are set back once.
TEST_P(StockTwoDesks, VoidsAndDeletesOfOneDocument) {
    const int rounds = twodesks::rounds();
    QString djh;
    qint64 lineId = 0;
    Direction direction = Direction::In;
    std::array<QList<int>, 2> switched;
    std::array<int, 2> deleted{0, 0};
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int round) {
            const bool bothVoid = round % 4 < 2;
            if (index == 1 && !bothVoid) {
                if (stockhistory::deleteLine(desk, direction, lineId) == stockhistory::Removal::Deleted)
                    ++deleted[1];
                return;
            }
            switched[index] << stockhistory::voidDocument(desk, direction, djh);
        },
        [&](int round) {
            direction = round % 2 == 0 ? Direction::In : Direction::Out;
            djh = stockrows::document(
                db(), direction,
                {stockrows::line("可乐", "1"), stockrows::line("雪碧", "2"), stockrows::line("可乐", "4")});
            Query last(db(), QStringLiteral("select max(iid) as expr1001 from %1")
                                 .arg(direction == Direction::In ? "cprkbbak" : "cpckbbak"));
            last.exec();
            last.next();
            lineId = last.integer("expr1001");
        });
    expectNoFailures(desks, rounds);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), 0);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "雪碧"), 0);
    int voided = 0;
    for (const auto& desk : switched)
        for (int n : desk)
            voided += n;
    EXPECT_EQ(voided + deleted[1], 3 * rounds) << "every line set back exactly once";
    for (const char* archive : {"cprkbbak", "cpckbbak"}) {
        Query valid(db(), QStringLiteral("select count(*) as expr1001 from %1 where zt= :z").arg(archive));
        valid.bind("z", "正常").exec();
        valid.next();
        EXPECT_EQ(valid.integer("expr1001"), 0) << archive;
    }
}

// Two counts started at once: one starts, the other finds it pending and writes nothing; two
// finishes at once: one archives the count, the other finds the sheet empty.
TEST_P(StockTwoDesks, CountsStartedAndFinishedAtOnce) {
    const int rounds = twodesks::rounds();
    std::array<QList<stockcount::Start>, 2> starts;
    const auto started = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int) {
            starts[index] << stockcount::startCount(desk, index == 0 ? "" : "饮料", false, "小王",
                                                    QDate(2026, 12, 16));
        },
        [&](int) { db().execute("delete from cppdb"); });
    expectNoFailures(started, rounds);
    for (int r = 0; r < rounds; ++r)
        EXPECT_NE(starts[0].value(r), starts[1].value(r)) << "round " << r;
    EXPECT_EQ(stockrows::count(db(), "cppdb"), 2) << "each stock row once";

    std::array<int, 2> finished{0, 0};
    const auto finishes = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int) { finished[index] += stockcount::finishCount(desk); },
        [&](int round) {
            stockcount::startCount(db(), "", true, "小王", QDate(2026, 12, 16));
            Query counted(db(), "update cppdb set pdsl= :p where xmmc= :x");
            counted.bindNumber("p", round).bind("x", "可乐").exec();
        });
    expectNoFailures(finishes, rounds);
    EXPECT_EQ(finished[0] + finished[1], 2 * rounds);
    EXPECT_EQ(stockrows::count(db(), "cppdbbak"), 2 * rounds);
    EXPECT_DOUBLE_EQ(stockrows::stockOf(db(), "可乐"), rounds - 1);
}

VQ_DB_TESTS(StockTwoDesks);
