/*
 * Reads and writes the base data of the cashier: pick lists, meal periods, the receipt header, the
 * hour rule, the manual discount password and the stock mode. Pick lists share three functions
 * driven by a PickList, which names the table, the column and the messages. Most settings are
 * saved through putRow(), which updates and inserts only if no row was there; their readers return
 * a default when the row is missing. Two further functions fill the tables at the start and bring
 * the main categories up to date.
 */
#include "cashier/basedata.h"

#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

#include <QRegularExpression>
#include <functional>

namespace basedata {

// Table and column come first, then the messages. A further list of the same shape needs only
// another such constant.
const PickList stationTypes{"ftlxb", "ftlx", "餐台类型不能为空！", "餐台类型不能为空！", "餐台类型重复！"};
const PickList units{"dwb", "dwmc", "数量单位不能为空！", "数量单位不能为空！", "数量单位重复！"};
const PickList posts{"gwmcb", "gwmc", "岗位不能为空！", "岗位不能为空！", "记录重复！"};
const PickList departments{"bmmcb", "bmmc", "部门不能为空！", "部门名称不能为空！", "记录重复！"};
const PickList subCategories{"xlb", "xllx", "小类不能为空！", "小类不能为空！", "小类重复！"};
const PickList mainCategories{"dlb", "dllx", "", "", ""};

namespace {

// Table and column names cannot be bound as parameters, so they are put into the SQL text. They
// must therefore come from constants of the program, never from typed text; the values themselves
// are bound.
QString name(const char* identifier) {
    return QString::fromLatin1(identifier);
}

// A settings table of one row: the row is changed, or written when it is missing, so that a
// save never reports success having changed nothing.
void putRow(Database& db, const QString& update, const QString& insert,
            const std::function<void(Query&)>& bind) {
    // Update and insert share one transaction. The same bind function serves both statements, so
    // both must use the same parameter names, and it has to give the same values when called a
    // second time.
    Transaction t(db);
    Query u(db, update);
    bind(u);
    u.exec();
    if (u.rowsAffected() == 0) {
        Query i(db, insert);
        bind(i);
        i.exec();
    }
    t.commit();
}

} // namespace

QStringList values(Database& db, const PickList& list) {
    Query q(db, QStringLiteral("select %1 from %2 order by iid").arg(name(list.column), name(list.table)));
    q.exec();
    QStringList texts;
    while (q.next())
        texts << q.text(name(list.column));
    return texts;
}

// The duplicate check and the insert stand in one transaction, and a refusal leaves before the
// commit with nothing written. The value is compared and stored as given, without trimming.
void addValue(Database& db, const PickList& list, const QString& value) {
    if (value.isEmpty())
        throw UserError(QString::fromUtf8(list.emptyOnSave));
    Transaction t(db);
    Query found(db, QStringLiteral("select count(*) as expr1000 from %1 where %2= :v")
                        .arg(name(list.table), name(list.column)));
    found.bind(QStringLiteral("v"), value).exec();
    if (found.next() && found.integer(QStringLiteral("expr1000")) > 0)
        throw UserError(QString::fromUtf8(list.duplicate));
    Query q(db, QStringLiteral("insert into %1(%2) values(:v)").arg(name(list.table), name(list.column)));
    q.bind(QStringLiteral("v"), value).exec();
    t.commit();
}

// Removes every row with this value. A value that is not in the table deletes nothing and raises
// no error, and whether other tables still use it is not checked here.
void deleteValue(Database& db, const PickList& list, const QString& value) {
    if (value.isEmpty())
        throw UserError(QString::fromUtf8(list.emptyOnDelete));
    Query q(db, QStringLiteral("delete from %1 where %2= :v").arg(name(list.table), name(list.column)));
    q.bind(QStringLiteral("v"), value).exec();
}

// An unknown period gives a default MealPeriod instead of an error.
MealPeriod mealPeriod(Database& db, const QString& period) {
    Query q(db, QStringLiteral("select kssj, jssj from ccb where cc= :cc"));
    q.bind(QStringLiteral("cc"), period).exec();
    if (!q.next())
        return {};
    return {q.text(QStringLiteral("kssj")), q.text(QStringLiteral("jssj"))};
}

bool isTimeOfDay(const QString& text) {
    // The hour may have one digit, with or without a space before it; the minutes need two. "
    // 8:30", "8:30" and "08:30" pass, "8:5" fails the pattern, and "24:00" fits the pattern but
    // fails the test of the hour.
    static const QRegularExpression form(QStringLiteral("^ ?(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    return m.hasMatch() && m.captured(1).toInt() < 24 && m.captured(2).toInt() < 60;
}

// The times are stored as typed, so "8:30" does not become "08:30". Start and end are checked one
// by one and not against each other: 22:00 to 02:00 is accepted.
void saveMealPeriod(Database& db, const QString& period, const QString& start, const QString& end) {
    if (period.isEmpty())
        throw UserError(QStringLiteral("餐次不能为空！"));
    if (!isTimeOfDay(start) || !isTimeOfDay(end))
        throw UserError(QStringLiteral("时间格式不对！"));
    putRow(db, QStringLiteral("update ccb set kssj= :kssj,jssj= :jssj where cc= :cc"),
           QStringLiteral("insert into ccb(cc,kssj,jssj) values(:cc,:kssj,:jssj)"), [&](Query& q) {
               q.bind(QStringLiteral("kssj"), start).bind(QStringLiteral("jssj"), end);
               q.bind(QStringLiteral("cc"), period);
           });
}

ReceiptHeader receiptHeader(Database& db) {
    Query q(db, QStringLiteral("select gsmc, dz from dycsb"));
    q.exec();
    if (!q.next())
        return {};
    return {q.text(QStringLiteral("gsmc")), q.text(QStringLiteral("dz"))};
}

// Both lines are required. The row written by seedSettingsRows() has neither, so it cannot be
// saved again until both are filled in.
void checkReceiptHeader(const ReceiptHeader& header) {
    if (header.companyName.isEmpty() || header.secondLine.isEmpty())
        throw UserError(QStringLiteral("信息录入不全！"));
}

void saveReceiptHeader(Database& db, const ReceiptHeader& header) {
    checkReceiptHeader(header);
    putRow(
        db, QStringLiteral("update dycsb set gsmc= :gsmc,dz= :dz"),
        QStringLiteral("insert into dycsb(gsmc,dz) values(:gsmc,:dz)"), [&](Query& q) {
            q.bind(QStringLiteral("gsmc"), header.companyName).bind(QStringLiteral("dz"), header.secondLine);
        });
}

// Both limits are allowed: 0 and 50 pass, while -1, 51 and text that is no whole number throw the
// same message.
int printMarginFromText(const QString& text) {
    const std::optional<int> mm = wholeNumber(text);
    if (!mm || *mm < 0 || *mm > 50)
        throw UserError(QStringLiteral("打印左边距必须是0到50之间的整数（毫米）！"));
    return *mm;
}

HourRule hourRule(Database& db) {
    Query q(db, QStringLiteral("select dy45, xy30 from xsb"));
    q.exec();
    if (!q.next())
        return {};
    return {q.text(QStringLiteral("dy45")), q.text(QStringLiteral("xy30"))};
}

// Both values are kept as text and are not checked here.
void saveHourRule(Database& db, const HourRule& rule) {
    putRow(db, QStringLiteral("update xsb set dy45= :dy45,xy30= :xy30"),
           QStringLiteral("insert into xsb(dy45,xy30) values(:dy45,:xy30)"), [&](Query& q) {
               q.bind(QStringLiteral("dy45"), rule.fullHour).bind(QStringLiteral("xy30"), rule.halfHour);
           });
}

// Any row in test3 counts as a password already set, so calling this again does not bring the
// shipped one back over a changed one. The early return skips the commit, as nothing has been
// written by then.
void ensureManualDiscountPassword(Database& db, const QString& shippedPassword) {
    Transaction t(db);
    Query q(db, QStringLiteral("select count(*) as expr1000 from test3"));
    q.exec();
    if (q.next() && q.integer(QStringLiteral("expr1000")) > 0)
        return;
    Query i(db, QStringLiteral("insert into test3(ygbh) values(:ygbh)"));
    i.bind(QStringLiteral("ygbh"), runWideHash(shippedPassword)).exec();
    t.commit();
}

void setManualDiscountPassword(Database& db, const QString& password) {
    if (password.isEmpty())
        throw UserError(QStringLiteral("密码不能为空！"));
    // Hashed once, before putRow(), because the bind function may run for the update and again for
    // the insert. The update has no where clause: each row takes the new hash, so no old password
    // stays valid in manualDiscountPasswordMatches(), which accepts a match with any row.
    const QString hash = hashPassword(password);
    putRow(db, QStringLiteral("update test3 set ygbh= :ygbh"),
           QStringLiteral("insert into test3(ygbh) values(:ygbh)"),
           [&](Query& q) { q.bind(QStringLiteral("ygbh"), hash); });
}

// With no row in the table, no password matches.
bool manualDiscountPasswordMatches(Database& db, const QString& typed) {
    Query q(db, QStringLiteral("select ygbh from test3"));
    q.exec();
    while (q.next())
        if (verifyPassword(typed, q.text(QStringLiteral("ygbh"))))
            return true;
    return false;
}

// Only "是" counts as on; a missing row or any other text reads as "否". saveStockMode() writes just
// these two texts.
QString storedStockMode(Database& db) {
    Query q(db, QStringLiteral("select bz from ckglb"));
    q.exec();
    return q.next() && q.text(QStringLiteral("bz")) == QStringLiteral("是") ? QStringLiteral("是")
                                                                            : QStringLiteral("否");
}

void saveStockMode(Database& db, bool decrementAtCheckout) {
    const QString mode = decrementAtCheckout ? QStringLiteral("是") : QStringLiteral("否");
    putRow(db, QStringLiteral("update ckglb set bz= :bz"),
           QStringLiteral("insert into ckglb(bz) values(:bz)"),
           [&](Query& q) { q.bind(QStringLiteral("bz"), mode); });
}

// Plain inserts without a look at what is there: a second run would add the rows again or fail on
// them, so this belongs to tables still empty. No transaction is opened here.
void seedSettingsRows(Database& db) {
    // Each period starts when the one before it ends. The last stops at 23:59, since isTimeOfDay()
    // would refuse 24:00 when the period is saved again.
    const char* const periods[][3] = {
        {"上午", "08:00", "12:00"}, {"下午", "12:00", "18:00"}, {"晚上", "18:00", "23:59"}};
    for (const auto& p : periods) {
        Query q(db, QStringLiteral("insert into ccb(cc,kssj,jssj) values(:cc,:kssj,:jssj)"));
        q.bind(QStringLiteral("cc"), p[0])
            .bind(QStringLiteral("kssj"), p[1])
            .bind(QStringLiteral("jssj"), p[2]);
        q.exec();
    }
    Query header(db, QStringLiteral("insert into dycsb(gsmc,dz) values(:gsmc,:dz)"));
    header.bind(QStringLiteral("gsmc"), QString()).bind(QStringLiteral("dz"), QString()).exec();
    Query hours(db, QStringLiteral("insert into xsb(dy45,xy30) values(:dy45,:xy30)"));
    hours.bind(QStringLiteral("dy45"), "45").bind(QStringLiteral("xy30"), "30").exec();
    Query stock(db, QStringLiteral("insert into ckglb(bz) values(:bz)"));
    stock.bind(QStringLiteral("bz"), "否").exec();
    for (const QString& category : {barCategory, kitchenCategory, otherCategory}) {
        Query q(db, QStringLiteral("insert into dlb(dllx) values(:dllx)"));
        q.bind(QStringLiteral("dllx"), category).exec();
    }
}

// Removes the earlier main categories that nothing uses, then adds those of the current three that
// are missing. A category still named in one of the three tables stays, so dlb may hold old and
// new ones together. A repeated run finds nothing more to add.
void adoptReportedCategories(Database& db) {
    Query unused(db, QStringLiteral("delete from dlb where dllx= :c "
                                    "and not exists (select 1 from sfxmb where dl= :c) "
                                    "and not exists (select 1 from ftxhmxlsb where dl= :c) "
                                    "and not exists (select 1 from ftxhmxb where dl= :c)"));
    for (const char* earlier : {"饮品", "食品", "商品", "服务"})
        unused.bind(QStringLiteral("c"), QString::fromUtf8(earlier)).exec();
    // Counted before each insert, so a category already present is not entered twice. Both
    // statements are set up once and run again with a new value in each round.
    Query held(db, QStringLiteral("select count(*) as expr1000 from dlb where dllx= :c"));
    Query add(db, QStringLiteral("insert into dlb(dllx) values(:dllx)"));
    for (const QString& category : {barCategory, kitchenCategory, otherCategory}) {
        held.bind(QStringLiteral("c"), category).exec();
        if (held.next() && held.integer(QStringLiteral("expr1000")) == 0)
            add.bind(QStringLiteral("dllx"), category).exec();
    }
}

} // namespace basedata
