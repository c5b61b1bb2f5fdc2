/*
 * Drives the charging-items window through its buttons and queued dialog answers, and checks the
 * outcome on screen and in the database. SetUp opens the window and keeps its grid; a test queues
 * what a dialog should do before the click that opens it, then compares the grid's rows with the
 * stored ones. A list that was not reloaded and a change that was not saved thus show up as
 * different failures. One test adds, changes and deletes, each stage starting from the rows the
 * stage before it left; the other exports the list to a file.
 */
#include "cards/chargingitems.h"
#include "platform/db/query.h"
#include "platform/grid/querygrid.h"
#include "tests/support/gridhelper.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

// The charging-items window opened from its menu entry.
class ChargingItemsWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // GoogleTest does not leave a derived SetUp when the base one skips or fails fatally, so
        // without this return the window would be opened on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        form = openAsSuperUser("s_sfxmsz", "TFormbklxcx");
        ASSERT_NE(form, nullptr);
        grid = form->findChild<QueryGrid*>("DBGrid1");
        ASSERT_NE(grid, nullptr);
    }

    void click(const char* button) { form->findChild<QPushButton*>(button)->click(); }

    // The list as "name deposit" per row.
    QStringList listed() const {
        QStringList rows;
        for (int r = 0; r < grid->recordCount(); ++r)
            rows << grid->textAt(r, "sflb") + u' ' + grid->textAt(r, "je");
        return rows;
    }
    // Goes past the window to the database, so it catches a list that shows a change which was
    // never stored.
    QStringList stored() {
        QStringList rows;
        for (const ChargingItem& i : chargingItems(db()))
            rows << i.sflb + u' ' + QString::number(i.je);
        return rows;
    }

    QWidget* form = nullptr;
    QueryGrid* grid = nullptr;
};

TEST_P(ChargingItemsWindow, AddChangeAndDeleteItems) {
    EXPECT_EQ(form->windowTitle(), "收费项目设置");
    EXPECT_EQ(gridtest::titles(*grid), QStringList({"项目名称", "押金"}));
    EXPECT_EQ(grid->recordCount(), 0);

    // Changing or deleting in an empty list does nothing.
    click("spSkinButton2");
    click("spSkinButton3");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // One showing of the add dialog adds one item after the other; the list follows.
    dialogs.modal([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "新增收费项目");
        auto* name = d.findChild<QLineEdit*>("Edit1");
        auto* deposit = d.findChild<QLineEdit*>("Edit2");
        auto* save = d.findChild<QPushButton*>("BitBtn1");
        const struct {
            const char* name;
            const char* deposit;
            QStringList listed;
        } steps[] = {
            {"单人车", "", {"单人车 0"}}, // no deposit: 0
            {"双人车", "80", {"单人车 0", "双人车 80"}},
            {"单人车", "50", {"单人车 50", "双人车 80"}}, // a name that exists is replaced
            {"", "10", {"单人车 50", "双人车 80"}},       // refused
        };
        // The dialog stays open, so each step starts from the rows the one before it left. Step 3
        // enters 单人车 again with 50: the list still has two rows in the same order, and just the
        // first amount goes from 0 to 50.
        for (const auto& s : steps) {
            typeText(name, QString::fromUtf8(s.name));
            typeText(deposit, QString::fromUtf8(s.deposit));
            save->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(listed(), s.listed) << s.name;
        }
        EXPECT_EQ(name->text(), "") << "a refused name keeps the boxes";
        EXPECT_EQ(deposit->text(), "10");
        d.findChild<QPushButton*>("BitBtn2")->click();
    });
    click("spSkinButton1");
    // Four saves give one message, so the three accepted ones are silent.
    EXPECT_EQ(dialogs.messages(), QStringList{"项目名称不能为空！"});
    EXPECT_EQ(stored(), QStringList({"单人车 50", "双人车 80"}));

    // The deposit of the selected row, through the change-deposit dialog.
    gridtest::click(*grid, 1);
    // Drops the refusal from the add dialog, so the check after the change sees its own message
    // alone.
    dialogs.clear();
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "修改押金");
        // Rows count from zero: the click on row 1 took the second one, 双人车 with 80.
        EXPECT_EQ(d.findChild<QLineEdit*>("Edit1")->text(), "双人车");
        auto* deposit = d.findChild<QLineEdit*>("Edit2");
        EXPECT_EQ(deposit->text(), "80");
        deposit->setText("120");
        d.findChild<QPushButton*>("BitBtn1")->click();
    });
    click("spSkinButton2");
    EXPECT_EQ(dialogs.messages(), QStringList{"修改成功！"});
    EXPECT_EQ(listed(), QStringList({"单人车 50", "双人车 120"}));
    // The list is still on the changed row after the reload. The delete below relies on that, as
    // it makes no selection of its own.
    EXPECT_EQ(grid->text("sflb"), "双人车");
    snapshot(form, "TFormbklxcx");

    // Delete asks first.
    dialogs.clear();
    // Queued before the click that asks. After No both rows are still stored; the same click
    // answered Yes then removes 双人车.
    dialogs.answer(Answer::No);
    click("spSkinButton3");
    EXPECT_EQ(dialogs.messages(), QStringList{"您确定要删除选择好的记录吗？"});
    EXPECT_EQ(dialogs.shown().last().caption, "询问");
    EXPECT_EQ(stored().size(), 2);
    dialogs.answer(Answer::Yes);
    click("spSkinButton3");
    EXPECT_EQ(stored(), QStringList({"单人车 50"}));
    EXPECT_EQ(listed(), QStringList({"单人车 50"}));
}

TEST_P(ChargingItemsWindow, ExportToExcel) {
    click("spSkinButton4"); // an empty list: nothing to export, nothing asked
    EXPECT_TRUE(dialogs.shown().isEmpty());

    addChargingItem(db(), "单人车", "50");
    openEntry("s_sfxmsz"); // a fresh window lists it
    // form moves to the new window while grid keeps the pointer SetUp took from the first, so
    // nothing is read through grid from here on.
    form = openWindow("TFormbklxcx");
    const QString path = QDir(home()).filePath("收费项目.xls");
    dialogs.file(path);
    click("spSkinButton4");
    EXPECT_GT(QFileInfo(path).size(), 0);
    // The export also opens the file it wrote, under the path the file dialog was given.
    EXPECT_EQ(dialogs.opened(), QStringList{path});
}

VQ_DB_TESTS(ChargingItemsWindow);
