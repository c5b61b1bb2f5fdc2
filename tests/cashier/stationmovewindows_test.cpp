/*
 * Works the merge, change, reservation and reservation-query windows through their own widgets and
 * checks the messages shown, the lists and the tables behind them. open() makes the new window the
 * current form, and find(), type() and click() look names up in it, so ComboBox1 or spSkinButton2
 * can mean a different widget once another window is open. The reply to a question is set with
 * dialogs.answer before the click that asks it, since the click has run to its end when the next
 * check comes. The outcome is then read back from ftb, ftxhmxlsb and ftydb.
 */
#include "cashier/stationmoves.h"
#include "platform/grid/querygrid.h"
#include "tests/cashier/billfixture.h"
#include "tests/cashier/stationdesk.h"
#include "tests/support/gridhelper.h"
#include "tests/support/recordingoutput.h"

#include <QComboBox>
#include <QLabel>

// The windows that move an open bill between stations and that reserve stations, opened from
// their entries. A01 holds the open bill KT0001 (six lines, 80), A02 is occupied without lines,
// B01 is free.
class StationMoveWindows : public BillShop<StationWindowTest> {
protected:
    void SetUp() override {
        BillShop<StationWindowTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Query free(db(), "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,xhrs) values(3,:f,:m,:z,:t,4,0)");
        free.bind("f", "B01").bind("m", "B01 包厢").bind("z", "空闲").bind("t", "包厢").exec();
        Query guests(db(), "update ftb set xhrs= :x where fjh= :f");
        guests.bindInt("x", 4).bind("f", "A01").exec();
        guests.bindInt("x", 6).bind("f", "A02").exec();
    }

    // setCurrentIndex doesn't emit activated, which Qt keeps for a user's choice, so it is emitted
    // by hand to stand for the pick. A text missing from the list fails the test but ends just
    // this helper: the test goes on with the old choice.
    static void choose(QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    static QStringList items(const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
    // State, serial, guests of a station; the number of its open lines.
    QString station(const QString& fjh) {
        Query q(db(), "select fjzt,zdlsh,xhrs from ftb where fjh= :f");
        q.bind("f", fjh).exec();
        if (!q.next())
            return {};
        Query lines(db(), "select count(*) as n from ftxhmxlsb where fjh= :f");
        lines.bind("f", fjh).exec();
        lines.next();
        return QStringLiteral("%1 %2 %3 lines %4")
            .arg(q.text("fjzt"), q.text("zdlsh"))
            .arg(q.integer("xhrs"))
            .arg(lines.integer("n"))
            .simplified();
    }
};

TEST_P(StationMoveWindows, Merge) {
    ASSERT_NE(open("s_hbct", "TFormhbzh"), nullptr);
    EXPECT_EQ(form->windowTitle(), "合并餐台");
    auto* source = find<QComboBox>("ComboBox1");
    auto* target = find<QComboBox>("ComboBox2");
    EXPECT_EQ(items(source), QStringList({"A01 大厅", "A02 大厅"}));
    EXPECT_EQ(items(target), QStringList({"A01 大厅", "A02 大厅"})) << "onto an occupied station";
    EXPECT_EQ(find<QLabel>("Label3")->text(), "");
    click("spSkinButton1");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "nothing picked: nothing happens";

    choose(source, "A01 大厅");
    EXPECT_EQ(find<QLabel>("Label3")->text(), "合计金额：");
    EXPECT_EQ(find<QLabel>("lhj")->text(), "80");
    auto* grid = find<QueryGrid>("DBGrid1");
    EXPECT_EQ(grid->recordCount(), 6);
    EXPECT_EQ(gridtest::titles(*grid), QStringList({"序号", "项目名称", "单位", "数量", "单价", "消费金额", "登记时间",
                                                    "服务员", "操作员"}));
    choose(target, "A01 大厅");
    click("spSkinButton1");
    EXPECT_EQ(dialogs.lastMessage(), "两个餐台号相同不能合并！");

    choose(target, "A02 大厅");
    snapshot(form, "TFormhbzh");
    dialogs.answer(Answer::No);
    click("spSkinButton1");
    // After No the question is still the last message, so no result was reported, and the six
    // lines are where they were.
    EXPECT_EQ(dialogs.lastMessage(), "您确定要合并餐台吗？");
    EXPECT_EQ(station("A01"), "占用 KT0001 4 lines 6");
    dialogs.answer(Answer::Yes);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.lastMessage(), "合并餐台成功！");
    EXPECT_EQ(station("A01"), "空闲 0 lines 0");
    EXPECT_EQ(station("A02"), "占用 KT0002 4 lines 6") << "the source's guests replace the target's";
    EXPECT_EQ(text("select distinct reallsh as v from ftxhmxlsb"), "KT0002");
    EXPECT_FALSE(grid->isOpen());
    EXPECT_EQ(source->currentIndex(), -1);
    EXPECT_EQ(target->currentIndex(), -1);
    EXPECT_EQ(find<QLabel>("lhj")->text(), "");
    EXPECT_EQ(items(source), QStringList({"A01 大厅", "A02 大厅"})) << "the lists stay as they were listed";

    // The freed station, still listed, is no longer what the list showed: nothing moves.
    choose(source, "A01 大厅");
    // 0 is the total of a picked station without lines; with nothing picked the label is empty, as
    // above.
    EXPECT_EQ(find<QLabel>("lhj")->text(), "0");
    choose(target, "A02 大厅");
    dialogs.answer(Answer::Yes);
    click("spSkinButton1");
    // A01 was listed as occupied by KT0001 and is free now. The window still accepts the pick, and
    // the refusal carries stationmoves' own text.
    EXPECT_EQ(dialogs.lastMessage(), stationmoves::kChangedMessage);
    EXPECT_EQ(station("A02"), "占用 KT0002 4 lines 6");
}

TEST_P(StationMoveWindows, Change) {
    ASSERT_NE(open("s_hct", "TFormhct"), nullptr);
    EXPECT_EQ(form->windowTitle(), "换餐台");
    auto* source = find<QComboBox>("ComboBox1");
    auto* target = find<QComboBox>("ComboBox2");
    EXPECT_EQ(items(source), QStringList({"A01 大厅", "A02 大厅"}));
    EXPECT_EQ(items(target), QStringList{"B01 包厢"}) << "onto a free station";

    choose(target, "B01 包厢");
    click("spSkinButton1");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no source picked: nothing happens";
    choose(source, "A01 大厅");
    snapshot(form, "TFormhct");
    dialogs.answer(Answer::Yes);
    click("spSkinButton1");
    // No message had come before this click, so the first one is the question and the last the
    // result.
    EXPECT_EQ(dialogs.messages().first(), "您确定要换台吗？");
    EXPECT_EQ(dialogs.lastMessage(), "换餐台成功！");
    EXPECT_EQ(station("A01"), "空闲 0 lines 0");
    EXPECT_EQ(station("B01"), "占用 KT0001 4 lines 6");
    // The lines hold a copy of the station's name, which has to change along with fjh.
    EXPECT_EQ(text("select distinct fjmc as v from ftxhmxlsb"), "B01 包厢");
    EXPECT_FALSE(find<QueryGrid>("DBGrid1")->isOpen());
    EXPECT_EQ(source->currentIndex(), -1);

    // B01 is still offered, but it is occupied now: refused, nothing moves.
    choose(source, "A02 大厅");
    choose(target, "B01 包厢");
    dialogs.answer(Answer::Yes);
    click("spSkinButton1");
    EXPECT_EQ(dialogs.lastMessage(), stationmoves::kChangedMessage);
    EXPECT_EQ(station("A02"), "占用 KT0002 6 lines 0");

    // Opened again, the lists are current; a station without lines moves its occupation.
    form->close();
    ASSERT_NE(open("s_hct", "TFormhct"), nullptr);
    // The earlier pointers belong to the closed window, so both lists are looked up in the new
    // one.
    source = find<QComboBox>("ComboBox1");
    target = find<QComboBox>("ComboBox2");
    // B01 took over KT0001 and has passed from the targets to the sources; A01, freed by that
    // move, went the other way.
    EXPECT_EQ(items(source), QStringList({"A02 大厅", "B01 包厢"}));
    EXPECT_EQ(items(target), QStringList{"A01 大厅"});
    choose(source, "A02 大厅");
    choose(target, "A01 大厅");
    dialogs.answer(Answer::Yes);
    click("spSkinButton1");
    // This wording belongs to a station without open lines; the move of A01 with its six lines
    // ended in 换餐台成功！.
    EXPECT_EQ(dialogs.lastMessage(), "换台成功！");
    EXPECT_EQ(station("A01"), "占用 KT0002 6 lines 0");
    EXPECT_EQ(station("A02"), "空闲 0 lines 0");
    EXPECT_EQ(source->currentText(), "A02 大厅") << "without lines the picks stay";
}

// Reservations on two dates: one per station, meal period and day; listed by date range,
// cancelled, printed.
TEST_P(StationMoveWindows, ReservationsOnTwoDates) {
    RecordingOutput output;
    // Marked by hand, since making a reservation doesn't set this state; the cancellation at the
    // end needs a station in it to free.
    Query reserved(db(), "update ftb set fjzt= :z where fjh= :f");
    reserved.bind("z", "预订").bind("f", "B01").exec();
    // Taken from the fixture's clock, which the window's preset date and time are compared with.
    const QDate today = clock.now().date();
    const QDate tomorrow = today.addDays(1);

    ASSERT_NE(open("s_ftyd", "TFormftyd"), nullptr);
    EXPECT_EQ(form->windowTitle(), "餐台预定");
    auto* stations = find<QComboBox>("cb1");
    auto* periods = find<QComboBox>("cb2");
    EXPECT_EQ(items(stations), QStringList({"A01 大厅", "A02 大厅", "B01 包厢"}));
    EXPECT_EQ(items(periods), QStringList({"上午", "下午", "晚上"}));
    EXPECT_EQ(stations->currentIndex(), -1);
    EXPECT_EQ(find<QLineEdit>("Edit2")->text(), today.toString("yyyy-MM-dd"));
    EXPECT_EQ(find<QLineEdit>("esj")->text(), clock.now().toString("HH:mm"));
    click("spSkinButton5");
    EXPECT_EQ(dialogs.lastMessage(), "请选择餐台号！");
    choose(stations, "A01 大厅");
    click("spSkinButton5");
    EXPECT_EQ(dialogs.lastMessage(), "请选择餐次！");
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "0") << "an empty guest box counts 0";

    // Picks from both lists anew on each call, because a successful reservation clears the
    // station. Returns the last message, be it success or refusal.
    const auto reserve = [&](const QString& name, const QDate& day, const QString& period) {
        choose(stations, name);
        choose(periods, period);
        type("Edit1", "6");
        type("Edit2", day.toString("yyyy-MM-dd"));
        type("esj", "18:30");
        type("Edit3", "13900000000");
        type("Edit4", "靠窗");
        click("spSkinButton5");
        return dialogs.lastMessage();
    };
    EXPECT_EQ(reserve("A01 大厅", today, "晚上"), "预订成功！");
    EXPECT_EQ(stations->currentIndex(), -1);
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "");
    EXPECT_EQ(find<QLineEdit>("esj")->text(), "18:30") << "date and time stay";
    EXPECT_EQ(reserve("A01 大厅", today, "晚上"), "些时间段有人预订了此餐台！");
    EXPECT_EQ(reserve("A01 大厅", tomorrow, "晚上"), "预订成功！") << "the same meal period of another day";
    EXPECT_EQ(reserve("B01 包厢", tomorrow, "上午"), "预订成功！");
    snapshot(form, "TFormftyd");
    // Three rows for four attempts: the refused one stored nothing. The period comes from the list
    // and not from the time, as 上午 is kept with 18:30.
    EXPECT_EQ(column("ftydb", "cs"), QStringList({"晚上", "晚上", "上午"}));
    EXPECT_EQ(stationState("B01"), "预订") << "a reservation leaves the station alone";
    form->close();

    ASSERT_NE(open("s_ydcx", "TFormftydcx"), nullptr);
    EXPECT_EQ(form->windowTitle(), "预定查询");
    auto* grid = find<QueryGrid>("DBGrid1");
    click("spSkinButton2");
    // The range starts as today alone, so the two reservations for tomorrow are left out.
    EXPECT_EQ(gridtest::column(*grid, "fjh"), QStringList{"A01"}) << "today";
    EXPECT_EQ(gridtest::titles(*grid),
              QStringList({"台号", "名称", "预定时间", "餐次", "联系方式", "备注", "操作员"}));
    type("Edit2", tomorrow.toString("yyyy-MM-dd"));
    click("spSkinButton2");
    // The end day counts in full: a bound at its midnight would lose the two rows at 18:30.
    EXPECT_EQ(gridtest::column(*grid, "ydsj"),
              QStringList({today.toString("yyyy-MM-dd") + " 18:30:00", tomorrow.toString("yyyy-MM-dd") + " 18:30:00",
                           tomorrow.toString("yyyy-MM-dd") + " 18:30:00"}))
        << "both boundary days, by station and time";
    snapshot(form, "TFormftydcx");
    click("spSkinButton1");
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports[0].report.title, "餐台预定报表");
    EXPECT_EQ(output.reports[0].report.rows.size(), 3);

    find<QComboBox>("cb1")->setEditText("无此台");
    click("spSkinButton2");
    EXPECT_EQ(dialogs.lastMessage(), "没有查询您需要的数据！");
    EXPECT_FALSE(grid->isOpen());
    find<QComboBox>("cb1")->setEditText("B01 包厢");
    click("spSkinButton2");
    ASSERT_EQ(grid->recordCount(), 1);
    dialogs.answer(Answer::Yes);
    emit grid->recordDoubleClicked(0);
    // The question is the last message, so the new listing after the cancellation doesn't say
    // 没有查询您需要的数据！ though it finds nothing.
    EXPECT_EQ(dialogs.messages().at(dialogs.messages().size() - 1), "您确定要取消餐台号为：B01餐次为：上午 的房间预定吗？");
    EXPECT_EQ(stationState("B01"), "空闲") << "a station marked reserved is freed";
    EXPECT_EQ(grid->recordCount(), 0) << "listed again";
    // Of the three reservations B01's is gone and A01's two remain.
    EXPECT_EQ(rowCount("ftydb"), 2);
}

VQ_DB_TESTS(StationMoveWindows);
