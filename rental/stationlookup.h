#pragma once

#include "platform/db/database.h"

#include <QString>
#include <optional>

// What the chip-card station lookup shows of a card read on the Mifare reader. It writes nothing.
struct StationCard {
    QString khkh;
    QString klx;         // card type
    QString cx;          // the card's charging item: its vehicle type
    double deposit = 0;  // the item's deposit per vehicle; 0 when the card has no item
    bool member = false; // kbz "是"
    double ye = 0;       // the balance of a member card
    // A member card whose balance does not cover the deposit.
    bool depositNotCovered() const;
};

inline const QString kInvalidStationCardMessage = QStringLiteral("无效卡！");
inline const QString kDepositNotCoveredMessage = QStringLiteral("此会员卡，卡中金额不足交押金,请先充值");

// The card whose chip serial (signed decimal text, as the reader gives it) was read, provided
// the card number written on the chip is that card's; nullopt for a chip of no card, or one
// whose number is not the number of the card with its serial. Throws DbError.
std::optional<StationCard> lookUpStationCard(Database& db, const QString& serialText,
                                             const QString& cardNumber);
