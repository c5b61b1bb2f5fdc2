/*
 * Drives the package list and its composing dialog as an operator would, then compares grids,
 * messages and stored rows. SetUp adds three fee items before the window opens, and their sale
 * prices, categories and search codes are what the expectations rest on. Work in the dialog goes
 * through compose, which hands over its steps first and then presses the button that brings the
 * dialog up. Stored lines are read straight from the database, so they do not depend on what a
 * grid shows.
 */
#include "platform/grid/querygrid.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/typing.h"

#include <QDialog>
#include <QTest>

// "套餐设置" opened from its menu item; packages are composed in the dialog "新增套餐".
class PackagesWindow : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        addFeeItem("茶水", 5, 2, false, "茶", "CS");
        addFeeItem("绿茶", 12.5, 4, false, "茶", "LC");
        addFeeItem("可乐", 4, 2, false, "碳酸", "KL");
        ASSERT_NE(open("s_tcsz", "TFormtcsz"), nullptr);
    }

    // Runs the composing dialog with the steps given.
    void compose(const std::function<void(QDialog&)>& steps) {
        // The steps must be in place before the click below, which brings the dialog up; reject
        // then closes it so that the click can return.
        dialogs.modal([steps](QDialog& d) {
            steps(d);
            d.reject();
        });
        click("spSkinButton1");
    }

    // In the dialog: the package, the item (by search code), price and quantity, then "设置>>>".
    static void addLine(QDialog& d, const QString& package, const QString& code, const QString& price,
                        const QString& quantity = "1") {
        d.findChild<QLineEdit*>("Edit1")->setText(package);
        // The code narrows the item list, matching from its start: C finds 茶水 (CS) but not 绿茶
        // (LC).
        d.findChild<QLineEdit*>("Edit2")->setText(code);
        d.findChild<QLineEdit*>("Edit3")->setText(price);
        d.findChild<QLineEdit*>("Edit4")->setText(quantity);
        d.findChild<QAbstractButton*>("spSkinButton2")->click();
    }

    QStringList lines() {
        QStringList rows;
        // Sorting by iid lists the lines in the order the test added them; 3x2 in a row means
        // price 3, quantity 2.
        Query q(db(), "select tcmc, xmmc, yfhdj, sl, pyjsmtc, czy from tcszb order by iid");
        q.exec();
        while (q.next())
            rows << QStringLiteral("%1 %2 %3x%4 %5 %6")
                        .arg(q.text("tcmc"), q.text("xmmc"))
                        .arg(q.number("yfhdj"))
                        .arg(q.number("sl"))
                        .arg(q.text("pyjsmtc"), q.text("czy"));
        return rows;
    }
};

TEST_P(PackagesWindow, ComposingAPackage) {
    EXPECT_EQ(form->windowTitle(), "套餐设置");
    compose([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "新增套餐");
        auto* items = d.findChild<QueryGrid*>("DBGrid2");
        EXPECT_EQ(gridtest::column(*items, "xmmc"), QStringList({"可乐", "绿茶", "茶水"}))
            << "all items, by name";
        auto* category = d.findChild<QComboBox*>("ComboBox1");
        EXPECT_EQ(category->currentText(), "所有类别");
        // 所有类别, 茶 and 碳酸: the two tea items share one entry.
        EXPECT_EQ(category->count(), 3);

        // Three refusals: no package name, no price, then a code that matches no item. None of
        // them may leave a row behind.
        addLine(d, "", "", "3");
        EXPECT_EQ(dialogs.lastMessage(), "请输入套餐名称！");
        addLine(d, "下午茶", "LC", "");
        EXPECT_EQ(dialogs.lastMessage(), "请输入套餐单价！");
        addLine(d, "下午茶", "XX", "3");
        EXPECT_EQ(dialogs.lastMessage(), "没有项目要设置！");
        EXPECT_TRUE(lines().isEmpty());

        dialogs.clear();
        // An empty quantity counts as 1, so this line is stored as 10x1; after adding, the price
        // box is emptied for the next item.
        addLine(d, "下午茶", "LC", "10", "");
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit4")->text(), "1");
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit3")->text(), "");
        addLine(d, "下午茶", "C", "3", "2");
        // The same item is refused within one package even at another price, 9 instead of 10;
        // further down 绿茶 still goes into 饮料.
        addLine(d, "下午茶", "LC", "9");
        EXPECT_EQ(dialogs.lastMessage(), "同一套餐名称中存在相同的项目名称");
        EXPECT_EQ(gridtest::column(*d.findChild<QueryGrid*>("DBGrid1"), "xmmc"),
                  QStringList({"绿茶", "茶水"}));

        // 可乐 sells at 4, so a package price of 4 raises a question. No stores nothing and Yes
        // stores the line, which is why 可乐 appears only once in the final rows.
        dialogs.answer(Answer::No);
        addLine(d, "饮料", "KL", "4");
        EXPECT_EQ(dialogs.lastMessage(), "套餐里的项目单价和原来的单价一样，您还要继续设置吗？");
        dialogs.answer(Answer::Yes);
        addLine(d, "饮料", "KL", "4");
        addLine(d, "饮料", "LC", "11");
        snapshot(&d, "TFormxztc");
    });
    EXPECT_EQ(lines(), QStringList({"下午茶 绿茶 10x1 XWC 管理员", "下午茶 茶水 3x2 XWC 管理员",
                                    "饮料 可乐 4x1 YL 管理员", "饮料 绿茶 11x1 YL 管理员"}));
    // Each package has a single name row here, although two lines were added to it.
    EXPECT_EQ(column("tcmlb", "tcmc"), QStringList({"下午茶", "饮料"}));
    EXPECT_EQ(gridtest::column(*find<QueryGrid>("DBGrid1"), "tcmc"), QStringList({"下午茶", "饮料"}))
        << "the list is read again";

    // Lines and packages go after asking; a line of one package leaves the others alone.
    auto* packages = find<QueryGrid>("DBGrid1");
    auto* packageLines = find<QueryGrid>("DBGrid2");
    // Row 1 is 饮料, and choosing it fills the lower grid with that package's lines; record 1 there
    // is its 绿茶.
    gridtest::click(*packages, 1);
    EXPECT_EQ(gridtest::column(*packageLines, "xmmc"), QStringList({"可乐", "绿茶"}));
    snapshot(form, "TFormtcsz");
    packageLines->setCurrentRecord(1);
    dialogs.answer(Answer::Yes);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要删除项目名称为：绿茶的记录吗？");
    EXPECT_EQ(gridtest::column(*packageLines, "xmmc"), QStringList({"可乐"}));
    EXPECT_EQ(lines().size(), 3) << "下午茶 keeps its 绿茶";

    gridtest::click(*packages, 0);
    dialogs.answer(Answer::Yes);
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要删除套餐为：下午茶的记录吗？");
    EXPECT_EQ(column("tcmlb", "tcmc"), QStringList({"饮料"}));
    // Removing the package takes its two lines along with its name row: of three lines, one is
    // left.
    EXPECT_EQ(lines(), QStringList({"饮料 可乐 4x1 YL 管理员"}));
    EXPECT_FALSE(packageLines->isOpen());
}

TEST_P(PackagesWindow, ItemListSearchCategoryAndArrows) {
    compose([this](QDialog& d) {
        auto* items = d.findChild<QueryGrid*>("DBGrid2");
        auto* search = d.findChild<QLineEdit*>("Edit2");
        auto* price = d.findChild<QLineEdit*>("Edit3");
        auto* category = d.findChild<QComboBox*>("ComboBox1");
        search->setText("XX");
        EXPECT_EQ(items->recordCount(), 0);
        pressKey(search, Qt::Key_Down);
        EXPECT_EQ(price->text(), "") << "no items, the arrow does nothing";

        search->setText("");
        EXPECT_EQ(items->recordCount(), 3);
        // The list is sorted by name, so Down goes from 可乐 to 绿茶.
        pressKey(search, Qt::Key_Down);
        EXPECT_EQ(items->text("xmmc"), "绿茶");
        EXPECT_EQ(price->text(), "12.5") << "the empty price box takes the sale price";
        pressKey(items, Qt::Key_Up);
        EXPECT_EQ(items->text("xmmc"), "可乐");
        EXPECT_EQ(price->text(), "12.5") << "a typed price stays";

        search->setText("L");
        // QComboBox does not emit activated when the index is set from code, so the test emits it
        // as a user's choice would.
        category->setCurrentIndex(category->findText("碳酸"));
        emit category->activated(category->currentIndex());
        EXPECT_EQ(gridtest::column(*items, "xmmc"), QStringList({"可乐"})) << "the category alone decides";
        // Typing after the category was chosen applies both conditions, whereas choosing the
        // category just above ignored the L still typed: 可乐 has the code KL.
        search->setText("C");
        EXPECT_EQ(gridtest::column(*items, "xmmc"), QStringList({}))
            << "both: no 碳酸 item's code starts with C";
        category->setCurrentIndex(category->findText("茶"));
        emit category->activated(category->currentIndex());
        search->setText("C");
        // Both 茶 items pass the category, and the code then leaves 茶水 alone.
        search->setText("CS");
        EXPECT_EQ(gridtest::column(*items, "xmmc"), QStringList({"茶水"}));
    });
}

VQ_DB_TESTS(PackagesWindow);
