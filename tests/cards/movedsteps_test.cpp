#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "shell/dbware.h"
#include "tests/support/dbfixture.h"

// A database made while the charging items were the rental windows' own recorded their table
// under the rental step's id: it opens with its items as they were, nothing made twice.
class MovedSchemaSteps : public DbTest {};

TEST_P(MovedSchemaSteps, ADatabaseMadeBeforeTheMoveOpensWithItsRows) {
    Database old("moved_steps_probe");
    old.open(testdb::settings(GetParam(), home(), "_moved"));
    QList<SchemaStep> before;
    for (SchemaStep step : mainSchemaSteps()) {
        if (step.id == "cards/schema/0105_charging_items") {
            step.id = "rental/schema/0110_charging_items";
            step.formerIds.clear();
        }
        before << step;
    }
    SchemaRunner(before).apply(old);
    Query item(old, "insert into js_xmb(sflb,je) values(:sflb,:je)");
    item.bind("sflb", "单人车").bindMoney("je", 200.5).exec();

    EXPECT_EQ(SchemaRunner(mainSchemaSteps()).apply(old), 0);
    Query q(old, "select sflb, je from js_xmb");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("sflb"), "单人车");
    EXPECT_EQ(q.number("je"), 200.5);
    EXPECT_FALSE(q.next());
    Query recorded(old, "select count(*) as n from schema_steps where id= :id");
    recorded.bind("id", "cards/schema/0105_charging_items").exec();
    ASSERT_TRUE(recorded.next());
    EXPECT_EQ(recorded.integer("n"), 0) << "the step keeps the id it was applied under";
    if (GetParam() == Backend::PostgreSQL)
        old.execute("drop schema " + old.settings().schema + " cascade");
}

VQ_DB_TESTS(MovedSchemaSteps);
