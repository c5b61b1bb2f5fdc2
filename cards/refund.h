#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>

// Taking a card back: the card and its issue records go, and one refund row in tkb keeps the
// balance the card held and the amount paid back. Its top-up vouchers, consumption records
// and points log keep the card number.

struct Refund {
    QString khkh;
    QString skfs;
    double amount = 0; // paid back, as typed: not compared with the balance
};

// What the card held when it was refunded, read under the refund's lock.
struct Refunded {
    QString khmc;
    QString klx;
    double ye = 0; // money, or uses of a count card
};

// Why the card may not be refunded; empty when it may. A lost card is refused, and so are a
// riding card and a card with goods on account, whose deposit or debt would vanish with it.
QString refundRefusal(Database& db, const QString& khkh);

// The refund in one transaction, with the card's row locked: the checks of refundRefusal
// again, then fkb, gsb, bkpzh, the issue row of czpzb and the photo deleted and the tkb row
// written with the balance as it stands and the type of the card's row. Of two desks
// refunding one card, one refunds it and the other is told it is gone
// ("没有查询到您要的记录！"). Throws UserError (refused: nothing written) or DbError
// (nothing written).
Refunded refundCard(Database& db, const Refund& refund, const QDateTime& now);
