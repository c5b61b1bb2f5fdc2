/*
 * Runs the card password prompt with a scripted handler that types, presses Enter or clicks a
 * button in the dialog, then checks entries against a stored hash.
 */
#include "cards/mmsr.h"
#include "platform/crypto/passwordhash.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void type(QDialog& d, const QString& text) {
    auto* box = d.findChild<QLineEdit*>("Edit1");
    // A failed ASSERT leaves only this helper; the handler that called it carries on.
    ASSERT_NE(box, nullptr);
    typeText(box, text);
}

} // namespace

TEST(CardPasswordPrompt, ReturnsTheEntryOnlyWhenConfirmed) {
    ScriptedDialogs dialogs;
    // The handler is queued before the prompt is called, since the prompt returns only after the
    // dialog has been closed.
    dialogs.modal([](QDialog& d) {
        type(d, "1234");
        pressKey(d.findChild<QLineEdit*>("Edit1"), Qt::Key_Return); // Enter confirms
    });
    EXPECT_EQ(promptCardPassword(), std::optional<QString>("1234"));

    dialogs.modal([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QLineEdit*>("Edit1")->text().isEmpty()) << "emptied on every show";
        type(d, "9999");
        d.findChild<QPushButton*>("BitBtn2")->click();
    });
    EXPECT_EQ(promptCardPassword(), std::nullopt);

    // Confirming with nothing typed gives an empty string, which a caller can tell from the
    // nullopt of the other button.
    dialogs.modal([](QDialog& d) { d.findChild<QPushButton*>("BitBtn1")->click(); });
    EXPECT_EQ(promptCardPassword(), std::optional<QString>(""));
    EXPECT_EQ(Formmmsr->windowTitle(), "输入密码");
    EXPECT_EQ(Formmmsr->findChild<QLineEdit*>("Edit1")->echoMode(), QLineEdit::Password);
}

TEST(CardPasswordPrompt, ChecksTheEntryAgainstTheStoredHash) {
    const QString stored = hashPassword("8888");
    EXPECT_TRUE(cardPasswordMatches("8888", stored));
    EXPECT_FALSE(cardPasswordMatches("888", stored));
    EXPECT_FALSE(cardPasswordMatches("", stored));
    EXPECT_FALSE(cardPasswordMatches("8888", "8888")) << "a stored clear text never matches";
    EXPECT_FALSE(cardPasswordMatches("", "")) << "nor does an empty column";
}
