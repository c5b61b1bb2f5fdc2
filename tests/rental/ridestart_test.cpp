/*
 * Covers a member's ride start in separate parts: a check that judges the input alone and returns
 * a message, the write that turns the card's row in fkb to riding, and the text message to the
 * holder. Only the write sees the card's stored state, so a ride begun at another desk is refused
 * there and not by the check. The message tests work through the shared globalSettings and the
 * installed sender.
 */
#include "platform/devices/smssender.h"
#include "platform/usererror.h"
#include "rental/ridestart.h"
#include "shell/global.h"
#include "tests/rental/ridecards.h"
#include "tests/support/dbfixture.h"

#include <QDir>
#include <QFile>

using namespace ridetest;

namespace {

const QDate today(2026, 12, 16);
// Becomes the ride's start. Tests pass a later moment for the write where they need to tell the
// two apart.
const QDateTime shownAt(today, QTime(10, 0, 0));

// Gives an input whose other fields pass the check, so a refusal comes from what a case changes.
// validUntil stays unset, which means no limit.
MemberStartInput startOf(const QString& klx, double balance, double deposit) {
    MemberStartInput in;
    in.khkh = "1001";
    in.khmc = "张三";
    in.klx = klx;
    in.cx = "单车";
    in.balance = balance;
    in.deposit = deposit;
    in.riders = 1;
    in.start = shownAt;
    return in;
}

} // namespace

TEST(MemberStart, Refusals) {
    const QString noMoney = "卡中金额不足付押金，请先充值！";
    const QString expired = "卡有效期到了，请先充值再刷卡！";
    // A member card must cover its deposit: 20 against 20 passes, 19.99 does not. Period and count
    // cards are exempt, but the type must match as a whole, so VIP月卡 is treated like a member
    // card. The exemption does not extend to a deposit below 0.
    const struct {
        const char* what;
        MemberStartInput in;
        QString message;
    } cases[] = {
        {"deposit within the balance", startOf("会员卡", 20, 20), ""},
        {"deposit above the balance", startOf("会员卡", 19.99, 20), noMoney},
        {"year card with nothing on it", startOf("年卡", 0, 50), ""},
        {"half-year card", startOf("半年卡", 0, 50), ""},
        {"quarter card", startOf("季卡", 0, 50), ""},
        {"month card", startOf("月卡", 0, 50), ""},
        {"count card", startOf("次数卡", 0, 50), ""},
        {"a type named like a period card", startOf("VIP月卡", 0, 50), noMoney},
        {"deposit below 0", startOf("会员卡", 100, -5), kNegativeDepositMessage},
        {"deposit below 0 on a month card", startOf("月卡", 0, -5), kNegativeDepositMessage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memberStartRefusal(c.in, today), c.message) << c.what;

    MemberStartInput in = startOf("会员卡", 100, 0);
    // Only the day counts: a card valid until 2026-12-16 00:00 still starts that day, while one
    // ending a minute earlier, on the 15th at 23:59, has expired.
    const struct {
        QDateTime validUntil;
        QString message;
    } validity[] = {
        {QDateTime(), ""},                   // no limit
        {QDateTime(today, QTime(0, 0)), ""}, // through the whole last day
        {QDateTime(today.addDays(-1), QTime(23, 59)), expired},
        {QDateTime(today.addDays(30), QTime(0, 0)), ""},
    };
    for (const auto& v : validity) {
        in.validUntil = v.validUntil;
        EXPECT_EQ(memberStartRefusal(in, today), v.message) << v.validUntil.toString().toStdString();
    }

    in = startOf("会员卡", 100, 0);
    // Riders must be whole and not negative; 0 is accepted.
    for (const auto& [riders, message] : {std::pair{0.0, QString()},
                                          {3.0, QString()},
                                          {1.5, kRidersNotWholeMessage},
                                          {-1.0, kRidersNotWholeMessage}}) {
        in.riders = riders;
        EXPECT_EQ(memberStartRefusal(in, today), message) << riders;
    }
    in = startOf("会员卡", 100, 0);
    // The input was rebuilt first because riders still held -1 from the loop, and that refusal
    // could hide this one.
    in.khkh.clear();
    EXPECT_EQ(memberStartRefusal(in, today), kCardNumberEmptyMessage);
    in = startOf("会员卡", 100, 0);
    in.cx.clear();
    EXPECT_EQ(memberStartRefusal(in, today), kNoChargingItemMessage);
}

class MemberStartWrites : public DbTest {};

// The start marks the card as riding and clears any lock left from an earlier ride; it leaves
// the balance and everything else alone.
TEST_P(MemberStartWrites, MarksTheCardAsRidingWithoutALock) {
    // The row begins with another charging item and a lock three days old, so the checks below
    // show that the start replaced them.
    Card c;
    c.cx = "双人车";
    c.sdf = "是";
    c.sdsj = QDateTime(today.addDays(-3), QTime(18, 0, 0));
    addCard(db(), c);
    MemberStartInput in = startOf("会员卡", 100, 40);
    in.remark = "两个孩子";
    in.riders = 2;
    // Writing 25 seconds after the dialog opened separates kssj, 10:00:00, from yjrq, 10:00:25.
    startMemberRide(db(), in, "管理员", shownAt.addSecs(25));

    Query q(db(), "select * from fkb where khkh= :khkh");
    q.bind("khkh", "1001");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("sfzy"), "是");
    EXPECT_EQ(q.dateTime("kssj"), shownAt) << "the moment the dialog was shown";
    EXPECT_EQ(q.text("cx"), "单车");
    EXPECT_EQ(q.text("bzsm"), "两个孩子");
    // The input carries a deposit of 40, yet the row must hold 0 and ye must stay at 100: the
    // start takes nothing from the balance.
    EXPECT_EQ(q.number("yjyj"), 0) << "a member card holds no deposit";
    EXPECT_EQ(q.dateTime("yjrq"), shownAt.addSecs(25));
    EXPECT_EQ(q.text("czy"), "管理员");
    EXPECT_EQ(q.number("xhrs"), 2);
    EXPECT_EQ(q.text("sdf"), "否");
    EXPECT_TRUE(q.isNull("sdsj"));
    EXPECT_EQ(q.number("ye"), 100);
    EXPECT_EQ(q.text("khmc"), "张三");
}

// Only an idle card starts: a card that rides already (another desk started it since the
// swipe) keeps its ride and the desk is told; a card that is not there says so.
TEST_P(MemberStartWrites, OnlyAnIdleCardStarts) {
    Card c;
    // Riding since 09:50, ten minutes before this desk's start. The differing remarks would reveal
    // even a partial overwrite.
    c.sfzy = "是";
    c.kssj = shownAt.addSecs(-600);
    c.bzsm = "另一台";
    addCard(db(), c);
    MemberStartInput in = startOf("会员卡", 100, 0);
    in.remark = "这一台";
    EXPECT_EQ(toldWhy([&] { startMemberRide(db(), in, "管理员", shownAt); }), kRideStartedElsewhereMessage);
    Query q(db(), "select * from fkb where khkh= :khkh");
    q.bind("khkh", "1001");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.dateTime("kssj"), shownAt.addSecs(-600)) << "the first start stands";
    EXPECT_EQ(q.text("bzsm"), "另一台");

    // A missing card must not be reported as one that is already riding.
    in.khkh = "9999";
    EXPECT_EQ(toldWhy([&] { startMemberRide(db(), in, "管理员", shownAt); }), "没有找到卡号为9999的卡！");
}

// The SMS goes out only when the setting is exactly "Y" and the holder has a phone.
TEST_P(MemberStartWrites, StartSmsToTheOutbox) {
    const QString outbox = QDir(home()).filePath("sms/outbox.txt");
    globalSettings->strdxgg = "【快乐车行】";
    for (const char* off : {"N", "y", ""}) {
        globalSettings->strfdxr = off;
        sendRideStartSms("13900000001", "单车", "2026-12-16 10:00:00");
    }
    globalSettings->strfdxr = "Y";
    sendRideStartSms("", "单车", "2026-12-16 10:00:00");
    // One check covers all four calls above, and it must come before the call below creates the
    // file.
    EXPECT_FALSE(QFile::exists(outbox));

    // Three seconds after the ride's start, so the line's first field is shown to be the sending
    // time, while the text keeps the start time passed in.
    clock.set(QDateTime(today, QTime(10, 0, 3)));
    sendRideStartSms("13900000001", "单车", "2026-12-16 10:00:00");
    QFile f(outbox);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "2026-12-16 10:00:03\t13900000001\t收费项目名称:单车 2026-12-16 10:00:00【快乐车行】\n");
}

// A sender that fails never undoes or stops a start.
TEST_P(MemberStartWrites, SenderFailureIsSwallowed) {
    struct Throwing : SmsSender {
        int Sms_Send(const QString&, const QString&) override { throw std::runtime_error("modem"); }
    } throwing;
    // The sender stays installed after the call, so it is reset to null below, before this local
    // object goes out of scope.
    setSmsSender(&throwing);
    // With another setting the sender would not be reached, and the test would pass without
    // proving anything.
    globalSettings->strfdxr = "Y";
    EXPECT_NO_THROW(sendRideStartSms("13900000001", "单车", "2026-12-16 10:00:00"));
    setSmsSender(nullptr);
    // An outbox that cannot be written is only a failed send.
    QFile blocker(QDir(home()).filePath("sms"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would go
    // Called directly, because sendRideStartSms hides a failed send; here the non-zero result can
    // be seen.
    EXPECT_NE(OutboxSmsSender("sms/outbox.txt").Sms_Send("1", "x"), 0);
}

VQ_DB_TESTS(MemberStartWrites);
