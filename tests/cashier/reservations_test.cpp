/*
 * Makes, lists and cancels reservations against three stations that start out free, reserved and
 * occupied, and checks both the reservation rows and the stations' states. Input goes in as the
 * text an operator would type, and reserve() turns a refusal into its message, so that accepted
 * and refused attempts are compared in the same way. Making a reservation must leave the station's
 * state alone; cancelling one may change it, depending on what that state is.
 */
#include "cashier/reservations.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/support/dbfixture.h"

// Reservations: one per station, meal period and day.
class Reservations : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The first element has to name std::pair: the type of the list is deduced from it, and
        // the bare braces after it only convert to that type.
        for (const auto& [fjh, state] : {std::pair{"A01", "空闲"}, {"A02", "预订"}, {"A03", "占用"}}) {
            Query q(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs) values(1,:f,:m,:z,:t,4)");
            q.bind("f", fjh).bind("m", QString(fjh) + " 大厅").bind("z", state).bind("t", "大厅").exec();
        }
    }

    reservations::Typed typed(const QString& fjh, const QString& date, const QString& period) {
        return {fjh, fjh + " 大厅", "6", date, "18:30", period, "13900000000", "靠窗", "前台"};
    }
    // Only UserError becomes text; another exception leaves the helper and fails the test.
    QString reserve(const reservations::Typed& t) {
        try {
            reservations::reserve(db(), t);
        } catch (const UserError& e) {
            return e.text();
        }
        return "reserved";
    }
    // The Listing brings its SQL and the binding of its values separately, so the query is
    // prepared from the statement first and bound afterwards. Without a name, all stations are
    // listed.
    QStringList listed(const QDate& from, const QDate& to, const QString& name = {}) {
        const Listing l = reservations::reserved(from, to, name);
        Query q(db(), l.statement);
        l.bind(q);
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4").arg(q.text("fjh"), q.dateTime("ydsj").toString("MM-dd HH:mm"),
                                                      q.text("cs"), QString::number(q.integer("rs")));
        return rows;
    }
    QString state(const QString& fjh) {
        Query q(db(), "select fjzt from ftb where fjh= :f");
        q.bind("f", fjh).exec();
        return q.next() ? q.text("fjzt") : QString();
    }
};

TEST_P(Reservations, OnePerStationMealPeriodAndDay) {
    EXPECT_EQ(reserve(typed("A01", "2026-12-16", "晚上")), "reserved");
    EXPECT_EQ(reserve(typed("A01", "2026-12-17", "晚上")), "reserved") << "another day";
    EXPECT_EQ(reserve(typed("A01", "2026-12-16", "晚上")), reservations::kTakenMessage);
    EXPECT_EQ(reserve(typed("A01", "2026-12-16", "上午")), "reserved") << "another meal period";
    reservations::Typed noGuests = typed("A02", "2026-12-16", "下午");
    // An empty guest count is accepted and stored as 0, as the last row of the listing below
    // shows, whereas text that is no number is refused.
    noGuests.guests = "";
    EXPECT_EQ(reserve(noGuests), "reserved");
    EXPECT_EQ(state("A01"), "空闲") << "a reservation leaves the station alone";

    const struct {
        const char* what;
        std::function<void(reservations::Typed&)> change;
        QString told;
    } refused[] = {
        {"no station", [](reservations::Typed& t) { t.fjmc.clear(); }, "请选择餐台号！"},
        {"no meal period", [](reservations::Typed& t) { t.period.clear(); }, "请选择餐次！"},
        {"guests", [](reservations::Typed& t) { t.guests = "六"; }, "“六”不是有效的整数！"},
        {"date", [](reservations::Typed& t) { t.date = "2026-13-01"; }, "“2026-13-01”不是有效的日期！"},
        {"time", [](reservations::Typed& t) { t.time = "25:00"; }, "“25:00”不是有效的时间！"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        // Each case spoils one field of an otherwise acceptable reservation in a free slot, so the
        // message can only come from that field.
        reservations::Typed t = typed("A03", "2026-12-18", "晚上");
        r.change(t);
        EXPECT_EQ(reserve(t), r.told);
    }
    // Three for A01 and one for A02; the refused ones left no row.
    EXPECT_EQ(rowCount("ftydb"), 4);

    // Both days of the range count in full: 18:30 on the 17th is listed although the range ends on
    // that date. Rows go by station first and then by time, so A01 on the 17th comes before A02 on
    // the 16th.
    EXPECT_EQ(listed(QDate(2026, 12, 16), QDate(2026, 12, 17)),
              QStringList({"A01 12-16 18:30 晚上 6", "A01 12-16 18:30 上午 6", "A01 12-17 18:30 晚上 6",
                           "A02 12-16 18:30 下午 0"}));
    EXPECT_EQ(listed(QDate(2026, 12, 17), QDate(2026, 12, 17)), QStringList{"A01 12-17 18:30 晚上 6"});
    EXPECT_EQ(listed(QDate(2026, 12, 16), QDate(2026, 12, 17), "A02 大厅"), QStringList{"A02 12-16 18:30 下午 0"});
    EXPECT_TRUE(listed(QDate(2026, 12, 16), QDate(2026, 12, 17), "B9 大厅").isEmpty());
}

// Cancelling frees a station marked reserved, leaves an occupied one, and happens once.
TEST_P(Reservations, Cancel) {
    for (const char* fjh : {"A02", "A03"})
        reserve(typed(fjh, "2026-12-16", "晚上"));
    const auto iidOf = [this](const QString& fjh) {
        Query q(db(), "select iid from ftydb where fjh= :f");
        q.bind("f", fjh).exec();
        return q.next() ? q.integer("iid") : 0;
    };
    // Kept because the row is gone after the first cancel, and the second attempt needs the same
    // id.
    const qint64 a02 = iidOf("A02");
    reservations::cancel(db(), iidOf("A03"), "A03");
    EXPECT_EQ(state("A03"), "占用");
    reservations::cancel(db(), a02, "A02");
    EXPECT_EQ(state("A02"), "空闲");
    EXPECT_EQ(rowCount("ftydb"), 0);
    // Marked reserved again so that a second cancel would have a station to free; if it wrote the
    // state before finding its reservation gone, A02 would read free at the end.
    Query s(db(), "update ftb set fjzt= :z where fjh= :f");
    s.bind("z", "预订").bind("f", "A02").exec();
    try {
        reservations::cancel(db(), a02, "A02");
        ADD_FAILURE() << "cancelled twice";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), reservations::kCancelledMessage);
    }
    EXPECT_EQ(state("A02"), "预订") << "nothing written by a cancel refused";
}

VQ_DB_TESTS(Reservations);
