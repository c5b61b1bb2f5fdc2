/*
 * Seeds sixty cards with two vouchers each, has a query window preview its list, and reads the
 * text of the resulting PDF back. previewedPages turns the latest recorded report into cleaned
 * lines per page, and keysInOrder picks the row keys out of them, so that rows, order and totals
 * can be compared with what SetUp wrote. The page counts expected depend on the number of seeded
 * rows. A list must be shown before its print button is clicked.
 */
#include "cards/czcx.h"
#include "cards/fkcx.h"
#include "cards/yecx.h"
#include "shell/datebox.h"
#include "tests/cards/queryfixture.h"
#include "tests/support/pdftext.h"

#include <QLineEdit>
#include <QRadioButton>

// The printouts of the card queries as a reader of the paper sees them: the list's rows in
// its order, the totals and the page numbers, read from the PDF they make.
class QueryPrints : public CardQueryTest {
protected:
    // 60 cards "8101".."8160": 100 paid in and 1..60 left on card n, issued on 1 December;
    // each with an issue voucher (100 received) and a top-up voucher (n received).
    void SetUp() override {
        CardQueryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Asked before the inserts, so a machine without the tool skips at once instead of writing
        // 180 rows first.
        if (!pdfTextAvailable())
            GTEST_SKIP() << "pdftotext is not available";
        for (int n = 1; n <= 60; ++n) {
            // Zero-padded to two digits, so 1 gives 8101 and 60 gives 8160, and sorting the
            // numbers as text matches sorting them by n.
            const QString khkh = QStringLiteral("81%1").arg(n, 2, 10, QChar(u'0'));
            insert("fkb", {{"khkh", khkh},
                           {"khmc", QStringLiteral("会员%1").arg(n)},
                           {"jsr", "张三"},
                           {"tell", "1390000" + khkh},
                           {"cvalue", 100.0},
                           {"ye", double(n)},
                           {"kzk", 9.5},
                           {"dbkrq", day(12, 1)},
                           {"bkrq", QDateTime(day(12, 1), QTime(9, 0))},
                           {"kbz", "是"}});
            // The digit after the common prefix tells the two vouchers apart: card 7 gets
            // CZ2612160010007 for the issue and CZ2612160020007 for the top-up.
            for (const bool issue : {true, false})
                insert("czpzb",
                       {{"czpzh",
                         QStringLiteral("CZ26121600%1%2").arg(issue ? 1 : 2).arg(n, 4, 10, QChar(u'0'))},
                        {"khkh", khkh},
                        {"khmc", QStringLiteral("会员%1").arg(n)},
                        {"xsje", issue ? 100.0 : double(n)},
                        {"czje", issue ? 100.0 : double(n)},
                        {"yye", 0.0},
                        {"xye", double(n)},
                        {"fkbz", issue ? "是" : "否"},
                        {"dczrq", day(12, 16)},
                        {"czrq", QDateTime(day(12, 16), QTime(10, 15))},
                        {"jsr", "张三"}});
        }
    }

    // The report previewed last, as its pages read.
    QList<QStringList> previewedPages() {
        QList<QStringList> pages;
        // ASSERT macros need a void function, so the failure is recorded here and an empty list
        // returned; the callers' check of the page count then stops the test.
        if (output.reports.isEmpty()) {
            ADD_FAILURE() << "nothing previewed";
            return pages;
        }
        EXPECT_EQ(output.reports.last().kind, "preview");
        for (const QString& page : reportPages(output.reports.last().report)) {
            QStringList lines;
            for (const QString& l : page.split(u'\n'))
                if (!l.trimmed().isEmpty())
                    lines << l.simplified();
            pages << lines;
        }
        return pages;
    }
    // Where each key's line stands, page by page, once each.
    static QStringList keysInOrder(const QList<QStringList>& pages, const QString& pattern) {
        // Repeated keys are kept, so a row printed twice at a page break, or lost there, makes the
        // comparison with the expected list fail.
        QStringList keys;
        const QRegularExpression re(pattern);
        for (const QStringList& page : pages)
            for (const QString& line : page)
                if (const auto m = re.match(line); m.hasMatch())
                    keys << m.captured(1);
        return keys;
    }
};

TEST_P(QueryPrints, TopUpReport) {
    auto* w = open<TFormczcx>();
    click(w, "BitBtn2");
    EXPECT_TRUE(output.reports.isEmpty()) << "no list, no preview";
    click(w, "BitBtn1");
    click(w, "BitBtn2");
    const QList<QStringList> pages = previewedPages();
    ASSERT_EQ(pages.size(), 3) << "120 lines on A4";
    EXPECT_EQ(output.reports.last().report.paper, QPageSize::A4);
    // The title and column headings must be repeated on every page; p counts from 0, the printed
    // page number from 1.
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p][0], "充值查询报表");
        EXPECT_EQ(pages[p][1], "凭证号 卡号 客户名称 现收 充值金额 原余额 现余额 充值日期 经手人");
        EXPECT_EQ(pages[p].last(), QStringLiteral("第 %1 页，共 3 页").arg(p + 1));
    }
    EXPECT_EQ(pages[0][2], "CZ2612160010001 8101 会员1 100 100 0 1 2026-12-16 10:15:00 张三");
    // Both vouchers of card 1 come first, then both of card 2. That is the order of insertion, not
    // of voucher numbers, which would put all sixty issues ahead of the top-ups.
    QStringList expected;
    for (int n = 1; n <= 60; ++n)
        for (int kind = 1; kind <= 2; ++kind)
            expected << QStringLiteral("CZ26121600%1%2").arg(kind).arg(n, 4, 10, QChar(u'0'));
    EXPECT_EQ(keysInOrder(pages, "^(CZ\\d{13}) "), expected) << "the grid's rows in its order, once each";
    // 60 × 100 at issue and 1 + ... + 60 = 1830 at top-up.
    const QStringList& last = pages.last();
    // Counted from the end because the number of rows on the last page may vary: the total, the
    // print date and the page number close the report.
    EXPECT_EQ(last[last.size() - 3], "充值合计: 7830");
    EXPECT_EQ(last[last.size() - 2], "打印日期:2026-12-16 10:00:00");
}

TEST_P(QueryPrints, IssueReport) {
    auto* w = open<TFormfkcx>(); // lists every card at once
    w->Edit1->setText("811");    // 8110..8119
    click(w, "BitBtn1");
    click(w, "BitBtn2");
    const QList<QStringList> pages = previewedPages();
    ASSERT_EQ(pages.size(), 1);
    const QStringList& l = pages[0];
    EXPECT_EQ(l[0], "发卡报表");
    EXPECT_EQ(l[1], "卡号 姓名 操作员 收现 可消费金额 办卡日期 卡折扣");
    EXPECT_EQ(l[2], "8110 会员10 张三 100 10 2026-12-01 9:00:00 9.5");
    EXPECT_EQ(keysInOrder(pages, "^(81\\d\\d) "),
              QStringList({"8110", "8111", "8112", "8113", "8114", "8115", "8116", "8117", "8118", "8119"}));
    // The total adds up the amounts paid in, 10 cards × 100, and not the balances of 10 to 19.
    EXPECT_EQ(l[l.size() - 2], "合计: 1000");
    EXPECT_EQ(l.last(), "---1---");
}

TEST_P(QueryPrints, BalanceReportInTheOrderChosen) {
    auto* w = open<TFormyecx>();
    // The cards were inserted with rising balances, so the falling order expected below can only
    // come from this choice.
    w->RadioButton3->setChecked(true); // 余额, largest first
    click(w, "BitBtn1");
    click(w, "BitBtn2");
    EXPECT_EQ(output.reports.last().report.paper, QPageSize::B5);
    const QList<QStringList> pages = previewedPages();
    ASSERT_EQ(pages.size(), 2) << "60 lines on B5";
    QStringList expected;
    for (int n = 60; n >= 1; --n)
        expected << QStringLiteral("81%1").arg(n, 2, 10, QChar(u'0'));
    EXPECT_EQ(keysInOrder(pages, "^(81\\d\\d) "), expected);
    EXPECT_EQ(pages[0][1], "卡号 客户名称 联系电话 总充值金额 余额 充值日期");
    EXPECT_EQ(pages[0][2], "8160 会员60 13900008160 100 60 2026-12-01 9:00:00");
    const QStringList& last = pages.last();
    // Again the amounts paid in, 60 × 100 = 6000; the balances would add up to 1830.
    EXPECT_EQ(last[last.size() - 3], "充值合计: 6000");
    EXPECT_EQ(last[last.size() - 2], "打印日期:2026-12-16");
    EXPECT_EQ(last.last(), "第 2 页，共 2 页");
}

VQ_DB_TESTS(QueryPrints);
