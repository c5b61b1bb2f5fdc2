#include "cards/cardpassword.h"
#include "cards/dgdw.h"
#include "platform/crypto/passwordhash.h"
#include "shell/installation.h"
#include "shell/sharedstate.h"
#include "tests/cards/lifecards.h"
#include "tests/cards/lifewindow.h"
#include "tests/support/typing.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lifecards;

class CardPassword : public LifeWindowTest<Tdgdwfm> {
protected:
    void SetUp() override {
        LifeWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        shared.operatorCode = "admin";
        add(db(), Card{});
    }
    void TearDown() override {
        installation() = Installation{};
        LifeWindowTest::TearDown();
    }

    void type(const QString& khkh, const QString& oldPassword, const QString& newPassword,
              const QString& confirm) {
        window->Edit4->setText(khkh);
        window->Edit1->setText(oldPassword);
        window->Edit2->setText(newPassword);
        window->Edit3->setText(confirm);
    }
    QString storedHash() { return cardRow(db(), "5001").text("mm"); }
};

// The holder's old password, typed with blanks around it, lets the new one (trimmed too)
// replace it; the window says so and closes.
TEST_P(CardPassword, ChangeWithTheOldPassword) {
    EXPECT_EQ(window->windowTitle(), "口令修改");
    EXPECT_EQ(window->focusWidget(), window->Edit4) << "the card number comes first";
    EXPECT_EQ(window->Edit1->echoMode(), QLineEdit::Password);
    type("5001", " 1234 ", "abc 9", "abc 9");
    snapshot(window.get(), "filled");
    window->BitBtn1->click();
    EXPECT_EQ(shownWithCaptions(dialogs), QStringList({"系统:你的个人密码已经成功修改!"}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(verifyPassword("abc 9", storedHash()));
    EXPECT_FALSE(verifyPassword("1234", storedHash()));
}

// Enter walks the boxes, refusing an empty one; in the confirm box it checks the two new
// passwords and changes. "确定" checks the same. A wrong old password or card number changes
// nothing.
TEST_P(CardPassword, ChecksOfEnterAndConfirm) {
    const QString before = storedHash();
    const struct {
        const char* box;
        QStringList typed; // card, old, new, confirm
        QString shown;
        const char* focus;
    } cases[] = {
        {"Edit4", {"5001", "", "", ""}, "", "Edit1"},
        {"Edit1", {"5001", "", "", ""}, "Veloquant:原始密码不能为空!", "Edit1"},
        {"Edit1", {"5001", "1234", "", ""}, "", "Edit2"},
        {"Edit2", {"5001", "1234", "", ""}, "系统:修改密码不能为空!", nullptr},
        {"Edit2", {"5001", "1234", "77", ""}, "", "Edit3"},
        {"Edit3", {"5001", "1234", "77", ""}, "系统:确认密码不能为空!", nullptr},
        {"Edit3", {"5001", "1234", "77", "78"}, "系统:确认口令与修改口令不相同!", nullptr},
        {"Edit3", {"5001", "9999", "77", "77"}, "提示:原始密码不对！", nullptr},
        {"BitBtn1", {"5001", "", "77", "77"}, "系统:原始密码框不能为空!", "Edit1"},
        {"BitBtn1", {"5001", "1234", "", "77"}, "系统:修改密码框不能为空!", "Edit2"},
        {"BitBtn1", {"5001", "1234", "77", ""}, "系统:确认密码框不能为空!", "Edit3"},
        {"BitBtn1", {"5001", "1234", "77", "78"}, "系统:确认口令与修改口令不相同!", nullptr},
        {"BitBtn1", {"5001", "9999", "77", "77"}, "提示:原始密码不对！", nullptr},
        {"BitBtn1", {"5009", "1234", "77", "77"}, "提示:原始密码不对！", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.join('/').toStdString());
        dialogs.clear();
        type(c.typed[0], c.typed[1], c.typed[2], c.typed[3]);
        if (QByteArray(c.box) == "BitBtn1") {
            window->BitBtn1->click();
        } else {
            auto* box = window->findChild<QLineEdit*>(c.box);
            box->setFocus();
            pressKey(box, Qt::Key_Return);
        }
        EXPECT_EQ(shownWithCaptions(dialogs), c.shown.isEmpty() ? QStringList() : QStringList({c.shown}));
        if (c.focus) {
            EXPECT_EQ(window->focusWidget()->objectName(), c.focus);
        }
        EXPECT_EQ(storedHash(), before);
    }

    // Enter in the confirm box with everything right changes the password.
    dialogs.clear();
    type("5001", "1234", "77", "77");
    pressKey(window->Edit3, Qt::Key_Return);
    EXPECT_EQ(dialogs.messages(), QStringList({"你的个人密码已经成功修改!"}));
    EXPECT_TRUE(verifyPassword("77", storedHash()));
}

// A card whose type asks for no password holds the default one, which changes it like any
// other. A change made at another desk after the old password was read is not overwritten.
TEST_P(CardPassword, DefaultPasswordAndChangeMeanwhile) {
    Card plain;
    plain.khkh = "5002";
    plain.password = installation().defaultCardPassword;
    add(db(), plain);
    EXPECT_TRUE(changeCardPassword(db(), "5002", "649", "135"));
    EXPECT_TRUE(verifyPassword("135", cardRow(db(), "5002").text("mm")));
    EXPECT_FALSE(changeCardPassword(db(), "5002", "649", "136"));
    EXPECT_FALSE(changeCardPassword(db(), "", "", "136")) << "no card has an empty number";
}

// The super user resets a card's password, after a question naming the card, to the
// installation's reset password, which the message then shows; anyone else is refused, and
// so is a card that does not exist.
TEST_P(CardPassword, ResetBySuperUser) {
    const QString before = storedHash();
    const struct {
        QString operatorCode;
        QString khkh;
        QList<Answer> answers;
        QStringList shown;
    } refused[] = {
        {"zs01", "5001", {}, {"系统:您不是admin用户，没有此功能！"}},
        {"ADMIN", "", {}, {"系统:卡号不能为空!"}},
        {"admin", "5009", {}, {"系统:不存在此卡号！"}},
        {" Admin", "5001", {Answer::No}, {"询问:您确定要重填卡号:5001姓名:王五"}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.operatorCode.toStdString() + "/" + c.khkh.toStdString());
        dialogs.clear();
        shared.operatorCode = c.operatorCode;
        for (Answer a : c.answers)
            dialogs.answer(a);
        window->Edit4->setText(c.khkh);
        window->BitBtn3->click();
        EXPECT_EQ(shownWithCaptions(dialogs), c.shown);
        EXPECT_EQ(storedHash(), before);
    }
    EXPECT_EQ(rowCount("fkb"), 1);

    for (const QString reset : {"503916", "777000"}) {
        SCOPED_TRACE(reset.toStdString());
        installation().cardResetPassword = reset;
        dialogs.clear();
        dialogs.answer(Answer::Yes);
        shared.operatorCode = "Admin";
        window->Edit4->setText("5001");
        window->BitBtn3->click();
        EXPECT_EQ(dialogs.messages(),
                  QStringList({"您确定要重填卡号:5001姓名:王五", "重置成功，现在密码为：" + reset}));
        EXPECT_TRUE(verifyPassword(reset, storedHash())) << "the swipe takes the reset password";
        EXPECT_TRUE(window->isVisible()) << "the window stays open";
    }
    EXPECT_FALSE(resetCardPassword(db(), "5009"));
}

// Esc closes the window through its pop-up item "返回".
TEST_P(CardPassword, EscCloses) {
    EXPECT_EQ(window->N1->text(), "返回");
    EXPECT_EQ(window->N1->shortcut(), QKeySequence(Qt::Key_Escape));
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pressKey(window->Edit4, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

VQ_DB_TESTS(CardPassword);
