/*
 * Prints and previews ride receipts through buffer tables in a scratch database. Each receipt kind
 * has an entry naming its dataset, template, delete statement and insert statement. Every print or
 * preview empties the buffer table, inserts one row, reads it back through the report dataset and
 * hands that row to the template. The insert statement is also the only list of a receipt's
 * columns: it is parsed to find which values to bind. printRideReceipts adds the print setting and
 * the number of copies on top.
 */
#include "rental/receipts.h"

#include "cards/cardtypes.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/devices/cashdrawer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/paths.h"
#include "platform/report/reportdata.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/installation.h"

#include <QDateTime>

namespace {

// The pointers refer to string literals, so nothing here owns or frees memory. In insertStatement
// each placeholder must be named like its column, because fillBuffer binds by column name.
struct Buffer {
    const char* dataset;
    const char* templateFile;
    const char* emptyStatement;
    const char* insertStatement;
};

// The enum value is used directly as the index, so the entries must stay in the order of
// RideReceipt; there is no range check. Several entries share a table and dataset but differ in
// template or columns, so a receipt kind cannot be recognised by its dataset alone.
const Buffer& buffer(RideReceipt receipt) {
    static const Buffer buffers[] = {
        {"qkdst", "report/fyksbb.rmf", "delete from tb_fyksbb  ",
         "insert into tb_fyksbb(khkh,khmc,ye,cx,yjje,klx,kssj,czy,sydw,xhrs,bzsm,yxrq)"
         " values(:khkh,:khmc,:ye,:cx,:yjje,:klx,:kssj,:czy,:sydw,:xhrs,:bzsm,:yxrq)"},
        {"qfyjs", "report/fyjsbb.rmf", "delete from tb_fyjsbb  ",
         "insert into tb_fyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,ye,klx,lastye,"
         "spzkhje,zjer,xhrs,bzsm,skfs)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:ye,:klx,:lastye,"
         ":spzkhje,:zjer,:xhrs,:bzsm,:skfs)"},
        {"qffyks", "report/qtksbb.rmf", "delete from tb_ffyksbb ",
         "insert into tb_ffyksbb(khkh,khmc,klx,cx,yjje,kssj,czy,sydw,xhrs,bzsm,xmz,lxdh) "
         "values(:khkh,:khmc,:klx,:cx,:yjje,:kssj,:czy,:sydw,:xhrs,:bzsm,:xmz,:lxdh)"},
        {"qffyjs", "report/qtjsbb.rmf", "delete from tb_ffyjsbb  ",
         "insert into tb_ffyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,klx,spzkhje,zjer,"
         "xhrs,bzsm,skfs)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:klx,:spzkhje,:zjer,"
         ":xhrs,:bzsm,:skfs)"},
        {"qfyjs", "report/fyjsbbc.rmf", "delete from tb_fyjsbb  ",
         "insert into tb_fyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,ye,klx,lastye)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:ye,:klx,:lastye)"},
        {"qfyjs", "report/sgbb.rmf", "delete from tb_fyjsbb  ",
         "insert into "
         "tb_fyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,ye,klx,lastye,xhrs,skfs)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:ye,:klx,:lastye,:xhrs,"
         ":skfs)"},
        {"qfyjs", "report/fyjsbb.rmf", "delete from tb_fyjsbb  ",
         "insert into tb_fyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,ye,klx,lastye,"
         "spzkhje,zjer,skfs)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:ye,:klx,:lastye,"
         ":spzkhje,:zjer,:skfs)"},
        {"qffyjs", "report/qtjsbb.rmf", "delete from tb_ffyjsbb  ",
         "insert into "
         "tb_ffyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,klx,spzkhje,zjer,skfs)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:klx,:spzkhje,:zjer,"
         ":skfs)"},
        {"qfyjs", "report/fyjsbbc2.rmf", "delete from tb_fyjsbb  ",
         "insert into tb_fyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,ye,klx,lastye,"
         "spzkhje,zjer)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:ye,:klx,:lastye,"
         ":spzkhje,:zjer)"},
        {"qffyjs", "report/qtjsbbfy.rmf", "delete from tb_ffyjsbb  ",
         "insert into tb_ffyjsbb(khkh,khmc,kzk,cx,yjje,jssj,sc,xhje,yhhje,czy,sydw,kssj,klx,spzkhje,zjer,"
         "xhrs,bzsm,jzkh,jzxm,jzzk,skfs)"
         " values(:khkh,:khmc,:kzk,:cx,:yjje,:jssj,:sc,:xhje,:yhhje,:czy,:sydw,:kssj,:klx,:spzkhje,:zjer,"
         ":xhrs,:bzsm,:jzkh,:jzxm,:jzzk,:skfs)"},
    };
    return buffers[static_cast<int>(receipt)];
}

// Picks the bind call by the type held in the variant, so numbers and times are not passed as
// text.
void bindValue(Query& q, const QString& column, const QVariant& value) {
    // An invalid variant is bound as NULL, as manualReceipt relies on for jssj. In Qt 6 a variant
    // holding a null QString is not itself null, so such a value goes on to the text branch.
    if (!value.isValid() || value.isNull()) {
        q.bindNull(column);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        q.bindNumber(column, value.toDouble());
        return;
    case QMetaType::QDateTime:
        q.bindDateTime(column, value.toDateTime());
        return;
    // Types not listed above are stored as their text form; a QDate, for instance, becomes ISO
    // text.
    default:
        q.bind(column, value.toString());
    }
}

// Empties the receipt's buffer, writes the one row and reads it back as the template sees it.
ReportRow fillBuffer(RideReceipt receipt, const ReportRow& row) {
    const Buffer& b = buffer(receipt);
    Database& scratch = dbhouse->bdado;
    // Receipts share these tables, so the delete must come before the insert; otherwise rows of an
    // earlier receipt would stand beside this one.
    Query(scratch, QString::fromLatin1(b.emptyStatement)).exec();
    Query insert(scratch, QString::fromLatin1(b.insertStatement));
    // Only the columns in the insert statement are bound, so extra entries in the row are ignored.
    for (const QString& column : receiptColumns(receipt))
        bindValue(insert, column, row.value(column));
    insert.exec();
    // value(0) gives an empty row instead of failing if the dataset returns nothing.
    return readReportRows(scratch, Tdbhouse::reportDatasetStatement(QString::fromLatin1(b.dataset))).value(0);
}

} // namespace

QString receiptTemplatePath(RideReceipt receipt) {
    return paths::inProgramFolder(QString::fromLatin1(buffer(receipt).templateFile));
}

// Takes the text between the first "(" and the first ")": "insert into t(khkh,khmc) values(...)"
// gives khkh and khmc. The names are not trimmed, so the column list must have no spaces, and no
// bracket may come before it.
QStringList receiptColumns(RideReceipt receipt) {
    const QString statement = QString::fromLatin1(buffer(receipt).insertStatement);
    const qsizetype open = statement.indexOf(u'(');
    return statement.mid(open + 1, statement.indexOf(u')') - open - 1).split(u',');
}

// Covers count cards and period cards. Nothing in the printing below calls it, so whoever fills
// the row has to apply it.
bool receiptShowsNoAmounts(const QString& klx) {
    return klx == cardtypes::count || cardtypes::isPeriod(klx);
}

// Prints one copy and ignores the print setting, which printRideReceipts checks.
bool printRideReceipt(RideReceipt receipt, const ReportRow& row) {
    const ReportRow buffered = fillBuffer(receipt, row);
    appclock::wait(1000); // the printer takes the previous copy first
    const bool printed = printTemplate(receiptTemplatePath(receipt), buffered, {}, QString());
    // The drawer is opened whether or not the copy printed, and once per call, so a receipt
    // printed in two copies kicks it twice. Any setting other than "是" leaves it shut.
    if (globalSettings->strkqx == QStringLiteral("是"))
        kickCashDrawer(paths::inProgramFolder(installation().drawerDevice));
    return printed;
}

// Prints without the pause, the cash drawer or the print setting, and does not report a failure to
// its caller.
void printReceiptOnce(RideReceipt receipt, const ReportRow& row) {
    printTemplate(receiptTemplatePath(receipt), fillBuffer(receipt, row), {}, QString());
}

// Fills the same buffer as printing, so the preview shows the row as a printed copy would and
// replaces what the table held.
bool previewReceipt(RideReceipt receipt, const ReportRow& row) {
    return previewTemplate(receiptTemplatePath(receipt), fillBuffer(receipt, row), {}, QString());
}

// Any setting other than "是" prints nothing, and so does a copy count of 0 or less. Each copy
// fills the buffer afresh.
void printRideReceipts(RideReceipt receipt, const ReportRow& row) {
    if (globalSettings->strdyr != QStringLiteral("是"))
        return;
    // After a failed copy the operator has been told and has its pages; the rest would fail alike.
    for (int copy = copiesSetting(); copy > 0; --copy)
        if (!printRideReceipt(receipt, row))
            return;
}

// Opens the very file that printing uses. Some receipt kinds share a template, such as
// report/fyjsbb.rmf, so an edit there changes all of them.
void openReceiptDesigner(RideReceipt receipt) {
    dialogs().openExternally(receiptTemplatePath(receipt));
}
