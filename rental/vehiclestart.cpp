/*
 * Puts an idle vehicle card into a timed ride. startVehicleRide runs the checks of
 * vehicleStartRefusal again, then claims the card, replaces the renter's register row and adds the
 * photo inside one Transaction, so a throw in any of these steps leaves before the commit. The
 * checks hand back message texts, and refusesThePhone recognises a phone problem by those same
 * texts. vehicleStartReceipt works in memory on the same input, together with the shared operator
 * name and settings.
 */
#include "rental/vehiclestart.h"

#include "platform/db/query.h"
#include "platform/usererror.h"
#include "rental/ridestart.h"
#include "shell/global.h"
#include "shell/sharedstate.h"

// The first failing check wins: a phone of 10 characters with a deposit of -5 reports only the
// length.
QString vehicleStartRefusal(const VehicleStartInput& in) {
    if (in.khkh.isEmpty())
        return kCardNumberEmptyMessage;
    if (in.cx.isEmpty())
        return kVehicleNoItemMessage;
    if (in.paymentMethod.isEmpty())
        return kNoPaymentMethodMessage;
    if (in.renterPhone.isEmpty())
        return kPhoneEmptyMessage;
    if (in.renterPhone.size() != 11)
        return kPhoneLengthMessage;
    if (!ridersAreWhole(in.riders))
        return kRidersNotWholeMessage;
    if (in.deposit < 0)
        return kNegativeDepositMessage;
    return {};
}

// Compares message texts, so another phone refusal has to be added here too, or the phone box will
// not get the focus.
bool refusesThePhone(const QString& refusal) {
    return refusal == kPhoneEmptyMessage || refusal == kPhoneLengthMessage;
}

bool photoWithoutIdNumber(const VehicleStartInput& in) {
    return !in.photo.isEmpty() && in.renterId.isEmpty();
}

namespace {

// The condition on sfzy makes test and claim one statement: when two desks start the same card,
// the second finds "是" and changes no row.
void markRiding(Database& db, const VehicleStartInput& in, const QString& operatorName,
                const QDateTime& now) {
    Query q(db,
            QStringLiteral("update fkb set kssj= :kssj,sfzy= :sfzy,bzsm= :bzsm,yjyj= :yjyj,yjrq= :yjrq,"
                           "czy= :czy,xhrs= :xhrs,cx= :cx,xmz= :xmz,sfzhz= :sfzhz,lxdh= :lxdh,zwmc= :zwmc,"
                           "sdf= :sdf,sdsj= :sdsj where khkh= :khkh and sfzy= :idle "));
    // kssj is when the dialog was shown, yjrq when the start is written; they differ by the time
    // spent filling in the dialog.
    q.bindDateTime(QStringLiteral("kssj"), in.start)
        .bind(QStringLiteral("sfzy"), QStringLiteral("是"))
        .bind(QStringLiteral("bzsm"), in.remark)
        .bindMoney(QStringLiteral("yjyj"), in.deposit)
        .bindDateTime(QStringLiteral("yjrq"), now)
        .bind(QStringLiteral("czy"), operatorName)
        .bindNumber(QStringLiteral("xhrs"), in.riders)
        .bind(QStringLiteral("cx"), in.cx)
        .bind(QStringLiteral("xmz"), in.renterName)
        .bind(QStringLiteral("sfzhz"), in.renterId)
        .bind(QStringLiteral("lxdh"), in.renterPhone)
        .bind(QStringLiteral("zwmc"), in.paymentMethod)
        .bind(QStringLiteral("sdf"), QStringLiteral("否"))
        .bindNull(QStringLiteral("sdsj"))
        .bind(QStringLiteral("khkh"), in.khkh)
        .bind(QStringLiteral("idle"), QStringLiteral("否"));
    q.exec();
    if (q.rowsAffected() != 1)
        throw UserError(rideNotStartedMessage(db, in.khkh));
}

// Delete and insert serve new and known renters alike. Name and phone become the latest ones and
// an earlier remark is not carried over. The ID must not be empty, or the delete would match the
// rows without one.
void registerRenter(Database& db, const VehicleStartInput& in) {
    Query del(db, QStringLiteral("delete from js_fyb where sfzh= :sfzh "));
    del.bind(QStringLiteral("sfzh"), in.renterId);
    del.exec();
    Query ins(db, QStringLiteral("insert into js_fyb(xm,sfzh,lxdh,bzsm) values(:xm,:sfzh,:lxdh,:bzsm)"));
    ins.bind(QStringLiteral("xm"), in.renterName)
        .bind(QStringLiteral("sfzh"), in.renterId)
        .bind(QStringLiteral("lxdh"), in.renterPhone)
        .bind(QStringLiteral("bzsm"), QString());
    ins.exec();
}

void addRenterPhoto(Database& db, const VehicleStartInput& in, const QDate& today) {
    Query q(db, QStringLiteral("insert into x_xhtpb(sfzh,tp,drq) values(:sfzh,:tp,:drq)"));
    q.bind(QStringLiteral("sfzh"), in.renterId)
        .bindBytes(QStringLiteral("tp"), in.photo)
        .bindDate(QStringLiteral("drq"), today);
    q.exec();
}

} // namespace

void startVehicleRide(Database& db, const VehicleStartInput& in, const QString& operatorName,
                      const QDateTime& now) {
    const QString refused = vehicleStartRefusal(in);
    if (!refused.isEmpty())
        throw UserError(refused);
    Transaction t(db);
    t.describe(in.khkh);
    // Comes first, so that a card already riding throws before the register is touched.
    markRiding(db, in, operatorName, now);
    // Without an ID number there is nobody to register: the register is kept by ID number.
    if (!in.renterId.isEmpty()) {
        registerRenter(db, in);
        if (!in.photo.isEmpty())
            addRenterPhoto(db, in, now.date());
    }
    t.commit();
}

// With an empty remark the bzsm text starts with the blank.
ReportRow vehicleStartReceipt(const VehicleStartInput& in) {
    return {
        {QStringLiteral("khkh"), in.khkh},
        {QStringLiteral("khmc"), in.khmc},
        {QStringLiteral("klx"), in.klx},
        {QStringLiteral("cx"), in.cx},
        {QStringLiteral("yjje"), in.deposit},
        {QStringLiteral("kssj"), in.start},
        {QStringLiteral("czy"), shared.operatorName},
        {QStringLiteral("sydw"), globalSettings->strsydw},
        {QStringLiteral("xhrs"), in.riders},
        {QStringLiteral("bzsm"), in.remark + u' ' + in.paymentMethod},
        {QStringLiteral("xmz"), in.renterName},
        {QStringLiteral("lxdh"), in.renterPhone},
    };
}
