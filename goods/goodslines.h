#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

class Query;

// One line of a goods bill: the same columns in the bill being entered (js_spxhmxlsb), the
// posted lines (js_spxhmxb) and the receipt (tb_mxb).
struct GoodsLine {
    qint64 iid = 0;
    QString spbh;
    QString spmc;
    QString dw;
    double dj = 0;    // unit price
    double sl = 0;    // quantity
    double je = 0;    // amount: always price × quantity
    double zk = 10;   // discount rate in tenths; 10 = none
    double zkhje = 0; // amount after discount: what the card is charged
};

namespace goodsline {

// The amount of a line: price × quantity.
double amount(double dj, double sl);
// The amount after a discount in tenths: amount × rate / 10.
double discounted(double je, double zk);
// The discount box as a rate: empty means no discount (10). Throws UserError when the text
// is not a number.
double discountRate(const QString& text);
// Refuses a line that could not be sold as it stands: a price, quantity, amount or amount
// after discount that no column can hold, a quantity of 0 or less at its four places (a
// negative one would credit the card), a price, amount or amount after discount below 0, or a
// discount below 0. Throws UserError.
void check(const GoodsLine& line);
// Binds the line's columns spbh, spmc, dw, dj, sl, je, zk and zkhje.
void bind(Query& q, const GoodsLine& line);
// A line as a statement over one of the line tables reads it.
GoodsLine fromRow(const Query& q);

} // namespace goodsline

// The bill being entered, in the local scratch file. The lines carry the card, holder,
// date, operator and bill number they were entered under.
namespace scratchlines {

// The list of the bill's lines, in the order they were entered.
extern const QString list;

struct Stamp {
    QString khkh;
    QString khmc;
    QDate drq;
    QString czy;
    QString djh;
};
// add and update refuse a line as goodsline::check does, before anything is written.
void add(Database& scratch, const GoodsLine& line, const Stamp& stamp);
void remove(Database& scratch, qint64 iid);
// A line edit: the price, quantity and amount after discount of that one line; its amount
// becomes price × quantity and its discount stays.
void update(Database& scratch, qint64 iid, double dj, double sl, double zkhje);
void clear(Database& scratch);
QList<GoodsLine> all(Database& scratch);

struct Totals {
    double je = 0;
    double zkhje = 0;
};
Totals totals(Database& scratch);

} // namespace scratchlines
