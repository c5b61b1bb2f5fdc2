/*
 * Runs the station moves straight on the database, without a window. A test takes Listed records
 * of two stations through listed(), hands them to mergeStations or changeStation, and reads the
 * outcome back with station() from ftb and openLines() from ftxhmxlsb. A Listed shows the station
 * at the moment it was read, so that moment counts: fresh records are accepted, and records kept
 * while ftb changes provoke the refusals, which refusal() turns into text for comparing.
 */
#include "cashier/stationmoves.h"
#include "platform/usererror.h"
#include "tests/cashier/billfixture.h"

// Merging and changing stations: A01 holds an open bill (KT0001, six lines, 4 guests), A02 is
// occupied without lines (KT0002, 6 guests), B01 is free.
class StationMoves : public StationBillTest {
protected:
    void SetUp() override {
        StationBillTest::SetUp();
        // A skip or fatal failure in the base ends the base's SetUp and not this one, so it is
        // checked before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Query guests(db(), "update ftb set xhrs= :x,fwy= :w where fjh= :f");
        guests.bindInt("x", 4).bind("w", "王芳").bind("f", "A01").exec();
        guests.bindInt("x", 6).bind("w", "李娜").bind("f", "A02").exec();
        Query free(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,xhrs) values(3,:f,:m,:z,:t,4,0)");
        free.bind("f", "B01").bind("m", "B01 包厢").bind("z", "空闲").bind("t", "包厢").exec();
    }

    // stationmoves::listed takes one state, so both are searched. A station in a third state, such
    // as 预订, or an unknown one gives a default Listed.
    stationmoves::Listed listed(const QString& fjh) {
        for (const QString& state : {QStringLiteral("占用"), QStringLiteral("空闲")})
            for (const stationmoves::Listed& s : stationmoves::listed(db(), state))
                if (s.fjh == fjh)
                    return s;
        return {};
    }

    QString station(const QString& fjh) {
        Query q(db(), "select * from ftb where fjh= :f");
        q.bind("f", fjh).exec();
        if (!q.next())
            return {};
        // Empty fields leave runs of blanks that simplified() folds: a freed station with no
        // serial, manual number or waiter and 0 guests reads 空闲 0.
        return QStringList{q.text("fjzt"), q.text("zdlsh"), q.text("sgdh"), q.text("fwy"),
                           QString::number(q.integer("xhrs"))}
            .join(' ')
            .simplified();
    }

    // The open lines of a station: serial, bill number, manual number, waiter, guests.
    QStringList openLines(const QString& fjh) {
        // distinct folds lines with the same bill data into one entry, so a single entry means
        // that the lines agree. Blanks aren't folded here: an empty reallsh shows as two spaces.
        Query q(db(), "select distinct zdlsh,reallsh,sgdh,fwy,fjmc,rs from ftxhmxlsb where fjh= :f");
        q.bind("f", fjh).exec();
        QStringList out;
        while (q.next())
            out << QStringList{q.text("zdlsh"), q.text("reallsh"), q.text("sgdh"), q.text("fwy"), q.text("fjmc"),
                               QString::number(q.integer("rs"))}
                       .join(' ');
        return out;
    }

    QString refusal(const std::function<void()>& move) {
        try {
            move();
        } catch (const UserError& e) {
            return e.text();
        }
        return "moved";
    }
};

TEST_P(StationMoves, MergeOntoAStationWithoutLines) {
    EXPECT_DOUBLE_EQ(stationmoves::openTotal(db(), "A01"), 80);
    stationmoves::mergeStations(db(), listed("A01"), listed("A02"));
    EXPECT_EQ(station("A01"), "空闲 0");
    EXPECT_EQ(station("A02"), "占用 KT0002 SA02 李娜 4") << "the source's guests replace the target's";
    EXPECT_EQ(openLines("A02"), QStringList{"KT0002 KT0002 SA02 李娜 A02 大厅 4"})
        << "the lines join the target's bill, though it had no line";
    // openLines hides repeats, so the count is what shows that none of the six lines was lost.
    EXPECT_EQ(rowCount("ftxhmxlsb"), 6);
    EXPECT_DOUBLE_EQ(stationmoves::openTotal(db(), "A01"), 0);
}

TEST_P(StationMoves, ChangeToAFreeStation) {
    Query day(db(), "update ftb set rq= :rq where fjh= :f");
    day.bindDateTime("rq", QDateTime(QDate(2026, 12, 15), QTime(0, 0))).bind("f", "A01").exec();
    const auto at = [this](const char* column, const QString& fjh) {
        Query q(db(), QStringLiteral("select %1 from ftb where fjh= :f").arg(column));
        q.bind("f", fjh).exec();
        return q.next() ? q.dateTime(column) : QDateTime();
    };
    const QDateTime start = at("djsj", "A01");
    EXPECT_TRUE(stationmoves::changeStation(db(), listed("A01"), listed("B01")));
    EXPECT_EQ(station("A01"), "空闲 0");
    EXPECT_EQ(station("B01"), "占用 KT0001 SA01 王芳 4");
    EXPECT_EQ(at("djsj", "B01"), start);
    EXPECT_EQ(at("rq", "B01"), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    // The lines carry 3 guests and no reallsh while the station row says 4; after a merge the
    // lines read 4 and have the target's serial in reallsh.
    EXPECT_EQ(openLines("B01"), QStringList{"KT0001  SA01 王芳 B01 包厢 3"});

    // A station without open lines moves its occupation all the same.
    EXPECT_FALSE(stationmoves::changeStation(db(), listed("A02"), listed("A01")));
    EXPECT_EQ(station("A01"), "占用 KT0002 SA02 李娜 6");
    EXPECT_EQ(station("A02"), "空闲 0");
}

// Both stations are read again inside the move: one that changed since it was listed is
// refused, and nothing moves.
TEST_P(StationMoves, AStationThatChangedIsRefused) {
    const stationmoves::Listed a01 = listed("A01"), a02 = listed("A02"), b01 = listed("B01");
    EXPECT_EQ(refusal([&] { stationmoves::mergeStations(db(), a01, a01); }), stationmoves::kSameStationMessage);

    Query state(db(), "update ftb set fjzt= :z where fjh= :f");
    state.bind("z", "预订").bind("f", "B01").exec();
    EXPECT_EQ(refusal([&] { stationmoves::changeStation(db(), a01, b01); }), stationmoves::kChangedMessage);
    // Back in the state b01 was listed with, so the same record is accepted further down.
    state.bind("z", "空闲").bind("f", "B01").exec();

    // Another desk settled A02 and it was opened again under another bill.
    Query serial(db(), "update ftb set zdlsh= :s where fjh= :f");
    // A02 stays 占用 with its serial alone changed, so comparing the state wouldn't be enough to
    // notice it.
    serial.bind("s", "KT0009").bind("f", "A02").exec();
    EXPECT_EQ(refusal([&] { stationmoves::mergeStations(db(), a01, a02); }), stationmoves::kChangedMessage);
    EXPECT_EQ(refusal([&] { stationmoves::mergeStations(db(), a02, a01); }), stationmoves::kChangedMessage);
    EXPECT_EQ(openLines("A01").size(), 1);
    EXPECT_EQ(station("A01"), "占用 KT0001 SA01 王芳 4");

    // Moved at another desk meanwhile: the source is free now.
    EXPECT_EQ(refusal([&] { stationmoves::changeStation(db(), a01, b01); }), "moved");
    // The same two records again: A01 has become free and B01 occupied, so neither matches what
    // was listed.
    EXPECT_EQ(refusal([&] { stationmoves::changeStation(db(), a01, b01); }), stationmoves::kChangedMessage);
    EXPECT_EQ(station("B01"), "占用 KT0001 SA01 王芳 4");
}

VQ_DB_TESTS(StationMoves);
