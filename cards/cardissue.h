#pragma once

#include "platform/db/database.h"

#include "platform/text/typedtext.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// Issuing one card: a member card (stored value, optional password and photo, an issue row
// in czpzb) or an other card (a vehicle: no money, a fixed charging item, the default
// password). Each issue writes all its rows in one transaction, or none.

struct NewCard {
    QString khkh; // trimmed, like the other texts typed into the form
    QString khmc; // the card number when no name was typed
    QString sfzh;
    QString addr;
    QString tell;
    QString csrq;
    QString bzsm;
    QString klx;
    QString cx;
    QString snr;
    QString mm; // the password's hash
    double kzk = 10;
    double cash = 0;    // received (cvalue)
    double balance = 0; // ye: money or uses; 0 for a period card
    QString skfs;
    QDateTime validUntil; // invalid = none
    QByteArray photo;     // JPEG; empty = none
};

enum class CardKind { Member, Other };

// The holder's texts of a card (NewCard, CardData) as the card boxes name them, with their
// columns of fkb.
template <typename Card> QList<TypedText> holderTexts(const Card& c) {
    return {{QStringLiteral("名称"), c.khmc, QStringLiteral("khmc")},
            {QStringLiteral("身份证号"), c.sfzh, QStringLiteral("sfzh")},
            {QStringLiteral("地址"), c.addr, QStringLiteral("addr")},
            {QStringLiteral("电话"), c.tell, QStringLiteral("tell")},
            {QStringLiteral("生日"), c.csrq, QStringLiteral("csrq")},
            {QStringLiteral("备注"), c.bzsm, QStringLiteral("bzsm")}};
}

// The valid-until date a period type proposes at issue: today plus its months less one day
// (the day kept, or the month's last); invalid for any other type.
QDate proposedValidUntil(const QString& klx, const QDate& today);

inline const QString kEmptyCardNumberMessage = QStringLiteral("客户卡号不能为空！");

// Refuses, before the password is asked and again before anything is written: an empty card
// number (kEmptyCardNumberMessage), a typed text longer than its column holds (card number,
// chip serial, holderTexts: textTooLongMessage), a card number already issued, a chip serial
// that another card carries (the swipe would charge the wrong card), and a member card of a
// period type without a valid-until date (it would never expire). Throws UserError with the
// operator's text.
void checkNewCard(Database& db, const NewCard& card, CardKind kind);

// Refuses, before anything is written, cash or a balance that no column can hold or that is
// below 0. Throws UserError with the operator's text.
void checkNewCardAmounts(const NewCard& card);

// Each issue checks the card again and writes in one transaction, after any issue running at
// another desk: of two desks issuing one card number or chip serial at once, one issues the
// card and the other is refused as checkNewCard says, having written nothing.
//
// fkb, gsb, bkpzh, the czpzb issue row under the next top-up voucher number (also left in
// shared.topUpVoucherNumber) and the photo, at the time of the issue (returned). Throws
// UserError or DbError; nothing is written then.
QDateTime issueMemberCard(Database& db, const NewCard& card);
// fkb, gsb and bkpzh; no money, no photo. Throws UserError or DbError; nothing is written then.
QDateTime issueOtherCard(Database& db, const NewCard& card);
