#include "cards/fkcx.h"
#include "cards/jfsc.h"
#include "cards/queryexport.h"
#include "cards/srcx.h"
#include "cards/tkcx.h"
#include "shell/datebox.h"
#include "shell/global.h"
#include "tests/cards/queryfixture.h"
#include "tests/support/busywatch.h"
#include "tests/support/typing.h"
#include "tests/support/xlssheet.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

// The exports of the card queries, read back from the files they write: the same rows as
// the list under the same conditions, and ".xls" added only to a name without it.
class QueryExports : public CardQueryTest {
protected:
    void SetUp() override {
        CardQueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const struct {
            const char *khkh, *khmc, *klx, *csrq, *tell;
            double cvalue, ye;
        } cards[] = {{"0801", "张三", "会员卡", "12-11", "13900000001", 500, 300.5},
                     {"0802", "李四", "次数卡", "01-05", "", 100, 10},
                     {"0803", "王五", "会员卡", "12-20", "13900000003", 20, 20}};
        for (const auto& c : cards)
            insert("fkb", {{"khkh", c.khkh},
                           {"khmc", c.khmc},
                           {"klx", c.klx},
                           {"csrq", c.csrq},
                           {"tell", c.tell},
                           {"cvalue", c.cvalue},
                           {"ye", c.ye},
                           {"dbkrq", day(12, 1)},
                           {"bkrq", QDateTime(day(12, 1), QTime(9, 30))},
                           {"jsr", "张三"}});
    }
    QString path(const QString& name) const { return QDir(home()).filePath(name); }
    // The name the save dialog proposed, in whatever folder it opened.
    QString proposed() const { return QFileInfo(dialogs.shown()[0].text).fileName(); }
};

// The member export applies every condition of the list, the card type too; its cards keep
// their leading zeros.
TEST_P(QueryExports, MemberExportOfTheIssueQuery) {
    auto* w = open<TFormfkcx>();
    w->ComboBox1->setCurrentText("会员卡");
    click(w, "BitBtn1");
    ASSERT_EQ(column(w, "khkh"), QStringList({"0801", "0803"}));
    w->ComboBox1->setCurrentText("所有"); // changed after the query: the list shown counts
    dialogs.file(path("会员表.xls"));
    click(w, "BitBtn3");
    EXPECT_EQ(dialogs.shown()[0].kind, "saveFile");
    EXPECT_EQ(proposed(), "会员表");
    EXPECT_EQ(dialogs.lastMessage(), "数据已经导出");
    EXPECT_FALSE(QFileInfo::exists(path("会员表.xls.xls")));
    EXPECT_EQ(xlsSheet(path("会员表.xls")),
              QList<QStringList>(
                  {{"客户卡号", "客户姓名", "总充值金额", "卡中余额", "生日", "办卡日期", "电话", "会员类型"},
                   {"0801", "张三", "500", "300.5", "12-11", "2026-12-01 9:30:00", "13900000001", "会员卡"},
                   {"0803", "王五", "20", "20", "12-20", "2026-12-01 9:30:00", "13900000003", "会员卡"}}));

    // Cancelled: nothing written. An empty list: said, nothing asked.
    dialogs.clear();
    click(w, "BitBtn3");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    w->Edit1->setText("9");
    click(w, "BitBtn1");
    dialogs.clear();
    click(w, "BitBtn3");
    EXPECT_EQ(dialogs.messages(), QStringList({"没有您需要查询的数据!"}));
    EXPECT_EQ(dialogs.shown().size(), 1) << "no file asked for";
}

TEST_P(QueryExports, BirthdayExport) {
    auto* w = open<TFormsrcx>();
    w->fromBox->setText("12-01");
    w->toBox->setText("12-31");
    dialogs.file(path("生日"));
    {
        // Shown while the rows are read and while they are written, not over the file choice.
        BusyBoxWatch busy(dialogs);
        click(w, "BitBtn2");
        ASSERT_EQ(busy.showings().size(), 2);
        EXPECT_EQ(busy.showings()[0].text, "系统正在导出数据,请稍候...");
        EXPECT_EQ(busy.showings()[0].dialogsBefore, 0);
        EXPECT_EQ(busy.showings()[1].text, "系统正在导出数据,请稍候...");
        EXPECT_EQ(busy.showings()[1].dialogsBefore, 1);
        EXPECT_FALSE(busy.visible());
    }
    EXPECT_EQ(proposed(), "会员生日");
    EXPECT_EQ(xlsSheet(path("生日.xls")), QList<QStringList>({{"卡号", "客户名称", "电话", "生日"},
                                                              {"0801", "张三", "13900000001", "12-11"},
                                                              {"0803", "王五", "13900000003", "12-20"}}));
    w->fromBox->setText("12-21");
    click(w, "BitBtn2");
    EXPECT_EQ(dialogs.lastMessage(), "请先点击查询!");
}

// The export of the generated points asks for the dates as the list does.
TEST_P(QueryExports, GeneratedPointsExport) {
    insert("xfjfhzb", {{"reallsh", "XH2612160010001"},
                       {"khkh", "0801"},
                       {"bcjf", 12.5},
                       {"rq", day(12, 16)},
                       {"czy", "张三"}});
    insert("xfjfhzb", {{"reallsh", "XH2612160010002"},
                       {"khkh", "0999"},
                       {"bcjf", 3.0},
                       {"rq", day(12, 16)},
                       {"czy", "张三"}});
    auto* w = open<TFormjfsc>();
    dialogs.file(path("积分"));
    click(w, "BitBtn2");
    EXPECT_EQ(proposed(), "消费积分生成明细");
    EXPECT_EQ(xlsSheet(path("积分.xls")),
              QList<QStringList>({{"会员卡号", "名称", "结帐单号", "本次积分", "日期", "操作员"},
                                  {"0801", "张三", "XH2612160010001", "12.5", "2026-12-16", "张三"}}));
    w->Edit1->clear();
    dialogs.clear();
    click(w, "BitBtn2");
    EXPECT_EQ(dialogs.messages(), QStringList({"日期不能为空！"}));
    w->Edit1->setText("2026-11-01");
    w->Edit2->setText("2026-11-30");
    click(w, "BitBtn2");
    EXPECT_EQ(dialogs.lastMessage(), "没有找到您需要的数据！");
}

// The refund list goes out as its grid shows it.
TEST_P(QueryExports, RefundGridExport) {
    insert("tkb", {{"khkh", "0804"},
                   {"khmc", "赵六"},
                   {"klx", "会员卡"},
                   {"skfs", "现金"},
                   {"tkje", 50.0},
                   {"tkjez", 45.5},
                   {"tkrq", day(12, 16)},
                   {"czy", "张三"}});
    auto* w = open<TFormtkcx>();
    click(w, "BitBtn2");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing listed, nothing exported";
    click(w, "BitBtn1");
    dialogs.file(path("退卡.xls"));
    click(w, "BitBtn2");
    EXPECT_EQ(
        xlsSheet(path("退卡.xls")),
        QList<QStringList>({{"客户卡号", "名称", "卡类型", "退卡时余金额/次数", "实退金额", "日期", "操作员"},
                            {"0804", "赵六", "会员卡", "50", "45.5", "2026-12-16", "张三"}}));
}

// 导出会员, driven with the mouse and the keyboard: amounts go as numbers that the spreadsheet
// sums, card numbers and phones as text whatever their digits; the next export's save dialog
// opens in the folder of the last one, also after the program has closed and started again.
TEST_P(QueryExports, MemberExportSumsItsAmountsAndKeepsItsFolderAcrossARestart) {
    insert("fkb", {{"khkh", "1001"},
                   {"khmc", "赵六"},
                   {"klx", "会员卡"},
                   {"tell", "13900000004"},
                   {"cvalue", 0.1},
                   {"ye", 70.3},
                   {"dbkrq", day(12, 1)}});
    insert("fkb", {{"khkh", "1002"},
                   {"khmc", "钱七"},
                   {"klx", "会员卡"},
                   {"tell", "88001234"},
                   {"cvalue", 0.7 - 0.4},
                   {"ye", 69.99},
                   {"dbkrq", day(12, 1)}});
    ASSERT_TRUE(QDir(home()).mkpath("导出"));
    const QString folder = QDir(home()).filePath("导出");

    auto* w = open<TFormfkcx>();
    typeOver(w->Edit1, "100");
    QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(column(w, "khkh"), QStringList({"1001", "1002"}));
    dialogs.file(QDir(folder).filePath("会员"));
    QTest::mouseClick(w->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastMessage(), "数据已经导出");
    const QList<QVariantList> cells = xlsCells(QDir(folder).filePath("会员.xls"));
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0][2], QVariant("总充值金额"));
    double paidIn = 0, balances = 0;
    for (const QVariantList& row : cells.mid(1)) {
        // 客户卡号, 客户姓名, 总充值金额, 卡中余额, 生日 and 办卡日期 left empty, 电话, 会员类型
        EXPECT_EQ(xlsKinds(row), "ttnn--tt");
        paidIn += row[2].toDouble();
        balances += row[3].toDouble();
    }
    EXPECT_EQ(cells[1][0], QVariant("1001"));
    EXPECT_EQ(cells[2][6], QVariant("88001234"));
    EXPECT_DOUBLE_EQ(paidIn, 0.4) << "a spreadsheet's SUM over the column";
    EXPECT_DOUBLE_EQ(balances, 140.29);

    // Closed and started again: the settings are written back and read anew.
    window.reset();
    const QString ini = globalSettings->iniFileName;
    delete globalSettings;
    globalSettings = new TGlobal(ini);
    w = open<TFormfkcx>();
    dialogs.clear();
    QTest::mouseClick(w->BitBtn3, Qt::LeftButton); // cancelled
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(QFileInfo(dialogs.shown()[0].text).absolutePath(), folder);
    EXPECT_EQ(proposed(), "会员表");

    // A folder gone since: the home folder instead.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    dialogs.clear();
    QTest::mouseClick(w->BitBtn3, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(QFileInfo(dialogs.shown()[0].text).absolutePath(), QDir::homePath());
}

VQ_DB_TESTS(QueryExports);
