/*
 * Checks the busy box, the date picker and the date box that opens the picker. The busy box and
 * the picker are driven directly through their buttons, keys and calendar. The date box tests put
 * two boxes and a plain edit in one active window, move the focus between them and answer the
 * picker through scripted dialogs. Fixed clocks make the date on which the picker opens
 * predictable.
 */
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/pickdate.h"
#include "shell/ts.h"
#include "tests/support/fixedclock.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/typing.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QPushButton* pickerButton(QDialog& d, const char* name) {
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Year, month and day in that order, as plain numbers without leading zeros: January reads "1".
QStringList selectionLabels(QDialog& d) {
    QStringList texts;
    for (const char* name : {"Label1", "Label2", "Label3"})
        texts << d.findChild<QLabel*>(QString::fromLatin1(name))->text();
    return texts;
}

} // namespace

TEST(BusyBox, ShownWhileTheWorkRunsAndClosedByEnter) {
    Ttsfm box;
    EXPECT_EQ(box.windowTitle(), "信息提示框");
    EXPECT_FALSE(box.animating());
    box.start("系统正在进行数据备份,请稍候...");
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isModal());
    EXPECT_TRUE(box.animating());
    EXPECT_EQ(box.findChild<QLabel*>("Label1")->text(), "系统正在进行数据备份,请稍候...");

    // Escape must leave the box up while Return closes it; closing also ends the animation.
    pressKey(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    pressKey(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.animating());

    // BusyScope is given only a text and shows the box that the global tsfm points to, so the
    // pointer is set first.
    tsfm = &box;
    try {
        BusyScope busy("系统正在导出数据,请稍候...");
        EXPECT_TRUE(box.isVisible());
        // The throw leaves the scope early: unwinding destroys the BusyScope, which must hide the
        // box even when the work fails.
        throw UserError("失败");
    } catch (const UserError&) {
    }
    EXPECT_FALSE(box.isVisible());
    // The box is a local of this test, so the global must not outlive it.
    tsfm = nullptr;
}

TEST(DatePicker, OpensOnTodayAndStepsByYearAndMonth) {
    FixedClock clock(QDateTime(QDate(2027, 1, 31), QTime(15, 0)));
    TBrDateForm picker;
    EXPECT_EQ(picker.windowTitle(), "选择日期");
    EXPECT_EQ(picker.pickedDate(), QDate(2027, 1, 31));
    EXPECT_EQ(selectionLabels(picker), (QStringList{"2027", "1", "31"}));

    // A step keeps the day where the target month has it and otherwise takes that month's last
    // day: 2027-01-31 plus a month gives 02-28, but 2028-01-31 gives 02-29 in the leap year.
    // January 15 less a month crosses into December 2026.
    const struct {
        const char* button;
        QDate from;
        QDate to;
    } steps[] = {
        {"BitBtn4", {2027, 1, 31}, {2027, 2, 28}}, // 下月: the last day of a shorter month
        {"BitBtn4", {2028, 1, 31}, {2028, 2, 29}},  {"BitBtn3", {2027, 3, 31}, {2027, 2, 28}}, // 上月
        {"BitBtn3", {2027, 1, 15}, {2026, 12, 15}}, {"BitBtn2", {2028, 2, 29}, {2029, 2, 28}}, // 下年
        {"BitBtn1", {2028, 2, 29}, {2027, 2, 28}},                                             // 上年
        {"BitBtn1", {2027, 6, 30}, {2026, 6, 30}},
    };
    for (const auto& s : steps) {
        // Each row sets its own start, so no row depends on the result of the one before.
        picker.setPickedDate(s.from);
        pickerButton(picker, s.button)->click();
        EXPECT_EQ(picker.pickedDate(), s.to) << s.button << " from " << s.from.toString().toStdString();
    }
    // The last row left the picker at 2026-06-30; labels and calendar must both have followed the
    // buttons.
    EXPECT_EQ(selectionLabels(picker), (QStringList{"2026", "6", "30"}));
    auto* calendar = picker.findChild<QCalendarWidget*>();
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 6, 30));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    // The other direction: a day selected in the calendar updates the picked date and the labels.
    calendar->setSelectedDate(QDate(2026, 7, 4));
    EXPECT_EQ(picker.pickedDate(), QDate(2026, 7, 4));
    EXPECT_EQ(selectionLabels(picker), (QStringList{"2026", "7", "4"}));

    EXPECT_EQ(pickerButton(picker, "BitBtn5")->text(), "确定&Y");
    EXPECT_TRUE(pickerButton(picker, "BitBtn5")->isDefault());
    EXPECT_EQ(pickerButton(picker, "BitBtn6")->text(), "关闭&C ");
    emit calendar->activated(QDate(2026, 7, 4)); // a double-click on a day
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

class DateBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        from = new DateBox("Edit1", "BitBtn1", &window);
        to = new DateBox("Edit2", "BitBtn2", &window);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w :
             {static_cast<QWidget*>(from), static_cast<QWidget*>(to), static_cast<QWidget*>(other)})
            layout->addWidget(w);
        // Only the first box gets a next box, which is where the focus goes after a successful
        // pick.
        from->setNextBox(to->box());
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus changes take effect only in an active window, so the tests cannot start before
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ScriptedDialogs dialogs;
    FixedClock clock;
    QWidget window;
    DateBox* from = nullptr;
    DateBox* to = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(DateBoxes, ButtonShowsWhileTheBoxHasTheFocus) {
    EXPECT_EQ(from->button()->text(), ">>>");
    other->setFocus();
    EXPECT_FALSE(from->button()->isVisible());
    EXPECT_FALSE(to->button()->isVisible());
    from->box()->setFocus();
    EXPECT_TRUE(from->button()->isVisible());
    // Focus on the box's own button counts as well; if the button hid once the box lost the focus,
    // it could not be used.
    from->button()->setFocus();
    EXPECT_TRUE(from->button()->isVisible());
    other->setFocus();
    EXPECT_FALSE(from->button()->isVisible());
    from->box()->setFocus();
    to->box()->setFocus();
    EXPECT_FALSE(from->button()->isVisible());
    EXPECT_TRUE(to->button()->isVisible());
}

TEST_F(DateBoxes, PickingWritesTheDateAndMovesOnCancellingLeavesTheBox) {
    from->setDate(QDate(2026, 11, 16));
    from->box()->setFocus();
    QDate opened;
    // The handler is queued before the click because the picker runs modally and is answered while
    // it is up.
    dialogs.modal([&](QDialog& d) {
        opened = static_cast<TBrDateForm&>(d).pickedDate();
        EXPECT_EQ(BrDateForm, &d);
        pickerButton(d, "BitBtn4")->click();
        pickerButton(d, "BitBtn5")->click();
    });
    QTest::mouseClick(from->button(), Qt::LeftButton);
    EXPECT_EQ(opened, QDate(2026, 12, 16)); // today, not the date in the box
    // One month on from the clock's 2026-12-16; the box's earlier 2026-11-16 plays no part.
    EXPECT_EQ(from->text(), "2027-01-16");
    EXPECT_EQ(QApplication::focusWidget(), to->box());
    EXPECT_FALSE(from->button()->isVisible());
    EXPECT_EQ(BrDateForm, nullptr);
    // The box holds a date only, so its time is midnight.
    EXPECT_EQ(from->dateTime(), QDateTime(QDate(2027, 1, 16), QTime(0, 0)));

    // The month is changed before closing, so the unchanged text below shows that a cancelled pick
    // is discarded.
    dialogs.modal([&](QDialog& d) {
        pickerButton(d, "BitBtn3")->click();
        pickerButton(d, "BitBtn6")->click();
    });
    to->setText("2026-12-01");
    to->pickDate();
    EXPECT_EQ(to->text(), "2026-12-01");
    EXPECT_FALSE(to->button()->isVisible());

    // The text is accepted as typed; month 13 is rejected only when dateTime() parses it, with a
    // UserError that quotes the text.
    to->setText("2026-13-01");
    try {
        to->dateTime();
        ADD_FAILURE() << "not a date";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "“2026-13-01”不是有效的日期！");
    }
}
