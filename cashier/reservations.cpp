/*
 * Turns a typed reservation into one row of ftydb, lists and reports such rows, and deletes them
 * again. The typed fields are checked and converted before the reservation is looked up or
 * written, so bad input is refused early. The day is kept in drq as its midnight, and the clash
 * check, the insert and the listing all rely on that form. Cancelling also touches the station's
 * state in ftb, so it runs in a transaction, while reserving is a single insert.
 */
#include "cashier/reservations.h"

#include "cashier/stations.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

#include <QRegularExpression>

namespace reservations {

namespace {

// Blank input counts as 0 guests. Both ends of the range are accepted: 0 and 9999 pass, -1 and
// 10000 are refused.
int guestsFrom(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    const int guests = wholeNumberFromText(typed);
    if (guests < 0 || guests > 9999)
        throw UserError(QStringLiteral("人数必须在0到9999之间！"));
    return guests;
}

// "HH:mm" as a time of day.
QTime timeFrom(const QString& typed) {
    // The hour may have one or two digits, the minutes need two, and blanks around the whole are
    // ignored: "9:05" is taken, "9:5" is not.
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = shape.match(typed);
    // The pattern checks the shape alone; QTime checks the range. "24:00" fits the pattern but
    // gives an invalid time, so it ends in the same refusal as text that does not match.
    const QTime time = m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt()) : QTime();
    if (!time.isValid())
        throw UserError(QStringLiteral("“%1”不是有效的时间！").arg(typed));
    return time;
}

// The day must be passed as its midnight, since drq is compared for equality and reserve stores it
// so. A value with a time of day would find nothing.
bool taken(Database& db, const QString& fjh, const QString& period, const QDateTime& day) {
    Query q(db, QStringLiteral(
                    "select count(*) as expr1000 from ftydb where fjh= :fjh and cs= :cs and drq= :drq"));
    q.bind(QStringLiteral("fjh"), fjh)
        .bind(QStringLiteral("cs"), period)
        .bindDateTime(QStringLiteral("drq"), day);
    q.exec();
    return q.next() && q.integer(QStringLiteral("expr1000")) > 0;
}

} // namespace

// These texts are also what the cs column holds and what the clash check compares, so changing one
// would stop new reservations from matching the rows already stored.
QStringList mealPeriods() {
    return {QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("晚上")};
}

QList<Station> stations(Database& db, bool byNumber) {
    Query q(db, byNumber ? QStringLiteral("select fjh,fjmc from ftb order by fjh")
                         : QStringLiteral("select fjh,fjmc from ftb order by iid"));
    q.exec();
    QList<Station> list;
    while (q.next())
        list.append({q.text(QStringLiteral("fjh")), q.text(QStringLiteral("fjmc"))});
    return list;
}

void reserve(Database& db, const Typed& t) {
    if (t.fjmc.isEmpty())
        throw UserError(QStringLiteral("请选择餐台号！"));
    if (!mealPeriods().contains(t.period))
        throw UserError(QStringLiteral("请选择餐次！"));
    const int guests = guestsFrom(t.guests);
    const QDate day = dateTimeFromText(t.date).date();
    const QTime time = timeFrom(t.time);
    // The unique index keeps a second desk from taking the same meal period of the same day.
    if (taken(db, t.fjh, t.period, day.startOfDay()))
        throw UserError(kTakenMessage);
    // The moment is stored three ways: for a typed "9:30", ydsj holds the day at 9:30, drq the
    // same day at midnight and sj the text "09:30:00". Listing by day uses drq and ordering within
    // a station uses ydsj.
    Query q(db, QStringLiteral("insert into ftydb(fjh,fjmc,rs,ydsj,drq,sj,dh,bz,cs,czy) "
                               "values(:fjh,:fjmc,:rs,:ydsj,:drq,:sj,:dh,:bz,:cs,:czy)"));
    q.bind(QStringLiteral("fjh"), t.fjh)
        .bind(QStringLiteral("fjmc"), t.fjmc)
        .bindInt(QStringLiteral("rs"), guests)
        .bindDateTime(QStringLiteral("ydsj"), QDateTime(day, time))
        .bindDateTime(QStringLiteral("drq"), day.startOfDay())
        .bind(QStringLiteral("sj"), time.toString(QStringLiteral("HH:mm:ss")))
        .bind(QStringLiteral("dh"), t.contact)
        .bind(QStringLiteral("bz"), t.remark)
        .bind(QStringLiteral("cs"), t.period)
        .bind(QStringLiteral("czy"), t.operatorName);
    // Two desks can both find the meal period free before either inserts. The later insert then
    // fails as a duplicate and gets the same message as the earlier check; other database errors
    // are passed on unchanged.
    try {
        q.exec();
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Duplicate)
            throw UserError(kTakenMessage);
        throw;
    }
}

// The optional station condition is added to the text and bound under the same test, so the
// parameter exists exactly when it has a value.
Listing reserved(const QDate& from, const QDate& to, const QString& stationName) {
    const QString station = stationName.isEmpty() ? QString() : QStringLiteral(" and fjmc= :fjmc");
    return {QStringLiteral("select * from ftydb where drq>= :drq1 and drq<= :drq2%1 order by fjh,ydsj")
                .arg(station),
            [=](Query& q) {
                // Midnight of the last day is enough as the upper bound, because drq carries no
                // time of day: a reservation for that evening still has drq equal to it.
                q.bindDateTime(QStringLiteral("drq1"), from.startOfDay())
                    .bindDateTime(QStringLiteral("drq2"), to.startOfDay());
                if (!stationName.isEmpty())
                    q.bind(QStringLiteral("fjmc"), stationName);
            }};
}

void cancel(Database& db, qint64 iid, const QString& fjh) {
    Transaction t(db);
    Query remove(db, QStringLiteral("delete from ftydb where iid= :iid"));
    remove.bindInt(QStringLiteral("iid"), iid).exec();
    // No row deleted means the reservation is already gone. Throwing here, before the commit,
    // leaves the station untouched.
    if (remove.rowsAffected() != 1)
        throw UserError(kCancelledMessage);
    // The state is tested in the statement itself, so an occupied station stays occupied. Changing
    // no row is a normal outcome here and is not checked.
    Query station(db, QStringLiteral("update ftb set fjzt= :free where fjh= :fjh and fjzt= :reserved"));
    station.bind(QStringLiteral("free"), stations::freeState)
        .bind(QStringLiteral("fjh"), fjh)
        .bind(QStringLiteral("reserved"), stations::reservedState)
        .exec();
    t.commit();
}

// The column keys are field names of ftydb, so the rows must come from a listing that selects
// them, as reserved does. The "%1" in the footer stays unfilled here.
BandedReport report(const QList<ReportRow>& rows) {
    BandedReport r;
    r.title = QStringLiteral("餐台预定报表");
    r.columns = {{"fjh", "台号", 18},
                 {"fjmc", "名称", 30},
                 {"ydsj", "预定时间", 34, Qt::AlignLeft, ValueFormat::dateTime()},
                 {"cs", "餐次", 14, Qt::AlignHCenter},
                 {"dh", "联系方式", 30},
                 {"bz", "备注", 38},
                 {"czy", "操作员", 20}};
    r.pageFooter = QStringLiteral("当前页数：%1");
    r.rows = rows;
    return r;
}

} // namespace reservations
