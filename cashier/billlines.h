#pragma once

#include "platform/db/database.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class Query;

// The lines of station bills: one layout held by the open lines (ftxhmxlsb), the checkout's
// work lines (ftjzmxlsb), the settled lines (ftxhmxb) and the scratch copy of a bill paid
// later (ftqdbj), and the rules that price and fold them.
namespace billlines {

struct BillLine {
    qint64 iid = 0;
    int xh = 0;
    QString fjh, fjmc, zdlsh, sgdh, reallsh;
    int rs = 0;
    QDateTime djsj, djrq;
    QString czy, xmmc, pyjsm;
    double sl = 0;
    double yfhdj = 0;
    double xsje = 0;  // before discount
    double zkd = 10;  // rate in tenths
    double zkhje = 0; // after discount
    QString fwy, dyf, kwsm, khkh, jzfs;
    QDateTime jzsj;
    QString dw, tdyy, xmmcbz;
    double zkdj = 0;
    QString dl, xl, jzr, bz, xhsj, hbbz;

    // A line given free carries "赠单" in its printed name: it is never charged, whatever its
    // amounts say. A line that takes an item back carries "退单", or a negative quantity.
    bool isFree() const;
    bool isReturned() const;
};

// The columns of every line table, in table order: "iid,xh,fjh,...,hbbz".
extern const QString columns;

// "insert into <table>(columns) values(:iid,...)"; the table is named by code. An open line
// (ftxhmxlsb) is inserted without its id, which the database gives it.
QString insertStatement(const char* table);
QString insertOpenLineStatement();
// Binds every column the statement names (an open line's insert names no iid).
void bind(Query& q, const BillLine& line);
BillLine read(const Query& q);

// The work lines in iid order. Throws DbError. With `locked`, the rows stay locked until the
// transaction ends.
QList<BillLine> workLines(Database& db, bool locked = false);
// The settled lines of a bill (ftxhmxb) in iid order, likewise.
QList<BillLine> settledLines(Database& db, const QString& reallsh, bool locked = false);

// What a fee item decides for its lines; an item that is not in sfxmb (the room-time fee)
// takes no discount, earns no points, keeps no stock and pays no commission.
struct ItemRules {
    bool discountable = false; // sfcyyf
    bool earnsPoints = false;  // sfcyjf
    bool stockKept = false;    // sfcykc
    double commission = 0;     // ygtc per unit
};
using ItemRuleMap = QHash<QString, ItemRules>; // by the line's xmmc

// The rules of the items the lines name. Throws DbError.
ItemRuleMap itemRules(Database& db, const QList<BillLine>& lines);
ItemRules rulesOf(const ItemRuleMap& rules, const BillLine& line);

// How a bill's lines are priced: every amount is computed from the line's amount before
// discount, never from what an earlier pricing left, so pricing twice prices once.
struct Pricing {
    double rate = 10;                // applied to the lines of discountable items
    bool discountsUnitPrice = false; // the manual and signing-unit discounts also give zkdj
};

// Prices each line: a free line 0; a line of a discountable item with a quantity its amount
// × rate / 10 at that rate; every other line its amount at rate 10.
void price(QList<BillLine>& lines, const ItemRuleMap& rules, const Pricing& pricing);

double totalBeforeDiscount(const QList<BillLine>& lines); // sum of xsje
double totalAfterDiscount(const QList<BillLine>& lines);  // sum of zkhje

// Folds the lines flagged "N" that name one item at one price and are of one kind (paid, free
// or taken back) into the first of them, which sums their quantities and amounts and keeps
// its other columns. Lines not flagged "N" stay as they are. The order stays that of the
// first lines.
QList<BillLine> merge(const QList<BillLine>& lines);

// The lines in the order the receipt and the bill summary walk them: xl, then iid.
QList<BillLine> inReceiptOrder(QList<BillLine> lines);

} // namespace billlines
