/*
 * Puts lines on the pending sheet and turns the sheet into an archived document that moves the
 * stock. stock::documentsOf supplies the table and column names of a direction, so one set of
 * statements serves stock-in and stock-out. addLine checks and inserts a single line without
 * touching the stock; saveSheet later numbers, archives and removes all lines and books their
 * quantities, in one transaction.
 */
#include "cashier/stocksheets.h"

#include "platform/amounts.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/billnumbers.h"
#include "shell/savechecks.h"

namespace stocksheets {

namespace {

QString name(const char* n) {
    return QString::fromLatin1(n);
}

} // namespace

QString quantityCaption(stock::Direction direction) {
    return direction == stock::Direction::In ? QStringLiteral("入库数量") : QStringLiteral("出库数量");
}

QString priceCaption(stock::Direction direction) {
    return direction == stock::Direction::In ? QStringLiteral("购进单价") : QStringLiteral("出库单价");
}

QString missingQuantityMessage(stock::Direction direction) {
    return quantityCaption(direction) + QStringLiteral("不能为空或零！");
}

// Catches just the empty text and a plain 0. Other spellings of zero such as 0.00 pass here and
// are refused by addLine after conversion.
bool quantityMissing(const QString& typed) {
    return typed.isEmpty() || typed == QLatin1StringView("0");
}

QString sheetTable(stock::Direction direction) {
    return name(stock::documentsOf(direction).sheet);
}

// Converts the texts, then checks, then inserts. A blank price counts as 0, but a blank quantity
// gets no default. Quantity 3 at price 2.5 is stored with the amount 7.5.
void addLine(Database& db, stock::Direction direction, const NewLine& line) {
    const stock::Documents& s = stock::documentsOf(direction);
    const double quantity = numberFromText(line.quantity);
    const double price = line.price.trimmed().isEmpty() ? 0 : numberFromText(line.price);
    const double amount = price * quantity;
    refuseUnstorable(amount);
    // A blank date becomes today at midnight, which keeps the line inside a history search whose
    // end is today's date, since that end is midnight too.
    const QDateTime date = line.date.trimmed().isEmpty() ? QDateTime(appclock::today(), QTime(0, 0))
                                                         : dateTimeFromText(line.date);

    RowValues row;
    row.setValue(QStringLiteral("xmmc"), line.xmmc);
    row.setValue(name(s.quantity), quantity);
    // This insert does not pass through the grid, so the table's save check is called here by
    // hand. It gets only the item name and the quantity to judge.
    const SaveCheckResult verdict = saveCheckFor(name(s.sheet))(db, row, PostMode::Insert);
    if (!verdict.proceed)
        throw UserError(verdict.message);
    // A quantity below 0 would turn the document round (a stock-in lowering the stock), one
    // below the places would move nothing; a price below 0 would value the stock below nothing.
    if (!positiveAmount(quantity))
        throw UserError(quantityCaption(direction) + QStringLiteral("必须大于零！"));
    if (price < 0)
        throw UserError(priceCaption(direction) + QStringLiteral("不能小于零！"));

    // Only table and column names are put into the text, as these cannot be bound; everything the
    // operator entered goes in as a bound value.
    Query q(db, QStringLiteral("insert into %1 (pyjsm,xmmc,%2,%3,%4,cplb,czy,%5,djh,dw,zt) "
                               "values (:pyjsm,:xmmc,:sl,:dj,:je,:cplb,:czy,:rq,:djh,:dw,:zt)")
                    .arg(name(s.sheet), name(s.quantity), name(s.price), name(s.amount), name(s.date)));
    q.bind(QStringLiteral("pyjsm"), line.pyjsm).bind(QStringLiteral("xmmc"), line.xmmc);
    q.bindNumber(QStringLiteral("sl"), quantity).bindMoney(QStringLiteral("dj"), price);
    q.bindMoney(QStringLiteral("je"), amount).bind(QStringLiteral("cplb"), line.cplb);
    q.bind(QStringLiteral("czy"), line.czy).bindDateTime(QStringLiteral("rq"), date);
    q.bind(QStringLiteral("djh"), line.djh).bind(QStringLiteral("dw"), line.dw);
    q.bind(QStringLiteral("zt"), stock::normalState).exec();
}

// Reads the table afresh and returns the number given and the count of lines moved, or an empty
// Saved when the sheet holds no lines.
Saved saveSheet(Database& db, stock::Direction direction) {
    const stock::Documents& s = stock::documentsOf(direction);
    Transaction t(db);
    struct Line {
        qint64 iid;
        QString xmmc;
        double quantity;
    };
    QList<Line> lines;
    {
        // The rows are read for update, so that two desks saving at once do not archive the same
        // lines. They are collected first, and the query ends with this block before other
        // statements run.
        Query q(
            db,
            QStringLiteral("select iid, xmmc, %1 from %2 order by iid").arg(name(s.quantity), name(s.sheet)),
            Query::ForUpdate);
        q.exec();
        while (q.next())
            lines.append({q.integer(QStringLiteral("iid")), q.text(QStringLiteral("xmmc")),
                          q.number(name(s.quantity))});
    }
    if (lines.isEmpty())
        return {};

    Saved saved;
    // Taken after the test for an empty sheet, so that saving nothing uses up no number.
    saved.djh = direction == stock::Direction::In ? nextStockInNumber(db) : nextStockOutNumber(db);
    t.describe({}, saved.djh);
    // The archived row takes its number and state from parameters, not from the sheet row. A list
    // a,djh,dw,zt becomes a,cast(:djh as varchar(40)),dw,cast(:zt as varchar(20)). The replacement
    // relies on djh standing between two commas and zt following one; the casts give the
    // parameters a type in the select list.
    QString copied = QString::fromLatin1(s.columns);
    copied.replace(QStringLiteral(",djh,"), QStringLiteral(",cast(:djh as varchar(40)),"));
    copied.replace(QStringLiteral(",zt"), QStringLiteral(",cast(:zt as varchar(20))"));
    Query archive(db, QStringLiteral("insert into %1 (%2) select %3 from %4 where iid= :iid")
                          .arg(name(s.archive), name(s.columns), copied, name(s.sheet)));
    Query remove(db, QStringLiteral("delete from %1 where iid= :iid").arg(name(s.sheet)));
    QList<stock::Change> changes;
    // The copy must come before the delete, because it selects the line from the sheet. With a
    // sign of -1 a quantity of 3 becomes a stock change of -3.
    for (const Line& line : lines) {
        archive.bindInt(QStringLiteral("iid"), line.iid).bind(QStringLiteral("djh"), saved.djh);
        archive.bind(QStringLiteral("zt"), stock::normalState).exec();
        remove.bindInt(QStringLiteral("iid"), line.iid).exec();
        changes.append({line.xmmc, s.sign * line.quantity});
        ++saved.lines;
    }
    // Booked before the commit, so the archive, the sheet and the stock change together.
    stock::applyChanges(db, changes);
    t.commit();
    return saved;
}

// Serves the display only: saveSheet draws its number through different functions, so two windows
// may show the same upcoming one.
QString upcomingNumber(Database& db, stock::Direction direction) {
    return direction == stock::Direction::In ? upcomingStockInNumber(db) : upcomingStockOutNumber(db);
}

} // namespace stocksheets
