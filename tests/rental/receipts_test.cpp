/*
 * Checks how ride receipts get from start or settlement data to paper: an input struct becomes a
 * row, the row goes into a buffer table of the scratch database, and a template prints it through
 * the output object. The fixture puts a recording output and a plain file in place of printer and
 * cash drawer, so pages, buffer rows, drawer bytes and the test clock's waited time can be read
 * back after a print. The global settings for printing, copies and drawer steer the print loop;
 * SetUp gives them starting values that single tests then change.
 */
#include "platform/db/query.h"
#include "platform/devices/cashdrawer.h"
#include "platform/report/reportdata.h"
#include "rental/countcharge.h"
#include "rental/receipts.h"
#include "rental/ridestart.h"
#include "rental/settlement.h"
#include "shell/global.h"
#include "shell/installation.h"
#include "shell/sharedstate.h"
#include "tests/support/dbfixture.h"
#include "tests/support/recordingoutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Records, with every printed copy, how many drawer bytes had been written before it.
class DrawerWatchingOutput : public RecordingOutput {
public:
    explicit DrawerWatchingOutput(const QString& drawer) : drawer_(drawer) {}
    bool print(const QString& html, const PageSetup& page, const QString& jobName) override {
        // The size is taken before the page is passed on, so an entry counts the kicks of earlier
        // copies and not the one that follows this copy.
        drawerBytesBefore << QFileInfo(drawer_).size();
        return RecordingOutput::print(html, page, jobName);
    }
    QList<qint64> drawerBytesBefore;

private:
    QString drawer_;
};

// The figures fit together, so the tests can work out what to expect: a time fee of 6 at kzk 8 is
// 4.8, and with goods of 6.5 the total is 11.3. Only the card type varies between callers.
MemberSettlementInput settled(const QString& klx) {
    MemberSettlementInput in;
    in.khkh = "1001";
    in.khmc = "张三";
    in.klx = klx;
    in.sflb = "单车";
    in.remark = "头盔";
    in.kzk = 8;
    in.hours = 0.7;
    in.timeFee = 6;
    in.discounted = 4.8;
    in.goods = 6.5;
    in.total = 11.3;
    in.riders = 2;
    in.deposit = 20;
    in.balanceShown = 100;
    in.shownStart = QDateTime(QDate(2026, 12, 16), QTime(9, 19, 0));
    in.end = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0));
    return in;
}

} // namespace

class RideReceipts : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The base SetUp may skip or fail the test, but its return does not end this function.
        // Without the check, the lines below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        drawer = QDir(home()).filePath("lp0");
        // Opening for writing creates the file empty. It has to exist beforehand, because the
        // printing code does not create a missing drawer device, and the byte counts in the tests
        // start from 0.
        QFile device(drawer);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        installation().drawerDevice = drawer;
        // Printing on, one copy and the drawer on make a full cycle the starting point; a test
        // changes just the setting it is about.
        globalSettings->strdyr = "是";
        globalSettings->strjdyfs = "1";
        globalSettings->strkqx = "是";
        globalSettings->strsydw = "快乐车行";
        shared.operatorName = "管理员";
        // The output keeps its own copy of the path, so the drawer must be set before this line.
        output = std::make_unique<DrawerWatchingOutput>(drawer);
    }
    void TearDown() override {
        output.reset();
        // The installation settings outlive the test, so the drawer path is cleared here before
        // the next one.
        installation() = Installation{};
        DbTest::TearDown();
    }

    QByteArray drawerBytes() {
        QFile f(drawer);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Returns the buffered row by column name, or an empty row if the table has none. The second
    // next() makes the test fail if a print added a row beside the last one instead of replacing
    // it.
    ReportRow scratchRow(const QString& table) {
        Query q(scratch(), "select * from " + table);
        q.exec();
        ReportRow row;
        if (q.next())
            for (const QString& c : q.columns())
                row.insert(c, q.value(c));
        EXPECT_FALSE(q.next()) << "a buffer holds one row";
        return row;
    }

    qint64 scratchRows(const QString& table) {
        Query q(scratch(), "select count(*) as n from " + table);
        q.exec();
        // A count gives one row even for an empty table, so the result of next() needs no check.
        q.next();
        return q.integer("n");
    }

    QString drawer;
    std::unique_ptr<DrawerWatchingOutput> output;
};

// Printing on swipe is off: no buffer row, no print, no wait, the drawer shut.
TEST_P(RideReceipts, NothingWhenPrintingIsOff) {
    // Copies and drawer keep their values from SetUp, so this one setting alone has to stop the
    // print, the wait and the kick.
    globalSettings->strdyr = "否";
    printRideReceipts(RideReceipt::MemberSettlement, memberSettlementReceipt(settled("会员卡")));
    EXPECT_EQ(output->pages.size(), 0);
    EXPECT_EQ(scratchRows("tb_fyjsbb"), 0);
    EXPECT_TRUE(drawerBytes().isEmpty());
    EXPECT_EQ(clock.waited(), 0);
}

// Each copy is a whole cycle: buffer, a second's wait, the print, then the drawer kick.
TEST_P(RideReceipts, CopiesAndTheDrawerAfterEachCopy) {
    const struct {
        const char* copies;
        const char* drawerSetting;
        int printed;
        // Drawer size seen before each copy. The command has 5 bytes, so three copies see 0, 5 and
        // 10; with the drawer setting off, two copies see 0 and 0.
        QList<qint64> drawerBefore;
    } cases[] = {
        {"0", "是", 0, {}},    {"3", "是", 3, {0, 5, 10}}, {"-2", "是", 0, {}},
        {"abc", "是", 1, {0}}, // not a whole number: one copy, the ride being stored already
        {"2.5", "是", 1, {0}}, {"2", "否", 2, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        // All cases share one fixture, so the drawer, the pages and the size log are emptied for
        // each. The clock's running total is noted instead and subtracted at the end.
        QFile(drawer).resize(0);
        output->pages.clear();
        output->drawerBytesBefore.clear();
        const int waited = clock.waited();
        globalSettings->strjdyfs = c.copies;
        globalSettings->strkqx = c.drawerSetting;
        printRideReceipts(RideReceipt::MemberStart, {{"khkh", "1001"}});
        EXPECT_EQ(output->printed(), c.printed);
        EXPECT_EQ(output->drawerBytesBefore, c.drawerBefore);
        const int kicks = QString(c.drawerSetting) == "是" ? c.printed : 0;
        // The file ends with one command for each copy, 15 bytes for three. repeated(0) is an
        // empty array, which covers the cases without copies and the one with the drawer off.
        EXPECT_EQ(drawerBytes(), kCashDrawerCommand.repeated(kicks));
        // The first copy waits as well, so three copies add 3000 and not 2000.
        EXPECT_EQ(clock.waited() - waited, 1000 * c.printed);
    }
    // The length is given because the command contains a zero byte; without it the array would end
    // after two bytes.
    EXPECT_EQ(kCashDrawerCommand, QByteArray("\x1b\x70\x00\x3c\xff", 5));
}

// A missing drawer device is neither an error nor created.
TEST_P(RideReceipts, MissingDrawerDeviceChangesNothing) {
    const QString missing = QDir(home()).filePath("no-port/lp0");
    // Only the printing code sees this path; the recording output still watches the file from
    // SetUp.
    installation().drawerDevice = missing;
    // Two copies show that a kick that finds no device does not keep the next copy from printing.
    globalSettings->strjdyfs = "2";
    printRideReceipts(RideReceipt::MemberStart, {{"khkh", "1001"}});
    EXPECT_EQ(output->printed(), 2);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Every buffer column of each receipt reaches its paper.
TEST_P(RideReceipts, EachTemplateShowsEveryBufferColumn) {
    const struct {
        RideReceipt receipt;
        const char* table;
        const char* title;
    } receipts[] = {
        {RideReceipt::MemberStart, "tb_fyksbb", "会员卡开始计时单"},
        {RideReceipt::MemberSettlement, "tb_fyjsbb", "会员卡结束计时单"},
        {RideReceipt::VehicleStart, "tb_ffyksbb", "租车开始计时单"},
        {RideReceipt::VehicleSettlement, "tb_ffyjsbb", "租车结束计时单"},
        {RideReceipt::CountCharge, "tb_fyjsbb", "次数卡消费单"},
    };
    for (const auto& r : receipts) {
        SCOPED_TRACE(r.table);
        output->pages.clear();
        QStringList columns = receiptColumns(r.receipt);
        if (r.receipt == RideReceipt::CountCharge) {
            // A count card has no deposit, no duration and no start worth printing.
            for (const char* none : {"yjje", "sc", "kssj"})
                columns.removeOne(none);
        }
        if (r.receipt == RideReceipt::VehicleSettlement)
            columns << "jzkh"
                    << "jzxm"
                    << "jzzk"; // filled only by the reprints
        // Each column's value is its own name in brackets. The brackets keep short names apart
        // from longer ones: 〔ye〕 is not found inside 〔lastye〕, as a bare ye would be.
        ReportRow row;
        for (const QString& c : columns)
            row.insert(c, "〔" + c + "〕");
        printRideReceipt(r.receipt, row);
        if (r.receipt == RideReceipt::VehicleSettlement) {
            // The ride's insert leaves the member-card columns empty; the reprint's fills them.
            Query q(scratch(), "update tb_ffyjsbb set jzkh= :a,jzxm= :b,jzzk= :c");
            q.bind("a", "〔jzkh〕").bind("b", "〔jzxm〕").bind("c", "〔jzzk〕");
            q.exec();
            // The template is printed straight from the updated buffer row. Another call of
            // printRideReceipt would write the buffer again and leave the three columns empty.
            const QList<ReportRow> rows = readReportRows(scratch(), "select * from tb_ffyjsbb");
            printTemplate(receiptTemplatePath(r.receipt), rows.value(0), {}, {});
        }
        ASSERT_FALSE(output->pages.isEmpty());
        // The vehicle settlement has printed twice by now, and only its last page has the
        // member-card columns filled.
        const QString text = output->pages.last().text();
        EXPECT_TRUE(text.contains(r.title));
        for (const QString& c : columns)
            EXPECT_TRUE(text.contains("〔" + c + "〕")) << c.toStdString();
        EXPECT_EQ(scratchRow(r.table).value("khkh").toString(), "〔khkh〕");
    }
}

// A member settlement on a period card prints 0 for every amount, as its record stores them;
// a stored-value card prints the balance after as the balance shown less the whole total.
TEST_P(RideReceipts, SettlementReceiptAmounts) {
    const QStringList amounts = {"yjje", "xhje", "yhhje", "ye", "lastye", "spzkhje", "zjer"};
    // The input is the same as for the stored-value card below, with a deposit, goods and a total
    // above 0, so the zeros follow from the card type.
    printRideReceipt(RideReceipt::MemberSettlement, memberSettlementReceipt(settled("月卡")));
    ReportRow row = scratchRow("tb_fyjsbb");
    for (const QString& c : amounts)
        EXPECT_EQ(row.value(c).toDouble(), 0) << c.toStdString();
    // The card type, kzk and the number of riders are not amounts and keep their values.
    EXPECT_EQ(row.value("skfs").toString(), "月卡");
    EXPECT_EQ(row.value("kzk").toDouble(), 8);
    EXPECT_EQ(row.value("xhrs").toDouble(), 2);

    printRideReceipt(RideReceipt::MemberSettlement, memberSettlementReceipt(settled("会员卡")));
    row = scratchRow("tb_fyjsbb");
    // 100 less the total of 11.3 is 88.7; taking off only the discounted time fee of 4.8 would
    // give 95.2. The comparison allows for rounding, since these decimals have no exact binary
    // form.
    EXPECT_DOUBLE_EQ(row.value("lastye").toDouble(), 88.7) << "goods included";
    EXPECT_DOUBLE_EQ(row.value("zjer").toDouble(), 11.3);
    EXPECT_DOUBLE_EQ(row.value("spzkhje").toDouble(), 6.5);
    EXPECT_EQ(row.value("kssj").toString(), "2026-12-16 09:19:00") << "the start as shown, as the end";
    EXPECT_EQ(row.value("skfs").toString(), "会员卡");
    const QString text = output->pages.last().text();
    for (const char* shown : {"快乐车行", "会员卡结束计时单", "1001", "张三", "单车", "2026-12-16 09:19:00",
                              "2026-12-16 10:00:00",
                              "11.3", "88.7", "管理员", "头盔"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
}

TEST_P(RideReceipts, StartReceiptShowsHeaderAndValues) {
    MemberStartInput in;
    in.khkh = "1001";
    in.khmc = "张三";
    in.klx = "会员卡";
    in.cx = "单车";
    in.remark = "两个孩子";
    in.balance = 100;
    in.deposit = 40;
    in.riders = 2;
    in.start = QDateTime(QDate(2026, 12, 16), QTime(9, 5, 0));
    printRideReceipt(RideReceipt::MemberStart, memberStartReceipt(in));
    const ReportRow row = scratchRow("tb_fyksbb");
    EXPECT_EQ(row.value("kssj").toString(), "2026-12-16 09:05:00");
    EXPECT_EQ(row.value("yxrq").toString(), "") << "no validity date: no limit";
    // The input carries neither this name nor the operator's; they come from the settings and
    // shared state filled in SetUp.
    EXPECT_EQ(row.value("sydw").toString(), "快乐车行");
    const QString text = output->pages.last().text();
    for (const char* shown : {"快乐车行", "会员卡开始计时单", "1001", "张三", "单车", "100", "40",
                              "2026-12-16 09:05:00", "两个孩子", "管理员"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_EQ(output->pages.last().jobName, "fyksbb");
}

// The per-use receipt: the count-card template once, at once, the drawer shut, whatever the
// copies and drawer settings say; the member settlement's buffer holds its row.
TEST_P(RideReceipts, CountChargeReceiptPrintsOnce) {
    globalSettings->strjdyfs = "3";
    CountChargeInput in;
    in.khkh = "C01";
    in.khmc = "李四";
    in.klx = "次数卡";
    in.cx = "单车";
    in.kzk = 10;
    in.usesLeft = 3;
    in.uses = 2;
    in.usesTaken = 2;
    in.end = QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0));
    printReceiptOnce(RideReceipt::CountCharge, countChargeReceipt(in));
    EXPECT_EQ(output->printed(), 1);
    // The charge shares the table tb_fyjsbb but prints under a job name of its own, so the job
    // name cannot be derived from the table.
    EXPECT_EQ(output->pages.last().jobName, "fyjsbbc");
    EXPECT_EQ(clock.waited(), 0);
    EXPECT_TRUE(drawerBytes().isEmpty());
    const ReportRow row = scratchRow("tb_fyjsbb");
    // On a count card the amount columns hold uses: 2 taken in xhje and yhhje, the 3 left before
    // in ye, and 3 - 2 = 1 in lastye.
    EXPECT_EQ(row.value("xhje").toDouble(), 2);
    EXPECT_EQ(row.value("yhhje").toDouble(), 2);
    EXPECT_EQ(row.value("ye").toDouble(), 3);
    EXPECT_EQ(row.value("lastye").toDouble(), 1);
    EXPECT_EQ(row.value("sydw").toString(), "快乐车行");
    EXPECT_TRUE(row.value("zjer").isNull()) << "the columns after lastye are the ride receipt's";
}

// A missing template prints nothing and is told once, not once per copy; the designer opens
// the template file.
TEST_P(RideReceipts, MissingTemplateAndDesigner) {
    QFile::remove(receiptTemplatePath(RideReceipt::MemberStart));
    // With a single copy, one message per copy would look the same as one message in all.
    globalSettings->strjdyfs = "2";
    printRideReceipts(RideReceipt::MemberStart, {{"khkh", "1001"}});
    EXPECT_EQ(output->pages.size(), 0);
    EXPECT_EQ(dialogs.messages(),
              QStringList("找不到打印模板“" + receiptTemplatePath(RideReceipt::MemberStart) + "”，没有打印。"));
    // The designer is opened for another receipt than the one whose template was removed above.
    openReceiptDesigner(RideReceipt::MemberSettlement);
    EXPECT_EQ(dialogs.opened(), QStringList({QDir(home()).filePath("report/fyjsbb.rmf")}));
}

// TEST_P tests run only once their suite is instantiated, which is left to this macro.
VQ_DB_TESTS(RideReceipts);
