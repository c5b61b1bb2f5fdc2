#include "cashier/basedata.h"
#include "platform/grid/tablegrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QTest>
#include <functional>

// The check-box cells of every editable list (会员类型设置, 收费项目设置, 餐台设置), as the operator
// works them: a click on the box itself, Space after that flip, a double click on the box; on a
// row saved before and on a new row whose other cells are typed. Each flips the box once and the
// row is written at once, the cursor staying in the box's cell.
class CheckBoxGrids : public StationWindowTest {
protected:
    struct Window {
        const char* entry;
        const char* formClass;
        const char* table;
        QStringList boxes;
        int savedRow;                                      // a row saved before the window opened
        std::function<void(TableGrid&, int n)> typeNewRow; // after "新增": the cells the n-th new row needs
    };

    bool stored(const Window& w, const QString& field, qint64 iid) {
        Query q(db(), QStringLiteral("select %1 from %2 where iid= :iid").arg(field, w.table));
        q.bindInt("iid", iid).exec();
        return q.next() && q.flag(field);
    }

    // The three gestures on the box of the row, each flipping it once and writing it.
    void flipThreeWays(const Window& w, TableGrid& grid, int row, const QString& field) {
        const bool before = grid.valueAt(row, field).toBool();
        gridtest::clickBox(grid, row, field);
        const qint64 iid = grid.integer("iid");
        ASSERT_GT(iid, 0) << "the row is written";
        EXPECT_EQ(stored(w, field, iid), !before) << "click on the box";
        EXPECT_EQ(grid.state(), TableGrid::State::Browse);
        EXPECT_EQ(grid.currentField(), field) << "the cursor stays in the box's cell";

        pressKey(&grid, Qt::Key_Space);
        EXPECT_EQ(stored(w, field, iid), before) << "Space after the flip";
        EXPECT_EQ(grid.currentField(), field);

        gridtest::doubleClickBox(grid, grid.currentRecord(), field);
        EXPECT_EQ(stored(w, field, iid), !before) << "a double click flips once";
        EXPECT_EQ(grid.state(), TableGrid::State::Browse);
        EXPECT_EQ(grid.integer("iid"), iid);
    }
};

TEST_P(CheckBoxGrids, EveryBoxOfEveryList) {
    basedata::addValue(db(), basedata::stationTypes, "大厅");
    Query item(db(), "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,ygtc,pyjsm) "
                     "values(1,:x,:dl,:xl,:dw,2,5,:f,:f,:f,0,:py)");
    item.bind("x", "茶水").bind("dl", "吧台").bind("xl", "饮料").bind("dw", "杯").bindBool("f", false);
    item.bind("py", "CS").exec();
    Query station(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf,bxfy) values(1,:f,:m,:z,:t,4,:s,6)");
    station.bind("f", "A01")
        .bind("m", "A01 大厅")
        .bind("z", "空闲")
        .bind("t", "大厅")
        .bindBool("s", false)
        .exec();

    const Window windows[] = {
        {"s_fylx",
         "TFormklx",
         "fyklxb",
         {"sfymm", "sfczk"},
         1,
         [](TableGrid& g, int n) {
             gridtest::type(g, g.currentRecord(), "klx", QStringLiteral("学生卡%1").arg(n));
         }},
        {"TFormsfxm",
         "TFormsfxm",
         "sfxmb",
         {"sfcykc", "sfcyjf", "sfcyyf"},
         0,
         [](TableGrid& g, int n) {
             const int row = g.currentRecord();
             gridtest::type(g, row, "xmmc", QStringLiteral("果盘%1").arg(n));
             gridtest::type(g, row, "dl", "厨部");
             gridtest::type(g, row, "xl", "小吃");
             gridtest::type(g, row, "dw", "份");
         }},
        {"TFormftsz",
         "TFormftsz",
         "ftb",
         {"sfjf"},
         0,
         [](TableGrid& g, int n) {
             const int row = g.currentRecord();
             gridtest::type(g, row, "fjh", QStringLiteral("B%1").arg(n));
             gridtest::type(g, row, "fjmc", QStringLiteral("B%1 包厢").arg(n));
         }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.formClass);
        ASSERT_NE(open(w.entry, w.formClass), nullptr);
        auto* grid = find<TableGrid>("DBGrid1");
        ASSERT_NE(grid, nullptr);
        int n = 0;
        for (const QString& box : w.boxes) {
            SCOPED_TRACE(box.toStdString());
            {
                SCOPED_TRACE("a saved row");
                flipThreeWays(w, *grid, w.savedRow, box);
            }
            {
                SCOPED_TRACE("a new row");
                const qint64 rows = rowCount(w.table);
                click("spSkinButton1"); // 新增
                ASSERT_EQ(grid->state(), TableGrid::State::Insert);
                w.typeNewRow(*grid, ++n);
                ASSERT_EQ(grid->state(), TableGrid::State::Insert) << "typing alone writes nothing";
                flipThreeWays(w, *grid, grid->currentRecord(), box);
                EXPECT_EQ(rowCount(w.table), rows + 1);
            }
        }
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
        snapshot(form, QString(w.formClass) + "-boxes");
    }
}

// A new row that cannot be written yet says why when its box is clicked, and keeps the flip for
// the operator to complete; a saved row whose write is refused goes back as it was.
TEST_P(CheckBoxGrids, ARowThatCannotBeWrittenSaysWhy) {
    ASSERT_NE(open("TFormsfxm", "TFormsfxm"), nullptr);
    auto* grid = find<TableGrid>("DBGrid1");
    click("spSkinButton1");
    gridtest::type(*grid, 0, "xmmc", "茶水");
    gridtest::clickBox(*grid, 0, "sfcykc");
    EXPECT_EQ(dialogs.messages(), QStringList{"大类不能为空！"});
    EXPECT_EQ(grid->state(), TableGrid::State::Insert);
    EXPECT_TRUE(grid->flag("sfcykc"));
    EXPECT_EQ(rowCount("sfxmb"), 0);

    gridtest::type(*grid, 0, "dl", "吧台");
    gridtest::type(*grid, 0, "xl", "饮料");
    dialogs.clear();
    click("spSkinButton3"); // 保存
    EXPECT_EQ(dialogs.messages(), QStringList{"单位不能为空！"});
    EXPECT_EQ(grid->currentField(), "dw") << "保存 keeps the refused row, the cursor on what it lacks";
    EXPECT_EQ(rowCount("sfxmb"), 0);
    gridtest::type(*grid, 0, "dw", "杯");
    click("spSkinButton3");
    EXPECT_EQ(column("sfxmb", "xmmc"), QStringList{"茶水"});
    EXPECT_EQ(column("cpkcb", "xmmc"), QStringList{"茶水"}) << "the box ticked before the refusal holds";
}

VQ_DB_TESTS(CheckBoxGrids);
