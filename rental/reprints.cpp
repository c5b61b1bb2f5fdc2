/*
 * Rebuilds the receipt of a stored consumption record and shows it in the preview. A record is
 * read by its iid into values keyed by column name, mapped to the names of the receipt buffer, and
 * handed to previewReceipt. The choice of receipt is a separate step: previewReprint prints what
 * its caller passes and does not check that it fits the record.
 */
#include "rental/reprints.h"

#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "rental/recordvoid.h"
#include "shell/global.h"

// The order of the tests decides: a count-card record whose kbz is "是" gets the count receipt only
// because klx is tested before kbz, and a filled jzkh overrides both. A jzkh of nothing but spaces
// counts as empty.
RideReceipt reprintReceiptOf(const RowValues& record) {
    if (!record.text(QStringLiteral("jzkh")).trimmed().isEmpty())
        return RideReceipt::VehicleByMemberReprint;
    if (record.text(QStringLiteral("klx")) == cardtypes::count)
        return RideReceipt::CountReprint;
    if (record.text(QStringLiteral("kbz")) == QStringLiteral("是"))
        return RideReceipt::MemberReprint;
    return RideReceipt::VehicleReprint;
}

ReportRow reprintRow(const RowValues& r) {
    ReportRow row;
    for (const char* column : {"khkh", "khmc", "kzk", "sc", "czy", "klx", "spzkhje", "zjer", "skfs", "xhrs",
                               "bzsm", "jzkh", "jzxm", "jzzk", "yjje"}) {
        const QString name = QString::fromLatin1(column);
        row.insert(name, r.value(name));
    }
    // An end time that does not parse goes in as an empty variant, so the buffer gets NULL instead
    // of an invalid date.
    const QDateTime end = Query::parseDateTime(r.value(QStringLiteral("jssj")));
    row.insert(QStringLiteral("jssj"), end.isValid() ? QVariant(end) : QVariant());
    // The buffers keep the start as the text a receipt shows.
    row.insert(QStringLiteral("kssj"), timestampText(Query::parseDateTime(r.value(QStringLiteral("kssj")))));
    // From here the record's column names differ from the buffer's: for example, the record's zje
    // fills xhje, while zjer was copied above under its own name.
    row.insert(QStringLiteral("cx"), r.value(QStringLiteral("sflb")));
    row.insert(QStringLiteral("xhje"), r.value(QStringLiteral("zje")));
    row.insert(QStringLiteral("yhhje"), r.value(QStringLiteral("zkhje")));
    row.insert(QStringLiteral("ye"), r.value(QStringLiteral("yye")));
    row.insert(QStringLiteral("lastye"), r.value(QStringLiteral("xye")));
    row.insert(QStringLiteral("sydw"), globalSettings->strsydw);
    return row;
}

RowValues readRecord(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("select * from js_jsmxb where iid= :iid "));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
    if (!q.next())
        throw UserError(kRecordGoneMessage);
    RowValues values;
    for (const QString& column : q.columns())
        values.setValue(column, q.value(column));
    return values;
}

bool previewReprint(Database& db, qint64 iid, RideReceipt receipt) {
    return previewReceipt(receipt, reprintRow(readRecord(db, iid)));
}
