/*
 * Turns a consumption amount into points by the card type's rate, keeps them as a js_jfb row and
 * raises the card's counter yjf. The row is written first and holds both figures, the points
 * booked and the increment applied, which can differ in rounding. Both writes belong to the
 * caller's transaction, so neither should be kept without the other.
 */
#include "rental/points.h"

#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "shell/helpers.h"

double bookPoints(Database& db, const PointsEntry& e, PointsIncrement increment) {
    const std::optional<CardTypeRow> type = readCardType(db, e.klx);
    // A missing type and a rate of 0 take the same exit, before either write.
    const double jfl = type ? type->jfl : 0;
    if (jfl == 0)
        return 0;

    const double points = percentOf(e.amount, jfl, kAmountPlaces);
    // At a rate of 10, an amount of 33.33 is worth 3.333 points: Rounded raises the counter by
    // 3.33, Exact by the same figure as the row's jf.
    const double added = increment == PointsIncrement::Rounded ? percentOf(e.amount, jfl, 2) : points;
    Query row(db, QStringLiteral("insert into js_jfb(khkh,khmc,klx,drq,xhje,jf,czy,djh,bzsm,yjfzj) "
                                 "values(:khkh,:khmc,:klx,:drq,:xhje,:jf,:czy,:djh,:bzsm,:yjfzj)"));
    row.bind(QStringLiteral("khkh"), e.khkh)
        .bind(QStringLiteral("khmc"), e.khmc)
        .bind(QStringLiteral("klx"), e.klx)
        .bindDate(QStringLiteral("drq"), e.day)
        .bindMoney(QStringLiteral("xhje"), e.amount)
        .bindPoints(QStringLiteral("jf"), points)
        .bind(QStringLiteral("czy"), e.operatorName)
        .bind(QStringLiteral("djh"), e.djh)
        .bindPoints(QStringLiteral("yjfzj"), added);
    if (e.remark.isEmpty())
        row.bindNull(QStringLiteral("bzsm"));
    else
        row.bind(QStringLiteral("bzsm"), e.remark);
    row.exec();

    // The counter is raised relative to its stored value, so no earlier reading of yjf is needed.
    // A negative amount lowers it through the same statement.
    Query card(db, QStringLiteral("update fkb set yjf=%1  where khkh= :khkh ")
                       .arg(amountSql(QStringLiteral("yjf+ :t1"))));
    card.bindPoints(QStringLiteral("t1"), added).bind(QStringLiteral("khkh"), e.khkh);
    card.exec();
    return points;
}
