#include "goods/goodsbills.h"
#include "goods/goodsposting.h"
#include "goods/spxhcxr.h"
#include "platform/grid/querygrid.h"
#include "shell/statuspanels.h"
#include "tests/goods/goodsfixture.h"
#include "tests/support/recordingoutput.h"

#include <QComboBox>
#include <QRadioButton>

// The goods query: the list, the reprint and the deletion of a whole bill.
class GoodsQuery : public GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setType("会员卡", 10, false);
        setType("月卡", 10, false);
        setType("临时卡", 5, false, false);
        addCard("80010", "张三", "会员卡", "是", 100, 10);
        addCard("80050", "孙八", "月卡", "是", 0, 10);
        addCard("80030", "赵六", "临时卡", "否", 0, 10);
    }

    GoodsCard card(const QString& khkh) {
        Query q(db(), "select * from fkb where khkh= :k");
        q.bind("k", khkh);
        q.exec();
        q.next();
        GoodsCard c;
        c.khkh = khkh;
        c.khmc = q.text("khmc");
        c.kbz = q.text("kbz");
        c.klx = q.text("klx");
        c.ye = q.number("ye");
        return c;
    }
    // A bill of two lines, 8 and 12 after discount (20 in all), posted paid or on account.
    void post(const QString& khkh, const QString& djh, bool paid, const QDate& drq = QDate(2026, 12, 16),
              const QString& czy = QStringLiteral("王五")) {
        GoodsBill bill;
        bill.djh = djh;
        bill.drq = drq;
        bill.card = card(khkh);
        GoodsLine cola{0, "A01", "可乐", "瓶", 5, 2, 10, 8, 8};
        GoodsLine towel{0, "B01", "毛巾", "条", 12, 1, 12, 10, 12};
        bill.lines = {cola, towel};
        if (paid)
            goodsposting::checkout(db(), bill, czy, clock.now());
        else
            goodsposting::postOnAccount(db(), bill, czy, clock.now());
    }
    // What a ride settlement writes: its record, with the goods in its total, and the open
    // goods lines of the card marked with its number.
    void settleByRide(const QString& khkh, const QString& klx, const QString& kbz, double zjer,
                      double spzkhje, double xye) {
        Query r(db(), "insert into js_jsmxb(djh,khkh,klx,kbz,zkhje,zjer,spzkhje,xye,rq,sfzf) "
                      "values(:djh,:khkh,:klx,:kbz,:zkhje,:zjer,:spzkhje,:xye,:rq,:sfzf)");
        r.bind("djh", "XH26121600100001")
            .bind("khkh", khkh)
            .bind("klx", klx)
            .bind("kbz", kbz)
            .bindMoney("zkhje", zjer - spzkhje)
            .bindMoney("zjer", zjer)
            .bindMoney("spzkhje", spzkhje)
            .bindMoney("xye", xye)
            .bindDateTime("rq", clock.now())
            .bind("sfzf", "否");
        r.exec();
        Query s(db(), "update js_spxhmxb set djh= :djh,sfjz= :t0 where khkh= :khkh and sfjz= :t1 ");
        s.bind("djh", "XH26121600100001").bind("t0", "是").bind("khkh", khkh).bind("t1", "否");
        s.exec();
    }
    double ride(const QString& column) {
        Query q(db(), "select * from js_jsmxb where djh= :d");
        q.bind("d", "XH26121600100001");
        q.exec();
        return q.next() ? q.number(column) : -1;
    }

    void openWindow() {
        window = std::make_unique<TFormspxhcxr>();
        window->show();
        grid = window->findChild<QueryGrid*>("DBGrid1");
    }
    void query() { click(*window, "BitBtn3"); }
    // Queries everything, selects a line of the bill and deletes the bill, answering Yes.
    void deleteBill(const QString& djh) {
        query();
        ASSERT_TRUE(grid->locate("djh", djh));
        dialogs.answer(Answer::Yes);
        click(*window, "BitBtn4");
    }
    struct Points {
        double xhje, jf;
        QString bzsm;
    };
    QList<Points> negativePoints() {
        QList<Points> rows;
        Query q(db(), "select * from js_jfb where jf < 0 order by iid");
        q.exec();
        while (q.next())
            rows.append({q.number("xhje"), q.number("jf"), q.text("bzsm")});
        return rows;
    }

    std::unique_ptr<TFormspxhcxr> window;
    QueryGrid* grid = nullptr;
};

TEST_P(GoodsQuery, FiltersCountAndTotal) {
    post("80010", "SP26120100100001", true, QDate(2026, 12, 1));
    post("80010", "SP26121000100001", false, QDate(2026, 12, 10), "李四");
    post("80030", "SP26121600100001", true);
    post("80030", "SP26111000100001", false, QDate(2026, 11, 10));
    for (const char* name : {"李四", "王五"}) {
        Query q(db(), "insert into userk(dm,loginuser,userid) values(:dm,:n,:id)");
        q.bind("dm", name).bind("n", name).bind("id", name);
        q.exec();
    }
    openWindow();
    EXPECT_EQ(boxText(*window, "Edit1"), "2026-11-16");
    EXPECT_EQ(boxText(*window, "Edit2"), "2026-12-16");
    auto* operators = control<QComboBox>(*window, "ComboBox2");
    EXPECT_EQ(operators->currentText(), "所有");
    EXPECT_EQ(operators->count(), 4) << "所有, the super user and the two";
    EXPECT_FALSE(grid->isOpen()) << "nothing runs before 查询";

    const struct {
        const char* card;
        const char* from;
        const char* to;
        const char* stored;
        const char* settled;
        const char* operatorName;
        int rows;
        const char* total;
    } cases[] = {
        {"", "2026-11-16", "2026-12-16", "所有", "rb1", "所有", 6, "60"},
        {"", "", "", "所有", "rb1", "所有", 8, "80"},
        {"8001", "", "", "所有", "rb1", "所有", 4, "40"},
        {"", "2026-12-10", "2026-12-10", "所有", "rb1", "所有", 2, "20"},
        {"", "", "", "是", "rb2", "所有", 2, "20"},
        {"", "", "", "否", "rb3", "所有", 2, "20"},
        {"", "", "", "所有", "rb2", "所有", 4, "40"},
        {"", "", "", "所有", "rb1", "李四", 2, "20"},
        {"9", "", "", "所有", "rb1", "所有", 0, "0"},
    };
    for (const auto& c : cases) {
        setBox(*window, "Edit3", c.card);
        setBox(*window, "Edit1", c.from);
        setBox(*window, "Edit2", c.to);
        control<QComboBox>(*window, "ComboBox1")->setCurrentText(QString::fromUtf8(c.stored));
        control<QRadioButton>(*window, c.settled)->setChecked(true);
        operators->setCurrentText(QString::fromUtf8(c.operatorName));
        query();
        EXPECT_EQ(grid->recordCount(), c.rows) << c.card << c.from << c.stored << c.settled << c.operatorName;
        auto* status = window->findChild<StatusPanels*>("sb1");
        EXPECT_EQ(status->text(1), QString::number(c.rows));
        EXPECT_EQ(status->text(3), c.total);
    }
    setBox(*window, "Edit1", "2026-12-32");
    query();
    EXPECT_EQ(dialogs.lastMessage(), "“2026-12-32”不是有效的日期！");
}

// Only the super user deletes, whatever the letter case of the code.
TEST_P(GoodsQuery, OnlyTheSuperUserDeletes) {
    post("80010", "SP26121600100001", true);
    openWindow();
    shared.operatorCode = QStringLiteral("zhang");
    query();
    click(*window, "BitBtn4");
    EXPECT_EQ(dialogs.lastMessage(), "您不是admin 操作员不能使用本功能！");
    shared.operatorCode = QStringLiteral("Admin");
    dialogs.answer(Answer::No);
    click(*window, "BitBtn4");
    EXPECT_EQ(dialogs.lastMessage(), "您确定要删除单据号为:SP26121600100001的商品消费记录吗？");
    EXPECT_EQ(rowCount("js_spxhmxb"), 2);
}

// An open bill took nothing: its lines go, and the next ride no longer charges them.
TEST_P(GoodsQuery, DeletingAnOpenBill) {
    post("80010", "SP26121600100001", false);
    openWindow();
    deleteBill("SP26121600100001");
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
    EXPECT_EQ(cardNumber("80010", "ye"), 100);
    EXPECT_EQ(rowCount("js_jfb"), 0);
    EXPECT_EQ(grid->recordCount(), 0) << "the list is queried again";
}

// A paid bill gives back what it took from the balance and the points it earned.
TEST_P(GoodsQuery, DeletingAPaidBill) {
    post("80010", "SP26121600100001", true); // 100 -> 80, 2 points
    post("80030", "SP26121600100002", true); // cash, 1 point
    openWindow();
    deleteBill("SP26121600100001");
    deleteBill("SP26121600100002");
    EXPECT_EQ(cardNumber("80010", "ye"), 100);
    EXPECT_EQ(cardNumber("80010", "yjf"), 0);
    EXPECT_EQ(cardNumber("80030", "ye"), 0);
    EXPECT_EQ(cardNumber("80030", "yjf"), 0);
    const QList<Points> points = negativePoints();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].xhje, -20);
    EXPECT_EQ(points[0].jf, -2);
    EXPECT_EQ(points[0].bzsm, "商品消费删除时产生的负积分");
    EXPECT_EQ(points[1].jf, -1);
    EXPECT_EQ(rowCount("js_spxhmxb"), 0);
}

// Lines a ride paid take their amount out of the ride's record; a stored-value card gets it
// back. A period card's ride took no money for them: nothing is given back and its record
// keeps its zero amounts. Points come back in every case.
TEST_P(GoodsQuery, DeletingLinesARidePaid) {
    const struct {
        const char* card;
        const char* klx;
        const char* kbz;
        double zjer, spzkhje, xye; // the record as the ride wrote it
        double yeAfterRide;
        double zjerAfter, spzkhjeAfter, xyeAfter, yeAfter;
    } cases[] = {
        {"80010", "会员卡", "是", 50, 20, 50, 50, 30, 0, 70, 70},
        {"80050", "月卡", "是", 0, 0, 0, 0, 0, 0, 0, 0},
        {"80030", "临时卡", "否", 50, 20, 0, 0, 30, 0, 0, 0},
    };
    for (const auto& c : cases) {
        post(c.card, "SP26121600100001", false);
        settleByRide(c.card, c.klx, c.kbz, c.zjer, c.spzkhje, c.xye);
        Query ye(db(), "update fkb set ye= :ye,yjf=0 where khkh= :k");
        ye.bindMoney("ye", c.yeAfterRide).bind("k", c.card);
        ye.exec();
        openWindow();
        deleteBill("XH26121600100001");
        EXPECT_EQ(ride("zjer"), c.zjerAfter) << c.klx;
        EXPECT_EQ(ride("spzkhje"), c.spzkhjeAfter) << c.klx;
        EXPECT_EQ(ride("xye"), c.xyeAfter) << c.klx;
        EXPECT_EQ(cardNumber(c.card, "ye"), c.yeAfter) << c.klx;
        EXPECT_EQ(cardNumber(c.card, "yjf"), QString(c.klx) == "临时卡" ? -1 : -2) << c.klx;
        EXPECT_EQ(rowCount("js_spxhmxb"), 0);
        Query clean(db(), "delete from js_jsmxb");
        clean.exec();
    }
}

// The list was read before another desk deleted the bill, or a ride paid its open lines: the
// deletion is only reported, and nothing is given back or taken twice. Lines of another card
// under the same number (two desks of an older version drew one number) are never touched.
TEST_P(GoodsQuery, ABillGoneSinceTheListWasReadIsOnlyReported) {
    post("80010", "SP26121600100001", true); // 100 -> 80, 2 points
    post("80030", "SP26121600100001", false);
    post("80010", "SP26121600100002", false);
    openWindow();
    query();
    goodsbills::deleteBill(db(), {"SP26121600100001", "80010", "张三", QDate(2026, 12, 16), "是", "是"},
                           "王五");
    settleByRide("80010", "会员卡", "是", 50, 20, 50); // pays SP26121600100002
    for (const char* djh : {"SP26121600100001", "SP26121600100002"}) {
        ASSERT_TRUE(grid->locate("djh", djh));
        ASSERT_EQ(grid->text("khkh"), "80010");
        dialogs.answer(Answer::Yes);
        click(*window, "BitBtn4");
        EXPECT_EQ(dialogs.lastMessage(),
                  QStringLiteral("单据号为%1的商品消费记录已不存在（已被其他收银台删除或结账），请重新查询！")
                      .arg(djh));
    }
    EXPECT_EQ(cardNumber("80010", "ye"), 100) << "given back once";
    EXPECT_EQ(negativePoints().size(), 1) << "points taken back once";
    EXPECT_EQ(ride("zjer"), 50);
    Query left(db(), "select khkh,djh,sfjz from js_spxhmxb order by iid");
    left.exec();
    QStringList rows;
    while (left.next())
        rows << left.text("khkh") + " " + left.text("djh") + " " + left.text("sfjz");
    EXPECT_EQ(rows, QStringList({"80030 SP26121600100001 否", "80030 SP26121600100001 否",
                                 "80010 XH26121600100001 是", "80010 XH26121600100001 是"}));

    // The other card's bill under that number goes alone.
    deleteBill("SP26121600100001");
    EXPECT_EQ(rowCount("js_spxhmxb"), 2);
    EXPECT_EQ(cardNumber("80010", "ye"), 100);
}

// A failure part-way undoes the whole deletion.
TEST_P(GoodsQuery, DeletionIsAllOrNothing) {
    post("80010", "SP26121600100001", false);
    settleByRide("80010", "会员卡", "是", 50, 20, 50);
    openWindow();
    {
        BrokenTable broken(db(), "js_jfb"); // after the record and the balance
        deleteBill("XH26121600100001");
        EXPECT_EQ(dialogs.shown().last().caption, applicationTitle()) << "the driver's error";
    }
    EXPECT_EQ(rowCount("js_spxhmxb"), 2);
    EXPECT_EQ(cardNumber("80010", "ye"), 100);
    EXPECT_EQ(ride("zjer"), 50);
    EXPECT_EQ(ride("spzkhje"), 20);
}

// The reprint previews the bill again; lines a ride paid carry no balance before, and their
// receipt leaves the balances blank.
TEST_P(GoodsQuery, Reprint) {
    RecordingOutput out;
    post("80010", "SP26121600100001", true);
    post("80010", "SP26121600100002", false);
    settleByRide("80010", "会员卡", "是", 50, 20, 30);
    openWindow();
    query();
    grid->locate("djh", "SP26121600100001");
    click(*window, "BitBtn9");
    grid->locate("djh", "XH26121600100001");
    click(*window, "BitBtn9");
    ASSERT_EQ(out.pages.size(), 2);
    EXPECT_EQ(out.pages[0].kind, "preview");
    const QString paid = out.pages[0].text();
    EXPECT_EQ(cellAfter(paid, "消费前余额："), "100");
    EXPECT_EQ(cellAfter(paid, "消费后余额："), "80");
    EXPECT_EQ(cellAfter(paid, "合计(优惠后)："), "20");
    const QString byRide = out.pages[1].text();
    EXPECT_TRUE(byRide.contains("XH26121600100001"));
    EXPECT_EQ(cellAfter(byRide, "消费前余额："), "");
    EXPECT_EQ(cellAfter(byRide, "消费后余额："), "");
    EXPECT_EQ(cellAfter(byRide, "合计(优惠后)："), "20");
    EXPECT_TRUE(byRide.contains("可乐"));
}

VQ_DB_TESTS(GoodsQuery);
