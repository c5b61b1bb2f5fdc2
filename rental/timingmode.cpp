#include "rental/timingmode.h"

#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"

namespace {

QString xsColumn(int i) {
    return QStringLiteral("xs%1").arg(i);
}
QString hxsColumn(int i) {
    return QStringLiteral("hxs%1").arg(i);
}

// Every written column but sflb, in the order of the insert.
QStringList valueColumns() {
    QStringList columns;
    for (int i = 1; i <= 25; ++i)
        columns << xsColumn(i);
    for (int i = 1; i <= 24; ++i)
        columns << hxsColumn(i);
    columns << QStringLiteral("byje") << QStringLiteral("bbtje") << QStringLiteral("bgyje")
            << QStringLiteral("qyf") << QStringLiteral("avefzje");
    return columns;
}

void bindValues(Query& q, const TimingMode& m) {
    for (int i = 1; i <= 25; ++i) {
        if (i == 9)
            q.bindNumber(xsColumn(i), m.xs[i]);
        else
            q.bindMoney(xsColumn(i), m.xs[i]);
    }
    for (int i = 1; i <= 24; ++i)
        q.bindMoney(hxsColumn(i), m.hxs[i]);
    q.bindMoney(QStringLiteral("byje"), m.byje);
    q.bindMoney(QStringLiteral("bbtje"), m.bbtje);
    q.bindMoney(QStringLiteral("bgyje"), m.bgyje);
    q.bind(QStringLiteral("qyf"), m.qyf);
    q.bindMoney(QStringLiteral("avefzje"), m.avefzje);
}

QString updateStatement() {
    QStringList sets;
    for (const QString& c : valueColumns())
        sets << c + QStringLiteral("= :") + c;
    return QStringLiteral("update js_jsb set ") + sets.join(u',') + QStringLiteral(" where sflb= :sflb ");
}

QString insertStatement() {
    const QStringList columns = QStringList{QStringLiteral("sflb")} + valueColumns();
    return QStringLiteral("insert into js_jsb (") + columns.join(u',') + QStringLiteral(") values (:") +
           columns.join(QStringLiteral(",:")) + u')';
}

// The mode held in a row, read from a query or from a grid's row: both read by column name.
template <class Row> TimingMode modeOf(const Row& row) {
    TimingMode m;
    m.iid = row.value(QStringLiteral("iid")).toLongLong();
    m.sflb = row.text(QStringLiteral("sflb"));
    for (int i = 1; i <= 25; ++i)
        m.xs[i] = row.number(xsColumn(i));
    for (int i = 1; i <= 24; ++i)
        m.hxs[i] = row.number(hxsColumn(i));
    m.byje = row.number(QStringLiteral("byje"));
    m.bbtje = row.number(QStringLiteral("bbtje"));
    m.bgyje = row.number(QStringLiteral("bgyje"));
    m.qyf = row.text(QStringLiteral("qyf"));
    m.avefzje = row.number(QStringLiteral("avefzje"));
    return m;
}

} // namespace

double TimingMode::stepPrice(int k) const {
    if (k < 1)
        return 0;
    if (k <= 8)
        return xs[k];
    if (k <= 24)
        return xs[k + 1]; // xs9 is the grace, so steps 9..24 sit one column further on
    if (k <= 48)
        return hxs[k - 24];
    return hxs[24];
}

TimingMode readTimingMode(Database& db, const QString& sflb) {
    Query q(db, QStringLiteral("select * from js_jsb where sflb= :sflb"));
    q.bind(QStringLiteral("sflb"), sflb);
    q.exec();
    return q.next() ? modeOf(q) : TimingMode{};
}

TimingMode timingModeFromRow(const RowValues& row) {
    return modeOf(row);
}

TimingModeWrite writeTimingMode(Database& db, const TimingMode& mode) {
    const auto run = [&db, &mode](const QString& statement) {
        Query write(db, statement);
        write.bind(QStringLiteral("sflb"), mode.sflb);
        bindValues(write, mode);
        write.exec();
        return write.rowsAffected();
    };
    // The row of the item is updated when there is one, else inserted. The name is unique:
    // when another desk inserts the same item's row between the two, the insert does nothing
    // and this save updates that row, so the item keeps one row, with the mode saved last.
    Transaction t(db);
    TimingModeWrite written = TimingModeWrite::Updated;
    if (run(updateStatement()) == 0) {
        if (run(insertStatement() + QStringLiteral(" on conflict (sflb) do nothing")) == 1)
            written = TimingModeWrite::Inserted;
        else
            run(updateStatement());
    }
    t.commit();
    return written;
}

bool timingModeInUse(Database& db, const QString& sflb) {
    Query q(db, QStringLiteral("select count(*) as expr1001 from fkb where cx= :cx "));
    q.bind(QStringLiteral("cx"), sflb);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("expr1001")) != 0;
}

void removeTimingMode(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("delete from js_jsb where iid= :iid "));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
}

bool deleteTimingMode(Database& db, qint64 iid, const QString& sflb) {
    if (timingModeInUse(db, sflb)) {
        showMessage(kTimingModeInUseMessage);
        return false;
    }
    if (!askYesNo(kConfirmTimingModeDelete, QStringLiteral("询问")))
        return false;
    removeTimingMode(db, iid);
    return true;
}
