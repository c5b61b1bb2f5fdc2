#include "cashier/savechecks.h"

#include "cashier/feeitems.h"
#include "cashier/payingcard.h"
#include "platform/amounts.h"
#include "platform/db/query.h"
#include "platform/text/searchcode.h"
#include "shell/savechecks.h"

#include <QMap>

namespace {

using namespace savecheck;
using R = SaveCheckResult;

// The next order number of a table: its largest xh + 1, 1 in an empty table.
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

// Station numbers and names are unique, on a change as on a new row.
R checkFtb(Database& db, RowValues& row, PostMode mode) {
    trim(row, "fjh");
    trim(row, "fjmc");
    if (mode == PostMode::Insert) {
        if (R missing = missingField(row, {{"fjh", "餐台号"}, {"fjmc", "餐台名称"}, {"fjzt", "餐台状态"}});
            !missing.proceed)
            return missing;
        defaultIfEmpty(row, "edrs", 4);
    }
    if (heldByAnother(db, "select count(*) as expr1001 from ftb where fjmc= :fjmc and iid<> :iid", "fjmc",
                      row))
        return R::refuse(QStringLiteral("餐台名称相同不能保存！"), "fjmc");
    if (heldByAnother(db, "select count(*) as expr1001 from ftb where fjh= :fjh and iid<> :iid", "fjh", row))
        return R::refuse(QStringLiteral("餐台号相同不能保存！"), "fjh");
    if (mode == PostMode::Insert)
        row.setValue("xh", nextOrderNumber(db, "ftb"));
    return R::post();
}

// A fee item's name is unique, on a change as on a new item. Its stock row follows it
// (cashier/feeitems.h): created, refreshed, and renamed with it.
R checkSfxmb(Database& db, RowValues& row, PostMode mode) {
    trim(row, "xmmc");
    if (mode == PostMode::Insert)
        if (R missing =
                missingField(row, {{"xmmc", "项目名称"}, {"dl", "大类"}, {"xl", "小类"}, {"dw", "单位"}});
            !missing.proceed)
            return missing;
    if (heldByAnother(db, "select count(*) as expr1001 from sfxmb where xmmc= :xmmc and iid<> :iid", "xmmc",
                      row))
        return R::refuse(QStringLiteral("项目名称相同不能保存！"), "xmmc");
    if (mode == PostMode::Insert) {
        for (const char* money : {"cbdj", "yhhdj", "ygtc"})
            defaultIfEmpty(row, money, 0);
        row.setValue("xh", nextOrderNumber(db, "sfxmb"));
    }
    row.setValue("pyjsm", pinyinSearchCode(row.text("xmmc")));
    feeitems::keepStockRow(db, row, mode == PostMode::Insert);
    return R::post();
}

// A unit's number and name are checked on a new row only; its discount on a change too: the
// checkout charges its signed bills at that rate, and takes only one that it can charge.
R checkQddwb(Database& db, RowValues& row, PostMode mode) {
    if (mode == PostMode::Insert) {
        if (R missing = missingField(row, {{"dwbh", "签单单位编号"}, {"dwmc", "单位名称"}}); !missing.proceed)
            return missing;
        defaultIfEmpty(row, "zkd", 10);
    }
    if (!row.isEmpty("zkd") && !payingcard::validRate(row.number("zkd")))
        return R::refuse(QStringLiteral("折扣必须大于0且不大于10！"), "zkd");
    if (mode == PostMode::Insert &&
        exists(db, "select count(*) as expr1001 from qddwb where dwmc= :dwmc", "dwmc", row.text("dwmc")))
        return R::refuse(QStringLiteral("签单单位名称相同不能保存！"), "dwmc");
    return R::post();
}

R checkStockSheet(RowValues& row, PostMode mode, const char* quantity, const QString& zeroMessage) {
    if (mode != PostMode::Insert)
        return R::post();
    if (row.isEmpty("xmmc"))
        return R::refuse(QStringLiteral("项目名称不能为空！"), "xmmc");
    if (row.number(quantity) == 0)
        return R::refuse(zeroMessage, quantity);
    return R::post();
}

// A waiter's name is unique, on a change as on a new row.
R checkFwydjb(Database& db, RowValues& row, PostMode mode) {
    trim(row, "ygxm");
    if (mode == PostMode::Insert && row.isEmpty("ygxm"))
        return R::refuse(QStringLiteral("服务员姓名不能为空！"), "ygxm");
    if (heldByAnother(db, "select count(*) as expr1001 from fwydjb where ygxm= :ygxm and iid<> :iid", "ygxm",
                      row))
        return R::refuse(QStringLiteral("服务员姓名相同不能保存！"), "ygxm");
    if (mode == PostMode::Insert) {
        defaultIfEmpty(row, "nl", 0);
        row.setValue("xh", nextOrderNumber(db, "fwydjb"));
    }
    row.setValue("pyjsm", pinyinSearchCode(row.text("ygxm")));
    return R::post();
}

} // namespace

void registerCashierSaveChecks() {
    registerSaveCheck("ftb", checkFtb);
    registerSaveCheck("sfxmb", checkSfxmb);
    registerSaveCheck("qddwb", checkQddwb);
    registerSaveCheck("cprkb", [](Database&, RowValues& row, PostMode mode) {
        return checkStockSheet(row, mode, "rksl", QStringLiteral("入库数量不能为0"));
    });
    registerSaveCheck("cpckb", [](Database&, RowValues& row, PostMode mode) {
        return checkStockSheet(row, mode, "cksl", QStringLiteral("出库数量不能为0"));
    });
    registerSaveCheck("fwydjb", checkFwydjb);
    registerCalculatedFields("kccx", [](RowValues& row) {
        row.setValue("kcje2", roundMoney(row.number("dj") * row.number("kcsl")));
    });
    registerCalculatedFields(
        "pdcx", [](RowValues& row) { row.setValue("yksl", row.number("pdsl") - row.number("kcsl")); });
}
