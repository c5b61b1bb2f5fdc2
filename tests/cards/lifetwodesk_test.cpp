#include "cards/cardloss.h"
#include "cards/refund.h"
#include "cards/reissue.h"
#include "cards/topup.h"
#include "platform/crypto/passwordhash.h"
#include "rental/settlement.h"
#include "tests/cards/carddesk.h"
#include "tests/cards/ledger.h"
#include "tests/cards/lifecards.h"
#include "tests/support/dbfixture.h"
#include "tests/support/twodesks.h"

// Reissue and refund at one desk while another desk tops up or settles a ride of the same
// card, or does the same: every credit and charge lands once on the card, wherever its number
// went; a refund pays out the balance the card really had; a card is refunded once and
// renumbered once; no chip serial is on two cards.
class CardLifeTwoDesks : public CardDeskTest {
protected:
    static QString number(const char* prefix, int round) {
        return QStringLiteral("%1%2").arg(prefix).arg(round);
    }

    // A member card with balance 100 and total 300, chip serial "S" and the number's digits.
    void addCard(const QString& khkh) {
        lifecards::Card c;
        c.khkh = khkh;
        c.snr = u'S' + khkh.mid(1);
        lifecards::add(db(), c);
    }

    void ridingSince(const QString& khkh, const QDateTime& start) {
        Query riding(db(), "update fkb set sfzy= :y,kssj= :s where khkh= :k");
        riding.bind("y", "是").bindDateTime("s", start).bind("k", khkh);
        riding.exec();
    }

    // The one card of the reissue tests, whatever its number now.
    QString currentNumber() {
        const QStringList numbers = ledger::column(db(), "select khkh as v from fkb");
        EXPECT_EQ(numbers.size(), 1);
        return numbers.value(0);
    }

    // The rounds of the reissue tests: the card starts as N0; in each round desk 0 reports it
    // lost and reissues it from the number it has to the round's next one, while desk 1 does
    // `other` to it under the number it had. `prepare` sees the card before each round.
    std::array<twodesks::Desk, 2>
    raceWithReissue(int rounds,
                    const std::function<void(Database&, const QString& current, int round)>& other,
                    const std::function<void(const QString& current, int round)>& prepare = {}) {
        addCard(number("N", 0));
        QString current;
        return twodesks::race(
            dbSettings(), rounds,
            [&](Database& desk, int index, int round) {
                if (index == 0) {
                    reportCardLost(desk, current);
                    reissueCard(desk, {current, number("N", round + 1), number("S", round + 1), mm});
                } else {
                    other(desk, current, round);
                }
            },
            [&](int round) {
                current = currentNumber();
                if (prepare)
                    prepare(current, round);
            });
    }

    // What gzkgs shows as carried over from the card's number of that round.
    double carried(const QString& ybh) {
        Query q(db(), "select ye from gzkgs where ybh= :k");
        q.bind("k", ybh);
        q.exec();
        return q.next() ? q.number("ye") : -1;
    }

    static MemberSettlementInput ride(const QString& khkh, const QDateTime& start) {
        MemberSettlementInput in;
        in.khkh = khkh;
        in.khmc = "王五";
        in.klx = "会员卡";
        in.sflb = "自行车";
        in.hours = 1;
        in.timeFee = in.discounted = in.total = 5;
        in.balanceShown = 100000;
        in.shownStart = start;
        in.end = start.addSecs(3600);
        return in;
    }

    static void settle(Database& desk, const MemberSettlementInput& in) {
        settleMemberRide(desk, in, "张三", in.end);
    }

    // The ride of a round starts a minute after the last one's: each is a ride of its own.
    static QDateTime start(int round) {
        return QDateTime(QDate(2026, 12, 16), QTime(8, 0)).addSecs(60 * round);
    }

    const QString mm = runWideHash("1234");
};

// Each round both desks refund the same card: one refunds it, the other is told it is gone.
TEST_P(CardLifeTwoDesks, TwoDesksRefundOneCard) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int, int round) {
            refundCard(desk, {number("C", round), "现金", 100}, QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        },
        [this](int round) {
            addCard(number("C", round));
            lifecards::addIssueRecords(db(), number("C", round));
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    for (const QString& told : desks[0].refusals + desks[1].refusals)
        EXPECT_EQ(told, "没有查询到您要的记录！");
    EXPECT_EQ(rowCount("tkb"), rounds) << "cards refunded twice";
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select khkh as v from tkb")), 0);
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(tkje) as v from tkb")), roundMoney(100 * rounds));
    for (const char* table : {"fkb", "gsb", "bkpzh", "x_tpb"})
        EXPECT_EQ(rowCount(table), 0) << table;
    EXPECT_EQ(rowCount("czpzb"), rounds) << "the top-up vouchers stay";
}

// One desk refunds the card while the other tops it up: a top-up before the refund is paid
// out with it, one after it is refused; nothing is credited to a card that is gone.
TEST_P(CardLifeTwoDesks, RefundAndTopUpOfOneCard) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [](Database& desk, int index, int round) {
            if (index == 0)
                refundCard(desk, {number("C", round), "现金", 0},
                           QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
            else
                topUpCard(desk, {number("C", round), "王五", "", "会员卡", "现金", 10, 10, {}});
        },
        [this](int round) { addCard(number("C", round)); });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds);
    for (const QString& told : desks[1].refusals)
        EXPECT_EQ(told, "会员不存在!");
    EXPECT_EQ(rowCount("czpzb"), desks[1].done);
    int wrong = 0;
    for (int round = 0; round < rounds; ++round) {
        Query voucher(db(), "select xye from czpzb where khkh= :k");
        voucher.bind("k", number("C", round));
        voucher.exec();
        const double expected = voucher.next() ? voucher.number("xye") : 100;
        Query refund(db(), "select tkje from tkb where khkh= :k");
        refund.bind("k", number("C", round));
        refund.exec();
        wrong += !refund.next() || refund.number("tkje") != expected;
    }
    EXPECT_EQ(wrong, 0) << "refunds that did not pay out the balance the card had";
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(tkje) as v from tkb")),
              roundMoney(100 * rounds + 10 * desks[1].done));
    EXPECT_EQ(rowCount("fkb"), 0);
}

// One desk refunds the card while the other settles its ride: a riding card is refused, and
// once the ride is settled the refund pays out what the ride left.
TEST_P(CardLifeTwoDesks, RefundAndRideSettlementOfOneCard) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&](Database& desk, int index, int round) {
            if (index == 0)
                refundCard(desk, {number("C", round), "现金", 0},
                           QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
            else
                settle(desk, ride(number("C", round), start(round)));
        },
        [&](int round) {
            addCard(number("C", round));
            ridingSince(number("C", round), start(round));
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[1].done, rounds) << desks[1].refusals.join(u'\n').toStdString();
    for (const QString& told : desks[0].refusals)
        EXPECT_EQ(told, "此卡正在计时消费，请先结账后再退卡！");
    EXPECT_EQ(rowCount("tkb"), desks[0].done);
    EXPECT_EQ(rowCount("js_jsmxb"), rounds);
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(tkje) as v from tkb")),
              roundMoney(95 * desks[0].done))
        << "a refund paid out a balance before its ride's charge";
    EXPECT_EQ(roundMoney(ledger::number(db(), "select sum(ye) as v from fkb")),
              roundMoney(95 * (rounds - desks[0].done)));
}

// One desk reports the card lost and reissues it to a new number each round while the other
// tops it up under the number it had: every credited top-up is carried over by the next
// reissue; one made after the loss report is refused as lost, after the reissue as gone.
TEST_P(CardLifeTwoDesks, ReissueAndTopUpOfOneCard) {
    const int rounds = twodesks::rounds();
    const auto desks = raceWithReissue(rounds, [](Database& desk, const QString& current, int) {
        topUpCard(desk, {current, "王五", "", "会员卡", "现金", 10, 10, {}});
    });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds);
    for (const QString& told : desks[1].refusals)
        EXPECT_TRUE(told == "会员不存在!" || told == kTopUpCardLostMessage) << told.toStdString();
    Query card = lifecards::cardRow(db(), number("N", rounds));
    EXPECT_EQ(roundMoney(card.number("ye")), roundMoney(100 + 10 * desks[1].done)) << "top-ups lost";
    EXPECT_EQ(roundMoney(card.number("cvalue")), roundMoney(300 + 10 * desks[1].done));
    int wrong = 0;
    qint64 credited = 0;
    for (int round = 0; round < rounds; ++round) {
        credited += lifecards::rowsOf(db(), "czpzb", number("N", round));
        wrong += carried(number("N", round)) != 100 + 10 * credited;
    }
    EXPECT_EQ(wrong, 0) << "reissues that did not carry the balance the card had";
    EXPECT_EQ(ledger::brokenLinks(100, card.number("ye"),
                                  [this] {
                                      QList<ledger::Step> steps;
                                      Query q(db(), "select yye,xye from czpzb");
                                      q.exec();
                                      while (q.next())
                                          steps.append({q.number("yye"), q.number("xye")});
                                      return steps;
                                  }()),
              0);
}

// One desk reports the card lost and reissues it while the other settles its ride under the
// number it had: a ride settled before the loss report is charged and the charge carried over;
// one after it is refused (the swipe will find the card under its new number).
TEST_P(CardLifeTwoDesks, ReissueAndRideSettlementOfOneCard) {
    const int rounds = twodesks::rounds();
    const auto desks = raceWithReissue(
        rounds,
        [](Database& desk, const QString& current, int round) { settle(desk, ride(current, start(round))); },
        [this](const QString& current, int round) { ridingSince(current, start(round)); });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done, rounds);
    EXPECT_EQ(rowCount("js_jsmxb"), desks[1].done);
    Query card = lifecards::cardRow(db(), number("N", rounds));
    EXPECT_EQ(roundMoney(card.number("ye")), roundMoney(100 - 5 * desks[1].done)) << "charges lost";
    int wrong = 0;
    qint64 charged = 0;
    for (int round = 0; round < rounds; ++round) {
        charged += lifecards::rowsOf(db(), "js_jsmxb", number("N", round));
        wrong += carried(number("N", round)) != 100 - 5 * charged;
    }
    EXPECT_EQ(wrong, 0) << "reissues that did not carry the balance the card had";
}

// In even rounds both desks reissue the same card to two numbers, in odd rounds two cards to
// one chip serial: one reissue each round, the other desk is told why and writes nothing.
TEST_P(CardLifeTwoDesks, TwoReissuesAtOnce) {
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [this](Database& desk, int index, int round) {
            const bool sameCard = round % 2 == 0;
            const QString from = sameCard || index == 0 ? number("A", round) : number("B", round);
            const QString serial =
                sameCard ? QStringLiteral("T%1-%2").arg(round).arg(index) : number("T", round);
            reissueCard(desk, {from, QStringLiteral("X%1-%2").arg(round).arg(index), serial, mm});
        },
        [this](int round) {
            for (const char* prefix : {"A", "B"}) {
                lifecards::Card c;
                c.khkh = number(prefix, round);
                c.snr = number(prefix, round) + "S";
                c.gsflag = "Y";
                lifecards::add(db(), c);
            }
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    for (const QString& told : desks[0].refusals + desks[1].refusals)
        EXPECT_TRUE(told == "不存在此卡号！" || told == "此卡没有挂失！" || told == "新ID卡编号不能重复!")
            << told.toStdString();
    EXPECT_EQ(rowCount("gzkgs"), rounds);
    EXPECT_EQ(rowCount("fkb"), 2 * rounds);
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select snr as v from fkb")), 0)
        << "chip serials on two cards";
    EXPECT_EQ(ledger::repeated(ledger::column(db(), "select ybh as v from gzkgs")), 0)
        << "cards reissued twice";
    EXPECT_EQ(rowCount("gsb"), 2 * rounds) << "one register row per card";
}

VQ_DB_TESTS(CardLifeTwoDesks);
