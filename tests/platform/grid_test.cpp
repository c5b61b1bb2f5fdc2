#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/grid/gridmodel.h"
#include "platform/grid/picklist.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/tablegrid.h"
#include "platform/grid/textlength.h"
#include "tests/support/dbfixture.h"
#include "tests/support/failingwrites.h"
#include "tests/support/gridhelper.h"
#include "tests/support/pgrelay.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using gridtest::column;

// The list grids over a probe table of their own, on both databases.
class Grid : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* ddl :
             {"create table if not exists gridprobe (iid IDENTITY, name TEXT(20), price MONEY, "
              "qty FLOAT, ok BOOL default false, sj DATETIME, note TEXT(20))",
              "create table if not exists gridlog (iid IDENTITY, what TEXT(40))"})
            db().execute(dialect::translateDdl(ddl, db().backend()));
        db().execute("delete from gridprobe");
        db().execute("delete from gridlog");
    }

    void add(const QString& name, QVariant price, bool ok = false, QDateTime sj = {}) {
        Query q(
            db(),
            "insert into gridprobe (name, price, qty, ok, sj, note) values (:n, :p, :q, :ok, :sj, :note)");
        q.bind("n", name).bindBool("ok", ok).bindDateTime("sj", sj).bindNumber("q", 1).bind("note", "备注");
        price.isNull() ? q.bindNull("p") : q.bindMoney("p", price.toDouble());
        q.exec();
    }

    QStringList stored(const QString& column) {
        Query q(db(), "select * from gridprobe order by iid");
        q.exec();
        QStringList values;
        while (q.next())
            values << (q.isNull(column) ? "null" : q.text(column));
        return values;
    }

    static QList<GridColumn> probeColumns() {
        return {{"iid", "", 40, true},
                {"name", "名称", 120},
                {"price", "价格", 80, false, ColumnKind::Money},
                {"qty", "数量", 60, true, ColumnKind::Number},
                {"ok", "可用", 50, false, ColumnKind::Bool},
                {"sj", "时间", 140, false, ColumnKind::DateTime}};
    }
};

TEST_P(Grid, QueryGridShowsItsColumnsByTheDisplayConventions) {
    const QDate day = clock.now().date();
    add("甲", 12.5, true, QDateTime(day, QTime(0, 0)));
    add("乙", 3, false, QDateTime(day, QTime(9, 5, 0)));
    add("丙", QVariant());
    add("丁", 1);

    QueryGrid grid;
    grid.setColumns(probeColumns());
    grid.show();
    grid.open(db(), "select * from gridprobe where name<> :name order by iid",
              [](Query& q) { q.bind("name", "丁"); });

    EXPECT_EQ(gridtest::titles(grid), (QStringList{"名称", "价格", "可用", "时间"}));
    EXPECT_EQ(grid.recordCount(), 3);
    EXPECT_TRUE(grid.hasRecords());
    EXPECT_EQ(column(grid, "price"), (QStringList{"12.5", "3", ""}));
    EXPECT_EQ(column(grid, "sj"), (QStringList{"2026-12-16", "2026-12-16 9:05:00", ""}));
    EXPECT_EQ(column(grid, "ok"), (QStringList{"TRUE", "FALSE", "FALSE"}));
    EXPECT_EQ(grid.model()->index(0, grid.columnOf("ok")).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // The first row is current; the readers read it, hidden and unlisted fields included.
    EXPECT_EQ(grid.currentRecord(), 0);
    EXPECT_EQ(grid.text("name"), "甲");
    EXPECT_DOUBLE_EQ(grid.number("qty"), 1);
    EXPECT_TRUE(grid.flag("ok"));
    EXPECT_EQ(grid.dateTime("sj"), QDateTime(day, QTime(0, 0)));
    EXPECT_EQ(grid.text("note"), "备注");

    QSignalSpy clicked(&grid, &DataGrid::recordClicked);
    gridtest::click(grid, 2);
    EXPECT_EQ(grid.currentRecord(), 2);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 2);
    EXPECT_DOUBLE_EQ(grid.number("price"), 0); // null reads as 0
    EXPECT_EQ(grid.text("price"), "");

    grid.setFieldHidden("price", true);
    grid.reopen();
    EXPECT_EQ(gridtest::titles(grid), (QStringList{"名称", "可用", "时间"}));
}

TEST_P(Grid, QueryGridReopensOnTheSameRowAfterAWrite) {
    for (const char* name : {"a", "b", "c"})
        add(name, 1);
    QueryGrid grid;
    grid.show();
    grid.open(db(), "select * from gridprobe order by name desc");
    gridtest::click(grid, 1);
    const qint64 iid = grid.integer("iid");

    Query up(db(), "update gridprobe set price= :p where iid= :iid");
    up.bindMoney("p", 7.25).bindInt("iid", iid);
    up.exec();
    add("d", 1); // comes first in this order: the row moves down
    grid.reopen();
    EXPECT_EQ(grid.recordCount(), 4);
    EXPECT_EQ(grid.currentRecord(), 2);
    EXPECT_EQ(grid.integer("iid"), iid);
    EXPECT_EQ(grid.text("price"), "7.25");

    Query del(db(), "delete from gridprobe where iid= :iid");
    del.bindInt("iid", iid);
    del.exec();
    grid.reopen();
    EXPECT_EQ(grid.currentRecord(), 0);

    EXPECT_THROW(grid.open(db(), "select * from no_such_table"), DbError);
    EXPECT_FALSE(grid.isOpen());
    EXPECT_FALSE(grid.hasRecords());
}

TEST_P(Grid, QueryGridRowHookAddsCalculatedFields) {
    add("a", 2.5);
    add("b", 1);
    QueryGrid grid;
    grid.setColumns({{"name", "名称"}, {"total", "金额", 80, false, ColumnKind::Money}});
    grid.setRowHook(
        [](RowValues& row) { row.setValue("total", row.number("price") * row.number("qty") * 3); });
    grid.open(db(), "select * from gridprobe order by iid");
    EXPECT_EQ(column(grid, "total"), QStringList({"7.5", "3"})) << "every row, not only the first";
}

TEST_P(Grid, TableGridInsertsChangesAndDeletesRows) {
    add("旧", 1);
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    grid.show();
    grid.open(db());
    EXPECT_EQ(grid.state(), TableGrid::State::Browse);

    grid.append();
    EXPECT_EQ(grid.state(), TableGrid::State::Insert);
    EXPECT_EQ(grid.currentRecord(), 1);
    gridtest::type(grid, 1, "name", "可乐");
    gridtest::type(grid, 1, "price", "2.50");
    gridtest::type(grid, 1, "sj", "2026-12-1");
    EXPECT_EQ(stored("name"), QStringList{"旧"}); // nothing typed is written before the post
    gridtest::toggle(grid, 1, "ok");              // a flipped box is written at once, with its row
    EXPECT_EQ(grid.state(), TableGrid::State::Browse);
    ASSERT_TRUE(grid.post()) << "nothing is pending";
    EXPECT_EQ(stored("name"), (QStringList{"旧", "可乐"}));
    EXPECT_EQ(stored("price"), (QStringList{"1", "2.5"}));
    EXPECT_EQ(stored("qty"), (QStringList{"1", "null"}));
    EXPECT_EQ(stored("sj"), (QStringList{"null", "2026-12-01 00:00:00"}));
    Query flag(db(), "select count(*) as expr1001 from gridprobe where ok= :ok");
    flag.bindBool("ok", true).exec();
    flag.next();
    EXPECT_EQ(flag.integer("expr1001"), 1);
    EXPECT_EQ(grid.text("name"), "可乐");
    EXPECT_GT(grid.integer("iid"), 0);

    // A change writes only what changed: a value changed meanwhile by someone else stays.
    gridtest::type(grid, 0, "price", "9");
    EXPECT_EQ(grid.state(), TableGrid::State::Edit);
    db().execute("update gridprobe set note = name");
    gridtest::click(grid, 1); // leaving the row posts it
    EXPECT_EQ(grid.state(), TableGrid::State::Browse);
    EXPECT_EQ(grid.currentRecord(), 1);
    EXPECT_EQ(stored("price"), (QStringList{"9", "2.5"}));
    EXPECT_EQ(stored("note"), (QStringList{"旧", "可乐"}));

    // Cancel puts the row back; a cancelled new row goes away.
    gridtest::type(grid, 1, "name", "雪碧");
    grid.cancel();
    EXPECT_EQ(column(grid, "name"), (QStringList{"旧", "可乐"}));
    grid.append();
    grid.cancel();
    EXPECT_EQ(grid.recordCount(), 2);

    grid.setCurrentRecord(0);
    grid.deleteCurrent();
    EXPECT_EQ(stored("name"), QStringList{"可乐"});
    EXPECT_EQ(grid.text("name"), "可乐");
}

TEST_P(Grid, TableGridCheckRefusesOrFillsInBeforeTheWrite) {
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    grid.setPostCheck([](Database&, RowValues& row, bool inserting) {
        if (row.isEmpty("name"))
            return PostCheckResult{false, "名称不能为空！", "name"};
        if (row.text("name") == "静默")
            return PostCheckResult{false, {}, {}};
        if (inserting)
            row.setValue("qty", 5);
        row.setValue("note", row.text("name") + "!");
        return PostCheckResult{};
    });
    grid.show();
    grid.open(db());

    grid.append();
    gridtest::type(grid, 0, "price", "3");
    gridtest::type(grid, 0, "sj", "2026-12-1");
    EXPECT_FALSE(grid.post());
    EXPECT_EQ(dialogs.messages(), QStringList{"名称不能为空！"});
    EXPECT_EQ(grid.state(), TableGrid::State::Insert);
    EXPECT_EQ(grid.currentField(), "name") << "the cursor goes to the field the check named";
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(grid.text("price"), "3") << "what was typed stays";
    gridtest::type(grid, 0, "name", "静默");
    grid.focusField("price");
    EXPECT_FALSE(grid.post());
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(grid.currentField(), "price") << "a refusal naming no field leaves the cursor";
    EXPECT_EQ(rowCount("gridprobe"), 0);

    gridtest::type(grid, 0, "name", "好");
    ASSERT_TRUE(grid.post());
    EXPECT_EQ(stored("qty"), QStringList{"5"});
    EXPECT_EQ(stored("note"), QStringList{"好!"});
    EXPECT_EQ(grid.text("note"), "好!");

    // Appending posts the pending row first, and stops when that is refused.
    gridtest::type(grid, 0, "name", "");
    EXPECT_FALSE(grid.append());
    EXPECT_EQ(grid.recordCount(), 1);
    EXPECT_EQ(grid.state(), TableGrid::State::Edit);
    EXPECT_EQ(dialogs.lastMessage(), "名称不能为空！");
}

// A new row that nothing was typed into is dropped when the cursor leaves it or another row
// is appended, not written (nor refused by the check); one typed into is posted.
TEST_P(Grid, TableGridDropsAnUntouchedNewRowWhenLeft) {
    add("甲", 1);
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    grid.setPostCheck([](Database&, RowValues& row, bool) {
        return row.isEmpty("name") ? PostCheckResult{false, "名称不能为空！", "name"} : PostCheckResult{};
    });
    grid.show();
    grid.open(db());
    grid.append();
    grid.append();
    EXPECT_EQ(grid.recordCount(), 2);
    gridtest::click(grid, 0);
    EXPECT_EQ(grid.recordCount(), 1);
    EXPECT_EQ(grid.state(), TableGrid::State::Browse);
    EXPECT_EQ(grid.currentRecord(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    grid.append();
    gridtest::type(grid, 1, "price", "3");
    gridtest::clickCell(grid, 0, "sj");
    EXPECT_EQ(dialogs.messages(), QStringList{"名称不能为空！"}) << "a row typed into is posted";
    EXPECT_EQ(grid.currentRecord(), 1);
    EXPECT_EQ(grid.currentField(), "name");
    EXPECT_EQ(rowCount("gridprobe"), 1);
}

TEST_P(Grid, TableGridUndoesTheChecksWritesWhenTheRowCannotBeWritten) {
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    grid.setPostCheck([](Database& db, RowValues& row, bool) {
        Query q(db, "insert into gridlog (what) values (:what)");
        q.bind("what", row.text("name"));
        q.exec();
        row.setValue("no_such_column", 1);
        return PostCheckResult{};
    });
    grid.show();
    grid.open(db());
    grid.append();
    gridtest::type(grid, 0, "name", "坏");
    EXPECT_THROW(grid.post(), DbError);
    EXPECT_EQ(rowCount("gridlog"), 0);
    EXPECT_EQ(rowCount("gridprobe"), 0);
    EXPECT_EQ(grid.state(), TableGrid::State::Insert);
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(Grid, TableGridTypingAndBoundBoxes) {
    add("甲", 1);
    add("乙", 2);
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    QLineEdit box;
    grid.bindLineEdit(&box, "name");
    grid.show();
    box.show();
    grid.open(db());
    EXPECT_EQ(box.text(), "甲");

    // Text that is not a number is refused with the conversion message; the cell keeps its value.
    gridtest::type(grid, 0, "price", "12元");
    EXPECT_EQ(dialogs.lastMessage(), "“12元”不是有效的数字！");
    EXPECT_EQ(grid.text("price"), "1");
    EXPECT_EQ(grid.state(), TableGrid::State::Browse);

    typeText(&box, "丙");
    EXPECT_EQ(grid.state(), TableGrid::State::Edit);
    EXPECT_EQ(grid.text("name"), "甲丙");
    ASSERT_TRUE(grid.post());
    EXPECT_EQ(stored("name"), (QStringList{"甲丙", "乙"}));
    gridtest::click(grid, 1);
    EXPECT_EQ(box.text(), "乙");

    // Cells that take no typing while the grid is read-only; the box still writes.
    grid.setEditable(false);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, grid.columnOf("name"))) & Qt::ItemIsEditable);
    box.setText({});
    typeText(&box, "丁");
    EXPECT_EQ(grid.state(), TableGrid::State::Edit);
}

// A check-box cell is flipped by a click on its box or Space and written at once. A saved row
// whose write is refused goes back (the check says why), and one whose write fails goes back
// without a word; the cursor keeps its column through every write.
TEST_P(Grid, TableGridWritesAFlippedBoxAtOnce) {
    add("甲", 1);
    add("乙", 2, true);
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    grid.setPostCheck([](Database&, RowValues& row, bool) {
        return row.text("name") == "乙" && !row.flag("ok") ? PostCheckResult{false, "乙必须可用！", {}}
                                                           : PostCheckResult{};
    });
    QSignalSpy written(&grid, &TableGrid::boxWritten);
    const auto oks = [this] {
        Query q(db(), "select ok from gridprobe order by iid");
        q.exec();
        QList<bool> flags;
        while (q.next())
            flags << q.flag("ok");
        return flags;
    };
    grid.show();
    grid.open(db());

    gridtest::clickBox(grid, 0, "ok");
    EXPECT_EQ(oks(), (QList<bool>{true, true}));
    EXPECT_EQ(grid.currentField(), "ok");
    EXPECT_EQ(written.size(), 1);
    pressKey(&grid, Qt::Key_Space);
    EXPECT_EQ(oks(), (QList<bool>{false, true}));
    EXPECT_EQ(grid.currentField(), "ok");

    gridtest::clickBox(grid, 1, "ok");
    EXPECT_EQ(dialogs.messages(), QStringList{"乙必须可用！"});
    EXPECT_TRUE(grid.flag("ok")) << "the refused row goes back";
    EXPECT_EQ(grid.state(), TableGrid::State::Browse);
    EXPECT_EQ(oks(), (QList<bool>{false, true}));

    dialogs.clear();
    {
        FailingWrites broken(db(), "gridprobe", FailingWrites::Write::Update);
        gridtest::clickBox(grid, 0, "ok");
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a failed write while ticking is not reported";
    EXPECT_FALSE(grid.valueAt(0, "ok").toBool());
    EXPECT_EQ(grid.state(), TableGrid::State::Browse);
    EXPECT_EQ(oks(), (QList<bool>{false, true}));
    EXPECT_EQ(written.size(), 2);
}

// A ticked box whose write cannot be learnt (the commit's answer lost and the server gone) may
// be stored although the box goes back: the operator is told to check.
TEST_P(Grid, TableGridTellsOfABoxWrittenWithAnUnknownOutcome) {
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "an embedded file has no session to lose";
    add("甲", 1);
    PgRelay relay(dbSettings());
    Database desk(QStringLiteral("desk"));
    desk.open(relay.settings());
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    grid.show();
    grid.open(desk);
    relay.loseNextAnswer("COMMIT", -1);
    gridtest::clickBox(grid, 0, "ok");
    EXPECT_EQ(dialogs.messages(),
              QStringList{"与数据库服务器的连接在保存时中断，无法确定本次操作是否已经保存。\n"
                          "请先查询核对，核对之前不要重新操作！"});
    EXPECT_EQ(stored("ok"), QStringList{"true"}) << "the server holds the tick";
    relay.up();
}

// As in a spreadsheet: a key typed on the current cell opens it with that key as the start of
// its new text, right after a click on the cell too; F2 and a double click open it as it is.
TEST_P(Grid, TableGridTypingOpensTheCurrentCell) {
    add("甲", 1.25, false, QDateTime(clock.now().date(), QTime(9, 0)));
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns());
    grid.show();
    grid.open(db());

    const struct {
        const char* field;
        QString keys;
        QString stored;
    } cases[] = {
        {"name", "乙丙", "乙丙"},
        {"price", "0.7", "0.7"},
        {"sj", "2026-12-1", "2026-12-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        gridtest::clickCell(grid, 0, c.field);
        gridtest::clickCell(grid, 0, c.field);
        EXPECT_EQ(gridtest::openEditor(grid), nullptr) << "a click only moves the cursor";
        gridtest::typeKeys(grid, c.keys);
        QWidget* editor = gridtest::openEditor(grid);
        ASSERT_NE(editor, nullptr);
        pressKey(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(grid.post());
        EXPECT_EQ(stored(c.field), QStringList{c.stored});
    }

    // Chinese typed through an input method arrives as the word committed; the cell stays
    // closed while the word is composed.
    gridtest::clickCell(grid, 0, "name");
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    composeText("kele");
    EXPECT_EQ(gridtest::openEditor(grid), nullptr);
    commitText("可乐");
    auto* editor = qobject_cast<QLineEdit*>(gridtest::openEditor(grid));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "可乐");
    pressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.text("name"), "可乐");

    pressKey(&grid, Qt::Key_F2);
    editor = qobject_cast<QLineEdit*>(gridtest::openEditor(grid));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "可乐");
    pressKey(editor, Qt::Key_Escape);
    QApplication::processEvents();
    const QPoint price = grid.visualRect(grid.model()->index(0, grid.columnOf("price"))).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, price);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, price);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, price);
    editor = qobject_cast<QLineEdit*>(gridtest::openEditor(grid));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "0.7");
}

// A click on a pick-list cell opens it with its list shown, and the entry picked is what the
// cell takes; typing opens it without the list, the keys going into its box, and keys typed
// with the list open go there too.
TEST_P(Grid, TableGridPickListOpensWithAClick) {
    add("甲", 1);
    add("乙", 2);
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns() << GridColumn{"note", "备注", 80});
    grid.setPostCheck([](Database&, RowValues& row, bool) {
        return row.isEmpty("name") ? PostCheckResult{false, "名称不能为空！", "name"} : PostCheckResult{};
    });
    auto* notes = new PickListDelegate(&grid);
    notes->setValues({"大厅", "包厢", "露台"});
    grid.setItemDelegateForColumn(grid.columnOf("note"), notes);
    grid.show();
    grid.open(db());

    gridtest::clickCell(grid, 1, "note");
    auto* box = qobject_cast<QComboBox*>(gridtest::openEditor(grid));
    ASSERT_NE(box, nullptr);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible()) << "the click opens the list";
    QStringList entries;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        entries << list->model()->index(i, 0).data().toString();
    EXPECT_EQ(entries, QStringList({"大厅", "包厢", "露台"}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_FALSE(list->isVisible());
    pressKey(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.text("note"), "包厢");

    grid.setCurrentRecord(0);
    grid.focusField("note");
    gridtest::typeKeys(grid, "雅座");
    box = qobject_cast<QComboBox*>(gridtest::openEditor(grid));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->view()->isVisible());
    pressKey(box, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(grid.post());
    EXPECT_EQ(stored("note"), QStringList({"雅座", "包厢"}));

    // Keys typed with the list a click opened go into the box, and the list closes.
    gridtest::clickCell(grid, 1, "note");
    box = qobject_cast<QComboBox*>(gridtest::openEditor(grid));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->view()->isVisible());
    gridtest::typeKeys(grid, "露台A");
    EXPECT_FALSE(box->view()->isVisible());
    pressKey(box, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(grid.post());
    EXPECT_EQ(stored("note"), QStringList({"雅座", "露台A"}));

    // A click that cannot leave a refused row opens nothing; nor does one on a read-only grid.
    grid.append();
    gridtest::type(grid, 2, "price", "3");
    gridtest::clickCell(grid, 0, "note");
    EXPECT_EQ(grid.currentRecord(), 2);
    EXPECT_EQ(gridtest::openEditor(grid), nullptr);
    grid.cancel();
    grid.setEditable(false);
    gridtest::clickCell(grid, 1, "note");
    EXPECT_EQ(gridtest::openEditor(grid), nullptr);
}

// Ctrl+V opens the current cell with the clipboard's text in place of its own, as a typed key
// does; a pick-list cell takes it with its list open or not. Escape in an open cell puts back
// what the cell held, and leaving the row then writes nothing.
TEST_P(Grid, TableGridPastesAndEscapePutsBack) {
    add("甲", 1);
    add("乙", 2);
    TableGrid grid;
    grid.setTable("gridprobe");
    grid.setColumns(probeColumns() << GridColumn{"note", "备注", 80});
    auto* notes = new PickListDelegate(&grid);
    notes->setValues({"大厅", "包厢"});
    grid.setItemDelegateForColumn(grid.columnOf("note"), notes);
    grid.show();
    grid.open(db());
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto editorText = [&grid] {
        QWidget* editor = gridtest::openEditor(grid);
        if (auto* box = qobject_cast<QComboBox*>(editor))
            return box->currentText();
        auto* line = qobject_cast<QLineEdit*>(editor);
        return line ? line->text() : QStringLiteral("(closed)");
    };
    const auto commit = [&grid] {
        pressKey(gridtest::openEditor(grid), Qt::Key_Return);
        QApplication::processEvents();
    };

    const struct {
        const char* field;
        QString pasted;
        QString stored;
    } pastes[] = {
        {"name", "丙丁", "丙丁"},
        {"price", "70.3", "70.3"},
        {"note", "包厢", "包厢"},
    };
    for (const auto& c : pastes) {
        SCOPED_TRACE(c.field);
        grid.setCurrentRecord(0);
        grid.focusField(c.field);
        clipboard->setText(c.pasted);
        pressKey(&grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editorText(), c.pasted);
        commit();
        ASSERT_TRUE(grid.post());
        EXPECT_EQ(stored(c.field).first(), c.stored);
    }

    // The list open after a click: the pasted entry goes into the box and the list closes.
    gridtest::clickCell(grid, 1, "note");
    gridtest::clickCell(grid, 1, "note");
    auto* box = qobject_cast<QComboBox*>(gridtest::openEditor(grid));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->view()->isVisible());
    clipboard->setText("大厅");
    pressKey(box->view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->lineEdit()->text(), "大厅");
    commit();
    EXPECT_EQ(grid.text("note"), "大厅");
    grid.cancel();

    // Escape in a cell opened by typing, by pasting, by F2 and with its list open.
    const struct {
        const char* field;
        std::function<void()> open;
        QString held;
    } escapes[] = {
        {"name", [&] { gridtest::typeKeys(grid, "戊"); }, "丙丁"},
        {"price", [&] { gridtest::typeKeys(grid, "9"); }, "70.3"},
        {"price", [&] { pressKey(&grid, Qt::Key_V, Qt::ControlModifier); }, "70.3"},
        {"name",
         [&] {
             pressKey(&grid, Qt::Key_F2);
             typeText(gridtest::openEditor(grid), "己");
         },
         "丙丁"},
        {"note", [&] { gridtest::typeKeys(grid, "露台"); }, "包厢"},
    };
    for (const auto& c : escapes) {
        SCOPED_TRACE(c.field);
        grid.setCurrentRecord(0);
        grid.focusField(c.field);
        c.open();
        ASSERT_NE(gridtest::openEditor(grid), nullptr);
        pressKey(gridtest::openEditor(grid), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(gridtest::openEditor(grid), nullptr);
        EXPECT_EQ(grid.text(c.field), c.held);
        EXPECT_EQ(grid.state(), TableGrid::State::Browse);
        gridtest::click(grid, 1);
        EXPECT_EQ(stored(c.field).first(), c.held) << "nothing written on leaving the row";
    }
}

VQ_DB_TESTS(Grid);

// A box held to a column's length takes characters as the databases count them: typed, pasted
// (what does not fit is dropped from the end of what came in, the rest of the text staying),
// set in code, and held again to a shorter length.
TEST(HoldToLength, CountsCharactersAsTheDatabasesDo) {
    const QString ji = QString::fromUcs4(U"\U00020BB7"); // one character, two UTF-16 units
    const struct {
        const char* what;
        QString start;
        int cursor;
        std::function<void(QLineEdit&)> act;
        QString held;
    } cases[] = {
        {"typed", "", 0, [&](QLineEdit& b) { typeText(&b, ji.repeated(6)); }, ji.repeated(5)},
        {"typed Chinese", "", 0, [](QLineEdit& b) { typeText(&b, "会员卡支付宝"); }, "会员卡支付"},
        {"pasted", "", 0,
         [&](QLineEdit& b) {
             QGuiApplication::clipboard()->setText(ji.repeated(7));
             pressKey(&b, Qt::Key_V, Qt::ControlModifier);
         },
         ji.repeated(5)},
        {"pasted inside", "abcd", 2,
         [&](QLineEdit& b) {
             QGuiApplication::clipboard()->setText(ji + "x" + ji);
             pressKey(&b, Qt::Key_V, Qt::ControlModifier);
         },
         "ab" + ji + "cd"},
        {"set in code", "", 0, [&](QLineEdit& b) { b.setText("a" + ji.repeated(5)); }, "a" + ji.repeated(4)},
        {"held again", ji.repeated(5), 0, [](QLineEdit& b) { holdToLength(&b, 3); }, ji.repeated(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit box;
        holdToLength(&box, 5);
        box.show();
        box.setText(c.start);
        box.setCursorPosition(c.cursor);
        c.act(box);
        EXPECT_EQ(box.text(), c.held);
    }

    QComboBox choice;
    choice.setEditable(true);
    holdToLength(&choice, 2);
    choice.show();
    typeText(choice.lineEdit(), ji.repeated(3));
    EXPECT_EQ(choice.currentText(), ji.repeated(2));
}

// A read-only list shows the rows a query kept as they came; the first change to them converts
// them all, so that no value is lost.
TEST(GridModelRows, KeptRowsShowAndTakeChanges) {
    GridModel m;
    m.setColumns({{"name", "名称", 80}, {"price", "价格", 80, false, ColumnKind::Money}});
    m.reset(ResultRows({"name", "price", "note"}, {{"甲", 1.5, "x"}, {"乙", QVariant(), "y"}}));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.data(m.index(1, 0), Qt::DisplayRole).toString(), "乙");
    EXPECT_EQ(m.text(0, "price"), "1.5");
    EXPECT_EQ(m.row(1), QList<QVariant>({"乙", QVariant(), "y"}));
    EXPECT_TRUE(m.row(2).isEmpty());

    m.setValue(1, "price", 2.0);
    m.insertRow(0, {"丙", 3.0, "z"});
    m.removeRow(1);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.row(0), QList<QVariant>({"丙", 3.0, "z"}));
    EXPECT_EQ(m.row(1), QList<QVariant>({"乙", 2.0, "y"}));
}
