#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the swipe reads of a card and what it puts into the dialog it opens. The fills are
// the boxes' texts, ready to set: numbers as decimal text ("50", "12.5", "0" when empty),
// date-times in the program's form ("2026-12-16 9:05:00", a midnight as the date alone).

// The card row (fkb) as the swipe reads it.
struct SwipedCard {
    QString khkh, snr, tell, mm;
    QString klx;  // card type; "次数卡" is a count card
    QString sfzy; // "否" = idle; any other value, an empty one included, = riding
    QString kbz;  // "是" = member card; any other value = vehicle card
    QString khmc, cx, bzsm;
    double ye = 0, kzk = 0, xhrs = 0, yjyj = 0;
    QDateTime yxrq, kssj, sdsj;
    QString sdf;
    QString xmz, sfzhz, lxdh, zwmc; // the renter and payment method of a vehicle ride

    bool riding() const { return sfzy != QStringLiteral("否"); }
    bool memberCard() const { return kbz == QStringLiteral("是"); }
};

std::optional<SwipedCard> readSwipedCard(Database& db, const QString& khkh);

// The start dialogs: member start TFormfyks and vehicle start TFormlsks.
struct RideStartFill {
    QStringList items; // edit2: the charging items
    int selected = -1; // edit2: the card's item cx, -1 when the list lacks it
    QString khkh;      // Edit1
    QString khmc;      // Edit8
    QString ye;        // Edit6 (member start)
    QString klx;       // Edit7
    QString tell;      // Edit9, hidden: the SMS recipient (member start)
    QString yxrq;      // Edit11: empty = no limit (member start)
    QString deposit;   // Edit3 and elsyj: the selected item's deposit per vehicle, "0" without one
    QString riders = QStringLiteral("1");           // Edit10 (member) / Edit6 (vehicle)
    QString paymentMethod = QStringLiteral("现金"); // ComboBox1 (vehicle start)
};
RideStartFill rideStartFill(Database& db, const SwipedCard& card);

// The settlement dialogs: member settlement TFormfyjs and vehicle settlement TFormlsjs, with
// the fee of the ride at `now`.
struct RideSettleFill {
    QString refusal; // not empty: the ride cannot be priced, this says why; nothing opens

    QString khkh;       // Edit1
    QString khmc;       // Edit8
    QString cx;         // Edit2
    QString ye;         // Edit6 (member settlement)
    QString klx;        // Edit7
    QString kzk;        // Edit10
    QString kssj;       // Edit12
    QString endText;    // Edit4
    QString hours;      // Edit5
    QString deposit;    // Edit3: the deposit held
    QString riders;     // Edit16
    QString remark;     // Edit13
    QString timeFee;    // Edit9
    QString discounted; // Edit11
    QString goods;      // Edit14
    QString total;      // Edit15
    // Vehicle settlement: the renter (Edit23, Edit25, Edit24) and the payment method chosen
    // at the start (ComboBox1 selects the item equal to it).
    QString xmz, sfzhz, lxdh, zwmc;

    // The card's goods lines on account whose amounts make up `goods`: the settlement marks
    // exactly these as paid.
    QList<qint64> goodsLines;
};
RideSettleFill rideSettleFill(Database& db, const SwipedCard& card, const QDateTime& now);

// The per-use charge TFormcssy of a count card.
struct CountChargeFill {
    QString endText;                              // Edit4, hidden: empty
    QString hours = QStringLiteral("0");          // Edit5, hidden
    QString khkh;                                 // Edit1
    QString khmc;                                 // Edit8
    QString cx;                                   // Edit2, hidden
    QString ye;                                   // Edit6: uses left
    QString klx;                                  // Edit7
    QString kzk;                                  // Edit10
    QString kssj;                                 // Edit12, hidden
    QString deposit = QStringLiteral("0");        // Edit3, hidden
    QString uses = QStringLiteral("1");           // Edit9, editable
    QString usesDiscounted = QStringLiteral("1"); // Edit11, editable
};
CountChargeFill countChargeFill(const SwipedCard& card);
