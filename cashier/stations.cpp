/*
 * Turns a typed range into station numbers, adds the ones ftb lacks, and deletes stations singly
 * or all together. generate gets its numbers from batchNumbers before it opens its transaction, so
 * a refused batch never reaches the database. Each function that writes checks and writes inside
 * one Transaction and commits last; leaving earlier, by return or by throw, leaves ftb as it was.
 */
#include "cashier/stations.h"

#include "cashier/gridlists.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

namespace stations {

namespace {

// Only these two texts block a deletion; any other state, an empty one included, counts as free to
// delete.
bool busy(const QString& state) {
    return state == occupiedState || state == reservedState;
}

} // namespace

QStringList numberLetters() {
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'L')
            letters << QString(QLatin1Char(c));
    return letters;
}

QStringList batchNumbers(const Batch& batch) {
    if (batch.from.isEmpty() || batch.to.isEmpty() || batch.type.isEmpty())
        throw UserError(QStringLiteral("请填写完整的信息！"));
    const int from = wholeNumberFromText(batch.from);
    const int to = wholeNumberFromText(batch.to);
    if (to < from)
        throw UserError(QStringLiteral("开始房台号不能大于结束房台号！"));
    // The limit is on the typed text, not on the value: with a letter, 00001 is refused although
    // it means 1.
    if (!batch.letter.isEmpty() && (batch.from.length() > 4 || batch.to.length() > 4))
        throw UserError(QStringLiteral("当餐台号有字母标识时,餐台号数字最长为4位"));
    // A slip of the finger must not fill the table with millions of stations.
    if (static_cast<qint64>(to) - from >= maxBatch)
        throw UserError(QStringLiteral("一次最多生成%1个餐台！").arg(maxBatch));
    QStringList numbers;
    // The counter is wider than int so that it can step past an end equal to the largest int.
    for (qint64 n = from; n <= to; ++n) {
        // Without a letter leading zeros are lost: 01 to 03 gives 1, 2, 3. With letter A it gives
        // A01, A02, A03. The width is only a minimum, so A with 8 to 10 gives A8, A9, A10.
        if (batch.letter.isEmpty())
            numbers << QString::number(n);
        else
            numbers << batch.letter + QStringLiteral("%1").arg(n, static_cast<int>(batch.from.length()), 10,
                                                               QLatin1Char('0'));
    }
    return numbers;
}

QStringList generate(Database& db, const Batch& batch) {
    const QStringList numbers = batchNumbers(batch);
    Transaction t(db);
    Query last(db, QStringLiteral("select max(xh) as expr1001 from ftb "));
    last.exec();
    qint64 xh = last.next() ? last.integer(QStringLiteral("expr1001")) : 0;
    QStringList added;
    for (const QString& number : numbers) {
        const QString name = number + u' ' + batch.type;
        // Either match is enough: an existing station 5 of another type blocks a new 5, although
        // their names differ.
        Query taken(db,
                    QStringLiteral("select count(*) as expr1000 from ftb where fjh= :fjh or fjmc= :fjmc"));
        taken.bind(QStringLiteral("fjh"), number).bind(QStringLiteral("fjmc"), name).exec();
        if (taken.next() && taken.integer(QStringLiteral("expr1000")) > 0)
            continue;
        Query q(db, QStringLiteral("insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,xybxs,dybxs,bxfy,xh) "
                                   "values(:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:xybxs,:dybxs,:bxfy,:xh)"));
        q.bind(QStringLiteral("fjh"), number).bind(QStringLiteral("fjmc"), name);
        q.bind(QStringLiteral("fjzt"), freeState).bind(QStringLiteral("ftlx"), batch.type);
        q.bindInt(QStringLiteral("edrs"), 8).bindBool(QStringLiteral("sfjf"), false);
        q.bindInt(QStringLiteral("xybxs"), 30).bindInt(QStringLiteral("dybxs"), 60);
        // xh goes up only for a row really inserted, so skipped numbers leave no gaps: after a
        // highest xh of 12 the first new station gets 13.
        q.bindMoney(QStringLiteral("bxfy"), 6).bindInt(QStringLiteral("xh"), ++xh);
        q.exec();
        added << number;
    }
    t.commit();
    return added;
}

void deleteStation(Database& db, qint64 iid) {
    Transaction t(db);
    // The row is locked while its state is checked, so no other desk can occupy or reserve the
    // station before the delete.
    Query row(db, QStringLiteral("select fjzt from ftb where iid= :iid"), Query::ForUpdate);
    row.bindInt(QStringLiteral("iid"), iid).exec();
    // An iid without a row is no error: the function ends quietly and renumbers nothing.
    if (!row.next())
        return;
    if (busy(row.text(QStringLiteral("fjzt"))))
        throw UserError(QStringLiteral("该餐台正在使用或已预订，不能删除！"));
    Query q(db, QStringLiteral("delete from ftb where iid= :iid"));
    q.bindInt(QStringLiteral("iid"), iid).exec();
    gridlists::renumber(db, "ftb");
    t.commit();
}

void clearAll(Database& db) {
    Transaction t(db);
    // Every state is checked, with the rows locked, before anything is deleted.
    Query rows(db, QStringLiteral("select fjzt from ftb"), Query::ForUpdate);
    rows.exec();
    while (rows.next())
        if (busy(rows.text(QStringLiteral("fjzt"))))
            throw UserError(QStringLiteral("有餐台正在使用或已预订，不能清空餐台！"));
    Query q(db, QStringLiteral("delete from ftb"));
    q.exec();
    t.commit();
}

} // namespace stations
