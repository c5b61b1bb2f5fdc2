/*
 * Works the lists, fields and buttons of the settings window and checks what each save leaves in
 * the tables, in the settings file and in the state shared with checkout. Refused input is tried
 * next to accepted input, and the stored rows are read back to show that a refusal wrote nothing.
 * Two smaller suites do without this window: one reads a newly made database, the other stores a
 * stock mode and logs in again.
 */
#include "cashier/basedata.h"
#include "platform/crypto/passwordhash.h"
#include "shell/sharedstate.h"
#include "tests/cashier/stationdesk.h"

#include <QRadioButton>

// "其它参数设置", opened from its outlook-bar button by the super user.
class StationSettings : public StationWindowTest {
protected:
    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Opening the window also stores the shipped password if there is none yet, so test3 has
        // its row before a test body starts.
        ASSERT_NE(open("TFormqtcs", "TFormqtcs"), nullptr);
    }

    // Gives an empty string when the table has no row, so a missing password fails the comparison
    // in the test instead of reading past the result.
    QString storedHash() {
        Query q(db(), "select ygbh from test3");
        q.exec();
        return q.next() ? q.text("ygbh") : QString();
    }
};

TEST_P(StationSettings, ShowsTheStoredSettings) {
    EXPECT_EQ(form->windowTitle(), "其它参数设置");
    EXPECT_EQ(find<QLineEdit>("Edit7")->text(), "1") << "the shipped margin";
    EXPECT_TRUE(find<QRadioButton>("rb2")->isChecked())
        << "a new database takes stock only with stock-out sheets";
    // No meal period is chosen at first, which is why a save has to deal with index -1.
    EXPECT_EQ(find<QComboBox>("cb5")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("cb5")->count(), 3);
    EXPECT_FALSE(find<QWidget>("spSkinButton13")->isVisibleTo(form)) << "the hour rule is not for the shop";
    snapshot(form, "TFormqtcs");
}

// The five pick lists behave alike: a value is saved once, deleted after asking.
TEST_P(StationSettings, PickListsAsATable) {
    // Each row holds the controls, the table and the messages of one list. The messages are not
    // uniform: an empty department has one text on save and another on delete.
    const struct {
        const char* list;
        const char* save;
        const char* remove;
        const char* table;
        const char* column;
        const char* emptyOnSave;
        const char* emptyOnDelete;
        const char* duplicate;
    } lists[] = {
        {"cb1", "spSkinButton5", "spSkinButton1", "ftlxb", "ftlx", "餐台类型不能为空！", "餐台类型不能为空！",
         "餐台类型重复！"},
        {"cb2", "spSkinButton2", "spSkinButton3", "dwb", "dwmc", "数量单位不能为空！", "数量单位不能为空！",
         "数量单位重复！"},
        {"cb3", "spSkinButton4", "spSkinButton6", "gwmcb", "gwmc", "岗位不能为空！", "岗位不能为空！",
         "记录重复！"},
        {"cb4", "spSkinButton7", "spSkinButton8", "bmmcb", "bmmc", "部门不能为空！", "部门名称不能为空！",
         "记录重复！"},
        {"cb7", "spSkinButton15", "spSkinButton16", "xlb", "xllx", "小类不能为空！", "小类不能为空！",
         "小类重复！"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.table);
        auto* box = find<QComboBox>(l.list);
        // Clears the recorder first, so after two saves in a row only the message of the second is
        // left to compare.
        auto save = [&](const QString& text) {
            dialogs.clear();
            box->setEditText(text);
            click(l.save);
        };
        save("");
        EXPECT_EQ(dialogs.messages(), QStringList{l.emptyOnSave});
        save("Alpha");
        save("Beta");
        EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
        EXPECT_EQ(box->currentText(), "") << "emptied after the save";
        save("ALPHA");
        EXPECT_EQ(dialogs.messages(), QStringList{l.duplicate}) << "values compare without case";
        EXPECT_EQ(column(l.table, l.column), QStringList({"Alpha", "Beta"}));
        EXPECT_EQ(box->count(), 2);

        dialogs.clear();
        box->setEditText("");
        click(l.remove);
        EXPECT_EQ(dialogs.messages(), QStringList{l.emptyOnDelete});
        box->setEditText("Alpha");
        // The answer has to be queued before the click, because the question is asked while the
        // click is handled.
        dialogs.answer(Answer::No);
        click(l.remove);
        EXPECT_EQ(dialogs.shown().last().caption, "询问");
        EXPECT_EQ(column(l.table, l.column).size(), 2);
        dialogs.answer(Answer::Yes);
        click(l.remove);
        EXPECT_EQ(column(l.table, l.column), QStringList({"Beta"}));
        dialogs.clear();
        // "Gamma" is not in the table: the question is still asked, but after Yes no second
        // message follows and "Beta" stays.
        box->setEditText("Gamma");
        dialogs.answer(Answer::Yes);
        click(l.remove);
        EXPECT_EQ(dialogs.messages(), QStringList{"您确定要删除此条记录吗？"})
            << "an unknown value goes silently";
        EXPECT_EQ(column(l.table, l.column), QStringList({"Beta"}));
    }
}

// An item holds its unit as text in its own dw column, so removing the unit from dwb takes it off
// the pick list without touching the item.
TEST_P(StationSettings, DeletingAUnitKeepsItOnTheItems) {
    basedata::addValue(db(), basedata::units, "瓶");
    addFeeItem("可乐", 3, 1, false);
    find<QComboBox>("cb2")->setEditText("瓶");
    dialogs.answer(Answer::Yes);
    click("spSkinButton3");
    EXPECT_TRUE(column("dwb", "dwmc").isEmpty());
    EXPECT_EQ(column("sfxmb", "dw"), QStringList{"瓶"});
}

TEST_P(StationSettings, MealPeriods) {
    auto* period = find<QComboBox>("cb5");
    auto* start = find<QLineEdit>("esj1");
    auto* end = find<QLineEdit>("esj2");
    period->setCurrentIndex(1);
    // In Qt, setCurrentIndex() does not emit activated(), which is sent only for a choice by the
    // user. It is emitted by hand so that the window loads the times of the period.
    emit period->activated(1);
    EXPECT_EQ(start->text(), "12:00");
    EXPECT_EQ(end->text(), "18:00");

    // The refused cases cover no period, hour 25, minute 61 and an empty time. They come before
    // the two good saves, so the table read afterwards shows both that the former wrote nothing
    // and that the latter did.
    const struct {
        int period;
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {-1, "08:00", "09:00", "餐次不能为空！"}, {1, "25:00", "18:00", "时间格式不对！"},
        {1, "12:00", "18:61", "时间格式不对！"},  {1, "", "18:00", "时间格式不对！"},
        {1, " 9:30", "17:45", "餐次保存成功！"},  {2, "18:00", "23:30", "餐次保存成功！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        dialogs.clear();
        period->setCurrentIndex(c.period);
        start->setText(c.start);
        end->setText(c.end);
        click("spSkinButton10");
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }
    // The first period was never saved and keeps 08:00 to 12:00; had the case without a period
    // been written there, its end would be 09:00. " 9:30" is stored without its leading blank.
    EXPECT_EQ(column("ccb", "kssj", "cc"), QStringList({"08:00", "9:30", "18:00"}));
    EXPECT_EQ(column("ccb", "jssj", "cc"), QStringList({"12:00", "17:45", "23:30"}));
    period->setCurrentIndex(1);
    emit period->activated(1);
    EXPECT_EQ(start->displayText(), " 9:30") << "a one-digit hour leaves the first place blank";
}

// The margin is a small whole number, checked with the header before anything is saved.
TEST_P(StationSettings, PrintHeaderAndMargin) {
    // The first two rows lack one half of the header. The others have a full header and a bad
    // margin: no number, below 0, a fraction, above 50, empty, or a digit outside ASCII.
    const struct {
        const char* company;
        const char* line;
        const char* margin;
        const char* message;
    } cases[] = {
        {"星光车行", "", "5", "信息录入不全！"},
        {"", "电话 123", "5", "信息录入不全！"},
        {"星光车行", "电话 123", "abc", "打印左边距必须是0到50之间的整数（毫米）！"},
        {"星光车行", "电话 123", "-1", "打印左边距必须是0到50之间的整数（毫米）！"},
        {"星光车行", "电话 123", "2.5", "打印左边距必须是0到50之间的整数（毫米）！"},
        {"星光车行", "电话 123", "51", "打印左边距必须是0到50之间的整数（毫米）！"},
        {"星光车行", "电话 123", "", "打印左边距必须是0到50之间的整数（毫米）！"},
        {"星光车行", "电话 123", "５", "打印左边距必须是0到50之间的整数（毫米）！"}, // a full-width digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        dialogs.clear();
        type("Edit1", c.company);
        type("Edit2", c.line);
        type("Edit7", c.margin);
        click("spSkinButton12");
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        // Margin and header are both read after each refusal: a save that wrote the header before
        // checking the margin would be caught here.
        EXPECT_EQ(globalSettings->strleft, "1");
        EXPECT_EQ(column("dycsb", "gsmc", "gsmc"), QStringList{""});
    }
    dialogs.clear();
    // Company and line are still filled in from the last case, so only the margin has to be put
    // right.
    type("Edit7", "12");
    click("spSkinButton12");
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
    EXPECT_EQ(globalSettings->strleft, "12");
    EXPECT_EQ(column("dycsb", "gsmc", "gsmc"), QStringList{"星光车行"});
    EXPECT_EQ(column("dycsb", "dz", "dz"), QStringList{"电话 123"});
    // A second object built from the same file gets the margin from disk, not from the memory of
    // the running program.
    TGlobal reread(globalSettings->iniFileName);
    EXPECT_EQ(reread.strleft, "12") << "written to the settings file";
}

// The settings rows are there from the start, and a save puts back one that went missing:
// no save reports success having changed nothing.
TEST_P(StationSettings, SavesNeverChangeNothing) {
    // With the rows deleted, a plain update would match nothing and still succeed; each save below
    // has to insert its row instead.
    for (const char* table : {"ccb", "dycsb", "xsb", "ckglb"}) {
        Query q(db(), QStringLiteral("delete from %1").arg(table));
        q.exec();
    }
    auto* period = find<QComboBox>("cb5");
    period->setCurrentIndex(0);
    find<QLineEdit>("esj1")->setText("07:00");
    find<QLineEdit>("esj2")->setText("11:00");
    click("spSkinButton10");
    type("Edit1", "星光车行");
    type("Edit2", "电话 123");
    type("Edit7", "3");
    click("spSkinButton12");
    find<QRadioButton>("rb1")->setChecked(true);
    click("spSkinButton17");
    // The button of the hour rule is hidden in this window, so its save is called directly.
    basedata::saveHourRule(db(), {"50", "20"});
    // Only the saved period returns; the other two deleted ones are not restored along with it.
    EXPECT_EQ(column("ccb", "cc", "cc"), QStringList{"上午"});
    EXPECT_EQ(column("dycsb", "gsmc", "gsmc"), QStringList{"星光车行"});
    EXPECT_EQ(column("ckglb", "bz", "bz"), QStringList{"是"});
    EXPECT_EQ(column("xsb", "dy45", "dy45"), QStringList{"50"});
}

// The password is kept as a salted slow hash: the box never shows it, an empty box changes
// nothing, and only the typed password matches the stored row.
TEST_P(StationSettings, ManualDiscountPassword) {
    // Kept for comparison: every new hash gets a new salt, so even saving the same password again
    // would change this text. An equal hash later means that nothing was written.
    const QString shipped = storedHash();
    EXPECT_TRUE(shipped.startsWith("$argon2id$")) << "the opening stored the shipped password";
    EXPECT_TRUE(basedata::manualDiscountPasswordMatches(db(), "649"));
    EXPECT_EQ(find<QLineEdit>("Edit5")->text(), "");
    EXPECT_EQ(find<QLineEdit>("Edit5")->echoMode(), QLineEdit::Password);

    click("spSkinButton14");
    EXPECT_EQ(dialogs.messages(), QStringList{"密码不能为空！"});
    EXPECT_EQ(storedHash(), shipped);

    dialogs.clear();
    type("Edit5", "8023");
    click("spSkinButton14");
    EXPECT_EQ(dialogs.messages(), QStringList{"密码设置成功！"});
    EXPECT_EQ(find<QLineEdit>("Edit5")->text(), "");
    // The new password replaces the row. With a second row, storedHash() could read either one.
    EXPECT_EQ(rowCount("test3"), 1);
    EXPECT_FALSE(storedHash().contains("8023"));
    EXPECT_TRUE(basedata::manualDiscountPasswordMatches(db(), "8023"));
    // The earlier password must stop working once another is set, and an empty entry must not pass
    // for a match.
    EXPECT_FALSE(basedata::manualDiscountPasswordMatches(db(), "649"));
    EXPECT_FALSE(basedata::manualDiscountPasswordMatches(db(), ""));

    // Opening is the moment when the shipped password is stored, so the window is opened again to
    // show that this does not overwrite a password already set.
    form->close();
    openEntry("TFormqtcs");
    form = openWindow("TFormqtcs");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(find<QLineEdit>("Edit5")->text(), "") << "the next opening shows nothing either";
    EXPECT_TRUE(basedata::manualDiscountPasswordMatches(db(), "8023")) << "and keeps the stored one";
}

TEST_P(StationSettings, ShippedPasswordIsAnInstallationSetting) {
    // The row must be gone before the window opens again, since a row that exists is kept and the
    // installation's value would not be used.
    Query q(db(), "delete from test3");
    q.exec();
    installation().manualDiscountPassword = "5150";
    form->close();
    openEntry("TFormqtcs");
    EXPECT_TRUE(basedata::manualDiscountPasswordMatches(db(), "5150"));
    EXPECT_FALSE(basedata::manualDiscountPasswordMatches(db(), "649"));
}

TEST_P(StationSettings, StockModeSetsTheFlagOfTheRun) {
    // Checking the button only selects the mode; the click that follows writes it to ckglb and to
    // the shared flag.
    find<QRadioButton>("rb1")->setChecked(true);
    click("spSkinButton17");
    EXPECT_EQ(dialogs.messages(), QStringList{"设置成功！"});
    EXPECT_EQ(column("ckglb", "bz", "bz"), QStringList{"是"});
    EXPECT_EQ(shared.stockDecrementAtCheckout, "是");
    // Switching back as well shows that the flag follows both choices and is not merely turned on
    // by a save.
    find<QRadioButton>("rb2")->setChecked(true);
    click("spSkinButton17");
    EXPECT_EQ(column("ckglb", "bz", "bz"), QStringList{"否"});
    EXPECT_EQ(shared.stockDecrementAtCheckout, "否") << "the next checkout leaves stock alone";
}

VQ_DB_TESTS(StationSettings);

// A new database holds the rows that the settings' saves update, and the main categories.
class StationSeedRows : public DbTest {};

// No window is opened here, so the counts show what the creation of the database puts in by
// itself.
TEST_P(StationSeedRows, NewDatabase) {
    EXPECT_EQ(rowCount("ccb"), 3);
    EXPECT_EQ(basedata::mealPeriod(db(), "晚上").start, "18:00");
    EXPECT_EQ(rowCount("dycsb"), 1);
    EXPECT_EQ(rowCount("xsb"), 1);
    // Agrees with the settings window, which shows rb2 checked on a new database.
    EXPECT_EQ(basedata::storedStockMode(db()), "否");
    EXPECT_EQ(basedata::values(db(), basedata::mainCategories), QStringList({"吧台", "厨部", "其它"}))
        << "those the bill summaries sum by";
    EXPECT_EQ(rowCount("test3"), 0) << "the password row comes with the first opening of the settings";
}

VQ_DB_TESTS(StationSeedRows);

// The stock mode saved in an earlier run holds after the next login.
class StockModeAtLogin : public MainWindowTest {};

TEST_P(StockModeAtLogin, LoginReadsTheSavedMode) {
    // Both modes are tried, because a login that set a fixed value would pass with one of them.
    for (const char* mode : {"是", "否"}) {
        // The mode goes to the database before the new window and login, so the shared flag has to
        // come from what the login reads. On the second pass it must also replace the value left
        // by the first.
        basedata::saveStockMode(db(), QString::fromUtf8(mode) == "是");
        freshWindow();
        loginAsSuperUser();
        EXPECT_EQ(shared.stockDecrementAtCheckout, QString::fromUtf8(mode));
    }
}

VQ_DB_TESTS(StockModeAtLogin);
