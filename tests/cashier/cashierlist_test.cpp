/*
 * Checks how picking and unpicking move stations between the waiting table dxjzfjb and the picked
 * table zbjzfjb, and how the work table ftjzmxlsb follows. A pick copies the station's open lines
 * from ftxhmxlsb into the work table and may add a room fee line; an unpick takes the copies out
 * and leaves the open lines alone. The tests read the tables back as strings, so that order and
 * content are compared together. Times come from the test clock, which makes the fees exact.
 */
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "tests/cashier/billfixture.h"

// The cashier list: the occupied stations waiting, the picked ones and their work lines.
class CashierList : public StationBillTest {
protected:
    // A table name cannot be bound as a parameter, so it goes into the text with arg(). Ordering
    // by iid shows the order of picking: A02 before A01 when A02 was picked first.
    QStringList stationsIn(const QString& table) {
        Query q(db(), QStringLiteral("select fjh from %1 order by iid").arg(table));
        q.exec();
        QStringList found;
        while (q.next())
            found << q.text("fjh");
        return found;
    }

    // The work lines as the list shows them: number, station, printed name, quantity, amount.
    QStringList workLines() {
        Query q(db(), "select * from ftjzmxlsb order by xh");
        q.exec();
        QStringList lines;
        while (q.next())
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(q.text("xh"), q.text("fjh"), q.text("xmmcbz"), numberText(q.number("sl")),
                              numberText(q.number("xsje")));
        return lines;
    }

    // Gives a null string when the station has no fee line, which compares equal to the "" the
    // tests expect then. The plain text columns are joined into one argument to keep the format to
    // nine places.
    QString feeLine(const QString& fjh) {
        Query q(db(), "select * from ftjzmxlsb where fjh= :f and xmmc= :x");
        q.bind("f", fjh).bind("x", "包厢费用").exec();
        if (!q.next())
            return {};
        return QStringLiteral("iid=%1 sl=%2 yfhdj=%3 xsje=%4 zkhje=%5 zkd=%6 zkdj=%7 xhsj=%8 %9")
            .arg(q.integer("iid"))
            .arg(numberText(q.number("sl")), numberText(q.number("yfhdj")), numberText(q.number("xsje")),
                 numberText(q.number("zkhje")), numberText(q.number("zkd")), numberText(q.number("zkdj")),
                 q.text("xhsj"),
                 QStringList({q.text("xmmcbz"), q.text("xl"), q.text("pyjsm"), q.text("dw"), q.text("dl"),
                              q.text("dyf"), q.text("czy"), q.text("jzr"), q.text("fwy"), q.text("zdlsh"),
                              q.text("reallsh"), q.text("sgdh"), q.text("rs")})
                     .join(' '));
    }
};

TEST_P(CashierList, WaitingPickedAndWorkLines) {
    addStation("A03", "KT0003");
    addStation("A04", "");
    Query states(db(), "update ftb set fjzt= :z where fjh= :f");
    states.bind("z", "空闲").bind("f", "A03").exec();
    states.bind("z", "预订").bind("f", "A04").exec();
    addLine("A02", "香烟", 2);

    cashierlist::rebuildWaitingList(db());
    EXPECT_EQ(stationsIn("dxjzfjb"), QStringList({"A01", "A02"})) << "only occupied stations wait";
    pick("A02");
    pick("A01");
    EXPECT_EQ(stationsIn("zbjzfjb"), QStringList({"A02", "A01"}));
    EXPECT_TRUE(stationsIn("dxjzfjb").isEmpty());
    // A02 was picked first and its line still comes last, so a later pick has to renumber the
    // lines already in the work table.
    EXPECT_EQ(workLines(),
              QStringList({"1 A01 茶水 2 20", "2 A01 果盘 1 30", "3 A01 茶水 1 10", "4 A01 香烟 1 20",
                           "5 A01 茶水(赠单) 1 10", "6 A01 茶水(退单) -1 -10", "7 A02 香烟 2 40"}))
        << "numbered by station, then by the open lines' ids";
    // A01 gives 20 + 30 + 10 + 20 + 10 - 10 = 80 and A02 gives 40. The free line counts here with
    // its full 10; the returned one takes 10 off.
    EXPECT_DOUBLE_EQ(cashierlist::workTotal(db()), 120);
    cashierlist::rebuildWaitingList(db());
    EXPECT_TRUE(stationsIn("dxjzfjb").isEmpty()) << "a picked station does not wait again";

    try {
        pick("A01");
        ADD_FAILURE() << "picked twice";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "餐台A01已经在准备结帐台号中！");
    }
    EXPECT_EQ(rowCount("ftjzmxlsb"), 7) << "its lines are not copied twice";
    try {
        pick("A03");
        ADD_FAILURE() << "a free station picked";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "餐台A03已不是占用状态（可能已在其他收银台结帐），不能选择！");
    }

    cashierlist::unpickStation(db(), "A02");
    EXPECT_EQ(stationsIn("zbjzfjb"), QStringList({"A01"}));
    EXPECT_EQ(stationsIn("dxjzfjb"), QStringList({"A02"}));
    EXPECT_EQ(rowCount("ftjzmxlsb"), 6);
    EXPECT_EQ(rowCount("ftxhmxlsb"), 7) << "the open lines stay as they were";
    QString name;
    EXPECT_TRUE(cashierlist::waitingStation(db(), "a02", &name)) << "station numbers compare without case";
    EXPECT_EQ(name, "A02 大厅");
    EXPECT_FALSE(cashierlist::waitingStation(db(), "A01"));
}

// A station that charges for time gets one fee line, computed when it is picked; it takes an id
// below every open line's, so that no open line is taken for it.
TEST_P(CashierList, RoomTimeFeeLine) {
    // All starts are set back from one moment, so the elapsed minutes are exact: 185 for B01, 60
    // for B02, 300 for B03 and 170 for B04.
    const QDateTime now = clock.now();
    addStation("B01", "KT0101", true, 5, 10, now.addSecs(-185 * 60));
    addStation("B02", "KT0102", true, 5, 0, now.addSecs(-60 * 60));    // a fee of 0: no line
    addStation("B03", "KT0103", false, 5, 10, now.addSecs(-300 * 60)); // charges nothing
    addStation("B04", "KT0104", true, 6, 10, now.addSecs(-170 * 60));
    addLine("B01", "茶水", 1);
    addLine("B02", "茶水", 1);
    addLine("B03", "茶水", 1);
    addLine("B04", "茶水", 1);
    pick("B01");
    pick("B02");
    pick("B03");
    EXPECT_EQ(feeLine("B01"), "iid=-1 sl=1 yfhdj=15 xsje=15 zkhje=15 zkd=10 zkdj=0 xhsj=65 包厢费用 包厢费用 "
                              "bxfy 小时 其它 否 收银员 "
                              "收银员 王芳 KT0101 KT0101 SB01 3");
    EXPECT_EQ(feeLine("B02"), "");
    EXPECT_EQ(feeLine("B03"), "");
    // Three copied lines and the fee of B01; B04 is not picked yet.
    EXPECT_EQ(rowCount("ftjzmxlsb"), 4);

    // Picked again later, the fee is that of the new time.
    cashierlist::unpickStation(db(), "B01");
    EXPECT_EQ(feeLine("B01"), "");
    // The 185 minutes become 245 and the fee rises from 15 to 20.
    clock.advance(60 * 60);
    pick("B01");
    EXPECT_TRUE(feeLine("B01").startsWith("iid=-1 sl=1 yfhdj=20 xsje=20")) << feeLine("B01").toStdString();

    // The grace rule: 2 h 50 min at 6 an hour are three hours.
    cashierlist::pickStation(db(), "B04", cashierlist::FeeRule::Grace, "收银员", now, 45);
    EXPECT_TRUE(feeLine("B04").startsWith("iid=-2 sl=3 yfhdj=6 xsje=18 zkhje=18 zkd=10 zkdj=0 xhsj=02:50:00"))
        << feeLine("B04").toStdString();
}

// An open bill that already holds a room fee gets none added.
TEST_P(CashierList, NoSecondFeeLine) {
    addItem("包厢费用", 25, "其它", "包厢费用", false, false, false, 0);
    // The station charges for time and has run 300 minutes, so a computed fee would show as a
    // second row beside the ordered line's 25.
    addStation("B05", "KT0105", true, 5, 10, clock.now().addSecs(-300 * 60));
    addLine("B05", "包厢费用", 1);
    pick("B05");
    EXPECT_EQ(rowCount("ftjzmxlsb"), 1);
    EXPECT_DOUBLE_EQ(cashierlist::workTotal(db()), 25);
}

VQ_DB_TESTS(CashierList);
