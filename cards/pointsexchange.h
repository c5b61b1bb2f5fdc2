#pragma once

#include "cards/cardqueries.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <optional>

// Spending a member's points (fkb.yjf) and giving them back: the exchange log jfdhmxb, one
// row per exchange, "正常" until it is reversed ("作废").
namespace pointsexchange {

inline const QString normal = QStringLiteral("正常");
inline const QString voided = QStringLiteral("作废");

struct ExchangeCard {
    QString khkh;
    QString khmc;
    QString tell;
    QString addr;
    double yjf = 0; // available points
};

// The card whose number or chip serial the text is; a card whose number it is comes before
// one whose serial it is. None for an empty text. Throws DbError.
std::optional<ExchangeCard> findCard(Database& db, const QString& numberOrSerial);

struct Exchange {
    QString khkh; // the number of the card found, whatever was typed
    QString khmc; // as shown
    QString addr;
    QString tell;
    double points = 0;
    QString remark;
};

// Refuses points that are not above 0 or that no column could hold. Throws UserError.
void checkPoints(double points);

// One transaction: locks the card's row, refuses a card that is gone or reported lost and
// points that are not above 0 or more than the card holds now; logs the exchange with the
// points left on the card, and takes the points off relative to the stored value, guarded
// so that it never goes below 0. Returns the points left. Throws UserError (nothing written)
// or DbError.
double exchange(Database& db, const Exchange& e, const QString& czy, const QDate& day);

// Reverses the exchange iid in one transaction: marks it "作废" only while it is still
// "正常" and gives its points back to its card. A row reversed meanwhile (another desk), or
// whose card no longer exists under that number (reissued or refunded since), is refused
// with a UserError and nothing changes. Throws DbError.
void reverse(Database& db, qint64 iid);

// The query's boxes: dates as typed, a card number (exact), "正常" or "作废".
struct Filter {
    QString from;
    QString to;
    QString khkh;
    bool voidedRows = false;
};

using Select = cardqueries::Select;
// The list (by iid) and its total of bcdhjf (expr1001), with the same conditions and values;
// no export. Throws UserError for an empty date ("日期不能为空！") or one that is not a date.
Select select(const Filter& filter);

} // namespace pointsexchange
