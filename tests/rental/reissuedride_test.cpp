#include "cards/cardloss.h"
#include "cards/reissue.h"
#include "platform/crypto/passwordhash.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/fourplaces.h"

using namespace ridetest;
using namespace swipedesk;

// A card lost while it rides is reissued under a new number before the ride ends; the swipe of
// the new number then settles the ride that the old number started.
class ReissuedRide : public SwipeDesk {};

// The ride is priced from its first start (41 minutes: step 2 of the ladder, 6), not from the
// reissue; the goods the card put on account are paid by it; the ride's deposit goes back
// with the settlement and the card holds none after.
TEST_P(ReissuedRide, SettledUnderTheNewNumberFromTheFirstStart) {
    const struct {
        const char* what;
        Card card;
        double deposit;       // held by the ride
        const char* dialog;   // the settlement the swipe opens
        const char* discount; // 卡折扣
        const char* total;    // the fee after discount and the goods 6.5
        QString balanceAfter;
    } cases[] = {
        {"member card", Card{}, 0, "TFormfyjs", "8", "11.3", "88.7000"},
        {"vehicle card", vehicleCard("1001"), 60, "TFormlsjs", "10", "12.5", "0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"fkb", "gsb", "gzkgs", "js_jsmxb", "js_jfb", "js_spxhmxb"})
            Query(db(), QStringLiteral("delete from ") + QString::fromLatin1(table)).exec();
        clock.set(opening);
        ridingSince(opening, c.card);
        Query deposit(db(), "update fkb set yjyj= :yjyj,yjrq= :yjrq,zwmc= :zwmc where khkh= :khkh");
        deposit.bindMoney("yjyj", c.deposit).bindDateTime("yjrq", opening).bind("zwmc", "微信");
        deposit.bind("khkh", "1001").exec();
        const qint64 goods = addGoodsLine(db(), "1001", 6.5);

        // Twenty minutes in, the holder reports the card lost and gets a new one.
        clock.set(opening.addSecs(20 * 60));
        ASSERT_EQ(reportCardLost(db(), "1001"), LossChange::Changed);
        reissueCard(db(), {"1001", "7001", "S7001", runWideHash("888888")});

        clock.set(opening.addSecs(41 * 60));
        dialogs.clear();
        dialogs.modal([&c](QDialog& d) {
            EXPECT_EQ(d.objectName(), c.dialog);
            expectBoxes(d, {{"Edit1", "7001"},
                            {"Edit12", "2026-12-16 10:00:00"},
                            {"Edit4", "2026-12-16 10:41:00"},
                            {"Edit3", QString::number(c.deposit)},
                            {"Edit9", "6"},
                            {"Edit10", c.discount},
                            {"Edit14", "6.5"},
                            {"Edit15", c.total}});
            click(d, "BitBtn1");
        });
        swipe("S7001");
        EXPECT_EQ(modalsShown(), QStringList({c.dialog}));
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();

        Query rec(db(), "select * from js_jsmxb");
        rec.exec();
        ASSERT_TRUE(rec.next());
        const QString djh = rec.text("djh");
        EXPECT_EQ(rec.text("khkh"), "7001");
        EXPECT_EQ(rec.dateTime("kssj"), opening);
        EXPECT_EQ(rec.dateTime("jssj"), opening.addSecs(41 * 60));
        EXPECT_EQ(fourPlaces(rec.number("zjer")), fourPlaces(QString::fromLatin1(c.total).toDouble()));
        EXPECT_EQ(fourPlaces(rec.number("spzkhje")), "6.5000");
        EXPECT_EQ(fourPlaces(rec.number("yjje")), fourPlaces(c.deposit)) << "the deposit given back";
        EXPECT_FALSE(rec.next());

        Query card = cardRow("7001");
        EXPECT_EQ(card.text("sfzy"), "否");
        EXPECT_TRUE(card.isNull("kssj"));
        EXPECT_TRUE(card.isNull("yjrq"));
        EXPECT_EQ(fourPlaces(card.number("yjyj")), "0.0000") << "no deposit held any more";
        EXPECT_EQ(fourPlaces(card.number("ye")), c.balanceAfter);

        Query line(db(), "select * from js_spxhmxb where iid= :iid");
        line.bindInt("iid", goods).exec();
        ASSERT_TRUE(line.next());
        EXPECT_EQ(line.text("sfjz"), "是");
        EXPECT_EQ(line.text("djh"), djh);
        EXPECT_EQ(line.text("khkh"), "7001");
    }
}

VQ_DB_TESTS(ReissuedRide);
