/*
 * Reads a card's row under a lock and supplies the tests that tie a later write to the ride that
 * was on screen. ridesFrom checks the copy that lockRideRow returned, while stillRidingFrom and
 * bindStillRiding put the same check into the SQL of the write itself. Both sides treat a missing
 * start as a state of its own.
 */
#include "rental/riderow.h"

#include "platform/db/query.h"

bool RideRow::ridesFrom(const QDateTime& shownStart) const {
    // Past this test the two starts are both valid or both missing, so the return below need look
    // at only one of them.
    if (!riding() || kssj.isValid() != shownStart.isValid())
        return false;
    return !kssj.isValid() || Query::dateTimeText(kssj) == Query::dateTimeText(shownStart);
}

std::optional<RideRow> lockRideRow(Database& db, const QString& khkh) {
    Query q(db, QStringLiteral("select * from fkb where khkh= :khkh "), Query::ForUpdate);
    q.bind(QStringLiteral("khkh"), khkh);
    q.exec();
    if (!q.next())
        return std::nullopt;
    const auto text = [&q](const char* column) { return q.text(QString::fromLatin1(column)); };
    const auto number = [&q](const char* column) { return q.number(QString::fromLatin1(column)); };
    const auto dateTime = [&q](const char* column) { return q.dateTime(QString::fromLatin1(column)); };
    RideRow r;
    r.khkh = text("khkh");
    r.khmc = text("khmc");
    r.klx = text("klx");
    r.kbz = text("kbz");
    r.cx = text("cx");
    r.snr = text("snr");
    r.bzsm = text("bzsm");
    r.sfzy = text("sfzy");
    r.sdf = text("sdf");
    r.czy = text("czy");
    r.xmz = text("xmz");
    r.sfzhz = text("sfzhz");
    r.lxdh = text("lxdh");
    r.zwmc = text("zwmc");
    r.kzk = number("kzk");
    r.ye = number("ye");
    r.yjyj = number("yjyj");
    r.xhrs = number("xhrs");
    r.dqxhje = number("dqxhje");
    r.sc = number("sc");
    r.kssj = dateTime("kssj");
    r.sdsj = dateTime("sdsj");
    r.yjrq = dateTime("yjrq");
    return r;
}

// In SQL an equality with null is never true, so a missing start needs "is null", and that text
// has no :shown placeholder.
QString stillRidingFrom(const QDateTime& shownStart) {
    return shownStart.isValid() ? QStringLiteral(" sfzy= :riding and kssj= :shown ")
                                : QStringLiteral(" sfzy= :riding and kssj is null ");
}

void bindStillRiding(Query& q, const QDateTime& shownStart) {
    q.bind(QStringLiteral("riding"), QStringLiteral("是"));
    // Must stay the same test as in stillRidingFrom, and callers must pass both the same
    // shownStart, so that :shown is bound exactly when the statement has it.
    if (shownStart.isValid())
        q.bindDateTime(QStringLiteral("shown"), shownStart);
}
