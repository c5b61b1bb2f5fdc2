#pragma once

#include "goods/goodscard.h"
#include "goods/goodslines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QList>

// A goods bill ready to be posted: its number and date, the card it was looked up for and
// its lines.
struct GoodsBill {
    QString djh;
    QDate drq;
    GoodsCard card;
    QList<GoodsLine> lines;

    // What the card is charged: the sum of the lines' amounts after discount.
    double total() const;
};

// What a checkout did to the card's balance.
struct GoodsCheckout {
    bool fromBalance = false; // paid from the stored balance; otherwise the holder paid cash
    double balanceBefore = 0; // the stored balance, when paid from it
    double balanceAfter = 0;
    double total = 0;
};

namespace goodsposting {

// The card's balance as stored; 0 for a card that is gone. ForUpdate locks the card's row
// (inside a transaction).
double storedBalance(Database& db, const QString& khkh, Query::Locking locking = Query::Plain);

// Refuses ("会员卡余额不足本次消费，请先充值！", UserError) a card that pays from its balance
// when its stored balance does not cover the bill's total.
void checkBalance(Database& db, const GoodsBill& bill);

// The card's password as stored.
QString storedPassword(Database& db, const QString& khkh);

// "结账": a card reported lost is refused (kCardLostMessage, UserError), read inside the
// transaction; the lines as paid ("是"); a card that pays from its balance has its row locked and
// the total debited from its stored balance (refused as checkBalance says when it does not
// cover it), the balances returned being those of that moment; every other card pays cash
// and keeps its balance; the points of the total are booked for any card whose type has a
// points rate. A line that goodsline::check refuses is refused before anything is written.
// All or nothing. Throws UserError or DbError.
GoodsCheckout checkout(Database& db, const GoodsBill& bill, const QString& czy, const QDateTime& now);

// "暂时挂账": the lines as open ("否"), to be paid by the card's next ride settlement. No
// balance, points or receipt. Lines are checked as for the checkout. All or nothing. Throws
// UserError or DbError.
void postOnAccount(Database& db, const GoodsBill& bill, const QString& czy, const QDateTime& now);

} // namespace goodsposting
