/*
 * Exports a grid filled from a database query to an .xls file and checks the file, the dialogs on
 * the way and the handing over to the spreadsheet program. A test inserts rows, opens the grid on
 * a query and lays down the dialog answers before it calls the export, which uses them while it
 * runs. The written file is then read back as raw bytes, as typed cells or as plain texts,
 * whichever shows the rule under test. The export's result is false after a refused question or a
 * failed write, but true after a cancelled file choice.
 */
#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "shell/gridexport.h"
#include "tests/support/busywatch.h"
#include "tests/support/dbfixture.h"
#include "tests/support/xlssheet.h"

#include <QDir>
#include <QFile>

namespace {

// A file that cannot be opened gives empty bytes, so a comparison with expected content fails for
// a missing file as well.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The cells of a written file as texts, a number cell marked with a leading "=".
QList<QStringList> markedCells(const QString& path) {
    // The mark keeps apart what would otherwise read the same: a number cell 12.5 becomes "=12.5",
    // a text cell "12.5" stays as it is. Fifteen significant digits hide the binary remainder of a
    // sum such as 0.7 - 0.4, which is 0.29999999999999993 and prints as 0.3.
    QList<QStringList> rows;
    for (const QVariantList& row : xlsCells(path)) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << (cell.typeId() == QMetaType::Double ? "=" + QString::number(cell.toDouble(), 'g', 15)
                                                         : cell.toString());
        rows << cells;
    }
    return rows;
}

} // namespace

class GridExport : public DbTest {
protected:
    // The base class's set-up can skip or fail the test and still return here, so the state is
    // checked before the database is touched.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().execute("delete from fyklxb"); // the built-in types: each test lists its own
        // The last value of "iid" hides the column: the query still brings it and sorts by it, but
        // the exported sheets have only the other three titles.
        grid.setColumns({{"iid", "", 40, true},
                         {"klx", "会员类型"},
                         {"zk", "折扣"},
                         {"sfymm", "是否要密码", 80, false, ColumnKind::Bool}});
    }

    // The key "iid" is not given here; the tests sort by it to get the rows in a fixed order.
    void addType(const QString& klx, double zk, bool password) {
        Query q(db(), "insert into fyklxb (klx, zk, sfymm) values (:klx, :zk, :p)");
        q.bind("klx", klx).bindNumber("zk", zk).bindBool("p", password);
        q.exec();
    }

    QString path(const QString& name) const { return QDir(home()).filePath(name); }

    // Starts each test with the columns of SetUp; a test about other data sets its own before it
    // opens the query.
    QueryGrid grid;
};

TEST_P(GridExport, WritesTheVisibleColumnsAsTheCellsShowThemAndOpensTheFile) {
    addType("VIP卡", 8.5, true);
    grid.open(db(), "select * from fyklxb order by iid");
    dialogs.file(path("类型"));
    EXPECT_TRUE(exportGridToExcel(grid));

    // ".xls" is added to the chosen name; the file is handed to the spreadsheet program.
    EXPECT_EQ(dialogs.opened(), QStringList{path("类型.xls")});
    // Compared byte for byte, so a change in the order of the cells, their type or the encoding of
    // the Chinese texts fails here even if a reader would still accept the file.
    EXPECT_EQ(fileBytes(path("类型.xls")).toHex(),
              "0908080000001000000000004200"
              "0200a803"
              "04021000000000000000"
              "0800"
              "bbe1d4b1c0e0d0cd" // 会员类型
              "04020c00000001000000"
              "0400"
              "d5dbbfdb" // 折扣
              "04021200000002000000"
              "0a00"
              "cac7b7f1d2aac3dcc2eb" // 是否要密码
              "04020d00010000000000"
              "0500"
              "564950bfa8" // VIP卡
              "03020e00010001000000"
              "0000000000002140" // the number 8.5
              "04020c00010002000000"
              "0400"
              "54525545" // TRUE
              "0a000000");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Amounts go as number cells that the spreadsheet sums; card numbers, whatever their digits,
// names and dates stay text as the list shows them. The card-status export keeps every cell as
// text.
TEST_P(GridExport, NumbersAsNumberCellsButTheTextExportKeepsText) {
    // The card numbers cover a leading zero, plain digits and thirteen digits, which a number cell
    // would alter or show differently. The amounts cover a binary remainder and a negative value.
    const struct {
        const char* khkh;
        const char* khmc;
        double ye;
    } cards[] = {{"0012", "张三", 12.5}, {"80012345", "李四", 0.7 - 0.4}, {"1234567890123", "王五", -3.75}};
    for (const auto& c : cards) {
        Query q(db(), "insert into fkb (khkh, khmc, ye, bkrq) values (:khkh, :khmc, :ye, :bkrq)");
        q.bind("khkh", c.khkh).bind("khmc", c.khmc).bindMoney("ye", c.ye);
        q.bindDateTime("bkrq", QDateTime(QDate(2027, 3, 1), QTime(9, 30)));
        q.exec();
    }
    grid.setColumns(
        {{"khkh", "卡号"}, {"khmc", "姓名"}, {"ye", "余额", 80, false, ColumnKind::Money}, {"bkrq", "日期"}});
    grid.open(db(), "select khkh, khmc, ye, bkrq from fkb order by iid");

    dialogs.file(path("余额"));
    EXPECT_TRUE(exportGridToExcel(grid));
    // The hour has no leading zero, so 09:30 is expected as 9:30:00.
    const QString day = "2027-03-01 9:30:00";
    EXPECT_EQ(markedCells(path("余额.xls")), (QList<QStringList>{{"卡号", "姓名", "余额", "日期"},
                                                                 {"0012", "张三", "=12.5", day},
                                                                 {"80012345", "李四", "=0.3", day},
                                                                 {"1234567890123", "王五", "=-3.75", day}}));
    // The title row is left out and the third column added up: 12.5 + 0.3 - 3.75 = 9.05.
    double sum = 0;
    for (const QVariantList& row : xlsCells(path("余额.xls")).mid(1))
        sum += row[2].toDouble();
    EXPECT_DOUBLE_EQ(sum, 9.05) << "the money column sums";

    // The same open grid is exported again, so the two files differ only by the export function
    // used.
    dialogs.file(path("卡状态"));
    EXPECT_TRUE(exportGridToExcelAsText(grid));
    EXPECT_EQ(markedCells(path("卡状态.xls")), (QList<QStringList>{{"卡号", "姓名", "余额", "日期"},
                                                                   {"0012", "张三", "12.5", day},
                                                                   {"80012345", "李四", "0.3", day},
                                                                   {"1234567890123", "王五", "-3.75", day}}));
}

// The save dialog opens where the last export went; the busy box shows while the file is
// written, after the file choice, and is gone before anything else.
TEST_P(GridExport, OpensInTheLastFolderAndShowsTheBusyBoxWhileWriting) {
    addType("A", 10, false);
    grid.open(db(), "select * from fyklxb order by iid");
    ASSERT_TRUE(QDir(home()).mkpath("出口"));
    // The watch must exist before the export starts, as the box comes and goes within that one
    // call.
    BusyBoxWatch busy(dialogs);
    dialogs.file(QDir(home()).filePath("出口/一"));
    EXPECT_TRUE(exportGridToExcel(grid));
    ASSERT_EQ(busy.showings().size(), 1);
    EXPECT_EQ(busy.showings()[0].text, "系统正在导出数据,请稍候...");
    EXPECT_EQ(busy.showings()[0].dialogsBefore, 1) << "after the save dialog";
    EXPECT_FALSE(busy.visible());
    EXPECT_EQ(dialogs.shown()[0].caption, "另存为");

    // Clearing also leaves no file name waiting, so the next save dialog is answered as cancelled.
    // The watch keeps its count, which is why one showing is still expected at the end.
    dialogs.clear();
    EXPECT_TRUE(exportGridToExcel(grid)); // cancelled
    ASSERT_EQ(dialogs.shown().size(), 1);
    // For a save dialog the recorded text is where it opens: the folder of the first export,
    // without its file name.
    EXPECT_EQ(dialogs.shown()[0].text, QDir(home()).filePath("出口"));
    EXPECT_EQ(busy.showings().size(), 1) << "nothing written, no busy box";
}

// ".xls" is added unless the chosen name ends with it, in any case.
TEST_P(GridExport, TheChosenNameGetsXlsOnce) {
    addType("A", 10, false);
    grid.open(db(), "select * from fyklxb order by iid");
    // Only the ending counts: "A.XLS" keeps its capitals, while "d.xlsx" does not end with ".xls"
    // and becomes "d.xlsx.xls".
    const struct {
        const char *chosen, *written;
    } cases[] = {{"A.XLS", "A.XLS"}, {"b.xls", "b.xls"}, {"c", "c.xls"}, {"d.xlsx", "d.xlsx.xls"}};
    for (const auto& c : cases) {
        dialogs.clear();
        dialogs.file(path(c.chosen));
        EXPECT_TRUE(exportGridToExcel(grid)) << c.chosen;
        EXPECT_EQ(dialogs.opened().last(), path(c.written)) << c.chosen;
        // Two rows are the titles and the one card type, so the file was really written under that
        // name.
        EXPECT_EQ(xlsSheet(path(c.written)).size(), 2) << c.chosen;
        EXPECT_TRUE(dialogs.messages().isEmpty()) << c.chosen;
    }
}

TEST_P(GridExport, AsksBeforeReplacingAFile) {
    addType("A", 10, false);
    grid.open(db(), "select * from fyklxb order by iid");
    QFile old(path("old.xls"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closed before the export so that "old" is on disk, both for the question and for the check
    // that a No leaves it untouched.
    old.close();

    dialogs.file(path("old.xls"));
    dialogs.answer(Answer::No);
    EXPECT_FALSE(exportGridToExcel(grid));
    EXPECT_EQ(dialogs.lastMessage(), "该文件已经存在，要覆盖吗？");
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(fileBytes(path("old.xls")), "old");
    EXPECT_TRUE(dialogs.opened().isEmpty());

    // The question is about the file really written: "old" becomes "old.xls".
    dialogs.file(path("old"));
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(exportGridToExcelAsText(grid));
    // The text export turns the number into "10" and the unticked box into "FALSE".
    EXPECT_EQ(xlsSheet(path("old.xls")),
              (QList<QStringList>{{"会员类型", "折扣", "是否要密码"}, {"A", "10", "FALSE"}}));
    EXPECT_EQ(dialogs.opened(), QStringList{path("old.xls")});

    // Cancelling the file choice writes nothing and asks nothing more.
    dialogs.clear();
    EXPECT_TRUE(exportGridToExcel(grid));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().kind, "saveFile");
}

TEST_P(GridExport, MoreRowsThanASheetHoldsAsksAndStopsAtTheLimit) {
    // Without columns of its own the grid takes them from the query, hence the single title "i"
    // below.
    grid.setColumns({});
    // Counts from 1 to 70000 in the database, so no table has to be filled.
    grid.open(db(),
              "with recursive n(i) as (select 1 union all select i+1 from n where i< :m) select i from n",
              [](Query& q) { q.bindInt("m", 70000); });
    ASSERT_EQ(grid.recordCount(), 70000);

    // No file name is laid down: the question about the size comes before the save dialog, and a
    // No ends the export there.
    dialogs.answer(Answer::No);
    EXPECT_FALSE(exportGridToExcel(grid));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastMessage(), "需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？");
    EXPECT_EQ(dialogs.shown().first().caption, "询问");

    dialogs.answer(Answer::Yes);
    dialogs.file(path("big.xls"));
    EXPECT_TRUE(exportGridToExcel(grid));
    const QList<QStringList> rows = xlsSheet(path("big.xls"));
    // The title takes one row of the limit, so the numbers from 65536 to 70000, 4465 rows, are
    // left out.
    ASSERT_EQ(rows.size(), 65536); // the title row and 65535 data rows
    EXPECT_EQ(rows.first(), QStringList{"i"});
    EXPECT_EQ(rows[1], QStringList{"1"});
    EXPECT_EQ(rows.last(), QStringList{"65535"});
}

TEST_P(GridExport, AFileThatCannotBeWrittenIsReported) {
    addType("A", 10, false);
    grid.open(db(), "select * from fyklxb order by iid");
    dialogs.file(path("no/such/folder/a.xls"));
    EXPECT_FALSE(exportGridToExcel(grid));
    // Only the beginning of the message is compared; what follows it is shown if the check fails.
    EXPECT_TRUE(dialogs.lastMessage().startsWith("无法创建文件")) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(dialogs.opened().isEmpty());
}

VQ_DB_TESTS(GridExport);
