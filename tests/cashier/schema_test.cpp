/*
 * Builds a database from the leading part of the schema steps, fills three tables, applies the
 * full list to it and checks what came through. The checks cover the kept values, a column added
 * later, the ids given to new rows and comparison without case.
 */
#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "tests/support/dbfixture.h"

// A database made before the station cashier's lists had all their columns is brought up to
// date with its rows, ids and flags.
class StationSchema : public DbTest {};

TEST_P(StationSchema, EarlierListsKeepTheirRows) {
    Database old("station_schema_probe");
    old.open(testdb::settings(GetParam(), home(), "_stations"));
    QList<SchemaStep> earlier;
    for (const SchemaStep& step : mainSchemaSteps()) {
        // The step is added before its id is compared, so the named step is the last one included.
        earlier << step;
        if (step.id == "cashier/schema/0110_bill_number_register")
            break;
    }
    SchemaRunner(earlier).apply(old);
    Query station(old, "insert into ftb(iid,xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf,xybxs,dybxs,bxfy) "
                       "values(:iid,:xh,:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:xybxs,:dybxs,:bxfy)");
    // The id is set by hand to 7, so a counter that started again at 1 would show in the insert
    // near the end.
    station.bindInt("iid", 7)
        .bindInt("xh", 1)
        .bind("fjh", "A01")
        .bind("fjmc", "A01 大厅")
        .bind("fjzt", "空闲");
    station.bind("ftlx", "大厅").bindInt("edrs", 4).bindNumber("sfjf", 1).bindNumber("xybxs", 30);
    station.bindNumber("dybxs", 60).bindMoney("bxfy", 6).exec();
    Query item(old, "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,pyjsm) "
                    "values(:xh,:xmmc,:dl,:xl,:dw,:cbdj,:yhhdj,:sfcykc,:pyjsm)");
    item.bindInt("xh", 1).bind("xmmc", "Cola").bind("dl", "饮品").bind("xl", "碳酸").bind("dw", "瓶");
    item.bindMoney("cbdj", 2).bindMoney("yhhdj", 4).bindBool("sfcykc", true).bind("pyjsm", "COLA").exec();
    Query waiter(old, "insert into fwydjb(xh,ygxm,pyjsm) values(:xh,:ygxm,:pyjsm)");
    waiter.bindInt("xh", 1).bind("ygxm", "王芳").bind("pyjsm", "WF").exec();

    // A count above 0 shows that steps were still to be done; otherwise the checks below would
    // prove nothing about an upgrade.
    EXPECT_GT(SchemaRunner(mainSchemaSteps()).apply(old), 0);

    Query s(old, "select * from ftb");
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.integer("iid"), 7);
    EXPECT_EQ(s.text("fjmc"), "A01 大厅");
    EXPECT_TRUE(s.flag("sfjf"));
    EXPECT_EQ(s.integer("dybxs"), 60);
    EXPECT_EQ(s.number("xhrs"), 0) << "the new columns are there";
    Query i(old, "select * from sfxmb where xmmc= :xmmc");
    // The row was stored as "Cola", so it is found only if the column ignores case.
    i.bind("xmmc", "COLA").exec();
    ASSERT_TRUE(i.next()) << "names now compare without case";
    EXPECT_TRUE(i.flag("sfcykc"));
    EXPECT_EQ(i.number("yhhdj"), 4);
    Query w(old, "select ygxm from fwydjb");
    w.exec();
    ASSERT_TRUE(w.next());
    EXPECT_EQ(w.text("ygxm"), "王芳");

    Query next(old, "insert into ftb(fjh,fjmc) values(:fjh,:fjmc) returning iid");
    next.bind("fjh", "A02").bind("fjmc", "A02 大厅").exec();
    ASSERT_TRUE(next.next());
    EXPECT_GT(next.integer("iid"), 7) << "ids go on after the kept rows";
    Query twice(old, "insert into ftb(fjh,fjmc) values(:fjh,:fjmc)");
    // "a01" differs from the kept "A01" only in case and must still hit the unique rule.
    twice.bind("fjh", "a01").bind("fjmc", "另一个");
    try {
        twice.exec();
        ADD_FAILURE() << "a second A01 was taken";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Duplicate);
    }
    // On PostgreSQL the schema would stay on the server after the test.
    if (GetParam() == Backend::PostgreSQL)
        old.execute("drop schema " + old.settings().schema + " cascade");
}

VQ_DB_TESTS(StationSchema);
