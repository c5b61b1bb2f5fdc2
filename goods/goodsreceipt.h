#pragma once

#include "goods/goodslines.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <optional>

// The goods receipt (report/spxhbb.rmf), printed from the header table tb_khb and the line
// table tb_mxb of the local scratch file.
struct GoodsReceipt {
    QString khkh;
    QString khmc;
    std::optional<double> qye; // balance before; none prints blank
    std::optional<double> hye; // balance after
    double zkhje = 0;          // the bill's total after discount
    QString djh;
    QString czy;
    QString drq; // the bill date as text
    QList<GoodsLine> lines;
};

namespace goodsreceipt {

// The template file in the program folder.
QString templatePath();

// Empties both print tables and writes the receipt into them (the header's gsbt is the
// receipt header setting). Throws DbError.
void fill(Database& scratch, const GoodsReceipt& receipt);

// Prints what the tables hold once, without a dialog, or shows it in the print preview.
// A missing template is told and prints nothing.
void print(Database& scratch);
void preview(Database& scratch);

} // namespace goodsreceipt
