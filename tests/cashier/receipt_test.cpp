/*
 * Settles one fixture bill through the checkout in several payment modes and checks the receipt
 * made from the request and the result. The printed side goes from settle(), which records the
 * previewed page, to pdf(), which writes it out, and then to text() or leftOf(), which read it
 * back with pdftotext; tests on that path skip when the tool is absent. The amount rows are
 * compared in memory, straight from stationreceipt::ofCheckout, without a PDF. Each settlement
 * starts by resetting the shop, so several can follow one another within a test and still begin
 * with the same bill.
 */
#include "cashier/basedata.h"
#include "cashier/paymentmodes.h"
#include "cashier/stationreceipt.h"
#include "platform/report/reportoutput.h"
#include "tests/cashier/billfixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingoutput.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

// The station receipt in its two layouts, as a reader of the paper sees it: written as a PDF
// and read back with pdftotext.
class StationReceipt : public StationBillTest {
protected:
    void SetUp() override {
        StationBillTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        basedata::saveReceiptHeader(db(), {"星光茶楼", "欢迎再次光临"});
    }

    // Settles A01's bill as chosen and previews its receipt with the margin given.
    RecordingOutput::Page settle(int mode, const std::function<void(checkout::Request&)>& choose,
                                 int margin = 1) {
        resetShop();
        pick("A01");
        checkout::Request r = request(mode);
        // Calling an empty std::function throws; {} means the request stays as request() made it.
        if (choose)
            choose(r);
        const checkout::Result result = checkout::checkoutBill(db(), r);
        // The recorder is not passed to preview(), yet the page ends up in it, so it must exist
        // before the preview runs and stay in scope until the page is taken out.
        RecordingOutput output;
        EXPECT_TRUE(stationreceipt::preview(
            stationreceipt::ofCheckout(r, result, "星光茶楼", "欢迎再次光临", margin)));
        EXPECT_EQ(output.pages.size(), 1);
        // value(0) gives a default page when nothing was recorded, so a failed preview shows up as
        // failed expectations and not as an access past the end.
        return output.pages.value(0);
    }

    // Names must differ within a test, because each page becomes a file of that name in the shared
    // directory. The path is returned even when writing failed; the failure is recorded by the
    // expectation.
    QString pdf(const RecordingOutput::Page& page, const QString& name) {
        const QString path = dir_.filePath(name + ".pdf");
        EXPECT_TRUE(writePdf(page.html, page.page, path));
        return path;
    }

    // The receipt's text, line by line, without blank lines.
    QStringList text(const RecordingOutput::Page& page, const QString& name) {
        const std::optional<QString> read = pdfText(pdf(page, name));
        if (!read)
            return {};
        QStringList lines;
        // Trimming removes the indentation that comes from the page layout, so lines can be
        // compared with plain captions; a line of nothing but a form feed counts as blank.
        for (const QString& l : read->split('\n'))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        return lines;
    }

    // Where a word begins on the paper, in millimetres from the left edge.
    double leftOf(const QString& path, const QString& word) {
        QProcess reader;
        reader.start("pdftotext", {"-bbox", path, "-"});
        reader.waitForFinished(30000);
        const QString boxes = QString::fromUtf8(reader.readAllStandardOutput());
        // The word enters the pattern as it stands, so it must contain no regex characters, and no
        // blank either, since pdftotext boxes each word separately.
        const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(word));
        const QRegularExpressionMatch m = re.match(boxes);
        // pdftotext measures in points of 1/72 inch: an xMin of 42.52 gives 42.52 x 25.4 / 72 = 15
        // mm. A word not found gives -1, which lies outside the tolerance of every margin tested.
        return m.hasMatch() ? m.captured(1).toDouble() * 25.4 / 72 : -1;
    }

    // Removed with its PDFs when the fixture is destroyed, which is after each test.
    QTemporaryDir dir_;
};

TEST_P(StationReceipt, PlainLayout) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not installed";
    const RecordingOutput::Page page = settle(paymentmodes::Cash, [](checkout::Request& r) {
        r.manualRate = 8;
        r.discountAmount = 5;
    });
    EXPECT_EQ(page.kind, "preview");
    EXPECT_EQ(page.jobName, "jzdy");
    EXPECT_DOUBLE_EQ(page.page.widthMm, 210);
    EXPECT_DOUBLE_EQ(page.page.heightMm, 297);
    const QStringList lines = text(page, "jzdy");
    // The heading lines are compared whole and in order. The table below is only searched for its
    // texts, since how cells fall onto lines is up to pdftotext.
    EXPECT_EQ(lines.mid(0, 9),
              QStringList({"星光茶楼", "结算单", "餐台号：A01", "结帐单号：KT0001", "服务员：王芳",
                           "开始时间：2026-12-16 09:00:00", "结帐状态：现金结帐", "人数：3",
                           "结账时间：2026-12-16 10:00:00"}))
        << lines.join('\n').toStdString();
    const QString all = lines.join('\n');
    // Column heads once at the top; groups by sub-category, each with its subtotal.
    EXPECT_EQ(all.count("项目名称"), 1);
    // The subtotals add up to the total, 24 + 20 + 16 = 60, and the discount of 5 leaves 55. The
    // order of this list means nothing; the order of the groups is checked by position afterwards.
    for (const char* expected :
         {"果盘",       "24",         "小吃",          "小计栏：",   "24.00",          "香烟",
          "20",         "烟酒",       "20.00",         "茶水(赠单)", "茶水(退单)",     "-8",
          "饮料",       "16.00",      "总计栏：",      "60.00",      "结帐人：收银员", "手工单号：SA01",
          "消费总金额", "优惠金额：", "优惠后总金额:", "55",         "欢迎再次光临"})
        EXPECT_TRUE(all.contains(expected)) << expected << "\n" << all.toStdString();
    // indexOf gives -1 for a missing text, which would pass as smaller; the loop above has already
    // required all three group names.
    EXPECT_LT(all.indexOf("小吃"), all.indexOf("烟酒"));
    EXPECT_LT(all.indexOf("烟酒"), all.indexOf("饮料"));
    EXPECT_FALSE(all.contains("会员卡号")) << "the plain layout names no card";

    // Signed: the unit after the mode, the first amount row captioned after discount; no
    // discount amount, so no further amount rows.
    const RecordingOutput::Page signedPage =
        settle(paymentmodes::Signed, [](checkout::Request& r) { r.unitNumber = "U1"; });
    // The exact number of blanks can only be checked in the page's own text; in the PDF the gap is
    // read back as some run of white space, hence the looser pattern below.
    EXPECT_TRUE(signedPage.text().contains("结帐状态：签单    U1 星光公司")) << "four blanks before the unit";
    const QString signedBill = text(signedPage, "jzdy-signed").join('\n');
    EXPECT_TRUE(signedBill.contains(QRegularExpression("结帐状态：签单\\s+U1 星光公司")))
        << signedBill.toStdString();
    EXPECT_TRUE(signedBill.contains("折扣后总金额")) << signedBill.toStdString();
    EXPECT_TRUE(signedBill.contains("57.5"));
    EXPECT_FALSE(signedBill.contains("优惠金额"));
    EXPECT_FALSE(signedBill.contains("优惠后总金额"));

    // Cash and voucher: the voucher part captioned as such.
    const QString voucher =
        text(settle(paymentmodes::CashAndVoucher, [](checkout::Request& r) { r.discountAmount = 20; }),
             "jzdy-voucher")
            .join('\n');
    // In this mode discountAmount is the part paid by voucher and does not lower the total: the
    // amount rows expect 70 at the end, not 50.
    EXPECT_TRUE(voucher.contains("其中赠卷金额")) << voucher.toStdString();
    EXPECT_TRUE(voucher.contains("优惠后总金额:"));
}

TEST_P(StationReceipt, MemberLayout) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not installed";
    const RecordingOutput::Page page = settle(paymentmodes::StoredValue, [](checkout::Request& r) {
        r.cardNumber = "C1";
        r.cardPassword = "1234";
        r.discountAmount = 10;
    });
    EXPECT_EQ(page.jobName, "fyjzdy");
    const QStringList lines = text(page, "fyjzdy");
    // The balances follow from the payment: 60 at the card's rate less 10 is 50, and 500 - 50 =
    // 450. Captions are compared with their punctuation, and the settling time has a narrow colon
    // here but a wide one in the plain layout.
    EXPECT_EQ(lines.mid(0, 12),
              QStringList({"星光茶楼", "结算单", "餐台号：A01", "结帐单号：KT0001", "服务员：王芳",
                           "会员卡号：C1", "原余额：500", "现余额：450", "开始时间：2026-12-16 09:00:00",
                           "结帐状态：储值卡结帐", "人数：3", "结账时间:2026-12-16 10:00:00"}))
        << lines.join('\n').toStdString();
    const QString all = lines.join('\n');
    EXPECT_EQ(all.count("项目名称"), 3) << "each group headed by the column captions";
    for (const char* expected : {"24.00", "20.00", "-8.00", "小计栏：", "总计栏：", "60.00", "折扣后总金额：",
                                 "60", "优惠金额：", "10", "优惠后总金额:", "50", "欢迎再次光临"})
        EXPECT_TRUE(all.contains(expected)) << expected << "\n" << all.toStdString();

    // A card without stored value: the card shows, neither balance row.
    const QString plainCard =
        text(settle(paymentmodes::NonStoredValue, [](checkout::Request& r) { r.cardNumber = "N1"; }),
             "fyjzdy-n1")
            .join('\n');
    EXPECT_TRUE(plainCard.contains("会员卡号：N1")) << plainCard.toStdString();
    // Both balance captions contain this word, so one check rules out both rows.
    EXPECT_FALSE(plainCard.contains("余额"));
    EXPECT_FALSE(plainCard.contains("优惠金额")) << "no discount amount, no rows for it";
}

// The amount rows of the receipt, caption and value, in every mode of the checkout: A01's bill,
// 80 before discount, 70 at its prices (a line of 10 given free).
TEST_P(StationReceipt, AmountRowsOfEveryMode) {
    using namespace paymentmodes;
    const struct Case {
        const char* name;
        int mode;
        std::function<void(checkout::Request&)> choose;
        // Some captions end in a colon of their own, which is why "：=" appears in the expected
        // texts.
        QStringList rows; // caption=value
    } cases[] = {
        {"cash", Cash, {}, {"消费总金额=70"}},
        {"cash at rate 8, less 5",
         Cash,
         [](checkout::Request& r) {
             // Rates count in tenths. The expected totals fit 50 of the 70 taking the rate and 20
             // staying at full price: 50 x 0.8 + 20 = 60, less 5 is 55.
             r.manualRate = 8;
             r.discountAmount = 5;
         },
         {"消费总金额=60", "优惠金额：=5", "优惠后总金额:=55"}},
        {"cash at rate 7.5, less 0.1",
         Cash,
         [](checkout::Request& r) {
             // 50 x 0.75 + 20 = 57.5, less 0.1 is 57.4. Binary fractions cannot hold 0.1 exactly,
             // so this also checks that no stray digits reach the receipt.
             r.manualRate = 7.5;
             r.discountAmount = 0.1;
         },
         {"消费总金额=57.5", "优惠金额：=0.1", "优惠后总金额:=57.4"}},
        {"bank card, less 0.7",
         UnionPay,
         [](checkout::Request& r) { r.discountAmount = 0.7; },
         {"消费总金额=70", "优惠金额：=0.7", "优惠后总金额:=69.3"}},
        {"cash and voucher of 20",
         CashAndVoucher,
         [](checkout::Request& r) { r.discountAmount = 20; },
         {"消费总金额=70", "其中赠卷金额=20", "优惠后总金额:=70"}},
        {"signed at the unit's 7.5",
         Signed,
         [](checkout::Request& r) { r.unitNumber = "U1"; },
         {"折扣后总金额=57.5"}},
        {"stored value at the card's 8, less 10",
         StoredValue,
         [](checkout::Request& r) {
             // Here the first row already has the 10 taken off, 50 x 0.8 + 20 - 10 = 50, and
             // equals the last one; for cash the first row is the amount before the deduction.
             r.cardNumber = "C1";
             r.cardPassword = "1234";
             r.discountAmount = 10;
         },
         {"折扣后总金额：=50", "优惠金额：=10", "优惠后总金额:=50"}},
        {"card without stored value at its 9",
         NonStoredValue,
         [](checkout::Request& r) { r.cardNumber = "N1"; },
         {"折扣后总金额：=65"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetShop();
        pick("A01");
        checkout::Request r = request(c.mode);
        if (c.choose)
            c.choose(r);
        const checkout::Result result = checkout::checkoutBill(db(), r);
        QStringList rows;
        for (const stationreceipt::AmountRow& a :
             stationreceipt::ofCheckout(r, result, "星光茶楼", "", 1).amounts)
            rows << a.caption + "=" + a.value;
        // Comparing whole lists makes an additional, missing or misplaced row fail as well as a
        // wrong value.
        EXPECT_EQ(rows, c.rows);
    }
}

// The column starts as far from the paper's left edge as the setting says.
TEST_P(StationReceipt, LeftMargin) {
    if (!pdfTextAvailable())
        GTEST_SKIP() << "pdftotext is not installed";
    const double at1 = leftOf(pdf(settle(paymentmodes::Cash, {}, 1), "margin1"), "餐台号：A01");
    const double at15 = leftOf(pdf(settle(paymentmodes::Cash, {}, 15), "margin15"), "餐台号：A01");
    EXPECT_NEAR(at1, 1, 0.6);
    EXPECT_NEAR(at15, 15, 0.6);
    // The setting is free text: blanks around a number are accepted, while text that is no number
    // and a negative number both fall back to 1.
    EXPECT_EQ(stationreceipt::leftMarginFromSetting("15"), 15);
    EXPECT_EQ(stationreceipt::leftMarginFromSetting(" 7 "), 7);
    EXPECT_EQ(stationreceipt::leftMarginFromSetting("abc"), 1);
    EXPECT_EQ(stationreceipt::leftMarginFromSetting("-3"), 1);
}

VQ_DB_TESTS(StationReceipt);
