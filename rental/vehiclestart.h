#pragma once

#include "platform/db/database.h"
#include "platform/report/reporttemplate.h"
#include "rental/ridestart.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Starting a timed ride on an idle vehicle card: the deposit taken, how it was paid and who
// rents the vehicle.

// What the operator confirms in the vehicle start, read from its boxes (texts trimmed).
struct VehicleStartInput {
    QString khkh;
    QString khmc;
    QString klx;
    QString cx; // the charging item chosen
    QString paymentMethod;
    QString remark;
    QString renterName, renterId, renterPhone;
    double deposit = 0;
    double riders = 1;
    QDateTime start;  // the moment the dialog was shown
    QByteArray photo; // the renter's photo as JPEG; empty when there is none
};

// Why the start must not run, checked before anything is written; empty when it may. In
// order: card number, charging item, payment method, phone present and 11 characters long
// (any characters), riders a whole number not below 0, deposit not below 0.
QString vehicleStartRefusal(const VehicleStartInput& input);
// Whether a refusal is about the phone, which then takes the focus.
bool refusesThePhone(const QString& refusal);

// Whether the start would leave the chosen photo unstored: the photos are kept by ID number,
// and there is none. The operator is asked first (kPhotoWithoutIdQuestion).
bool photoWithoutIdNumber(const VehicleStartInput& input);

// In one transaction: the card, only if idle, rides from input.start with its item, riders,
// deposit (taken now), payment method, renter and remark, and without a lock left from an
// earlier ride (a card that rides already, started by another desk since the swipe, is refused
// with kRideStartedElsewhereMessage and nothing is written); the
// renter register keeps this renter as the one row of the ID number; the photo, when there is
// one, is added to the renter's photos with today's date. A renter without ID number is
// neither registered nor photographed. Throws UserError for a refused input, DbError having
// written nothing.
void startVehicleRide(Database& db, const VehicleStartInput& input, const QString& operatorName,
                      const QDateTime& now);

// The start receipt's buffer row (tb_ffyksbb): the remark is followed by a blank and the
// payment method.
ReportRow vehicleStartReceipt(const VehicleStartInput& input);

inline const QString kVehicleNoItemMessage = QStringLiteral("收费项目不能为空！");
inline const QString kNoPaymentMethodMessage = QStringLiteral("收款方式不能为空！");
inline const QString kPhoneEmptyMessage = QStringLiteral("电话不能为空！");
inline const QString kPhoneLengthMessage = QStringLiteral("电话长度应为11位");
inline const QString kPhotoWithoutIdQuestion =
    QStringLiteral("租车人身份证号为空，照片无法保存。不保存照片，继续开始计时吗？");
