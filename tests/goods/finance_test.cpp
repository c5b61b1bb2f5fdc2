#include "goods/cwcx.h"
#include "shell/global.h"
#include "tests/goods/goodsfixture.h"
#include "platform/report/reportoutput.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingoutput.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>

// The financial statistics over a fixture of issues, top-ups, rides, goods and refunds.
class FinanceStatistics : public GoodsTest {
protected:
    const QDateTime inPeriod{QDate(2026, 12, 10), QTime(9, 0, 0)};
    const QDateTime before{QDate(2026, 11, 1), QTime(9, 0, 0)};

    void voucher(const char* fkbz, double xsje, const char* skfs, const QDateTime& at = {},
                 const char* jsr = "王五") {
        Query q(db(), "insert into czpzb(fkbz,xsje,skfs,czrq,jsr) values(:fkbz,:xsje,:skfs,:czrq,:jsr)");
        q.bind("fkbz", fkbz)
            .bindMoney("xsje", xsje)
            .bind("skfs", skfs)
            .bindDateTime("czrq", at.isValid() ? at : inPeriod);
        q.bind("jsr", jsr);
        q.exec();
    }
    void record(const char* kbz, const char* klx, double zkhje, const char* skfs, const char* sfzf = "否",
                const QDateTime& at = {}, const char* czy = "王五") {
        Query q(db(), "insert into js_jsmxb(kbz,klx,zkhje,skfs,sfzf,rq,czy) "
                      "values(:kbz,:klx,:zkhje,:skfs,:sfzf,:rq,:czy)");
        q.bind("kbz", kbz).bind("klx", klx).bindMoney("zkhje", zkhje).bind("skfs", skfs).bind("sfzf", sfzf);
        q.bindDateTime("rq", at.isValid() ? at : inPeriod).bind("czy", czy);
        q.exec();
    }
    void goods(const char* sfczk, const char* sfjz, double zkhje, const char* czy = "王五") {
        Query q(db(), "insert into js_spxhmxb(sfczk,sfjz,zkhje,rq,czy) values(:sfczk,:sfjz,:zkhje,:rq,:czy)");
        q.bind("sfczk", sfczk)
            .bind("sfjz", sfjz)
            .bindMoney("zkhje", zkhje)
            .bindDateTime("rq", inPeriod)
            .bind("czy", czy);
        q.exec();
    }
    void refund(double tkjez, const char* skfs, const char* czy = "王五") {
        Query q(db(), "insert into tkb(tkjez,skfs,rq,czy) values(:tkjez,:skfs,:rq,:czy)");
        q.bindNumber("tkjez", tkjez).bind("skfs", skfs).bindDateTime("rq", inPeriod).bind("czy", czy);
        q.exec();
    }
    void deposit(const char* khkh, double yjyj, const char* sfzy, const char* kbz) {
        Query q(db(),
                "insert into fkb(khkh,yjyj,sfzy,kbz,yjrq,czy) values(:khkh,:yjyj,:sfzy,:kbz,:yjrq,:czy)");
        q.bind("khkh", khkh)
            .bindMoney("yjyj", yjyj)
            .bind("sfzy", sfzy)
            .bind("kbz", kbz)
            .bindDateTime("yjrq", inPeriod);
        q.bind("czy", "王五");
        q.exec();
    }

    void fixture() {
        // Issue: cash 100, WeChat 50, an unnamed method and none under 其它.
        voucher("是", 100, "现金");
        voucher("是", 50, "微信");
        voucher("是", 20, "信用");
        voucher("是", 10, "");
        // Top-up: cash 200, Alipay 30, bank card 40; one before the period, one by 李四.
        voucher("否", 200, "现金");
        voucher("否", 30, "支付宝");
        voucher("否", 40, "银行卡");
        voucher("否", 999, "现金", before);
        voucher("否", 60, "现金", {}, "李四");
        // Rides and charges: a member ride from stored value; vehicle rides in cash, WeChat and
        // 其它; a voided one; a manual charge by bank card; count-card charges of 2 and 1 uses.
        record("是", "会员卡", 30, "会员卡");
        record("否", "临时卡", 25, "现金");
        record("否", "临时卡", 15, "微信");
        record("否", "临时卡", 5, "其它");
        record("否", "临时卡", 99, "现金", "是");
        record("否", "", 8, "银行卡");
        record("是", "次数卡", 2, "");
        record("是", "次数卡", 1, "");
        record("否", "临时卡", 7, "现金", "否", {}, "李四");
        // Goods: paid in cash 12, from stored value 20, on account 7 (counts nowhere).
        goods("否", "是", 12);
        goods("是", "是", 20);
        goods("是", "否", 7);
        goods("否", "是", 3, "李四");
        // Refunds: cash 60, WeChat 10.
        refund(60, "现金");
        refund(10, "微信");
        // Deposits: one vehicle on the road, one back.
        deposit("V1", 300, "是", "否");
        deposit("V2", 200, "否", "否");
    }

    void compute(const QString& operatorName = QStringLiteral("所有")) {
        control<QComboBox>(*window, "ComboBox2")->setCurrentText(operatorName);
        click(*window, "BitBtn1");
    }
    QString box(int n) { return window->edit(n)->text(); }

    void openWindow() {
        window = std::make_unique<TFormcwcx>();
        window->show();
    }

    std::unique_ptr<TFormcwcx> window;
};

TEST_P(FinanceStatistics, SumsByPaymentMethod) {
    fixture();
    openWindow();
    EXPECT_EQ(boxText(*window, "Edit1"), "2026-11-16");
    EXPECT_EQ(control<QTimeEdit>(*window, "dtp2")->time(), QTime(10, 0, 0));
    compute();
    EXPECT_EQ(dialogs.lastMessage(), "统计完成！");

    // box: total, then cash, WeChat, Alipay, bank card, other
    const struct {
        const char* figure;
        std::array<int, 6> boxes;
        std::array<const char*, 6> expected;
    } rows[] = {
        {"发卡金额", {3, 21, 22, 23, 24, 25}, {"180", "100", "50", "0", "0", "30"}},
        {"卡充值金额", {4, 16, 17, 18, 19, 20}, {"330", "260", "0", "30", "40", "0"}},
        {"非储值卡现收金额", {8, 15, 11, 12, 13, 14}, {"75", "32", "15", "0", "8", "20"}},
        {"退卡金额", {6, 26, 27, 28, 29, 30}, {"70", "60", "10", "0", "0", "0"}},
        {"合计金额", {7, 31, 32, 33, 34, 35}, {"515", "332", "55", "30", "48", "50"}},
    };
    for (const auto& r : rows)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(box(r.boxes[i]), r.expected[i]) << r.figure << " box " << r.boxes[i];
    EXPECT_EQ(box(9), "50") << "储值卡消费金额: the member ride and the goods from stored value";
    EXPECT_EQ(box(5), "3") << "次数卡消费次数: uses, apart from money";
    EXPECT_EQ(box(10), "300") << "未退押金金额";
}

// Only a stored-value count card's record counts as uses: one that is not stored value was
// paid in money and counts as money.
TEST_P(FinanceStatistics, CountCardRecordWithoutStoredValueIsMoney) {
    record("否", "次数卡", 4, "现金");
    record("是", "次数卡", 2, "");
    openWindow();
    compute();
    EXPECT_EQ(box(5), "2") << "次数卡消费次数";
    EXPECT_EQ(box(8), "4") << "非储值卡现收金额";
    EXPECT_EQ(box(15), "4") << "of it in cash";
    EXPECT_EQ(box(9), "0") << "储值卡消费金额";
}

// One operator's figures: issue and top-up by jsr, everything else by czy.
TEST_P(FinanceStatistics, OneOperator) {
    fixture();
    openWindow();
    compute(QStringLiteral("李四"));
    const std::pair<int, const char*> expected[] = {{3, "0"},  {4, "60"}, {16, "60"}, {8, "10"},
                                                    {15, "7"}, {14, "3"}, {9, "0"},   {5, "0"},
                                                    {6, "0"},  {7, "70"}, {31, "67"}, {10, "0"}};
    for (const auto& [n, text] : expected)
        EXPECT_EQ(box(n), text) << "box " << n;
    compute(QString());
    EXPECT_EQ(box(7), "0") << "an empty operator box matches nobody";
}

// A period with nothing in it gives 0 everywhere; the end time bounds the period.
TEST_P(FinanceStatistics, EmptyPeriodAndTheEndTime) {
    fixture();
    openWindow();
    setBox(*window, "Edit2", "2026-12-10");
    control<QTimeEdit>(*window, "dtp2")->setTime(QTime(8, 59, 59));
    compute();
    for (int n = 3; n <= 35; ++n)
        EXPECT_EQ(box(n), "0") << "box " << n;
    setBox(*window, "Edit1", "2026-12-1x");
    compute();
    EXPECT_EQ(dialogs.lastMessage(), "“2026-12-1x”不是有效的日期！");
}

// The printed report states the period and operator its figures were totalled for, even
// when the boxes were changed since.
TEST_P(FinanceStatistics, PrintedReport) {
    RecordingOutput out;
    globalSettings->strsydw = QStringLiteral("Torvan滑板车租赁");
    fixture();
    openWindow();
    compute();
    setBox(*window, "Edit1", "2026-01-01");
    control<QComboBox>(*window, "ComboBox2")->setCurrentText(QStringLiteral("李四"));
    click(*window, "BitBtn2");
    ASSERT_EQ(out.pages.size(), 1);
    EXPECT_EQ(out.pages[0].kind, "preview");
    const QString text = out.pages[0].text();
    for (const char* part :
         {"Torvan滑板车租赁", "统计日期从:2026-11-16到2026-12-16 10:00:00", "统计操作员：所有"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    const std::pair<const char*, const char*> figures[] = {
        {"发卡金额", "180"}, {"卡充值金额", "330"},   {"非储值卡现收金额(临时卡收费金额)", "75"},
        {"退卡金额", "70"},  {"合计金额", "515"},     {"其中现金金额", "332"},
        {"其中其它", "50"},  {"储值卡消费金额", "50"}};
    for (const auto& [caption, amount] : figures)
        EXPECT_EQ(cellAfter(text, QString::fromUtf8(caption)), amount) << caption;
    Query row(scratch(), "select * from tb_cwbb");
    row.exec();
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text("czy"), "王五") << "everybody's figures: the operator who printed them";
    EXPECT_EQ(row.text("qt"), "50");

    setBox(*window, "Edit1", "");
    click(*window, "BitBtn2");
    EXPECT_EQ(dialogs.lastMessage(), "日期不能！");
    setBox(*window, "Edit1", "2026-12-01");
    control<QComboBox>(*window, "ComboBox2")->setCurrentText(QString());
    click(*window, "BitBtn2");
    EXPECT_EQ(dialogs.lastMessage(), "操作员不能！");
    EXPECT_EQ(out.pages.size(), 1);

    click(*window, "BitBtn6");
    ASSERT_EQ(dialogs.opened().size(), 1);
    EXPECT_TRUE(dialogs.opened().first().endsWith("report/cwbb.rmf"));
}

// The report's preview prints through the print dialog, which offers a file in the
// installation's print folder, named after the report, and writes the report there.
TEST_P(FinanceStatistics, PrintDialogOffersThePrintFolder) {
    const QString folder = QDir(home()).filePath("print");
    setPrintTarget({QString(), folder});
    fixture();
    openWindow();
    compute();
    dialogs.clear();
    dialogs.modal([](QDialog& preview) {
        EXPECT_EQ(preview.objectName(), "printPreview");
        preview.findChild<QAction*>("print")->trigger();
    });
    QString offered;
    dialogs.modal([&](QDialog& print) {
        offered = print.findChild<QLineEdit*>("filename")->text();
        print.accept();
    });
    click(*window, "BitBtn2");
    setPrintTarget({});
    EXPECT_EQ(QFileInfo(offered).absolutePath(), folder);
    EXPECT_TRUE(QFileInfo(offered).fileName().startsWith("cwbb-")) << offered.toStdString();
    const std::optional<QString> text = pdfText(offered);
    ASSERT_TRUE(text) << "no readable report at " << offered.toStdString();
    EXPECT_TRUE(text->contains("统计日期从:2026-11-16")) << text->toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
}

VQ_DB_TESTS(FinanceStatistics);
