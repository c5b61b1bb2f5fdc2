/*
 * Drives the two modal password dialogs, the one for a new password and the one for old and new,
 * with simulated keys and clicks. Each test first hands a script to ScriptedDialogs, then calls
 * askNewPassword or askOldAndNewPassword, which runs the script while the dialog is open. The
 * outcome is read afterwards from the return value, the messages recorded and the two password
 * fields of `shared`, which outlive a dialog and carry over from case to case.
 */
#include "cards/mmlr99.h"
#include "platform/crypto/passwordhash.h"
#include "shell/mmlr1.h"
#include "shell/sharedstate.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives null when the dialog has no such box, and callers use the result unchecked, so the name
// must match the widget's object name.
QLineEdit* box(QDialog& d, const char* name) {
    return d.findChild<QLineEdit*>(name);
}

// Keyboard focus is only reported for the active window, so tests that check focusWidget call this
// first.
void activate(QDialog& d) {
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

struct Typed {
    const char* edit1; // typed keys, filtered as the operator's would be
    const char* edit2;
    const char* edit3;
    bool byEnter; // Enter in the last box, else "确定"
};

// Fills the boxes in order and confirms once. A refused entry leaves the dialog open when this
// returns.
void type(QDialog& d, const Typed& typed) {
    QLineEdit* old = box(d, "Edit1");
    // Visibility tells the two dialogs apart: only the one that asks for the old password shows
    // Edit1.
    if (old->isVisible())
        typeText(old, typed.edit1);
    else
        old->setText(typed.edit1); // a box the operator never sees; only a caller fills it
    typeText(box(d, "Edit2"), typed.edit2);
    typeText(box(d, "Edit3"), typed.edit3);
    if (typed.byEnter)
        pressKey(box(d, "Edit3"), Qt::Key_Return);
    else
        d.findChild<QPushButton*>("BitBtn1")->click();
}

} // namespace

// New password twice: what the boxes keep of the keys, the refusals in order, and the result
// left for the caller.
TEST(NewPasswordDialog, ChecksAsATableOfCases) {
    const struct {
        Typed typed;
        const char* message; // "" = confirmed
        const char* newPassword;
    } cases[] = {
        {{"", "1234", "1234", false}, "", "1234"},
        {{"", "1234", "1234", true}, "", "1234"},
        {{"", "", "1234", false}, "请输入新确认密码！", ""},
        {{"", "1234", "", true}, "请重输确认密码！", ""},
        {{"", "1234", "1243", false}, "新密码与确认密码不相符,请重输！", ""},
        {{"", "12a3b4", "1234", false}, "", "1234"},      // letters are dropped
        {{"", "12345678", "123456", true}, "", "123456"}, // six digits at most
        {{"", "12-.4", "124", false}, "", "124"},         // no sign or point either
        {{"99", "1234", "1234", false}, "", "1234"},      // the hidden old box is never read
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        // Stale values show that a refusal really empties both fields; a dialog that merely left
        // them alone would fail here.
        shared.enteredPassword = shared.newPassword = "stale";
        dialogs.modal([&](QDialog& d) {
            type(d, c.typed);
            EXPECT_EQ(d.isVisible(), !QString(c.message).isEmpty()) << c.typed.edit2;
        });
        // The expected password doubles as the expected answer: empty means refused. Typing 1234
        // and 1243 must return false, typing 12a3b4 and 1234 must return true.
        EXPECT_EQ(askNewPassword(nullptr), QString(c.newPassword).size() > 0) << c.typed.edit2;
        EXPECT_EQ(shared.newPassword, c.newPassword) << c.typed.edit2;
        // This dialog has no old password to hand over, so both fields carry the new one.
        EXPECT_EQ(shared.enteredPassword, c.newPassword) << c.typed.edit2;
        EXPECT_EQ(dialogs.lastMessage(), c.message) << c.typed.edit2;
        // Only a refusal ends with a message box whose caption can be checked.
        if (*c.message) {
            EXPECT_EQ(dialogs.shown().last().caption, "Veloquant");
        }
    }
}

TEST(NewPasswordDialog, EnterMovesOnEscLeavesNothingAndTheStatusIsTheCallers) {
    ScriptedDialogs dialogs;
    dialogs.modal([](QDialog& d) {
        activate(d);
        EXPECT_EQ(QApplication::focusWidget(), box(d, "Edit2"));
        EXPECT_FALSE(box(d, "Edit1")->isVisible());
        EXPECT_EQ(box(d, "Edit2")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.findChild<QStatusBar*>("StatusBar1")->currentMessage(), "密码长度不能大于7位");
        pressKey(box(d, "Edit2"), Qt::Key_Return); // empty: stays
        EXPECT_EQ(QApplication::focusWidget(), box(d, "Edit2"));
        typeText(box(d, "Edit2"), "55");
        pressKey(box(d, "Edit2"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), box(d, "Edit3"));
        EXPECT_EQ(box(d, "Edit2")->text(), "55") << "Enter types nothing";
        typeText(box(d, "Edit3"), "55");
        // Both boxes hold 55 and would pass as a match, so the false result and the empty fields
        // below come from Esc alone.
        pressKey(box(d, "Edit3"), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(askNewPassword(nullptr, "密码长度不能大于7位"));
    EXPECT_TRUE(shared.enteredPassword.isEmpty());
    EXPECT_TRUE(shared.newPassword.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Old password and the new one twice.
TEST(ChangePasswordDialog, ChecksAsATableOfCases) {
    // The caption is a column because it varies: a missing old or new password is refused under
    // one caption, a missing or differing confirmation under another. In the last row the confirm
    // box keeps the minus sign, so 22 is compared with 2-2 and refused.
    const struct {
        Typed typed;
        const char* message;
        const char* caption;
        const char* entered;
        const char* newPassword;
    } cases[] = {
        {{"111", "2222", "2222", false}, "", "", "111", "2222"},
        {{"111", "2222", "2222", true}, "", "", "111", "2222"},
        {{"", "2222", "2222", false}, "请重输新密码！", "系统", "", ""},
        {{"111", "", "2222", true}, "请输入新确认密码！", "系统", "", ""},
        {{"111", "2222", "", false}, "请重输确认密码！", "Veloquant", "", ""},
        {{"111", "2222", "2223", false}, "新密码与确认密码不相符,请重输！", "Veloquant", "", ""},
        {{"111", "12345678", "1234567", false}, "", "", "111", "1234567"}, // seven digits at most
        {{"111", "22", "2-2", false}, "新密码与确认密码不相符,请重输！", "Veloquant", "", ""},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.modal([&](QDialog& d) { type(d, c.typed); });
        EXPECT_EQ(askOldAndNewPassword(nullptr), QString(c.entered).size() > 0) << c.typed.edit2;
        // No reset is needed before each case: the third row follows a confirmed one that left 111
        // and 2222 in `shared`, so finding both fields empty proves that the refusal cleared them.
        EXPECT_EQ(shared.enteredPassword, c.entered) << c.typed.edit2;
        EXPECT_EQ(shared.newPassword, c.newPassword) << c.typed.edit2;
        const QStringList boxes = dialogs.messages();
        // The list is tested first because last() must not be called on an empty one.
        EXPECT_EQ(boxes.isEmpty() ? QString() : boxes.last(), c.message) << c.typed.edit2;
        if (*c.message) {
            EXPECT_EQ(dialogs.shown().last().caption, c.caption);
        }
    }
}

// The dialog confirms any old password; the change goes on only when what it hands over
// verifies against the stored hash, so a wrong old password changes nothing.
TEST(ChangePasswordDialog, OldPasswordIsCheckedAgainstTheStoredHash) {
    const QString stored = hashPassword("111");
    const struct {
        const char* old;
        // 1110 and 11 are one digit longer and shorter than the stored 111, so a comparison of
        // leading digits alone would be caught.
        bool matches;
    } cases[] = {{"111", true}, {"112", false}, {"1110", false}, {"11", false}};
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.modal([&](QDialog& d) { type(d, {c.old, "2222", "2222", true}); });
        // Must be true even for a wrong old password, since the checks below read fields that are
        // filled only on confirmation.
        ASSERT_TRUE(askOldAndNewPassword(nullptr)) << c.old;
        EXPECT_EQ(verifyPassword(shared.enteredPassword, stored), c.matches) << c.old;
        // The new password must not verify against the old hash; it would if the dialog handed
        // over its two values swapped.
        EXPECT_FALSE(verifyPassword(shared.newPassword, stored)) << c.old;
    }
}

TEST(ChangePasswordDialog, TellsWhyAKeyIsDroppedExceptInTheConfirmBox) {
    ScriptedDialogs dialogs;
    dialogs.modal([&](QDialog& d) {
        activate(d);
        EXPECT_EQ(QApplication::focusWidget(), box(d, "Edit1"));
        typeText(box(d, "Edit1"), "1a");
        EXPECT_EQ(box(d, "Edit1")->text(), "1");
        EXPECT_EQ(dialogs.messages(), QStringList{"密码为数字，且最大长度为7位"});
        pressKey(box(d, "Edit1"), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), box(d, "Edit2"));
        typeText(box(d, "Edit3"), "1a.");
        EXPECT_EQ(box(d, "Edit3")->text(), "1.") << "the confirm box takes a numeric box's keys";
        // The count covers the whole dialog, and the letter dropped in Edit1 already made it 1, so
        // the letter dropped here added no message.
        EXPECT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.beeps(), 1);
        d.reject(); // the close box
    });
    // Digits were typed in two boxes before the dialog was closed, yet nothing of them may reach
    // `shared`.
    EXPECT_FALSE(askOldAndNewPassword(nullptr, "状态"));
    EXPECT_TRUE(shared.enteredPassword.isEmpty());
    EXPECT_TRUE(shared.newPassword.isEmpty());
}
