/*
 * Drives the start, settlement and per-use charge dialogs the way a desk does: a card is swiped,
 * boxes are typed in and buttons clicked. Each test stores its cards first, queues a handler with
 * dialogs.modal and then calls swipe; the handler runs inside the dialog that the swipe opens, so
 * it has to be queued beforehand and has to leave the dialog closed. The checks after the swipe
 * compare messages, stored rows and printed pages. Messages and shown dialogs pile up until
 * dialogs.clear(), which the tests with two rides or charges call in between.
 */
#include "cards/photobox.h"
#include "platform/devices/simulatedidcardreader.h"
#include "rental/countcharge.h"
#include "rental/settlement.h"
#include "rental/vehiclestart.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/idcardfixture.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using namespace ridetest;
using namespace swipedesk;

namespace {

// The name is matched with its case: the start dialog's item list is "edit2", while the other
// dialogs have a line edit "Edit2". A name that is not there gives null, and the callers use the
// result unchecked.
QComboBox* combo(QDialog& d, const char* name) {
    return d.findChild<QComboBox*>(name);
}

// Selecting everything first makes the typed text replace the old one. The text goes in key by
// key, so a dialog also reacts to each unfinished text on the way; the settlement test counts the
// messages this causes.
void setBox(QDialog& d, const char* name, const QString& text) {
    auto* edit = d.findChild<QLineEdit*>(name);
    edit->selectAll();
    typeText(edit, text);
}

// The button tells a refusal from a finished write: after a refusal it is still enabled for
// another try, after a stored ride or charge whose receipt failed it is off.
bool confirmEnabled(QDialog& d) {
    return d.findChild<QPushButton*>("BitBtn1")->isEnabled();
}

} // namespace

class VehicleDialogs : public SwipeDesk {
protected:
    void SetUp() override {
        SwipeDesk::SetUp();
        // GoogleTest goes on with this function when the base SetUp skips or fails, so it has to
        // leave by itself before it builds on an unfinished fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        reader = std::make_unique<SimulatedIdCardReader>(cardFolder(), QDir(home()).filePath("dat/idcard"));
        // The dialogs get a plain pointer and the fixture keeps the ownership. The second folder
        // given to the reader, dat/idcard, is where the ride test later looks for leftover
        // personal data.
        setIdCardReader(reader.get());
    }
    void TearDown() override {
        // The pointer is withdrawn before the reader is destroyed, so nothing can reach a dead
        // object. This also runs after a skipped SetUp, when reader is still null and reset does
        // nothing.
        setIdCardReader(nullptr);
        reader.reset();
        SwipeDesk::TearDown();
    }

    // The folder is not created here. While it is missing the reader counts as not connected; once
    // it exists but is empty, the reader is there without a card on it.
    QString cardFolder() const { return QDir(home()).filePath("idcard-card"); }

    // An idle vehicle card of a type without a password.
    void addVehicle(const QString& khkh = "V01") {
        Card c;
        c.khkh = khkh;
        c.klx = "租车卡";
        c.kbz = "否";
        c.khmc = "3号车";
        c.tell = "";
        // With kzk at 10 the fee passes through the discount unchanged: the settlement shows 18
        // both before it in Edit9 and after it in Edit11.
        c.kzk = 10;
        c.ye = 0;
        addCard(db(), c);
    }

    // A count card with its uses; its type asks no password here.
    void addCountCard(double uses) {
        setCardType(db(), "次数卡", 0, false);
        Card c;
        c.khkh = "C01";
        c.klx = "次数卡";
        c.khmc = "李四";
        c.tell = "";
        // For a count card the balance column ye holds the remaining uses, so 3 here allows a
        // charge of 2 and leaves 1.
        c.ye = uses;
        c.cx = "单车";
        addCard(db(), c);
    }

    // Gives back the query standing on its first row, further rows being ignored, so a statement
    // without a where clause suits tests with a single card. A missing row is reported but does
    // not stop the test.
    Query row(const QString& statement) {
        Query q(db(), statement);
        q.exec();
        EXPECT_TRUE(q.next()) << statement.toStdString();
        return q;
    }

    // Picks one card by number for the test that has two. An absent card gives an empty text
    // without a failure, so compare the result with a text that is not empty.
    QString cardText(const QString& khkh, const char* column) {
        Query q(db(), "select * from fkb where khkh= :k");
        q.bind("k", khkh).exec();
        return q.next() ? q.text(column) : QString();
    }

    std::unique_ptr<SimulatedIdCardReader> reader;
};

// The road of a vehicle card: a start filled by the swipe and the renter from the ID card,
// then 41 minutes later a settlement filled by the swipe, the change against the deposit, the
// record and both receipts.
TEST_P(VehicleDialogs, VehicleRideStartsAndSettles) {
    addVehicle();
    // The card must lie on the reader before the swipe, because the handler reads it with BitBtn5
    // while the dialog is open.
    idcardfixture::layOnReader(cardFolder(), {}, idcardfixture::photo(Qt::darkGreen));
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormlsks");
        EXPECT_EQ(d.windowTitle(), "其它卡开始计时");
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "临时卡开始计时");
        expectBoxes(d, {{"Edit4", "2026-12-16 10:00:00"},
                        {"Edit1", "V01"},
                        {"Edit8", "3号车"},
                        {"Edit7", "租车卡"},
                        {"Edit6", "1"},
                        {"elsyj", "20"},
                        {"Edit3", "20"},
                        {"Edit9", ""},
                        {"Edit10", ""},
                        {"Edit11", ""}});
        EXPECT_EQ(combo(d, "edit2")->currentText(), "单车");
        EXPECT_EQ(combo(d, "ComboBox1")->currentText(), "现金");
        EXPECT_EQ(combo(d, "ComboBox1")->count(), 6);
        EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn4")->isVisible()) << "lending is on unless strghf is 否";

        // The deposit for one vehicle is 20, so three riders make 3 x 20 = 60.
        setBox(d, "Edit6", "3");
        EXPECT_EQ(box(d, "Edit3"), "60");
        combo(d, "ComboBox1")->setCurrentText("微信");
        click(d, "BitBtn5"); // 读身份证
        // The ID card fills name and number but has no phone, so Edit11 stays empty and is typed
        // by hand below; without a phone the start would be refused.
        expectBoxes(d, {{"Edit9", "王小明"}, {"Edit10", "11010119900307123X"}, {"Edit11", ""}});
        EXPECT_TRUE(d.findChild<PhotoBox*>("Image1")->hasPhoto());
        setBox(d, "Edit11", "13800000001");
        typeText(d.findChild<QLineEdit*>("Edit5"), "押身份证");
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    // The card is idle, so this swipe opens the start dialog. The start marks it as riding, and
    // that is why the same swipe later opens the settlement.
    swipe("V01");
    EXPECT_EQ(modalsShown(), QStringList({"TFormlsks"})) << "a type without a row asks no password";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();

    Query c = row("select * from fkb");
    EXPECT_EQ(c.text("sfzy"), "是");
    EXPECT_EQ(c.dateTime("kssj"), opening);
    EXPECT_DOUBLE_EQ(c.number("yjyj"), 60);
    EXPECT_EQ(c.number("xhrs"), 3);
    EXPECT_EQ(c.text("zwmc"), "微信");
    EXPECT_EQ(c.text("xmz"), "王小明");
    EXPECT_EQ(c.text("sfzhz"), "11010119900307123X");
    EXPECT_EQ(c.text("lxdh"), "13800000001");
    EXPECT_EQ(c.text("bzsm"), "押身份证");
    EXPECT_EQ(row("select * from js_fyb").text("xm"), "王小明");
    QImage stored;
    // Naming the format makes the load fail if the photo was stored as anything but a JPG.
    ASSERT_TRUE(stored.loadFromData(row("select * from x_xhtpb").bytes("tp"), "JPG"));
    EXPECT_FALSE(QFileInfo::exists(QDir(home()).filePath("dat/idcard/wz.txt"))) << "no personal data left";
    // An assertion that ends the test, since pages[0] is read right after it and must exist.
    ASSERT_EQ(output->printed(), 1);
    const QString startReceipt = output->pages[0].text();
    // The last entry expects the remark and the payment method side by side with one space between
    // them.
    for (const char* shown :
         {"租车开始计时单", "V01", "单车", "60", "王小明", "13800000001", "押身份证 微信"})
        EXPECT_TRUE(startReceipt.contains(QString::fromUtf8(shown))) << shown;

    // 41 minutes: step 2 of the ladder (6) for each of three vehicles; goods 4 on account.
    addGoodsLine(db(), "V01", 4);
    clock.set(opening.addSecs(41 * 60));
    // Forgets the dialogs and messages of the start, so that the checks after the second swipe see
    // the settlement alone.
    dialogs.clear();
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormlsjs");
        EXPECT_EQ(d.windowTitle(), "其它卡结束计时(收银管理)");
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "临时卡结束计时");
        // The figures follow from each other: 41 minutes are 0.68 hours, shown as 0.7; the fee is
        // 6 x 3 = 18; with goods of 4 the total is 22; and 60 of deposit less 22 gives back 38.
        expectBoxes(d, {{"Edit1", "V01"},
                        {"Edit8", "3号车"},
                        {"Edit2", "单车"},
                        {"Edit7", "租车卡"},
                        {"Edit10", "10"},
                        {"Edit12", "2026-12-16 10:00:00"},
                        {"Edit4", "2026-12-16 10:41:00"},
                        {"Edit5", "0.7"},
                        {"Edit3", "60"},
                        {"Edit16", "3"},
                        {"Edit13", "押身份证"},
                        {"Edit9", "18"},
                        {"Edit11", "18"},
                        {"Edit14", "4"},
                        {"Edit15", "22"},
                        {"Edit6", "38"},
                        {"Edit23", "王小明"},
                        {"Edit25", "11010119900307123X"},
                        {"Edit24", "13800000001"}});
        // The method chosen at the start is offered again. The handler then changes it to 现金, and
        // the record has to hold the changed one.
        EXPECT_EQ(combo(d, "ComboBox1")->currentText(), "微信");
        EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn5")->isVisible());
        EXPECT_TRUE(d.findChild<QPushButton*>("BitBtn6")->isVisible());
        // A typed total replaces the computed 22 and the change follows at once: 60 - 75 = -15,
        // then 60 - 25 = 35. The record must keep the typed 25.
        setBox(d, "Edit15", "75");
        EXPECT_EQ(box(d, "Edit6"), "-15") << "negative: the renter owes";
        setBox(d, "Edit15", "25");
        EXPECT_EQ(box(d, "Edit6"), "35");
        combo(d, "ComboBox1")->setCurrentText("现金");
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("V01");
    EXPECT_EQ(modalsShown(), QStringList({"TFormlsjs"}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();

    Query rec = row("select * from js_jsmxb");
    EXPECT_EQ(rec.text("djh"), "XH26121600100001");
    EXPECT_DOUBLE_EQ(rec.number("zjer"), 25);
    // The goods keep their own 4 in the record although the total was typed over.
    EXPECT_DOUBLE_EQ(rec.number("spzkhje"), 4);
    EXPECT_DOUBLE_EQ(rec.number("yjje"), 60);
    EXPECT_EQ(rec.text("skfs"), "现金");
    EXPECT_EQ(rec.text("kbz"), "否");
    EXPECT_EQ(rec.text("xmz"), "王小明");
    EXPECT_EQ(rec.dateTime("kssj"), opening);
    Query freed = row("select * from fkb");
    // Freeing the card clears the payment method but keeps the item, which can serve the next
    // renter.
    EXPECT_EQ(freed.text("sfzy"), "否");
    EXPECT_EQ(freed.text("cx"), "单车");
    EXPECT_EQ(freed.text("zwmc"), "");
    // The goods line that was on account is marked as paid by the same settlement.
    EXPECT_EQ(row("select * from js_spxhmxb").text("sfjz"), "是");
    ASSERT_EQ(output->printed(), 2);
    const QString settleReceipt = output->pages[1].text();
    for (const char* shown : {"租车结束计时单", "V01", "25", "60", "现金", "2026-12-16 10:41:00"})
        EXPECT_TRUE(settleReceipt.contains(QString::fromUtf8(shown))) << shown;
}

// A count card goes to the per-use charge: confirming takes the uses and writes the record;
// a card without enough uses is refused with the message.
TEST_P(VehicleDialogs, CountCardTakesItsUses) {
    addCountCard(3);
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "TFormcssy");
        EXPECT_EQ(d.windowTitle(), "次数卡收银管理");
        expectBoxes(d, {{"Edit1", "C01"},
                        {"Edit8", "李四"},
                        {"Edit7", "次数卡"},
                        {"Edit6", "3"},
                        {"Edit10", "8"},
                        {"Edit9", "1"},
                        {"Edit11", "1"},
                        {"Edit2", "单车"},
                        {"Edit3", "0"},
                        {"Edit5", "0"},
                        {"Edit4", "2026-12-16 10:00:00"}});
        // Hidden boxes are still found by name and still hold the values compared above; they are
        // just not shown for this kind of card.
        for (const char* hidden : {"Edit2", "Edit3", "Edit12", "Edit4", "Edit5"})
            EXPECT_FALSE(d.findChild<QLineEdit*>(hidden)->isVisible()) << hidden;
        setBox(d, "Edit9", "2");
        EXPECT_EQ(box(d, "Edit11"), "2") << "a count card pays the uses as typed";
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("C01");
    EXPECT_EQ(modalsShown(), QStringList({"TFormcssy"}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(row("select * from fkb").number("ye"), 1);
    Query rec = row("select * from js_jsmxb");
    EXPECT_EQ(rec.number("zjer"), 2);
    // The record keeps the uses before and after the charge: 3, less the 2 taken, leaves 1.
    EXPECT_EQ(rec.number("yye"), 3);
    EXPECT_EQ(rec.number("xye"), 1);
    ASSERT_EQ(output->printed(), 1);
    const QString receipt = output->pages[0].text();
    for (const char* shown : {"次数卡消费单", "C01", "李四", "2026-12-16 10:00:00", "管理员"})
        EXPECT_TRUE(receipt.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(output->pages[0].jobName, "fyjsbbc");

    dialogs.clear();
    // The card now holds one use and two are asked for. The refusal leaves the dialog open with
    // its confirm button on, so the handler cancels to let the swipe return.
    dialogs.modal([](QDialog& d) {
        setBox(d, "Edit9", "2");
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(confirmEnabled(d));
        click(d, "BitBtn2");
    });
    swipe("C01");
    EXPECT_EQ(dialogs.messages(), QStringList({kNotEnoughUsesMessage}));
    EXPECT_EQ(row("select * from fkb").number("ye"), 1);
    EXPECT_EQ(rowCount("js_jsmxb"), 1);
}

// Amounts are checked before the confirm button goes off: a bad total leaves the dialog
// usable and nothing written; then it settles once.
TEST_P(VehicleDialogs, SettlementChecksBeforeItConfirms) {
    addVehicle();
    // The ride is written straight into the row, because the start dialog could not store a
    // payment method that its list does not offer. The start lies 41 minutes before the clock's
    // time.
    Query ride(db(), "update fkb set sfzy= :s,kssj= :k,yjyj= :y,zwmc= :z where khkh= :khkh");
    ride.bind("s", "是").bindDateTime("k", opening.addSecs(-41 * 60)).bindMoney("y", 20).bind("z", "旧方式");
    ride.bind("khkh", "V01");
    ride.exec();
    dialogs.modal([](QDialog& d) {
        // The unknown method leaves nothing selected, so the first confirm is refused for the
        // missing method before any total is typed.
        EXPECT_EQ(combo(d, "ComboBox1")->currentIndex(), -1) << "a method no longer in the list";
        click(d, "BitBtn1");
        EXPECT_TRUE(confirmEnabled(d));
        combo(d, "ComboBox1")->setCurrentText("银行卡");
        // Typing "abc" gives a message after each of its three keys and a fourth at the confirm.
        // For "-1" the lone "-" gives one, and the finished number is then refused as negative.
        for (const char* typed : {"abc", "-1"}) {
            setBox(d, "Edit15", typed);
            click(d, "BitBtn1");
            EXPECT_TRUE(confirmEnabled(d)) << typed;
            EXPECT_TRUE(d.isVisible()) << typed;
        }
        // Emptying the box brings no message, unlike the unfinished texts above: an empty total is
        // taken as 0.
        d.findChild<QLineEdit*>("Edit15")->clear();
        click(d, "BitBtn1"); // an emptied total settles as 0
        EXPECT_FALSE(d.isVisible());
    });
    swipe("V01");
    // Each key that leaves the total no number is said at once, then again at 确定.
    EXPECT_EQ(dialogs.messages(), (QStringList{"收款方式不能为空！", "“a”不是有效的数字！", "“ab”不是有效的数字！",
                                               "“abc”不是有效的数字！", "“abc”不是有效的数字！",
                                               "“-”不是有效的数字！", kVehicleNegativeTotalMessage}));
    Query rec = row("select * from js_jsmxb");
    EXPECT_EQ(rec.number("zjer"), 0);
    EXPECT_EQ(rec.text("skfs"), "银行卡");
    EXPECT_EQ(rowCount("js_jsmxb"), 1);
}

// A start whose receipt fails stays open but writes once; the phone's refusals put the focus
// on the phone; a deposit below 0 is refused.
TEST_P(VehicleDialogs, StartRefusesAndConfirmsOnce) {
    addVehicle();
    // Without this table the start receipt cannot be made, which lets the failure come after the
    // ride is already stored.
    scratch().execute("drop table tb_ffyksbb");
    dialogs.modal([this](QDialog& d) {
        auto* phone = d.findChild<QLineEdit*>("Edit11");
        setBox(d, "Edit11", "1380000000");
        click(d, "BitBtn1");
        EXPECT_EQ(d.focusWidget(), phone);
        setBox(d, "Edit11", "13800000001");
        setBox(d, "Edit3", "-5");
        click(d, "BitBtn1");
        setBox(d, "Edit3", "20");
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible()) << "the receipt failed after the start was stored";
        EXPECT_FALSE(confirmEnabled(d));
        // The clock moves on before the second click, so a repeated write would show as a start
        // time later than opening.
        clock.advance(5);
        click(d, "BitBtn1");
        click(d, "BitBtn2");
    });
    swipe("V01");
    const QStringList messages = dialogs.messages();
    // Two refusals and the receipt's error make three, so the click on the disabled button added
    // no message. The wording of the third is not compared.
    ASSERT_EQ(messages.size(), 3) << messages.join("|").toStdString();
    EXPECT_EQ(messages[0], kPhoneLengthMessage);
    EXPECT_EQ(messages[1], kNegativeDepositMessage);
    Query c = row("select * from fkb");
    EXPECT_EQ(c.text("sfzy"), "是");
    EXPECT_EQ(c.dateTime("kssj"), opening) << "written once";
    EXPECT_EQ(rowCount("js_fyb"), 0) << "no ID number: nobody registered";
}

// The ID-card reader's failures leave the boxes as they were; a photo comes from a file,
// a file that is gone clears it, cancelling keeps it.
TEST_P(VehicleDialogs, ReaderFailuresAndPhotoFromFile) {
    addVehicle();
    const QString picture = QDir(home()).filePath("renter.bmp");
    ASSERT_TRUE(idcardfixture::photo(Qt::yellow).save(picture, "BMP"));
    dialogs.modal([&](QDialog& d) {
        auto* photo = d.findChild<PhotoBox*>("Image1");
        EXPECT_EQ(qobject_cast<QGroupBox*>(photo->parentWidget())->title(), "照片");
        // A name typed by hand beforehand shows that a failed reading does not overwrite or empty
        // the boxes.
        setBox(d, "Edit9", "手写");
        click(d, "BitBtn5"); // no reader
        // Creating the empty folder turns the missing reader into one without a card. The single
        // message expected at the end belongs to the click before this line.
        QDir().mkpath(cardFolder());
        click(d, "BitBtn5"); // a reader without a card: silent
        EXPECT_EQ(box(d, "Edit9"), "手写");
        EXPECT_TRUE(box(d, "Edit10").isEmpty());

        dialogs.file(picture);
        click(d, "BitBtn7");
        EXPECT_TRUE(photo->hasPhoto());
        // An empty path stands for a cancelled file choice, which differs from the path below that
        // names a file nobody created.
        dialogs.file(QString());
        click(d, "BitBtn7");
        EXPECT_TRUE(photo->hasPhoto()) << "cancelled";
        dialogs.file(QDir(home()).filePath("gone.bmp"));
        click(d, "BitBtn7");
        EXPECT_FALSE(photo->hasPhoto());
        click(d, "BitBtn2");
    });
    swipe("V01");
    EXPECT_EQ(dialogs.messages(), QStringList({"打开设备失败"}));
}

// The photos are kept by ID number: a start with a photo and no ID number asks first. "否"
// leaves the dialog open on the ID box with nothing written; with the ID number typed the
// start keeps the photo under it. "是" starts without the photo.
TEST_P(VehicleDialogs, PhotoWithoutIdNumberAsksFirst) {
    // Two cards, because the first start leaves V01 riding and the second answer needs an idle
    // one.
    addVehicle("V01");
    addVehicle("V02");
    const QString picture = QDir(home()).filePath("renter.bmp");
    ASSERT_TRUE(idcardfixture::photo(Qt::yellow).save(picture, "BMP"));
    const auto start = [&](const std::function<void(QDialog&)>& confirm) {
        // The handler runs at the later swipe, when the function passed to start may already be
        // gone, so confirm is captured by copy. The picture's path lives as long as the test and
        // can be held by reference.
        dialogs.modal([&, confirm](QDialog& d) {
            dialogs.file(picture);
            click(d, "BitBtn7");
            setBox(d, "Edit9", "王小明");
            setBox(d, "Edit11", "13800000001");
            confirm(d);
        });
    };

    dialogs.answer(Answer::No);
    start([&](QDialog& d) {
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialogs.shown().last().caption, "询问");
        EXPECT_EQ(dialogs.lastMessage(), kPhotoWithoutIdQuestion);
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>("Edit10"));
        // Row counts cannot be negative, so a sum of 0 shows that both tables are empty. This is
        // checked inside the handler, before the second confirm writes.
        EXPECT_EQ(rowCount("x_xhtpb") + rowCount("js_fyb"), 0) << "nothing written";
        EXPECT_EQ(cardText("V01", "sfzy"), "否");
        setBox(d, "Edit10", "11010119900307123X");
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("V01");
    EXPECT_EQ(row("select sfzh from x_xhtpb").text("sfzh"), "11010119900307123X");

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    start([&](QDialog& d) {
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
    });
    swipe("V02");
    EXPECT_EQ(dialogs.messages(), QStringList{kPhotoWithoutIdQuestion});
    EXPECT_EQ(cardText("V02", "sfzy"), "是");
    // The one photo is that of V01; the start of V02 went through without adding its own.
    EXPECT_EQ(rowCount("x_xhtpb"), 1) << "no photo without an ID number";
}

// The deposit: the riders multiply the item's deposit per vehicle; another item shows its
// deposit for one vehicle until the riders are typed again; no item, no deposit.
TEST_P(VehicleDialogs, StartDepositFollowsItemAndRiders) {
    addVehicle();
    dialogs.modal([](QDialog& d) {
        QComboBox* items = combo(d, "edit2");
        setBox(d, "Edit6", "3");
        EXPECT_EQ(box(d, "Edit3"), "60");
        const int pair = items->findText("双人车"); // 50 a vehicle
        items->setCurrentIndex(pair);
        // Setting the index from code does not make Qt emit activated, which is the signal of a
        // user's choice, so the test emits it itself.
        emit items->activated(pair);
        // The riders stay at 3 but the deposit shows 50 and not 150. Typing the riders again
        // brings the product back: 2 x 50 = 100.
        expectBoxes(d, {{"Edit3", "50"}, {"elsyj", "50"}, {"Edit6", "3"}});
        setBox(d, "Edit6", "2");
        EXPECT_EQ(box(d, "Edit3"), "100");
        setBox(d, "Edit6", "x");
        EXPECT_EQ(box(d, "Edit3"), "100") << "not a number: the deposit stays";
        items->setCurrentIndex(-1);
        emit items->activated(-1);
        expectBoxes(d, {{"Edit3", ""}, {"elsyj", "0"}});
        click(d, "BitBtn2");
    });
    swipe("V01");
    EXPECT_EQ(row("select * from fkb").text("sfzy"), "否") << "cancelled: nothing written";
}

// A per-use charge whose receipt fails stays open with its uses taken once.
TEST_P(VehicleDialogs, CountChargeChargesOnce) {
    addCountCard(3);
    // The per-use receipt depends on this table; dropping it makes the printing fail once the use
    // has been taken.
    scratch().execute("drop table tb_fyjsbb");
    dialogs.modal([](QDialog& d) {
        // The use count is left at its initial 1, so 3 uses become 2. A second charge by the
        // repeated click would leave 1 and a second record.
        click(d, "BitBtn1");
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(confirmEnabled(d));
        click(d, "BitBtn1");
        click(d, "BitBtn2");
    });
    swipe("C01");
    EXPECT_EQ(dialogs.messages().size(), 1) << "the receipt's error";
    EXPECT_EQ(row("select * from fkb").number("ye"), 2);
    EXPECT_EQ(rowCount("js_jsmxb"), 1);
}

VQ_DB_TESTS(VehicleDialogs);
