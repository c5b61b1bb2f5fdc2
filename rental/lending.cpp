/*
 * Keeps the stock of lendable items in step with the loans taken from it. Lending lowers the stock
 * and writes a loan marked as still out; deleting or returning that loan goes through endLoan,
 * which raises the stock again. saveItem, lendItem and endLoan look up their row with a lock
 * inside a transaction and commit last, so an exception on the way leaves nothing written. The
 * lists with placeholders each have a binding function, and the two must be used as a pair.
 */
#include "rental/lending.h"

#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

#include <functional>

namespace lending {

namespace {

// The two states of a loan in `bz`. They are stored as text and the query page's choice is
// compared with them directly, so another wording would no longer match existing rows.
const QString kOut = QStringLiteral("否");
const QString kReturned = QStringLiteral("是");

// The loan row, locked until the transaction ends; nullopt when it is gone.
struct LockedLoan {
    QString wpbh, wpmc;
    double sl = 0;
};
// The row lock makes a second desk ending the same loan wait here until the first has finished, so
// the quantity read is the one that will be given back.
std::optional<LockedLoan> lockLoan(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("select * from x_wpjmxb where iid= :iid "), Query::ForUpdate);
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return LockedLoan{q.text(QStringLiteral("wpbh")), q.text(QStringLiteral("wpmc")),
                      q.number(QStringLiteral("sl"))};
}

// Gives a loan's quantity back to the item it was lent from; an item deleted since gets nothing.
void giveBack(Database& db, const LockedLoan& loan) {
    // A loan row carries the item's code and name, not its `iid`, so an item deleted and added
    // anew under the same pair receives the quantity. The database adds to the stock of that
    // moment, not to a value read earlier.
    Query q(db, QStringLiteral("update x_wpb set sl=sl+ :t0 where wpbh= :wpbh and wpmc= :wpmc "));
    q.bindMoney(QStringLiteral("t0"), loan.sl)
        .bind(QStringLiteral("wpbh"), loan.wpbh)
        .bind(QStringLiteral("wpmc"), loan.wpmc);
    q.exec();
}

// Ends a loan, in one transaction: `change` deletes its line or marks it returned, touching it
// only while it is still out, and says how many rows it changed. Only the change that ends the
// loan gives its quantity back; when the line is no longer out, `refused` is told and nothing
// is written.
void endLoan(Database& db, qint64 iid, const std::function<int()>& change, const QString& refused) {
    Transaction t(db);
    const std::optional<LockedLoan> loan = lockLoan(db, iid);
    if (!loan)
        throw UserError(kLoanGoneMessage);
    // Tested before the stock is touched. With 3 in stock and 2 on loan, the first return makes 5;
    // a repeated one changes 0 rows, throws here and leaves 5.
    if (change() != 1)
        throw UserError(refused);
    giveBack(db, *loan);
    t.commit();
}

} // namespace

Item itemOf(const DataGrid& list) {
    return {list.integer(QStringLiteral("iid")), list.text(QStringLiteral("wpbh")),
            list.text(QStringLiteral("wpmc")), list.text(QStringLiteral("dw")),
            list.number(QStringLiteral("sl"))};
}

const QString allItems = QStringLiteral("select * from  x_wpb order by wpmc,iid  ");
const QString searchItems =
    QStringLiteral("select * from x_wpb where wpbh= :wpbh or wpmc like :wpmc order by wpmc,iid ");

void bindItemSearch(Query& q, const QString& text) {
    q.bind(QStringLiteral("wpbh"), text).bind(QStringLiteral("wpmc"), text + u'%');
}

Saved saveItem(Database& db, const Item& typed, const std::optional<Item>& shown) {
    refuseUnstorable(typed.sl);
    if (typed.sl < 0)
        throw UserError(kNegativeStockMessage);
    const QString wpbh = typed.wpbh.trimmed();
    const QString wpmc = typed.wpmc.trimmed();
    if (wpmc.isEmpty())
        throw UserError(kItemNameEmptyMessage);

    Transaction t(db);
    Query found(db, QStringLiteral("select * from x_wpb where wpbh= :wpbh and wpmc= :wpmc "),
                Query::ForUpdate);
    found.bind(QStringLiteral("wpbh"), wpbh).bind(QStringLiteral("wpmc"), wpmc);
    found.exec();
    bool exists = found.next();
    // Compared only when the row found is the one the dialog showed. If it showed 5 and 2 were
    // lent since, the row holds 3, and saving 5 would bring the lent 2 back into stock. Rounding
    // keeps tiny differences between doubles from counting as a change.
    if (exists && shown && shown->iid == found.integer(QStringLiteral("iid")) &&
        roundMoney(found.number(QStringLiteral("sl"))) != roundMoney(shown->sl))
        throw UserError(kStockChangedMessage);
    if (!exists) {
        // Another desk adding the same item at this moment holds the key: its row is then
        // the one this save updates.
        Query insert(db,
                     QStringLiteral("insert into x_wpb(wpbh,wpmc,dw,sl,bz) values(:wpbh,:wpmc,:dw,:sl,:bz) "
                                    "on conflict (wpbh,wpmc) do nothing"));
        insert.bind(QStringLiteral("wpbh"), wpbh)
            .bind(QStringLiteral("wpmc"), wpmc)
            .bind(QStringLiteral("dw"), typed.dw)
            .bindMoney(QStringLiteral("sl"), typed.sl)
            .bind(QStringLiteral("bz"), kOut);
        insert.exec();
        // 0 rows inserted means that the other desk's row is there: the update below then applies,
        // and the result is Saved::Updated.
        exists = insert.rowsAffected() != 1;
    }
    if (exists) {
        Query update(db,
                     QStringLiteral("update x_wpb set dw= :dw,sl= :sl where wpbh= :wpbh and wpmc= :wpmc "));
        update.bind(QStringLiteral("dw"), typed.dw)
            .bindMoney(QStringLiteral("sl"), typed.sl)
            .bind(QStringLiteral("wpbh"), wpbh)
            .bind(QStringLiteral("wpmc"), wpmc);
        update.exec();
    }
    t.commit();
    return exists ? Saved::Updated : Saved::Inserted;
}

void deleteItem(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("delete from x_wpb where iid= :iid "));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

void lendItem(Database& db, const Loan& loan, const QString& operatorName, const QDateTime& now) {
    refuseUnstorable(loan.sl);
    // One rounded quantity is checked, stored in the loan and taken from the stock, so that ending
    // the loan adds what was subtracted. An amount that rounds to 0 is refused as well.
    const double quantity = roundMoney(loan.sl);
    if (quantity <= 0)
        throw UserError(kQuantityNotPositiveMessage);

    Transaction t(db);
    t.describe(loan.khkh);
    Query item(db, QStringLiteral("select * from x_wpb where wpbh= :wpbh and wpmc= :wpmc "),
               Query::ForUpdate);
    item.bind(QStringLiteral("wpbh"), loan.wpbh).bind(QStringLiteral("wpmc"), loan.wpmc);
    item.exec();
    if (!item.next())
        throw UserError(kItemGoneMessage);
    const double stock = item.number(QStringLiteral("sl"));
    // The item row is locked, so no other desk can change the stock between this check and the
    // update below. The whole stock may go: with 5 on hand, 5 passes and leaves 0, while 6 is
    // refused.
    if (quantity > roundMoney(stock))
        throw UserError(kQuantityAboveStockMessage.arg(numberText(stock)));

    Query insert(db,
                 QStringLiteral("insert into x_wpjmxb(khkh,khmc,wpbh,wpmc,dw,jcsj,ghsj,drq,bz,czy,idbh,sl)"
                                " values(:khkh,:khmc,:wpbh,:wpmc,:dw,:jcsj,:ghsj,:drq,:bz,:czy,:idbh,:sl)"));
    // `ghsj` stays null until returnLoan sets it. `drq` is the lending day, which the date bounds
    // of the lists compare; `jcsj` keeps the full time.
    insert.bind(QStringLiteral("khkh"), loan.khkh)
        .bind(QStringLiteral("khmc"), loan.khmc)
        .bind(QStringLiteral("wpbh"), loan.wpbh)
        .bind(QStringLiteral("wpmc"), loan.wpmc)
        .bind(QStringLiteral("dw"), loan.dw)
        .bindDateTime(QStringLiteral("jcsj"), now)
        .bindNull(QStringLiteral("ghsj"))
        .bindDate(QStringLiteral("drq"), now.date())
        .bind(QStringLiteral("bz"), kOut)
        .bind(QStringLiteral("czy"), operatorName)
        .bind(QStringLiteral("idbh"), loan.idbh)
        .bindMoney(QStringLiteral("sl"), quantity);
    insert.exec();
    Query stockDown(db, QStringLiteral("update x_wpb set sl=sl+ :t0 where iid= :iid "));
    stockDown.bindMoney(QStringLiteral("t0"), -quantity)
        .bindInt(QStringLiteral("iid"), item.integer(QStringLiteral("iid")));
    stockDown.exec();
    t.commit();
}

void deleteLoan(Database& db, qint64 iid) {
    endLoan(
        db, iid,
        [&] {
            // The condition on `bz` keeps a returned loan from being deleted: its quantity is
            // already back, and ending it again would raise the stock twice.
            Query del(db, QStringLiteral("delete from x_wpjmxb where iid= :iid and bz= :bz "));
            del.bindInt(QStringLiteral("iid"), iid).bind(QStringLiteral("bz"), kOut);
            del.exec();
            return del.rowsAffected();
        },
        kLoanGoneMessage);
}

void returnLoan(Database& db, qint64 iid, const QDateTime& now) {
    endLoan(
        db, iid,
        [&] {
            // `bz` occurs twice, as the new value and as the state required, so the required one
            // is bound under its own name, `t0`.
            Query mark(
                db, QStringLiteral("update x_wpjmxb set bz= :bz,ghsj= :ghsj where iid= :iid and bz= :t0 "));
            mark.bind(QStringLiteral("bz"), kReturned)
                .bindDateTime(QStringLiteral("ghsj"), now)
                .bindInt(QStringLiteral("iid"), iid)
                .bind(QStringLiteral("t0"), kOut);
            mark.exec();
            return mark.rowsAffected();
        },
        kLoanReturnedMessage);
}

const QString recentLoans = QStringLiteral(
    "select * from  x_wpjmxb where drq>= :rq0 and drq<= :rq1 and bz= :bz order by khkh,wpmc,iid ");
const QString recentLoansOfCard = QStringLiteral("select * from  x_wpjmxb where drq>= :rq0 and drq<= :rq1 "
                                                 "and bz= :bz and khkh= :khkh order by khkh,wpmc,iid ");

void bindRecentLoans(Query& q, const QDate& today) {
    // Both ends are included: on the 15th the list covers the 8th to the 15th, eight dates.
    q.bindDate(QStringLiteral("rq0"), today.addDays(-7))
        .bindDate(QStringLiteral("rq1"), today)
        .bind(QStringLiteral("bz"), kOut);
}

void bindRecentLoansOfCard(Query& q, const QDate& today, const QString& khkh) {
    bindRecentLoans(q, today);
    q.bind(QStringLiteral("khkh"), khkh);
}

const QString openLoansOfCard =
    QStringLiteral("select * from  x_wpjmxb where bz= :bz and khkh= :khkh  order by khkh,wpmc,iid ");

void bindOpenLoansOfCard(Query& q, const QString& khkh) {
    q.bind(QStringLiteral("bz"), kOut).bind(QStringLiteral("khkh"), khkh);
}

// The outer parentheses keep the `bz` condition on both alternatives; without them a returned loan
// would be found by its chip serial.
const QString openLoansOfCardOrChip = QStringLiteral(
    "select * from  x_wpjmxb where bz= :bz and (khkh= :khkh or (idbh= :idbh and idbh<> :none)) "
    "order by khkh,wpmc,iid ");

void bindOpenLoansOfCardOrChip(Query& q, const QString& text) {
    q.bind(QStringLiteral("bz"), kOut)
        .bind(QStringLiteral("khkh"), text)
        .bind(QStringLiteral("idbh"), text)
        .bind(QStringLiteral("none"), QString());
}

// Adds a condition only for a filter that is set, and the order last. Choosing 否 with a first day
// but no last day adds the `bz` and `rq0` conditions alone.
QString loanQueryStatement(const LoanQuery& query) {
    QString statement = QStringLiteral("select * from x_wpjmxb where (idbh like :idbh or khkh like :khkh) ");
    if (query.returned != QStringLiteral("所有"))
        statement += QStringLiteral(" and bz= :bz ");
    if (query.from)
        statement += QStringLiteral(" and drq>= :rq0 ");
    if (query.to)
        statement += QStringLiteral(" and drq<= :rq1 ");
    return statement + QStringLiteral(" order by drq,khkh,iid ");
}

// Must test the same filters as loanQueryStatement, or a placeholder would be left without a value
// or a value without a placeholder.
void bindLoanQuery(Query& q, const LoanQuery& query) {
    const QString prefix = query.cardOrChip + u'%';
    q.bind(QStringLiteral("idbh"), prefix).bind(QStringLiteral("khkh"), prefix);
    if (query.returned != QStringLiteral("所有"))
        q.bind(QStringLiteral("bz"), query.returned);
    if (query.from)
        q.bindDate(QStringLiteral("rq0"), *query.from);
    if (query.to)
        q.bindDate(QStringLiteral("rq1"), *query.to);
}

} // namespace lending
