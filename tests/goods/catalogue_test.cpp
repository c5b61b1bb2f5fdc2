#include "goods/spxxcx.h"
#include "platform/grid/querygrid.h"
#include "shell/statuspanels.h"
#include "tests/goods/goodsfixture.h"

#include <QComboBox>
#include <QDialog>

class GoodsCatalogue : public GoodsTest {
protected:
    struct Row {
        QString spbh, spmc, dw, sfdz;
        double dj;
    };
    QList<Row> items() {
        QList<Row> rows;
        Query q(db(), "select * from js_spmcb order by iid");
        q.exec();
        while (q.next())
            rows.append({q.text("spbh"), q.text("spmc"), q.text("dw"), q.text("sfdz"), q.number("dj")});
        return rows;
    }
    static void fill(QDialog& d, const QString& spbh, const QString& spmc, const QString& dw,
                     const QString& dj, int flag) {
        setBox(d, "Edit1", spbh);
        setBox(d, "Edit2", spmc);
        setBox(d, "Edit3", dw);
        setBox(d, "Edit4", dj);
        control<QComboBox>(d, "ComboBox1")->setCurrentIndex(flag);
    }
};

// The item dialog keeps its place for the next item; an item is its number and name
// together: the same pair changes the item, another number adds one.
TEST_P(GoodsCatalogue, ItemDialogAddsAndChangesByNumberAndName) {
    TFormspxxcx list;
    list.show();
    dialogs.modal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "编辑商品");
        EXPECT_EQ(control<QComboBox>(d, "ComboBox1")->currentText(), "是")
            << "a new item starts discountable";
        fill(d, "A001", "可乐", "瓶", "3.5", 0);
        click(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), "保存成功！");
        EXPECT_EQ(boxText(d, "Edit1"), "");
        EXPECT_EQ(boxText(d, "Edit2"), "");
        EXPECT_EQ(boxText(d, "Edit4"), "");
        EXPECT_EQ(boxText(d, "Edit3"), "瓶") << "the unit stays for the next item";
        EXPECT_EQ(control<QComboBox>(d, "ComboBox1")->currentText(), "是") << "as a new item starts";

        fill(d, "A001", "可乐", "听", "4", 1); // the same item
        click(d, "BitBtn1");
        fill(d, "A002", "可乐", "箱", "", 1); // the same name under another number; empty price
        click(d, "BitBtn1");
        fill(d, "", "毛巾", "条", "12", 0); // no number
        click(d, "BitBtn1");
        click(d, "BitBtn2");
    });
    click(list, "spSkinButton2");
    const QList<Row> rows = items();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].dw, "听");
    EXPECT_EQ(rows[0].dj, 4);
    EXPECT_EQ(rows[0].sfdz, "否");
    EXPECT_EQ(rows[1].spbh, "A002");
    EXPECT_EQ(rows[1].dj, 0);
    EXPECT_EQ(rows[2].spbh, "");
    EXPECT_EQ(list.findChild<QueryGrid*>("DBGrid1")->recordCount(), 3) << "the list shows every save";
}

// Items typed one after the other, the flag left as the dialog offers it: each is saved.
TEST_P(GoodsCatalogue, TwoItemsSavedOneAfterTheOther) {
    TFormspxxcx list;
    list.show();
    dialogs.modal([&](QDialog& d) {
        for (const char* name : {"矿泉水", "毛巾"}) {
            setBox(d, "Edit2", QString::fromUtf8(name));
            setBox(d, "Edit4", "2.5");
            click(d, "BitBtn1");
            EXPECT_EQ(dialogs.lastMessage(), "保存成功！") << name;
        }
        click(d, "BitBtn2");
    });
    click(list, "spSkinButton2");
    const QList<Row> rows = items();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].spmc, "矿泉水");
    EXPECT_EQ(rows[1].spmc, "毛巾");
    EXPECT_EQ(rows[1].sfdz, "是");
    EXPECT_EQ(list.findChild<StatusPanels*>("sb1")->text(1), "2") << "the count follows each save";
}

// Each refusal says why and writes nothing, a price that is not a number included.
TEST_P(GoodsCatalogue, ItemDialogRefusals) {
    TFormspxxcx list;
    list.show();
    const struct {
        const char* name;
        const char* price;
        int flag;
        const char* message;
    } cases[] = {
        {"", "1", 0, "商品名称不能为空！"},
        {"可乐", "1", -1, "是否允许打折，不能为空！"},
        {"可乐", "3,5", 0, "“3,5”不是有效的数字！"},
        {"可乐", "abc", 0, "“abc”不是有效的数字！"},
        {"可乐", "-1", 0, "单价不能小于零！"},
        {"可乐", "1e20", 0, "“1e20”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"},
        {"可乐", "nan", 0, "“nan”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"}};
    dialogs.modal([&](QDialog& d) {
        for (const auto& c : cases) {
            fill(d, "A001", QString::fromUtf8(c.name), "瓶", QString::fromUtf8(c.price), c.flag);
            click(d, "BitBtn1");
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message)) << c.message;
        }
        click(d, "BitBtn2");
    });
    click(list, "spSkinButton2");
    EXPECT_TRUE(items().isEmpty());
}

// "修改" keeps the number and name; a stored flag that is neither "是" nor "否" must be
// chosen again before saving.
TEST_P(GoodsCatalogue, ChangeKeepsNumberAndName) {
    addItem("A001", "可乐", "瓶", 3.5, "X");
    TFormspxxcx list;
    list.show();
    dialogs.modal([&](QDialog& d) {
        EXPECT_TRUE(control<QLineEdit>(d, "Edit1")->isReadOnly());
        EXPECT_TRUE(control<QLineEdit>(d, "Edit2")->isReadOnly());
        EXPECT_EQ(boxText(d, "Edit4"), "3.5");
        EXPECT_EQ(control<QComboBox>(d, "ComboBox1")->currentIndex(), -1);
        click(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), "是否允许打折，不能为空！");
        setBox(d, "Edit4", "3.8");
        control<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
        click(d, "BitBtn1");
        click(d, "BitBtn2");
    });
    click(list, "spSkinButton6");
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items()[0].dj, 3.8);
    EXPECT_EQ(items()[0].sfdz, "否");
}

// The search matches the beginning of the number or the name; the count shows from the
// opening on. Deleting asks first; on an empty list change, delete and export do nothing.
TEST_P(GoodsCatalogue, SearchDeleteAndEmptyList) {
    addItem("B01", "毛巾", "条", 12, "否");
    addItem("A01", "可乐", "瓶", 3, "是");
    addItem("A02", "可比克", "袋", 5, "是");
    TFormspxxcx list;
    list.show();
    auto* grid = list.findChild<QueryGrid*>("DBGrid1");
    auto* status = list.findChild<StatusPanels*>("sb1");
    EXPECT_EQ(grid->recordCount(), 3);
    EXPECT_EQ(grid->text("spbh"), "A01") << "ordered by number";
    EXPECT_EQ(status->text(1), "3");

    const struct {
        const char* text;
        int count;
    } searches[] = {{"A", 2}, {"可", 2}, {"毛", 1}, {"a0", 2}, {"X", 0}, {"", 3}};
    for (const auto& s : searches) {
        setBox(list, "Edit1", QString::fromUtf8(s.text));
        click(list, "spSkinButton5");
        EXPECT_EQ(grid->recordCount(), s.count) << s.text;
        EXPECT_EQ(status->text(1), QString::number(s.count)) << s.text;
    }

    dialogs.answer(Answer::No);
    click(list, "spSkinButton1");
    EXPECT_EQ(rowCount("js_spmcb"), 3);
    dialogs.answer(Answer::Yes);
    click(list, "spSkinButton1");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要删除选择的这行记录吗？");
    EXPECT_EQ(rowCount("js_spmcb"), 2);
    EXPECT_EQ(grid->recordCount(), 2);
    EXPECT_EQ(status->text(1), "2");

    setBox(list, "Edit1", "X");
    click(list, "spSkinButton5");
    dialogs.clear();
    for (const char* b : {"spSkinButton6", "spSkinButton1", "spSkinButton3"})
        click(list, b); // a question or a dialog would fail the test: nothing is queued
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

VQ_DB_TESTS(GoodsCatalogue);
