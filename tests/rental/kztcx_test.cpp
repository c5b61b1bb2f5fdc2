/*
 * Exercises the consumption records window on rows booked through the ride and charge helpers or
 * inserted directly. SetUp prepares the cards, each test adds its records, and `open()` then
 * builds the window, so that what it reads on opening is already there. `act()` carries a void or
 * its undoing through the window: it lists everything, makes the record current, queues the answer
 * and presses the button. The tests then compare the messages, the current grid row and the stored
 * card and record. Reprints go to a recording output, whose pages are read back as text.
 */
#include "cards/photobox.h"
#include "platform/grid/querygrid.h"
#include "rental/kztcx.h"
#include "rental/recordvoid.h"
#include "shell/global.h"
#include "shell/statuspanels.h"
#include "tests/goods/goodsfixture.h"
#include "tests/rental/recordrows.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/snapshot.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

using namespace recordtest;
using ridetest::addCard;
using ridetest::Card;

// The consumption records window: the list and its figures, voiding and its undoing of each
// kind of record as the operator does them, the reprints and the renter's photo.
class RecordsWindow : public RecordsDbTest {
protected:
    // One card for each kind of record: member card 1001 with 100 in money, vehicle card V01, and
    // count card C01 with 10 uses. The balances expected in the tests start from these.
    void SetUp() override {
        RecordsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ridetest::addBicycle(db());
        // The reprint test looks for this name on every receipt.
        globalSettings->strsydw = "快乐车行";
        Card member;
        member.ye = 100;
        addCard(db(), member);
        addCard(db(), vehicleCard());
        addCard(db(), countCard(10));
        output = std::make_unique<RecordingOutput>();
    }
    // The window goes first, while the output and everything the base fixture set up still exist.
    void TearDown() override {
        window.reset();
        output.reset();
        RecordsDbTest::TearDown();
    }

    void open() {
        window = std::make_unique<TFormkztcx>();
        window->resize(1280, 700);
        window->show();
        // Borrowed from the window: the pointer is good only until the window is reset or opened
        // anew.
        grid = window->DBGrid1;
    }
    void query() { click(*window, "BitBtn3"); }
    // Lists every record and makes the record of the bill number current.
    void select(const QString& djh) {
        // The window opens with a range of one month; with both dates empty, the day of a record
        // cannot keep it off the list. The other filters stay as the test left them.
        setBox(*window, "Edit1", "");
        setBox(*window, "Edit2", "");
        query();
        ASSERT_TRUE(grid->locate("djh", djh)) << djh.toStdString();
    }
    // The operator's void (or its undoing) of the record, answering the question.
    void act(const char* button, const QString& djh, Answer answer = Answer::Yes) {
        // Selecting runs the query again, so the button always meets a fresh list here; a test
        // that needs a stale one must press the button itself. The answer is queued before the
        // click because the question is asked and answered within it.
        select(djh);
        dialogs.answer(answer);
        click(*window, button);
    }
    QString status(int panel) { return window->sb1->text(panel); }

    std::unique_ptr<RecordingOutput> output;
    std::unique_ptr<TFormkztcx> window;
    QueryGrid* grid = nullptr;
};

TEST_P(RecordsWindow, OpensWithItsChoicesAndListsNothing) {
    Query op(db(), "insert into userk(dm,loginuser,userid) values(:dm,:n,:id)");
    op.bind("dm", "wang").bind("n", "王五").bind("id", "002");
    op.exec();
    open();
    EXPECT_EQ(window->windowTitle(), "消费明细查询");
    EXPECT_EQ(boxText(*window, "Edit1"), "2026-11-16");
    EXPECT_EQ(boxText(*window, "Edit2"), "2026-12-16");
    EXPECT_EQ(boxText(*window, "Edit3"), "");
    const QStringList types = {"所有", "次数卡", "年卡", "半年卡", "季卡", "月卡", "会员卡"};
    ASSERT_EQ(window->ComboBox1->count(), types.size());
    for (int i = 0; i < types.size(); ++i)
        EXPECT_EQ(window->ComboBox1->itemText(i), types[i]);
    EXPECT_EQ(window->ComboBox2->currentText(), "所有");
    EXPECT_TRUE(window->ComboBox2->isEditable()) << "an operator's name may be typed";
    EXPECT_EQ(window->ComboBox3->count(), 7);
    EXPECT_EQ(window->ComboBox3->currentText(), "所有");
    EXPECT_TRUE(window->rb1->isChecked());
    EXPECT_FALSE(grid->isOpen()) << "nothing runs before 查询";
    EXPECT_FALSE(window->BitBtn8->isVisible()) << "读卡 is not shown";
    const QStringList titles = gridtest::titles(*grid);
    EXPECT_EQ(titles.first(), "卡号");
    EXPECT_EQ(titles.last(), "身份证号");
    EXPECT_EQ(titles.size(), 26);
}

TEST_P(RecordsWindow, FiltersCountAndTotal) {
    // Records of other days, types, operators and methods, one voided, one paid by a member card.
    const struct {
        const char* khkh;
        // The card that paid, when it is not the record's own. The search looks here too: "100"
        // finds the two records of 1001 and also V01's, which 1002 paid.
        const char* jzkh;
        const char* klx;
        const char* czy;
        const char* skfs;
        const char* sfzf;
        QDate drq;
        // Each amount is double the one before, so a total tells exactly which records were
        // counted: 70 can only be 10 + 20 + 40, and 130 only 10 + 40 + 80.
        double zjer;
    } rows[] = {
        {"1001", "", "会员卡", "管理员", "会员卡", "否", QDate(2026, 12, 16), 10},
        {"1001", "", "会员卡", "王五", "会员卡", "是", QDate(2026, 12, 10), 20},
        {"V01", "1002", "租车卡", "管理员", "现金", "否", QDate(2026, 12, 1), 40},
        {"V02", "", "租车卡", "王五", "微信", "否", QDate(2026, 11, 1), 80},
    };
    for (const auto& r : rows) {
        Query q(db(), "insert into js_jsmxb(khkh,jzkh,klx,czy,skfs,sfzf,drq,zjer) "
                      "values(:khkh,:jzkh,:klx,:czy,:skfs,:sfzf,:drq,:zjer)");
        q.bind("khkh", r.khkh)
            .bind("jzkh", r.jzkh)
            .bind("klx", r.klx)
            .bind("czy", r.czy)
            .bind("skfs", r.skfs);
        q.bind("sfzf", r.sfzf).bindDate("drq", r.drq).bindMoney("zjer", r.zjer);
        q.exec();
    }
    ridetest::setCardType(db(), "会员卡", 10, true);
    Query type(db(), "insert into fyklxb(klx) values(:klx)");
    type.bind("klx", "租车卡");
    type.exec();
    open();
    const struct {
        const char* card;
        // Both ends of the range count: from 2026-12-10 to the same day finds that day's record.
        // One end may stay empty: up to 2026-12-01 gives 40 + 80 = 120.
        const char* from;
        const char* to;
        const char* klx;
        const char* czy;
        const char* skfs;
        // rb1 lists voided and valid records alike, rb2 only the valid ones (10 + 40 + 80 = 130),
        // rb3 only the voided one (20).
        const char* voided;
        int rows;
        // The total follows the list, voided records included when they are listed. With no rows
        // it reads "0", not blank.
        const char* total;
    } cases[] = {
        {"", "2026-11-16", "2026-12-16", "所有", "所有", "所有", "rb1", 3, "70"},
        {"", "", "", "所有", "所有", "所有", "rb1", 4, "150"},
        {"100", "", "", "所有", "所有", "所有", "rb1", 3, "70"}, // 1002 paid for V01
        {"", "2026-12-10", "2026-12-10", "所有", "所有", "所有", "rb1", 1, "20"},
        {"", "", "2026-12-01", "所有", "所有", "所有", "rb1", 2, "120"},
        {"", "", "", "会员卡", "所有", "所有", "rb1", 2, "30"},
        {"", "", "", "所有", "王五", "所有", "rb1", 2, "100"},
        {"", "", "", "所有", "所有", "微信", "rb1", 1, "80"},
        {"", "", "", "所有", "所有", "所有", "rb2", 3, "130"},
        {"", "", "", "所有", "所有", "所有", "rb3", 1, "20"},
        {"9", "", "", "所有", "所有", "所有", "rb1", 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + "|" + c.from + "|" + c.to + "|" + c.klx + "|" + c.czy + "|" +
                     c.skfs);
        // The same window serves all the cases, so each one sets every filter; a value left from
        // the case before would narrow the next list.
        setBox(*window, "Edit3", c.card);
        setBox(*window, "Edit1", c.from);
        setBox(*window, "Edit2", c.to);
        window->ComboBox1->setCurrentText(QString::fromUtf8(c.klx));
        window->ComboBox2->setCurrentText(QString::fromUtf8(c.czy));
        window->ComboBox3->setCurrentText(QString::fromUtf8(c.skfs));
        control<QRadioButton>(*window, c.voided)->setChecked(true);
        query();
        EXPECT_EQ(grid->recordCount(), c.rows);
        EXPECT_EQ(status(0), "总记录数：");
        EXPECT_EQ(status(1), QString::number(c.rows));
        EXPECT_EQ(status(2), "总优惠后金额：");
        EXPECT_EQ(status(3), c.total);
    }
    // December has 31 days: a date that does not exist is reported to the operator by the text
    // typed.
    setBox(*window, "Edit1", "2026-12-32");
    query();
    EXPECT_EQ(dialogs.lastMessage(), "“2026-12-32”不是有效的日期！");
}

// A member ride with goods: the void gives the money and the points back and deletes the goods
// lines; the row turns red; the undoing is refused because the lines are gone.
TEST_P(RecordsWindow, VoidsAMemberRide) {
    const QString djh = memberRide(db(), "1001", 20, 8); // 100 -> 72, 2.8 points
    open();
    act("BitBtn4", djh);
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要作废本条选择的记录吗？", "消费作废成功！"}));
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 100);
    // Compared with a tolerance, since 2.8 has no exact binary form and adding it and taking it
    // away may leave a tiny rest.
    EXPECT_NEAR(cardNumber(db(), "1001", "yjf"), 0, 1e-9);
    EXPECT_EQ(goodsLines(db(), djh), 0);
    EXPECT_EQ(pointsRows(db(), djh, "是"), 1);
    EXPECT_EQ(grid->text("sfzf"), "是") << "the list shows the record as it is now";
    EXPECT_EQ(grid->text("djh"), djh) << "on the same record";
    EXPECT_EQ(shared.selectedRecordId, recordId(db(), djh));
    // The colour is asked of the model, so the check does not depend on how the row is painted,
    // selected or not.
    const QModelIndex cell = grid->model()->index(grid->currentRecord(), 0);
    EXPECT_EQ(grid->model()->data(cell, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    snapshot(window.get(), "voided");

    dialogs.clear();
    act("BitBtn7", djh);
    EXPECT_EQ(dialogs.lastMessage(), kUnvoidGoodsGoneMessage);
    EXPECT_EQ(recordText(db(), djh, "sfzf"), "是");
    // The refused undoing takes nothing: had it charged the card again, the balance would be back
    // at 72.
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 100);
}

// Without goods a member ride's void is undone; so are a vehicle ride's and a count-card
// charge's, each moving what it moved.
TEST_P(RecordsWindow, VoidsAndUndoesEachKind) {
    const QString ride = memberRide(db(), "1001", 20);
    const QString vehicle = vehicleRide(db(), 35);
    const QString uses = countCharge(db(), 2);
    open();
    const struct {
        QString djh;
        const char* card;
        // The balance with the charge in place, which the undoing must restore, and the balance
        // after the void. The member card goes 80, 100, 80 and the count card 8, 10, 8; the
        // vehicle card stays at 0, as the ride was not paid from it.
        double before, voided;
    } cases[] = {{ride, "1001", 80, 100}, {vehicle, "V01", 0, 0}, {uses, "C01", 8, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        dialogs.clear();
        act("BitBtn4", c.djh);
        EXPECT_EQ(dialogs.lastMessage(), "消费作废成功！");
        EXPECT_DOUBLE_EQ(cardNumber(db(), c.card, "ye"), c.voided);
        EXPECT_EQ(recordText(db(), c.djh, "sfzf"), "是");
        act("BitBtn7", c.djh);
        // The messages are cleared once per record, so the first two are still the question and
        // success of the void.
        EXPECT_EQ(dialogs.messages().mid(2),
                  QStringList({"您确定要取消作废本条选择的记录吗？", "取消成功！"}));
        EXPECT_DOUBLE_EQ(cardNumber(db(), c.card, "ye"), c.before);
        EXPECT_EQ(recordText(db(), c.djh, "sfzf"), "否");
    }
    // The 20 charged earned 2 points, one for every ten; the void took them and the undoing must
    // return them.
    EXPECT_NEAR(cardNumber(db(), "1001", "yjf"), 2, 1e-9) << "the ride's points are back";
}

// What the window refuses, and what another desk did since the list was read.
TEST_P(RecordsWindow, Refusals) {
    const QString djh = memberRide(db(), "1001", 20);
    open();
    act("BitBtn4", djh, Answer::No);
    EXPECT_EQ(recordText(db(), djh, "sfzf"), "否") << "No changes nothing";

    select(djh);
    // Voided behind the window's back: its list still shows the record as valid. The button is
    // then pressed directly, because `act()` would read the list again and lose that difference.
    voidConsumption(db(), recordId(db(), djh)); // another desk, after the list was read
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    click(*window, "BitBtn4");
    EXPECT_EQ(dialogs.lastMessage(), kAlreadyVoidedMessage);
    // A second refund of 20 would make it 120.
    EXPECT_DOUBLE_EQ(cardNumber(db(), "1001", "ye"), 100) << "refunded once";
    EXPECT_EQ(grid->text("sfzf"), "是") << "the list was read again";

    dialogs.clear();
    // This time the list already shows the record as voided; the question still comes first and
    // the refusal after it.
    act("BitBtn4", djh);
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要作废本条选择的记录吗？", kAlreadyVoidedMessage}));

    // Starts a minute after the first ride, so the two differ in their start. It is valid, so
    // there is no void to undo.
    const QString second = memberRide(db(), "1001", 30, 0, startedAt.addSecs(60));
    dialogs.clear();
    act("BitBtn7", second);
    EXPECT_EQ(dialogs.lastMessage(), kNotVoidedMessage);

    // With the card's row gone there is nowhere to pay the money back, so the void must be refused
    // and the record stay valid.
    Query refund(db(), "delete from fkb where khkh= :k");
    refund.bind("k", "1001");
    refund.exec();
    dialogs.clear();
    act("BitBtn4", second);
    EXPECT_EQ(dialogs.lastMessage(), kVoidCardGoneMessage.arg("1001"));
    EXPECT_EQ(recordText(db(), second, "sfzf"), "否");
}

// The reprints show the record's own values: its deposit, its balances, its operator; each
// kind of record gets its own receipt.
TEST_P(RecordsWindow, ReprintsEachKindFromTheRecord) {
    // 20 for the ride and 8 for goods: the receipt must show 28 in all and the balance going from
    // 100 to 72.
    const QString ride = memberRide(db(), "1001", 20, 8);
    const QString vehicle = vehicleRide(db(), 35);
    const QString uses = countCharge(db(), 2);
    // A vehicle ride paid by member card 1001, written directly with its own operator. The payer's
    // discount jzzk is 9 while kzk is 10, so the receipt shows which of the two it takes; 30 at
    // nine tenths is the 27 charged.
    Query paid(db(),
               "insert into js_jsmxb(djh,khkh,khmc,klx,kzk,sflb,zje,zkhje,zjer,yjje,skfs,kbz,jzkh,jzxm,jzzk,"
               "xhrs,bzsm,czy,sfzf) values(:djh,:khkh,:khmc,:klx,10,:sflb,30,27,27,50,:skfs,:kbz,:jzkh,"
               ":jzxm,9,2,:bzsm,:czy,:sfzf)");
    paid.bind("djh", "XH26121600200001").bind("khkh", "V02").bind("khmc", "5号车").bind("klx", "租车卡");
    paid.bind("sflb", "双人车")
        .bind("skfs", "会员卡")
        .bind("kbz", "否")
        .bind("jzkh", "1001")
        .bind("jzxm", "张三");
    paid.bind("bzsm", "两人").bind("czy", "王五").bind("sfzf", "否");
    paid.exec();
    // The item's deposit today is not the one the ride took.
    Query item(db(), "update js_xmb set je= 80 where sflb= :s");
    item.bind("s", "单车");
    item.exec();
    // Someone else is at the desk when the receipts are reprinted; they must still name the
    // operator stored in each record.
    shared.operatorName = "另一个收银员";
    open();

    const struct {
        QString djh;
        const char* title;
        // Captions and the values expected in the cell that follows each of them on the page.
        QList<std::pair<const char*, const char*>> cells;
    } cases[] = {
        {ride,
         "会员卡结束计时单",
         {{"卡号", "1001"},
          {"收费项目", "单车"},
          {"押金", "0"},
          {"计时优惠后金额", "20"},
          {"商品消费金额", "8"},
          {"合计消费金额", "28"},
          {"消费前卡中金额", "100"},
          {"消费后卡中金额", "72"},
          {"付款方式", "会员卡"},
          {"开始时间", "2026-12-16 09:19:00"},
          {"操作员", "管理员"}}},
        {vehicle,
         "租车结束计时单",
         {{"车号", "V01"}, {"押金", "50"}, {"合计金额", "35"}, {"收款方式", "微信"}, {"操作员", "管理员"}}},
        {uses,
         "次数卡消费单",
         {{"卡号", "C01"},
          {"消费次数", "2"},
          {"合计次数", "2"},
          {"消费前卡中次数", "10"},
          {"消费后卡中次数", "8"}}},
        {"XH26121600200001",
         "租车结束计时单（会员卡结帐）",
         {{"车号", "V02"},
          {"押金", "50"},
          {"合计金额", "27"},
          {"付款会员卡号", "1001"},
          {"会员姓名", "张三"},
          {"会员卡折扣", "9"},
          {"消费人数", "2"},
          {"备注", "两人"},
          {"操作员", "王五"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        select(c.djh);
        const int before = static_cast<int>(output->pages.size());
        click(*window, "BitBtn9");
        // Exactly one page for each click; fatal, because the lines below read the last page.
        ASSERT_EQ(output->pages.size(), before + 1);
        const RecordingOutput::Page& page = output->pages.last();
        EXPECT_EQ(page.kind, "preview");
        const QString paper = page.text();
        EXPECT_TRUE(paper.contains("快乐车行"));
        EXPECT_TRUE(paper.contains(QString::fromUtf8(c.title)));
        for (const auto& [caption, value] : c.cells)
            EXPECT_EQ(cellAfter(paper, QString::fromUtf8(caption)), QString::fromUtf8(value)) << caption;
    }
    EXPECT_EQ(output->printed(), 0) << "a reprint opens the preview; printing is the operator's choice there";
}

// A vehicle ride's row shows its renter's latest photo; a member's row shows none.
TEST_P(RecordsWindow, ShowsTheRentersPhoto) {
    const QString vehicle = vehicleRide(db(), 35);
    const QString ride = memberRide(db(), "1001", 20);
    QImage picture(40, 50, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    // Not opened here: Qt's image writer opens a closed device for writing by itself.
    QBuffer buffer(&jpeg);
    picture.save(&buffer, "JPG");
    Query photo(db(), "insert into x_xhtpb(sfzh,tp,drq) values(:sfzh,:tp,:drq)");
    // The photo row carries no bill number, so sfzh is its only link to the renter and must match
    // the one on the vehicle record.
    photo.bind("sfzh", "110101199001011234").bindBytes("tp", jpeg).bindDate("drq", settledAt.date());
    photo.exec();
    open();
    select(vehicle);
    EXPECT_TRUE(window->Image1->hasPhoto());
    // Moving from a row with a photo to one without must also clear the picture already shown.
    select(ride);
    EXPECT_FALSE(window->Image1->hasPhoto());
}

// The list goes to a spreadsheet file; an empty list exports nothing.
TEST_P(RecordsWindow, Exports) {
    open();
    // No query has run yet, so the grid is not even open when the export is pressed.
    click(*window, "BitBtn5");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing listed, nothing asked";
    memberRide(db(), "1001", 20);
    query();
    const QString file = QDir(home()).filePath("records.xls");
    // The path is handed over before the click, since the export asks for it while the click is
    // running.
    dialogs.file(file);
    click(*window, "BitBtn5");
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// TEST_P only defines the tests; they run once they are instantiated with their parameters, so
// this line has to stay.
VQ_DB_TESTS(RecordsWindow);
