/*
 * Drives the card-issue window through its own boxes and buttons, then reads back the rows,
 * messages and printed pages it leaves. The fixture prepares the desk, items and card types before
 * opening the window; a test then fills the boxes, issues, and looks at the tables. Answers to
 * file and password dialogs have to be queued before the click that opens them, because that click
 * returns only after the dialog is closed. Some tests also call the issue functions directly, to
 * show that the rules hold without the window. The rule for proposed end dates is tested with
 * neither window nor database.
 */
#include "cards/blxk.h"
#include "cards/cardissue.h"
#include "cards/cardlookup.h"
#include "cards/photopanel.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/global.h"
#include "shell/sharedstate.h"
#include "tests/cards/carddesk.h"
#include "tests/support/dbfixture.h"
#include "tests/support/failingwrites.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/snapshot.h"
#include "tests/support/typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// What the operator types; null boxes are left as they are.
struct Typed {
    // In a braced list {} gives a null string and leaves the box alone, while "" is empty but not
    // null and therefore clears the box. The refusal cases depend on that difference. The lists
    // are positional, so a new field in the middle would shift the values of the tests below.
    QString klx;
    QString snr;
    QString khkh;
    QString khmc;
    QString tell;
    QString cash;
    QString balance;
    QString csrq;
    QString bzsm;
    QString cx;
};

// Has to run inside a handler queued with dialogs.modal, since the dialog exists only while the
// issue is waiting for it. Both entries are typed before the confirming click, which compares
// them.
void typePassword(QDialog& d, const QString& first, const QString& second) {
    typeText(d.findChild<QLineEdit*>("Edit2"), first);
    typeText(d.findChild<QLineEdit*>("Edit3"), second);
    d.findChild<QPushButton*>("BitBtn1")->click();
}

} // namespace

// TEST_P bodies run once for each parameter that VQ_DB_TESTS supplies, with a new fixture and
// window each time, so no test sees the rows of another.
class CardIssue : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp merely returns from that function. Without
        // this check the inserts below would go on with a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpCardDesk();
        for (const char* item : {"自行车", "单人车"}) {
            Query q(db(), "insert into js_xmb(sflb,je) values(:sflb,:je)");
            q.bind("sflb", item).bindMoney("je", 50);
            q.exec();
        }
        addType("临时卡", false, true, 10);  // a vehicle card whose type asks a password all the same
        // The discount of 8 given here is what MemberCardRefusals later reads back as kzk from the
        // issued card.
        addType("普通会员", true, false, 8); // a member type without password
        // The window comes last because its boxes are expected to list the items and types
        // inserted above as soon as it is open.
        window = std::make_unique<TFormblxk>();
        window->show();
    }
    // The snapshot needs the window still open, and the window has to be gone before the base
    // class takes down the database it works on. After an early return from SetUp the pointer is
    // null and reset does nothing.
    void TearDown() override {
        snapshotOpenWindows();
        window.reset();
        DbTest::TearDown();
    }

    // storedValue decides which kind of card the window issues: true gives a member card with cash
    // and balance, false a vehicle card with a charging item. password decides whether a member
    // card asks for one.
    void addType(const QString& klx, bool storedValue, bool password, double zk) {
        Query q(db(), "insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:klx,:jfl,:zk,:sfymm,:sfczk)");
        q.bind("klx", klx)
            .bindNumber("jfl", 0)
            .bindNumber("zk", zk)
            .bindBool("sfymm", password)
            .bindBool("sfczk", storedValue);
        q.exec();
    }

    // The type is set first because changing it rewrites other boxes: a vehicle type puts "0" in
    // the cash box, a period type proposes an end date. Set afterwards, the type would overwrite
    // what had just been filled in. Edit13 is not covered here, so tests set and clear it
    // themselves.
    void fill(const Typed& t) {
        if (!t.klx.isNull())
            window->ComboBox1->setCurrentText(t.klx);
        const std::pair<QLineEdit*, QString> boxes[] = {{window->Edit12, t.snr},  {window->Edit1, t.khkh},
                                                        {window->Edit2, t.khmc},  {window->Edit5, t.tell},
                                                        {window->Edit7, t.cash},  {window->Edit8, t.balance},
                                                        {window->Edit10, t.csrq}, {window->Edit11, t.bzsm}};
        // setText respects the maximum length of a box and cuts longer text, which the case with
        // 21 digits relies on.
        for (const auto& [box, text] : boxes)
            if (!text.isNull())
                box->setText(text);
        if (!t.cx.isNull())
            window->ComboBox2->setCurrentText(t.cx);
    }
    // click() runs the connected code before it returns, so messages, rows and pages can be
    // checked on the next line.
    void issue() { window->spSkinButton5->click(); }

    // The table name is put into the text because SQL cannot bind a name; the card number is
    // bound. EXPECT is used since ASSERT cannot stand in a function that returns a value. The
    // query is returned standing on its first row, ready for reading columns.
    Query row(const QString& table, const QString& khkh) {
        Query q(db(), QStringLiteral("select * from %1 where khkh= :khkh").arg(table));
        q.bind("khkh", khkh);
        q.exec();
        EXPECT_TRUE(q.next()) << table.toStdString() << " " << khkh.toStdString();
        return q;
    }
    // Every table an issue writes, as counts.
    QList<qint64> written() {
        // The order is fixed, and the expected lists below follow it: a member card with a photo
        // gives 1,1,1,1,1, a refused one 0,0,0,0,0.
        return {rowCount("fkb"), rowCount("gsb"), rowCount("bkpzh"), rowCount("czpzb"), rowCount("x_tpb")};
    }

    // Keeps the pages the window prints, so tests can count them and search their text. Declared
    // before the window, it exists before the window does.
    RecordingOutput output;
    std::unique_ptr<TFormblxk> window;
};

TEST_P(CardIssue, FormOpensWithTheFirstTypeAndItem) {
    // Two of the eight are the types added in SetUp.
    EXPECT_EQ(window->ComboBox1->count(), 8);
    EXPECT_EQ(window->ComboBox1->currentText(), "次数卡");
    EXPECT_EQ(window->balanceLabel->text(), "可用次数");
    EXPECT_EQ(window->ComboBox2->itemText(0), "单人车") << "items in name order";
    EXPECT_EQ(window->ComboBox3->currentText(), "现金");
    EXPECT_EQ(window->Edit6->text(), "2026-12-16 10:00:00");
    EXPECT_FALSE(window->CheckBox1->isChecked());
    // isVisibleTo asks whether the box would show inside the window, so the answer does not depend
    // on the window itself being on screen.
    EXPECT_FALSE(window->ComboBox2->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Edit13->isVisibleTo(window.get()));

    // A vehicle type shows the item box and hides the cash, setting it to "0". Going back to a
    // member type must empty the cash again, or that "0" would pass for an amount the operator
    // typed.
    window->ComboBox1->setCurrentText("临时卡");
    EXPECT_TRUE(window->ComboBox2->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Edit7->isVisibleTo(window.get()));
    EXPECT_EQ(window->Edit7->text(), "0");
    window->ComboBox1->setCurrentText("会员卡");
    EXPECT_EQ(window->balanceLabel->text(), "可消费金额");
    EXPECT_TRUE(window->Edit7->isEnabled());
    EXPECT_TRUE(window->Edit7->text().isEmpty());
}

// A member card with a password and a photo: every row, in one go, at the time of the issue.
TEST_P(CardIssue, MemberCardWithPasswordAndPhoto) {
    // The picture is saved as a bitmap on purpose, so that the check for JPEG at the end proves a
    // conversion.
    const QString photo = QDir(home()).filePath("member.bmp");
    QImage image(24, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(photo, "BMP"));
    dialogs.file(photo);
    window->photo->BitBtn14->click();
    ASSERT_TRUE(window->photo->hasPhoto());

    clock.advance(3600); // the window has been open an hour
    // The number is typed with blanks around it and looked up below as "8001", so it must have
    // been trimmed before it was stored.
    fill({"会员卡", "5550001", " 8001 ", "李四", "13900000001", "100", {}, "05-20", "常客", {}});
    pressKey(window->Edit7, Qt::Key_Return); // the cash becomes the balance
    EXPECT_EQ(window->Edit8->text(), "100");
    // Raised above the cash so that the two amounts can be told apart in the rows: 100 was paid,
    // 120 is held.
    window->Edit8->setText("120");
    // Queued before issue(), which does not return until this handler has closed the dialog.
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "Tmmlr99_fm");
        typePassword(d, "1234", "1234");
    });
    issue();

    // The window opened at 10:00:00 and the clock was moved on by 3600 seconds.
    const QDateTime issuedAt(QDate(2026, 12, 16), QTime(11, 0, 0));
    Query c = row("fkb", "8001");
    EXPECT_EQ(c.text("khmc"), "李四");
    EXPECT_EQ(c.text("tell"), "13900000001");
    EXPECT_EQ(c.dateTime("bkrq"), issuedAt) << "the time of the issue, not of the window";
    EXPECT_EQ(c.number("cvalue"), 100);
    EXPECT_EQ(c.number("ye"), 120);
    // The stored text is checked with verifyPassword because a password hash cannot be compared
    // with the password itself.
    EXPECT_TRUE(verifyPassword("1234", c.text("mm")));
    // dbkrq takes the business date of the desk, while bkrq above takes the clock.
    EXPECT_EQ(c.date("dbkrq"), shared.businessDate);
    EXPECT_EQ(c.text("jsr"), "张三");
    EXPECT_EQ(c.text("czy"), "张三");
    EXPECT_EQ(c.text("csrq"), "05-20");
    EXPECT_EQ(c.number("kzk"), 10);
    EXPECT_EQ(c.text("fd"), "A01");
    EXPECT_EQ(c.text("kbz"), "是");
    EXPECT_EQ(c.text("bzsm"), "常客");
    EXPECT_EQ(c.text("klx"), "会员卡");
    EXPECT_EQ(c.text("snr"), "5550001");
    EXPECT_TRUE(c.isNull("yxrq"));
    EXPECT_EQ(c.text("sfzy"), "否");
    Query g = row("gsb", "8001");
    EXPECT_EQ(g.text("gsflag"), "N");
    // The loss row keeps the customer's name in sfzh.
    EXPECT_EQ(g.text("sfzh"), "李四");
    EXPECT_TRUE(g.isNull("drq"));
    Query b = row("bkpzh", "8001");
    EXPECT_EQ(b.dateTime("bkrq"), issuedAt);
    EXPECT_EQ(b.text("jbr"), "张三");
    EXPECT_EQ(b.number("cvalue"), 100);
    EXPECT_EQ(b.number("ye"), 120);
    Query v = row("czpzb", "8001");
    // The number carries the day as 261216, and the same number is left in shared.
    EXPECT_EQ(v.text("czpzh"), "CZ2612160010001");
    EXPECT_EQ(shared.topUpVoucherNumber, "CZ2612160010001");
    EXPECT_EQ(v.number("yye"), 120);
    EXPECT_EQ(v.number("xye"), 120);
    EXPECT_EQ(v.number("czje"), 120);
    // The voucher keeps both amounts: xsje is the 100 paid and czje the 120 put on the card.
    EXPECT_EQ(v.number("xsje"), 100);
    EXPECT_EQ(v.text("fkbz"), "是");
    EXPECT_EQ(v.text("czy"), "张三");
    EXPECT_EQ(v.text("skfs"), "现金");
    EXPECT_EQ(v.text("klx"), "会员卡");
    EXPECT_EQ(v.dateTime("czrq"), issuedAt);
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(row("x_tpb", "8001").bytes("tp"), "JPEG"))
        << "a bitmap is stored as JPEG";
    // The size is compared and not the pixels, since JPEG is lossy and need not give back the
    // exact blue.
    EXPECT_EQ(stored.size(), QSize(24, 30));

    EXPECT_EQ(shared.hasPasswordFlag, "是");
    EXPECT_EQ(output.printed(), 0) << "the first issue prints only when ticked";
    EXPECT_EQ(dialogs.lastMessage(), "您的卡存金额为:120\n\r\n\r     发卡成功!");
    EXPECT_EQ(window->Edit6->text(), "2026-12-16 11:00:00");
    // Success ticks the box, so the next issue prints unless the operator unticks it. VehicleCard
    // uses this for its second card.
    EXPECT_TRUE(window->CheckBox1->isChecked());
    EXPECT_FALSE(window->photo->hasPhoto());
    for (QLineEdit* e : {window->Edit1, window->Edit2, window->Edit5, window->Edit7, window->Edit12})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
}

// Member-card checks in their order; each refusal writes nothing and keeps the boxes.
// Two different entries are refused in the dialog; the card stores only the pair confirmed.
TEST_P(CardIssue, MismatchedNewPasswordIsTypedAgain) {
    fill({"会员卡", "5550009", "8009", "李四", "", "100", "100", "", "", {}});
    // This handler runs in the middle of issue(), so the row count taken here shows that nothing
    // is stored while the pair is still unconfirmed.
    dialogs.modal([this](QDialog& d) {
        typePassword(d, "1234", "1243");
        EXPECT_EQ(dialogs.lastMessage(), "新密码与确认密码不相符,请重输！");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(rowCount("fkb"), 0);
        // The first entry stays at 1234; clearing and retyping the second makes the pair equal.
        d.findChild<QLineEdit*>("Edit3")->clear();
        typeText(d.findChild<QLineEdit*>("Edit3"), "1234");
        d.findChild<QPushButton*>("BitBtn1")->click();
    });
    issue();
    const QString stored = row("fkb", "8009").text("mm");
    EXPECT_TRUE(verifyPassword("1234", stored));
    EXPECT_FALSE(verifyPassword("1243", stored));
}

TEST_P(CardIssue, MemberCardRefusals) {
    const Typed good{"会员卡", "5550001", "8001", "李四", "", "100", "100", "", "", {}};
    // Each case is laid over the valid entry and changes just the boxes that matter, so the
    // message can come from nothing else. The captions differ between messages and are compared
    // too.
    const struct {
        Typed change;
        const char* message;
        const char* caption;
    } cases[] = {
        {{{}, {}, "", {}, {}, {}, {}, {}, {}, {}}, "客户卡号不能为空！", "系统"},
        {{{}, "", {}, {}, {}, {}, {}, {}, {}, {}}, "ID卡编号不能为空！", "系统"},
        {{{}, {}, {}, {}, {}, "", "50", {}, {}, {}}, "收现不能为空！", "卡系统"},
        {{{}, {}, {}, {}, {}, {}, "0", {}, {}, {}}, "可消费金额不能为零", "Veloquant"},
        {{{}, {}, "123456789012345678901", {}, {}, {}, {}, {}, {}, {}}, "", ""}, // the box takes 20
    };
    for (const auto& c : cases) {
        // A refusal keeps the boxes, so the valid entry has to be restored before the next change
        // is applied.
        fill(good);
        fill(c.change);
        dialogs.clear();
        // An empty message marks the case in which nothing is issued: the box itself cuts the 21
        // digits to 20.
        if (!*c.message) {
            EXPECT_EQ(window->Edit1->text().size(), 20);
            continue;
        }
        issue();
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_EQ(dialogs.shown().last().caption, c.caption) << c.message;
        EXPECT_EQ(rowCount("fkb"), 0) << c.message;
    }
    fill(good);
    // A member card may leave this date empty, but a text that is no calendar day is refused.
    window->Edit13->setText("2027-02-30");
    issue();
    EXPECT_EQ(dialogs.lastMessage(), "有效日期至格式不对！");

    // Leaving the password dialog: no row and no message.
    fill(good);
    // fill does not touch this box, so the bad date would still be there and refuse the issue
    // before the password dialog opened.
    window->Edit13->clear();
    dialogs.clear();
    dialogs.modal([](QDialog& d) { d.reject(); });
    issue();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(written(), QList<qint64>({0, 0, 0, 0, 0}));
    EXPECT_EQ(window->Edit1->text(), "8001");

    // "0.00" is not "0"; a type without password stores the default one and asks nothing.
    fill({"普通会员", "5550002", "8002", "", "", "0.00", "0.00", "", "", {}});
    issue();
    Query c = row("fkb", "8002");
    EXPECT_EQ(c.number("ye"), 0);
    EXPECT_EQ(c.text("khmc"), "8002") << "no name: the card number";
    EXPECT_TRUE(verifyPassword("649", c.text("mm")));
    // The 8 comes from the type row added in SetUp.
    EXPECT_EQ(c.number("kzk"), 8);
    EXPECT_EQ(shared.hasPasswordFlag, "否");
}

TEST_P(CardIssue, PeriodCardHasAValidUntilDateAndNoBalance) {
    // Ticked by hand because the first issue of a window does not print otherwise.
    window->CheckBox1->setChecked(true);
    fill({"年卡", "5550003", "8003", "王五", "", "1200", "1200", "", "", {}});
    // Choosing the type proposes the date: 2026-12-16 plus one year is 2027-12-16, less one day
    // 2027-12-15.
    EXPECT_EQ(window->Edit13->text(), "2027-12-15");
    window->Edit13->clear();
    issue();
    EXPECT_EQ(dialogs.lastMessage(), "年卡的有效日期至不能为空！");
    EXPECT_EQ(rowCount("fkb"), 0);

    // The refusal kept the other boxes, so the date alone completes the entry.
    window->Edit13->setText("2027-12-15");
    dialogs.modal([](QDialog& d) { typePassword(d, "8", "8"); });
    issue();
    Query c = row("fkb", "8003");
    // A balance of 1200 was typed, but a period card stores 0 and keeps the 1200 as the cash paid.
    EXPECT_EQ(c.number("ye"), 0);
    EXPECT_EQ(c.number("cvalue"), 1200);
    // With a valid date and an invalid time QDateTime takes midnight, so the end date is expected
    // without a time of day.
    EXPECT_EQ(c.dateTime("yxrq"), QDateTime(QDate(2027, 12, 15), QTime()));
    EXPECT_EQ(row("czpzb", "8003").dateTime("yxrq"), QDateTime(QDate(2027, 12, 15), QTime()));
    ASSERT_EQ(output.printed(), 1);
    const QString paper = output.pages.first().text();
    for (const char* expected : {"办卡凭证表", "日期:2026-12-16", "经办人:张三", "8003", "王五", "1200.00",
                                 "壹仟贰佰元整", "余额:", "0.00", "有效期至:", "2027-12-15", "现金", "签名:"})
        EXPECT_TRUE(paper.contains(QString::fromUtf8(expected))) << expected << "\n" << paper.toStdString();
    EXPECT_TRUE(dialogs.lastMessage().startsWith("您的卡存金额为:0"));
}

// The months are added first and one day is taken off afterwards. The order shows at month ends:
// 2027-01-31 plus a month is 02-28, less a day 02-27, whereas taking the day off first would give
// 02-28. A type without a period gives a null date.
TEST(CardIssueRules, ProposedValidUntil) {
    const struct {
        const char* klx;
        QDate today;
        QDate until;
    } cases[] = {
        {"年卡", QDate(2026, 12, 16), QDate(2027, 12, 15)},
        {"半年卡", QDate(2026, 12, 16), QDate(2027, 6, 15)},
        {"季卡", QDate(2026, 12, 16), QDate(2027, 3, 15)},
        {"月卡", QDate(2027, 1, 31), QDate(2027, 2, 27)},
        {"年卡", QDate(2028, 2, 29), QDate(2029, 2, 27)},
        {"会员卡", QDate(2026, 12, 16), QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedValidUntil(c.klx, c.today), c.until)
            << c.klx << " " << c.today.toString().toStdString();
}

TEST_P(CardIssue, CountCardHoldsUses) {
    window->CheckBox1->setChecked(true);
    dialogs.modal([](QDialog& d) { typePassword(d, "66", "66"); });
    // Cash and uses are separate figures here: 100 is paid for 10 uses, and the balance column
    // holds the 10.
    fill({"次数卡", "5550004", "8004", "赵六", "", "100", "10", "", "", {}});
    issue();
    EXPECT_EQ(row("fkb", "8004").number("ye"), 10);
    EXPECT_EQ(dialogs.lastMessage(), "您的卡可用次数为:10\n\r\n\r     发卡成功!");
    ASSERT_EQ(output.printed(), 1);
    EXPECT_TRUE(output.pages.first().text().contains("可用次数"));
    EXPECT_TRUE(output.pages.first().text().contains("壹拾元整"));
}

// A vehicle card: its charging item, the default password whatever its type says, no money,
// no voucher row, no photo.
TEST_P(CardIssue, VehicleCard) {
    // A photo is chosen so that the empty photo table below shows a vehicle card leaving it out,
    // not a photo that was missing.
    const QString photo = QDir(home()).filePath("p.jpg");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(photo, "JPEG"));
    dialogs.file(photo);
    window->photo->BitBtn14->click();

    // Cash and balance are null because the change of type has already set the hidden cash box.
    fill({"临时卡", "", "C01", "", "", {}, {}, "", "一号车", "自行车"});
    EXPECT_EQ(window->ComboBox3->currentIndex(), -1);
    issue(); // no password dialog is queued: none may open
    Query c = row("fkb", "C01");
    EXPECT_EQ(c.text("kbz"), "否");
    EXPECT_EQ(c.text("cx"), "自行车");
    EXPECT_TRUE(verifyPassword("649", c.text("mm")));
    EXPECT_EQ(c.number("ye"), 0);
    EXPECT_EQ(c.number("cvalue"), 0);
    EXPECT_EQ(c.text("khmc"), "C01");
    EXPECT_TRUE(c.isNull("yxrq"));
    EXPECT_EQ(c.text("snr"), "") << "a vehicle card may have no chip serial";
    EXPECT_EQ(row("bkpzh", "C01").number("cvalue"), 0);
    EXPECT_EQ(row("gsb", "C01").text("gsflag"), "N");
    EXPECT_EQ(rowCount("czpzb"), 0);
    EXPECT_EQ(rowCount("x_tpb"), 0);
    EXPECT_TRUE(window->photo->hasPhoto()) << "the photo stays on the form";
    EXPECT_EQ(dialogs.lastMessage(), "发卡成功!");
    // After a success the item goes back to the first in name order, although 自行车 was chosen for
    // this card.
    EXPECT_EQ(window->ComboBox2->currentText(), "单人车");
    EXPECT_TRUE(window->CheckBox1->isChecked());

    // Printed with the other-card values: no payment method, no validity.
    fill({"临时卡", "", "C02", "", "", {}, {}, "", "", "单人车"});
    issue();
    // One page in all: the first card was issued with the box unticked, and its success ticked it
    // for this one.
    ASSERT_EQ(output.printed(), 1);
    EXPECT_TRUE(output.pages.first().text().contains("C02"));
}

// Numbers are trimmed before the duplicate check; a chip serial may serve one card only.
TEST_P(CardIssue, DuplicateNumberOrChipSerialIsRefused) {
    // The existing card is put in directly, without the rows an issue would add, so the counts
    // stay at 1,0,0,0,0 as long as nothing is issued.
    Query q(db(), "insert into fkb(khkh,snr,kbz) values(:khkh,:snr,:kbz)");
    q.bind("khkh", "8001").bind("snr", "5550001").bind("kbz", "是");
    q.exec();
    // Both kinds of card are tried against a taken number and a taken serial. The number has a
    // different message for each kind; the serial message is shared and names the card that holds
    // it.
    const struct {
        Typed typed;
        const char* message;
    } cases[] = {
        {{"会员卡", "5550009", " 8001", "李四", "", "10", "10", "", "", {}}, "客户卡号不能重复！"},
        {{"会员卡", "5550001", "8009", "李四", "", "10", "10", "", "", {}},
         "ID卡编号5550001已经是卡号为8001的卡在用，不能重复！"},
        {{"临时卡", "", "8001 ", "", "", {}, {}, "", "", "自行车"}, "会员卡号不能重复！"},
        {{"临时卡", "5550001", "C09", "", "", {}, {}, "", "", "自行车"},
         "ID卡编号5550001已经是卡号为8001的卡在用，不能重复！"},
    };
    for (const auto& c : cases) {
        fill(c.typed);
        // Unticked first, so that the check at the end of the loop shows a refusal does not tick
        // it as a success would.
        window->CheckBox1->setChecked(false);
        issue(); // refused before the password is asked
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_EQ(dialogs.shown().last().caption, "系统");
        EXPECT_EQ(written(), QList<qint64>({1, 0, 0, 0, 0})) << c.message;
        EXPECT_EQ(window->Edit1->text(), c.typed.khkh) << "the form keeps its contents";
        EXPECT_FALSE(window->CheckBox1->isChecked());
    }
    // The logic refuses as well, whoever calls it.
    NewCard card;
    // The number is new here, so the serial is the one reason to refuse.
    card.khkh = "8010";
    card.snr = "5550001";
    EXPECT_THROW(issueMemberCard(db(), card), UserError);
    EXPECT_EQ(rowCount("fkb"), 1);
}

// Whoever calls the issue, a card without a number and texts longer than their columns hold are
// refused alike on both databases (SQLite would store them whole), naming the box; a text as
// long as its column is issued.
TEST_P(CardIssue, EmptyNumberAndTooLongTextsAreRefused) {
    // Gives the text of the refusal, or an empty string when the card was issued. An exception
    // other than UserError is not caught and fails the test.
    const auto issued = [this](const NewCard& card, CardKind kind) {
        try {
            kind == CardKind::Member ? issueMemberCard(db(), card) : issueOtherCard(db(), card);
        } catch (const UserError& e) {
            return e.text();
        }
        return QString();
    };
    const struct {
        const char* what;
        // A pointer to member lets one loop overwrite a different field in each case.
        QString NewCard::*field;
        QString text;
        QString told;
    } cases[] = {
        {"no number", &NewCard::khkh, "", "客户卡号不能为空！"},
        {"a number of 10,000 characters", &NewCard::khkh, QString(10000, u'8'),
         "卡号的长度不能超过20个字符！"},
        {"a number of 21", &NewCard::khkh, QString(21, u'8'), "卡号的长度不能超过20个字符！"},
        {"a serial of 41", &NewCard::snr, QString(41, u'5'), "ID卡编号的长度不能超过40个字符！"},
        {"a name of 81", &NewCard::khmc, QString(81, u'张'), "名称的长度不能超过80个字符！"},
        {"a phone of 41", &NewCard::tell, QString(41, u'1'), "电话的长度不能超过40个字符！"},
        {"a birthday of 11", &NewCard::csrq, "12-20-12-20", "生日的长度不能超过10个字符！"},
    };
    for (const CardKind kind : {CardKind::Member, CardKind::Other}) {
        for (const auto& c : cases) {
            // A new card each time, so an earlier bad field cannot cause the refusal.
            NewCard card;
            card.khkh = "8001";
            card.snr = "5550001";
            card.klx = kind == CardKind::Member ? "会员卡" : "临时卡";
            card.*c.field = c.text;
            EXPECT_EQ(issued(card, kind), c.told) << c.what;
            EXPECT_EQ(written(), QList<qint64>({0, 0, 0, 0, 0})) << c.what;
        }
    }
    // Exactly at the limits of 20, 40 and 80. Reading the name back and comparing it shows that it
    // was not cut.
    NewCard full;
    full.khkh = QString(20, u'8');
    full.snr = QString(40, u'5');
    full.khmc = QString(80, u'张');
    full.klx = "会员卡";
    EXPECT_EQ(issued(full, CardKind::Member), "");
    EXPECT_EQ(row("fkb", full.khkh).text("khmc"), full.khmc);
}

// Cash and balance are read and checked before the password is asked: below 0 (cash -50 would
// issue a card holding -50) or beyond what the columns hold on either database, the issue
// is refused and nothing is written.
TEST_P(CardIssue, AmountsAreCheckedBeforeThePassword) {
    // The message quotes the amount as it was typed. The bound itself is excluded, so 1e15 is
    // already too large.
    const QString tooLarge =
        QStringLiteral("“%1”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！");
    const struct {
        const char* cash;
        const char* balance;
        QString message;
    } cases[] = {
        {"-50", "-50", "收现不能小于零！"},
        {"0", "-50", "可消费金额不能小于零！"},
        {"1e20", "100", tooLarge.arg("1e20")},
        {"100", "1e15", tooLarge.arg("1e15")},
        {"nan", "100", tooLarge.arg("nan")},
        {"100", "inf", tooLarge.arg("inf")},
        {"1O0", "100", "发卡失败，请核对一下数据后，再重新发卡"},
    };
    for (const auto& c : cases) {
        fill({"会员卡", "5550001", "8001", "李四", "", c.cash, c.balance, "", "", {}});
        issue(); // no password dialog is queued: none may open
        EXPECT_EQ(dialogs.lastMessage(), c.message) << c.cash << " " << c.balance;
        EXPECT_EQ(written(), QList<qint64>({0, 0, 0, 0, 0})) << c.cash << " " << c.balance;
    }

    // The logic refuses them as well, whoever calls it.
    NewCard card;
    card.khkh = "8010";
    card.snr = "5550010";
    card.klx = "会员卡";
    // NaN is tried as well because every ordering comparison with it is false, so a check for
    // "below 0" alone would let it through.
    for (const auto& [cash, balance] :
         {std::pair{-50.0, 0.0}, std::pair{0.0, -50.0}, std::pair{std::nan(""), 10.0}}) {
        card.cash = cash;
        card.balance = balance;
        EXPECT_THROW(issueMemberCard(db(), card), UserError) << cash << " " << balance;
    }
    EXPECT_EQ(written(), QList<qint64>({0, 0, 0, 0, 0}));
}

// A failure half-way through an issue leaves no row of it behind.
TEST_P(CardIssue, FailureInTheMiddleWritesNothing) {
    {
        // Writes to this table fail as long as the object lives; the enclosing block ends the
        // fault before the next one is set up.
        FailingWrites failing(db(), "bkpzh");
        dialogs.modal([](QDialog& d) { typePassword(d, "1", "1"); });
        fill({"会员卡", "5550001", "8001", "李四", "", "100", "100", "", "", {}});
        issue();
        EXPECT_EQ(dialogs.lastMessage(), "发卡失败，请核对一下数据后，再重新发卡");
        EXPECT_EQ(written(), QList<qint64>({0, 0, 0, 0, 0}));
        EXPECT_EQ(window->Edit1->text(), "8001");

        // A vehicle card meets the same fault but reports it with its own message.
        fill({"临时卡", "", "C01", "", "", {}, {}, "", "", "自行车"});
        issue();
        EXPECT_EQ(dialogs.lastMessage(), "操作失败，请核对一下数据后，再重新办卡");
        EXPECT_EQ(written(), QList<qint64>({0, 0, 0, 0, 0}));
    }
    {
        // The photo is the last row written.
        FailingWrites failing(db(), "x_tpb");
        const QString photo = QDir(home()).filePath("p.bmp");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(photo, "BMP"));
        dialogs.file(photo);
        window->photo->BitBtn14->click();
        dialogs.modal([](QDialog& d) { typePassword(d, "1", "1"); });
        fill({"会员卡", "5550001", "8001", "李四", "", "100", "100", "", "", {}});
        window->ComboBox3->setCurrentText("现金"); // the vehicle type emptied it
        issue();
        EXPECT_EQ(dialogs.lastMessage(), "发卡失败，请核对一下数据后，再重新发卡");
        EXPECT_EQ(written(), QList<qint64>({0, 0, 0, 0, 0}));
        // A transaction left open would still be there when the next issue starts.
        EXPECT_FALSE(db().inTransaction());
    }
    // Nothing is filled in again: boxes and photo survived the failure, which is why the photo
    // table gets its row too.
    dialogs.modal([](QDialog& d) { typePassword(d, "1", "1"); });
    issue();
    EXPECT_EQ(written(), QList<qint64>({1, 1, 1, 1, 1})) << "the same boxes issue once the fault is gone";
}

VQ_DB_TESTS(CardIssue);
