#pragma once

#include "platform/db/database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

struct CardTypeRow;

// Looking a card up on the issue window, correcting its holder's data, type, password and
// photo, and the card's issue voucher. The money of the card (balance, total paid in,
// points, validity) and its ride are never touched here, nor its number.

// A card as it was read.
struct CardData {
    QString khkh;
    // The holder's data, as the change may write it.
    QString khmc;
    QString sfzh;
    QString addr;
    QString tell;
    QString csrq;
    QString bzsm;
    QString cx; // an other card's charging item; a member card's is its last ride's
    QString klx;
    QString kbz; // "是" member card, "否" other card
    QString mm;  // the password's hash
    double kzk = 10;
    double cvalue = 0;
    double ye = 0;
    QDateTime bkrq;
    QDateTime yxrq;   // invalid = none
    QByteArray photo; // a member card's JPEG; empty = none

    bool memberCard() const { return kbz == QStringLiteral("是"); }
};

// The first issued card whose chip serial is the text, with its photo; nullopt when none.
// Throws DbError.
std::optional<CardData> findCardBySerial(Database& db, const QString& snr);
// The card of that number, without its photo; nullopt when none. Throws DbError.
std::optional<CardData> readCard(Database& db, const QString& khkh);

// Refuses a change of type that would change what the card holds: a stored-value card made
// an other card (its balance could no longer be used) or the reverse, a count card's uses
// made money or the reverse, and any card made a period card or a period card made another
// (validity is set when a period card is issued or topped up). Throws UserError.
void checkTypeChange(const CardData& card, const CardTypeRow& newType);

// The passwords a change asks for: the old one and a new one when the new type asks for a
// password; only the old one when the new type asks none but the card's present type does
// (or no longer exists); none when neither does (the default password is stored).
enum class PasswordAsk { None, Old, OldAndNew };
PasswordAsk passwordAskedForChange(Database& db, const CardData& card, const CardTypeRow& newType);

struct CardChange {
    CardData read; // the card as the lookup read it
    // `read` with what the operator changed: holder's data, type and photo. The rest of it
    // is not looked at. A member card keeps its charging item; an other card has no photo.
    CardData edited;
    QString skfs; // a member card's new payment method on its issue voucher; empty = as it is
    QString oldPassword;
    QString newPassword;
};

// The message of a card that is no longer as the lookup read it.
inline const QString kCardChangedMeanwhileMessage =
    QStringLiteral("此卡的资料在查询之后已被修改，请重新查询后再修改！");

// Checks the holder's texts against their columns (holderTexts), the type change and the
// passwords as asked (a wrong old password is refused as "没有查询到您需要的数据"), then, in one
// transaction: takes the card types in the order every issue takes them, locks the card and
// its loss-register rows, and refuses a card gone, lost, or no longer as `read` says (another
// desk changed it). Writes the holder's data, the type with its discount and the password; a
// member card's photo when it changed and the payment method of its issue row when one is
// given; the name in the loss register and on the issue voucher, and the name and ID number on
// the issue row, when they changed. Never the issue date, the voucher's amounts or operator.
// Returns the card as stored after it. Throws UserError or DbError; nothing is written then.
CardData changeCardData(Database& db, const CardChange& change);
