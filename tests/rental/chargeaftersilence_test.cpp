#include "tests/rental/recordrows.h"
#include "tests/support/pgrelay.h"

using namespace recordtest;

// A desk's session was given up for the server's silence (a dead switch, a frozen server): the
// count-card charge, whose first step is its transaction, opens the session again as soon as the
// server answers, and the card pays its use once.
class ChargeAfterSilence : public RecordsDbTest {};

TEST_P(ChargeAfterSilence, TheNextChargeWorksAsSoonAsTheServerAnswers) {
    if (GetParam() == Backend::SQLite)
        GTEST_SKIP() << "an embedded file has no session to lose";
    ridetest::addCard(db(), countCard(10));
    PgRelay relay(dbSettings());
    Database desk(QStringLiteral("charging_desk"));
    desk.open(relay.settings());
    relay.silence();
    EXPECT_THROW(Query(desk, "select count(*) as n from fkb").exec(), DbError);
    relay.speak();
    for (int charge = 1; charge <= 2; ++charge) {
        SCOPED_TRACE(charge);
        EXPECT_NO_THROW(countCharge(desk, 1));
        EXPECT_EQ(cardNumber(db(), "C01", "ye"), 10 - charge);
    }
}

VQ_DB_TESTS(ChargeAfterSilence);
