#include "shell/savechecks.h"

#include "cashier/feeitems.h"
#include "platform/db/query.h"
#include "platform/text/searchcode.h"

#include <QMap>

namespace {

using R = SaveCheckResult;

bool exists(Database& db, const QString& statement, const QString& param, const QString& value) {
    Query q(db, statement);
    q.bind(param, value);
    q.exec();
    return q.next() && q.number(QStringLiteral("expr1001")) > 0;
}

// A new row that lacks a field it needs is refused with the field's caption; nothing is
// written. Empty when every field is there.
QString missingField(const RowValues& row,
                     std::initializer_list<std::pair<const char*, const char*>> needed) {
    for (const auto& [column, caption] : needed)
        if (row.isEmpty(column))
            return QString::fromUtf8(caption) + QStringLiteral("不能为空！");
    return {};
}

void defaultIfEmpty(RowValues& row, const QString& column, const QVariant& value) {
    if (row.isEmpty(column))
        row.setValue(column, value);
}

// Typed names and numbers are taken without surrounding blanks.
void trim(RowValues& row, const char* column) {
    if (!row.isEmpty(column))
        row.setValue(column, row.text(column).trimmed());
}

// Whether another row of the table holds the value: a new row has no id yet, so every row
// counts; a changed row is not compared with itself.
bool heldByAnother(Database& db, const QString& statement, const QString& param, const RowValues& row) {
    Query q(db, statement);
    q.bind(param, row.text(param)).bindInt("iid", row.value("iid").toLongLong());
    q.exec();
    return q.next() && q.number(QStringLiteral("expr1001")) > 0;
}

// Station numbers and names are unique, on a change as on a new row.
R checkFtb(Database& db, RowValues& row, PostMode mode) {
    trim(row, "fjh");
    trim(row, "fjmc");
    if (mode == PostMode::Insert) {
        if (const QString missing =
                missingField(row, {{"fjh", "餐台号"}, {"fjmc", "餐台名称"}, {"fjzt", "餐台状态"}});
            !missing.isEmpty())
            return R::refuse(missing);
        defaultIfEmpty(row, "edrs", 4);
    }
    if (heldByAnother(db, "select count(*) as expr1001 from ftb where fjmc= :fjmc and iid<> :iid", "fjmc",
                      row))
        return R::refuse(QStringLiteral("餐台名称相同不能保存！"));
    if (heldByAnother(db, "select count(*) as expr1001 from ftb where fjh= :fjh and iid<> :iid", "fjh", row))
        return R::refuse(QStringLiteral("餐台号相同不能保存！"));
    if (mode == PostMode::Insert)
        row.setValue("xh", nextOrderNumber(db, "ftb"));
    return R::post();
}

// A fee item's name is unique, on a change as on a new item. Its stock row follows it
// (cashier/feeitems.h): created, refreshed, and renamed with it.
R checkSfxmb(Database& db, RowValues& row, PostMode mode) {
    trim(row, "xmmc");
    if (mode == PostMode::Insert)
        if (const QString missing =
                missingField(row, {{"xmmc", "项目名称"}, {"dl", "大类"}, {"xl", "小类"}, {"dw", "单位"}});
            !missing.isEmpty())
            return R::refuse(missing);
    if (heldByAnother(db, "select count(*) as expr1001 from sfxmb where xmmc= :xmmc and iid<> :iid", "xmmc",
                      row))
        return R::refuse(QStringLiteral("项目名称相同不能保存！"));
    if (mode == PostMode::Insert) {
        for (const char* money : {"cbdj", "yhhdj", "ygtc"})
            defaultIfEmpty(row, money, 0);
        row.setValue("xh", nextOrderNumber(db, "sfxmb"));
    }
    row.setValue("pyjsm", pinyinSearchCode(row.text("xmmc")));
    feeitems::keepStockRow(db, row, mode == PostMode::Insert);
    return R::post();
}

R checkQddwb(Database& db, RowValues& row, PostMode mode) {
    if (mode != PostMode::Insert)
        return R::post();
    if (const QString missing = missingField(row, {{"dwbh", "签单单位编号"}, {"dwmc", "单位名称"}});
        !missing.isEmpty())
        return R::refuse(missing);
    defaultIfEmpty(row, "zkd", 10);
    if (exists(db, "select count(*) as expr1001 from qddwb where dwmc= :dwmc", "dwmc", row.text("dwmc")))
        return R::refuse(QStringLiteral("签单单位名称相同不能保存！"));
    return R::post();
}

R checkFyklxb(Database& db, RowValues& row, PostMode mode) {
    if (mode != PostMode::Insert)
        return R::post();
    if (row.isEmpty("klx"))
        return R::refuse(QStringLiteral("会员类型不能为空！"));
    defaultIfEmpty(row, "jfl", 0);
    defaultIfEmpty(row, "zk", 10);
    if (exists(db, "select count(*) as expr1001 from fyklxb where klx= :klx", "klx", row.text("klx")))
        return R::refuse(QStringLiteral("会员类型相同不能保存！"));
    return R::post();
}

R checkStockSheet(RowValues& row, PostMode mode, const char* quantity, const QString& zeroMessage) {
    if (mode != PostMode::Insert)
        return R::post();
    if (row.isEmpty("xmmc"))
        return R::refuse(QStringLiteral("项目名称不能为空！"));
    if (row.number(quantity) == 0)
        return R::refuse(zeroMessage);
    return R::post();
}

// A waiter's name is unique, on a change as on a new row.
R checkFwydjb(Database& db, RowValues& row, PostMode mode) {
    trim(row, "ygxm");
    if (mode == PostMode::Insert && row.isEmpty("ygxm"))
        return R::refuse(QStringLiteral("服务员姓名不能为空！"));
    if (heldByAnother(db, "select count(*) as expr1001 from fwydjb where ygxm= :ygxm and iid<> :iid", "ygxm",
                      row))
        return R::refuse(QStringLiteral("服务员姓名相同不能保存！"));
    if (mode == PostMode::Insert) {
        defaultIfEmpty(row, "nl", 0);
        row.setValue("xh", nextOrderNumber(db, "fwydjb"));
    }
    row.setValue("pyjsm", pinyinSearchCode(row.text("ygxm")));
    return R::post();
}

} // namespace

int nextOrderNumber(Database& db, const QString& table) {
    static const QMap<QString, QString> statements = {
        {"ftb", "select max(xh) as expr1001 from ftb "},
        {"sfxmb", "select max(xh) as expr1001 from sfxmb "},
        {"fwydjb", "select max(xh) as expr1001 from fwydjb "},
    };
    Query q(db, statements.value(table));
    q.exec();
    return q.next() ? static_cast<int>(q.integer("expr1001")) + 1 : 1;
}

SaveCheck saveCheckFor(const QString& table) {
    static const QMap<QString, SaveCheck> checks = {
        {"ftb", checkFtb},
        {"sfxmb", checkSfxmb},
        {"qddwb", checkQddwb},
        {"fyklxb", checkFyklxb},
        {"cprkb",
         [](Database&, RowValues& row, PostMode mode) {
             return checkStockSheet(row, mode, "rksl", QStringLiteral("入库数量不能为0"));
         }},
        {"cpckb",
         [](Database&, RowValues& row, PostMode mode) {
             return checkStockSheet(row, mode, "cksl", QStringLiteral("出库数量不能为0"));
         }},
        {"fwydjb", checkFwydjb},
    };
    return checks.value(table.toLower());
}

void computeCalculatedFields(const QString& listQuery, RowValues& row) {
    if (listQuery == QLatin1StringView("kccx"))
        row.setValue("kcje2", roundMoney(row.number("dj") * row.number("kcsl")));
    else if (listQuery == QLatin1StringView("pdcx"))
        row.setValue("yksl", row.number("pdsl") - row.number("kcsl"));
}
