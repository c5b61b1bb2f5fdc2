/*
 * Drives the settings form through its menu entry and its buttons, then compares the message
 * shown, the value in effect in globalSettings and the value in the ini file. The last two can
 * differ, which several tests rely on: the file is judged through nextStart(), a second TGlobal on
 * the same path. A test that has closed the window calls reopen() before it uses the form pointer
 * again.
 */
#include "platform/ini/inifile.h"
#include "shell/cssz.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/typedboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>

// The upper bound is the largest 32-bit signed int: 2147483647 passes and one more does not.
// Blanks around the digits and leading zeros are accepted, signs are not.
TEST(CopiesSetting, WholeNumbersOfAtLeastZero) {
    for (const char* good : {"0", "1", "3", " 2 ", "012", "2147483647"})
        EXPECT_TRUE(isCopiesSetting(good)) << good;
    for (const char* bad : {"", " ", "-1", "1.5", "两份", "2份", "1e3", "+2", "2147483648"})
        EXPECT_FALSE(isCopiesSetting(bad)) << bad;
}

// The settings form opened from its menu item; what it saves is read back as the next start
// reads the ini file.
class SettingsForm : public MainWindowTest {
protected:
    // A skip or fatal failure in the base SetUp() returns from that function alone, so it is asked
    // about here; otherwise the login would run without a prepared window.
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loginAsSuperUser();
        window->resize(1280, 800);
        reopen();
    }

    // Serves both after a save that closed the window and after a refused one that left it open.
    // Clearing the dialogs lets a test compare the whole message list with what its own click
    // brought.
    void reopen() {
        dialogs.clear();
        openEntry("s_qtcs");
        form = qobject_cast<TFormcssz*>(openWindow("TFormcssz"));
        ASSERT_NE(form, nullptr);
    }

    // The argument is the button's object name and must exist on the open form, as findChild()
    // gives null for an unknown one.
    void click(const char* button) { form->findChild<QPushButton*>(button)->click(); }

    // The settings as the next start reads them.
    std::unique_ptr<TGlobal> nextStart() { return std::make_unique<TGlobal>(globalSettings->iniFileName); }

    // Set by reopen() and not owned here; it is of no use once the window has closed.
    TFormcssz* form = nullptr;
};

TEST_P(SettingsForm, ShowsTheSettingsInEffect) {
    EXPECT_EQ(form->windowTitle(), "参数设置");
    EXPECT_EQ(form->Edit1->text(), "Torvan软件");
    EXPECT_EQ(form->ComboBox1->currentText(), "否");
    EXPECT_EQ(form->Edit2->text(), "1");
    EXPECT_FALSE(form->cbb1->isChecked());
    EXPECT_EQ(form->Edit43->text(), "1");
    EXPECT_EQ(form->Edit51->text(), globalSettings->strdxgg);
    EXPECT_EQ(form->ComboBox3->currentText(), "否");
    EXPECT_EQ(form->ComboBox2->currentText(), "是");
    EXPECT_FALSE(form->findChild<QGroupBox*>("GroupBox4")->isVisible()) << "item lending stays hidden";
    EXPECT_TRUE(form->findChild<QGroupBox*>("GroupBox5")->isVisible());
    // The flag is 0 while the form is open and must be 1 again once BitBtn2 has closed it.
    EXPECT_EQ(shared.swipeEnabled, 0);
    snapshot(form, "TFormcssz");
    click("BitBtn2");
    EXPECT_EQ(openWindow("TFormcssz"), nullptr);
    EXPECT_EQ(shared.swipeEnabled, 1);
}

// The receipts group: the header, printing on swipe and the copies, saved together.
TEST_P(SettingsForm, ReceiptSettingsAsATable) {
    // The cases run in order and build on each other: a refused one expects the file to hold what
    // the last successful one saved.
    const struct {
        const char* header;
        const char* print;
        const char* copies;
        const char* message;
        const char* savedCopies; // nullptr: nothing written
    } cases[] = {
        {"平衡车租赁中心", "是", "2", "保存成功！", "2"},
        {"滑板车", "可能", "3", "刷卡是否打票据，只能选择“是”和“否”", nullptr},
        {"滑板车", "否", "两份", "打印份数只能输入0或正整数！", nullptr},
        {"滑板车", "否", "-1", "打印份数只能输入0或正整数！", nullptr},
        {"滑板车", "否", "1.5", "打印份数只能输入0或正整数！", nullptr},
        {"滑板车", "否", "", "打印份数只能输入0或正整数！", nullptr},
        {"滑板车", "否", " 3 ", "保存成功！", "3"},
        {"", "否", "0", "保存成功！", "0"},
    };
    // What the file should hold by now. After the first case it is 平衡车租赁中心, 是 and 2; the second is
    // refused, so these stay, although globalSettings already has the header 滑板车.
    QString header = "Torvan软件";
    QString print = "否";
    QString copies = "1";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.print) + "/" + c.copies);
        reopen();
        form->Edit1->setText(c.header);
        // Typed rather than picked, so that 可能 reaches the check whether or not the list offers
        // it.
        form->ComboBox1->setEditText(c.print);
        form->Edit2->setText(c.copies);
        click("BitBtn1");
        EXPECT_EQ(dialogs.messages(), QStringList({c.message}));
        EXPECT_EQ(globalSettings->strsydw, c.header) << "the header is taken before the checks";
        if (c.savedCopies) {
            header = c.header;
            print = c.print;
            copies = c.savedCopies;
            EXPECT_EQ(openWindow("TFormcssz"), nullptr) << "a save closes the window";
        } else {
            EXPECT_NE(openWindow("TFormcssz"), nullptr);
        }
        const auto next = nextStart();
        EXPECT_EQ(next->strsydw, header);
        EXPECT_EQ(next->strdyr, print);
        EXPECT_EQ(next->strjdyfs, copies);
        // Unlike the header, the number of copies in effect changes only with a successful save; "
        // 3 " is stored without its blanks.
        EXPECT_EQ(globalSettings->strjdyfs, copies);
    }
}

// The header is printed through the receipts' print buffers: its box takes what they hold.
TEST_P(SettingsForm, HeaderHoldsWhatTheReceiptsPrint) {
    expectBoxesHoldTheirColumns(*form, {{"Edit1", "tb_fyksbb.sydw", 200}});
}

// The other groups: each save writes its setting, says so and leaves the window open.
TEST_P(SettingsForm, OtherGroupsAsATable) {
    // The member pointer lets one loop read the same setting from the running settings and from
    // the file. Messages are compared exactly, and those of BitBtn4 end in an ASCII exclamation
    // mark where the others have the full-width one.
    const struct {
        const char* button;
        QString TGlobal::*setting;
        std::function<void(TFormcssz&, const QString&)> type;
        const char* typed;
        const char* message;
        bool saved;
    } cases[] = {
        {"BitBtn41", &TGlobal::icom, [](TFormcssz& f, const QString& t) { f.Edit43->setText(t); }, "",
         "串口不能为空！", false},
        {"BitBtn41", &TGlobal::icom, [](TFormcssz& f, const QString& t) { f.Edit43->setText(t); }, "3",
         "设置成功！", true},
        {"BitBtn44", &TGlobal::strdxgg, [](TFormcssz& f, const QString& t) { f.Edit51->setText(t); }, "",
         "设置成功！", true},
        {"BitBtn44", &TGlobal::strdxgg, [](TFormcssz& f, const QString& t) { f.Edit51->setText(t); },
         "【平衡车】欢迎再来", "设置成功！", true},
        {"BitBtn4", &TGlobal::strkqx, [](TFormcssz& f, const QString& t) { f.ComboBox3->setEditText(t); }, "",
         "是否启用不能为空!", false},
        {"BitBtn4", &TGlobal::strkqx, [](TFormcssz& f, const QString& t) { f.ComboBox3->setEditText(t); },
         "是", "保存成功!", true},
        {"BitBtn3", &TGlobal::strghf, [](TFormcssz& f, const QString& t) { f.ComboBox2->setEditText(t); }, "",
         "是否启用不能为空！", false},
        {"BitBtn3", &TGlobal::strghf, [](TFormcssz& f, const QString& t) { f.ComboBox2->setEditText(t); },
         "否", "保存成功！", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + "/" + c.typed);
        dialogs.clear();
        // Taken from the file before the click. For the serial port the empty text is refused and
        // 1 stays, then 3 is saved. An empty strdxgg, by contrast, is a valid value.
        const QString before = nextStart().get()->*c.setting;
        c.type(*form, c.typed);
        click(c.button);
        EXPECT_EQ(dialogs.messages(), QStringList({c.message}));
        EXPECT_EQ(nextStart().get()->*c.setting, c.saved ? QString(c.typed) : before);
        EXPECT_EQ(globalSettings->*c.setting, c.saved ? QString(c.typed) : before);
        EXPECT_NE(openWindow("TFormcssz"), nullptr);
    }
}

// Ticking the SMS box takes effect at once and reaches the file with the next save of any
// group; the next start shows it ticked.
TEST_P(SettingsForm, SmsTickReachesTheFileWithTheNextSave) {
    form->cbb1->click();
    EXPECT_EQ(globalSettings->strfdxr, "Y");
    EXPECT_EQ(nextStart()->strfdxr, "N");
    form->Edit51->setText("谢谢");
    // This button belongs to another group, yet its save writes the whole set of settings and so
    // carries the tick along.
    click("BitBtn44");
    EXPECT_EQ(nextStart()->strfdxr, "Y");

    // The form reads globalSettings, so the global is pointed at the fresh object to show what a
    // restart would. It has to be put back: TearDown() deletes globalSettings, and the fresh
    // object already belongs to next.
    TGlobal* running = globalSettings;
    const auto next = nextStart();
    globalSettings = next.get();
    reopen();
    EXPECT_TRUE(form->cbb1->isChecked());
    EXPECT_EQ(form->Edit51->text(), "谢谢");
    // Closed while the fresh settings are still in place, so the next reopen() builds the form on
    // the running ones.
    click("BitBtn2");
    globalSettings = running;

    reopen();
    form->cbb1->click();
    click("BitBtn2");
    EXPECT_EQ(globalSettings->strfdxr, "N") << "kept for the run after 返回";
}

// A file that cannot be written: the system's reason, no success, the window stays.
TEST_P(SettingsForm, RefusedWriteShowsTheReasonAndNoSuccess) {
    const QString path = globalSettings->iniFileName;
    // A folder under the file's name makes the write fail whatever rights the user has, which a
    // read-only file would not ensure.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    form->Edit43->setText("2");
    click("BitBtn41");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("cannot write")) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.shown().last().caption, "Veloquant");
    EXPECT_EQ(globalSettings->icom, "2") << "in effect for the run";
    form->Edit2->setText("2");
    click("BitBtn1");
    EXPECT_NE(openWindow("TFormcssz"), nullptr) << "no success, the window stays";
    // The messages were not cleared between the two clicks, so this covers both.
    EXPECT_FALSE(dialogs.messages().contains("保存成功！"));
    // Frees the path before TearDown() destroys the settings, which write the file once more.
    QDir().rmdir(path);
}

VQ_DB_TESTS(SettingsForm);
