/*
 * Declares a small schema as script text, then checks the lengths read from it, the lengths given
 * to a statement's placeholders, the counting of characters, and the refusal of texts that are too
 * long. The first tests need no database: SchemaRunner works out the lengths from the declared
 * steps alone. StatementTexts applies the same steps to a second database on each backend and
 * writes through Query, so a wrong length in the first tests would also show as a wrong refusal
 * there.
 */
#include "platform/db/columnlengths.h"
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/text/typedtext.h"
#include "platform/usererror.h"
#include "tests/support/dbfixture.h"

#include <gtest/gtest.h>

namespace {

// Two tables as a schema grows them: one made twice (the second time with other columns) and
// columns added; then one of them is widened (kWidened).
const char* const kScript = R"(
-- a comment line; (the parser must not take it for a table)
create table lp_card (
    iid IDENTITY,
    khkh TEXT(20) not null,
    klx CODE(50),
    ye MONEY default 0,
    sfzy TEXT(4) default '否',
    old TEXT(9)
);
create index lp_card_khkh on lp_card (khkh);
drop table lp_card;
create table lp_card (iid IDENTITY, khkh TEXT(20) not null, klx CODE(50), ye MONEY default 0, bzsm TEXT(200));
alter table lp_card add column tell TEXT(40);
alter table lp_card add fd TEXT(10);
create table if not exists lp_line (iid integer, xmmc CODE(80), sl FLOAT, bz TEXT(80));
)";

// The script is used twice: translated and executed when the step is applied, and handed over
// untranslated through declaring(), which lets columnLengths() read it without a database. The
// widening comes second because fd must exist before it can grow from 10 to 40.
QList<SchemaStep> steps() {
    return {SchemaStep::run(
                "t/lengths/1",
                [](Database& d) {
                    // Translated as a whole first, then split, so that execute() gets one
                    // statement at a time.
                    for (const QString& s :
                         dialect::splitStatements(dialect::translateDdl(kScript, d.backend())))
                        d.execute(s);
                },
                SchemaStep::Kind::Structure)
                .declaring(kScript),
            SchemaStep::widenText("t/lengths/2", "lp_card", "fd", 40)};
}

} // namespace

TEST(ColumnLengths, TheSchemaDeclaresEachTextColumnsLength) {
    const auto lengths = SchemaRunner(steps()).columnLengths();
    const struct {
        const char* table;
        const char* column;
        int length;
    } cases[] = {
        {"lp_card", "khkh", 20}, {"LP_Card", "KLX", 50},  {"lp_card", "bzsm", 200},
        {"lp_card", "tell", 40}, {"lp_card", "fd", 40}, // widened after it was added
        {"lp_card", "old", 0},                          // the table was made again without it
        {"lp_card", "sfzy", 0},                         // nor this
        {"lp_card", "ye", 0},                           // money is no text
        {"lp_card", "iid", 0},   {"lp_line", "xmmc", 80}, {"lp_line", "bz", 80},
        {"lp_line", "sl", 0},    {"lp_none", "khkh", 0},
    };
    // Names are matched without regard to case, as LP_Card and KLX show. A length of 0 means that
    // there is no limit to check, whether the table is unknown, the column is gone or its type is
    // not text.
    for (const auto& c : cases)
        EXPECT_EQ(lengths->textLength(c.table, c.column), c.length) << c.table << "." << c.column;
    // Five columns of lp_card (khkh, klx, bzsm, tell, fd) and two of lp_line (xmmc, bz). The count
    // catches a leftover of the dropped table that the single lookups above do not ask for.
    EXPECT_EQ(lengths->columns().size(), 7);
}

TEST(ColumnLengths, EachPlaceholderIsHeldToTheColumnItIsWrittenInto) {
    const auto lengths = SchemaRunner(steps()).columnLengths();
    using Lengths = QHash<QString, int>;
    // A placeholder gets a length when it is by itself the value of a text column. Inside a
    // function call, a where clause or a subselect it gets none, since what is stored is then not
    // that text. Names come back in lower case (:KH as kh), and :same, written to khkh (20) and
    // tell (40), gets 20, because one text has to fit both.
    const struct {
        const char* statement;
        Lengths expected;
    } cases[] = {
        {"insert into lp_card(khkh,klx,ye,bzsm) values(:KH, :klx,:ye, :t8)",
         {{"kh", 20}, {"klx", 50}, {"t8", 200}}},
        {"insert into lp_card (khkh, bzsm) values (upper(:a), coalesce(:b, ''))", {}},
        {"insert into lp_card (khkh, tell) values (:same, :same)", {{"same", 20}}},
        {"insert into lp_card(khkh) select khkh from lp_line where bz= :bz", {}},
        {"insert into lp_line (xmmc, bz) values (:xmmc, :bz) returning iid", {{"xmmc", 80}, {"bz", 80}}},
        {"insert into lp_line(xmmc,bz) values(:xmmc,:bz) on conflict (xmmc) do update set bz= :bz2 where "
         "lp_line.iid > :iid",
         {{"xmmc", 80}, {"bz", 80}, {"bz2", 80}}},
        {"update lp_card set khkh=:hgf0,fd= :fd,ye=ye+ :t0 where khkh=:hgf4 and tell= :tell",
         {{"hgf0", 20}, {"fd", 40}}},
        {"update lp_card set bzsm= (select bz from lp_line where bz= :x), tell= :tell", {{"tell", 40}}},
        {"update lp_card set tell= :tell returning iid", {{"tell", 40}}},
        {"select khkh from lp_card where khkh= :khkh", {}},
        {"delete from lp_card where khkh= :khkh", {}},
        {"update lp_other set khkh= :khkh", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lengths->placeholderLengths(QString::fromUtf8(c.statement)), c.expected) << c.statement;
}

TEST(ColumnLengths, CharactersAreCountedAsTheDatabasesCountThem) {
    // QString::size() would give 2 for this character. Five of them are 10 units but still fit a
    // length of 5, so a check by size() would refuse texts that the column holds.
    const QString supplementary = QString::fromUcs4(U"\U00020BB7"); // one character, two UTF-16 units
    const struct {
        QString text;
        int length;
        bool longer;
    } cases[] = {
        {"12345", 5, false},
        {"123456", 5, true},
        {"会员卡支付", 5, false},
        {"会员卡支付宝", 5, true},
        {supplementary.repeated(5), 5, false},
        {supplementary.repeated(6), 5, true},
        {"", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(longerThan(c.text, c.length), c.longer) << c.text.toStdString() << " / " << c.length;
    // The message quotes the first ten characters and then an ellipsis. Ten of these are 20 UTF-16
    // units, so cutting by units would show only five of them.
    EXPECT_EQ(textTooLongForColumnMessage(supplementary.repeated(12), 11),
              "输入的文字“" + supplementary.repeated(10) + "…”太长，这一项最多只能有11个字符！");
}

// The last check of every written statement, on the tables as the schema steps made them: a
// text at its column's length is stored, one character more is refused with the operator's
// message before either database sees it, and nothing is written.
class StatementTexts : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base class ends only the base's SetUp, so it has to be
        // asked for here. Returning early leaves other_ null, which TearDown allows for.
        if (IsSkipped() || HasFatalFailure())
            return;
        other_ = std::make_unique<Database>("text_lengths_probe");
        other_->open(testdb::settings(GetParam(), home(), "_lengths"));
        SchemaRunner(steps()).apply(*other_);
    }
    void TearDown() override {
        // The schema lives on the server and would outlast the test, so it is dropped while the
        // connection is still open. The connection is then closed before the base class tears
        // down.
        if (other_ && GetParam() == Backend::PostgreSQL)
            other_->execute("drop schema " + other_->settings().schema + " cascade");
        other_.reset();
        DbTest::TearDown();
    }

    qint64 cards() {
        Query q(*other_, "select count(*) as n from lp_card");
        q.exec();
        q.next();
        return q.integer("n");
    }

    // A database apart from the fixture's own db(), holding just the tables of steps(). Null when
    // SetUp stopped early.
    std::unique_ptr<Database> other_;
};

TEST_P(StatementTexts, ATextLongerThanItsColumnNeverReachesTheDatabase) {
    const QString supplementary = QString::fromUcs4(U"\U00020BB7");
    // Each text has exactly its column's length in characters. The one for bzsm is 200 characters
    // but 400 UTF-16 units, so it passes only if characters are counted.
    const struct {
        const char* column;
        QString fits;
    } cases[] = {
        {"khkh", QString(20, u'7')},
        {"klx", QString(50, u'类')}, // a CODE column: PostgreSQL's citext would take any length
        {"bzsm", supplementary.repeated(200)},
        {"fd", QString(40, u'f')}, // widened: PostgreSQL took 40 already, SQLite declared 10
    };
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        other_->execute("delete from lp_card");
        // khkh is declared not null, so a row for another column has to fill it too. When khkh is
        // itself the column under test it cannot be named twice in the insert, hence the separate
        // statement.
        const auto insert = [&](const QString& text) {
            if (column == "khkh") {
                Query q(*other_, "insert into lp_card (khkh) values (:v)");
                q.bind("v", text).exec();
                return;
            }
            Query q(*other_, QStringLiteral("insert into lp_card (khkh, %1) values (:k, :v)").arg(column));
            q.bind("k", "1").bind("v", text).exec();
        };
        insert(c.fits);
        EXPECT_EQ(cards(), 1) << c.column;
        try {
            insert(c.fits + u'x');
            ADD_FAILURE() << c.column << ": one character more was stored";
        } catch (const UserError& e) {
            EXPECT_TRUE(e.text().startsWith("输入的文字")) << e.text().toStdString();
        }
        EXPECT_EQ(cards(), 1) << c.column << ": nothing written";

        Query update(*other_, QStringLiteral("update lp_card set %1= :v").arg(column));
        // The update goes through the same check as the insert. The row stored above is still
        // there, so the read below shows that the refused update did not change it, not even to a
        // shortened text.
        EXPECT_THROW(update.bind("v", c.fits + u'x').exec(), UserError) << c.column;
        Query read(*other_, QStringLiteral("select %1 as v from lp_card").arg(column));
        read.exec();
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.text("v"), c.fits) << c.column << ": kept as it was";
    }
}

// Inside a transaction the refusal leaves the rows written before it to the rollback.
TEST_P(StatementTexts, ARefusalInsideATransactionWritesNothing) {
    try {
        // Declared inside the try block, so that the UserError leaving the block destroys it
        // uncommitted and rolls back before cards() counts. The first row is valid and was
        // executed; the second fails because 41 characters exceed the 40 of tell.
        Transaction t(*other_);
        Query first(*other_, "insert into lp_card (khkh, tell) values (:k, :t)");
        first.bind("k", "1").bind("t", "13800000000").exec();
        Query second(*other_, "insert into lp_card (khkh, tell) values (:k, :t)");
        second.bind("k", "2").bind("t", QString(41, u'9')).exec();
        t.commit();
        ADD_FAILURE() << "stored";
    } catch (const UserError&) {
    }
    EXPECT_EQ(cards(), 0);
}

VQ_DB_TESTS(StatementTexts);
