#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "shell/dbware.h"
#include "tests/support/dbfixture.h"

// A database whose relative updates summed binary fractions before amounts were kept at their
// places: its first start brings every card's balance, total paid in, deposit and points to
// them once, so that each card can spend what it shows.
class StoredAmounts : public DbTest {};

TEST_P(StoredAmounts, AFirstStartBringsDriftedCardsToTheirPlaces) {
    Database old("stored_amounts_probe");
    old.open(testdb::settings(GetParam(), home(), "_amounts"));
    QList<SchemaStep> earlier;
    for (const SchemaStep& step : mainSchemaSteps())
        if (step.id != "cards/schema/0210_amounts_at_places")
            earlier << step;
    SchemaRunner(earlier).apply(old);
    // What 0.7 − 0.4, 2.8 + 0.4 and their like left in the columns, written as they were.
    Query card(old, "insert into fkb(khkh,ye,cvalue,yjyj,yjf,kdhzjf) values(:k,:ye,:cv,:yj,:jf,:dh)");
    card.bind("k", "C1").bindNumber("ye", 0.7 - 0.4).bindNumber("cv", 0.1 + 0.2);
    card.bindNumber("yj", 54.54 - 4.5).bindNumber("jf", 2.8 + 0.4).bindNumber("dh", 0.1 * 3).exec();

    EXPECT_EQ(SchemaRunner(mainSchemaSteps()).apply(old), 1);
    Query q(old, "select * from fkb where khkh= :k");
    q.bind("k", "C1").exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.number("ye"), 0.3);
    EXPECT_EQ(q.number("cvalue"), 0.3);
    EXPECT_EQ(q.number("yjyj"), 50.04);
    EXPECT_EQ(q.number("yjf"), 3.2);
    EXPECT_EQ(q.number("kdhzjf"), 0.3);
    EXPECT_EQ(SchemaRunner(mainSchemaSteps()).apply(old), 0) << "once";
    if (GetParam() == Backend::PostgreSQL)
        old.execute("drop schema " + old.settings().schema + " cascade");
}

VQ_DB_TESTS(StoredAmounts);
