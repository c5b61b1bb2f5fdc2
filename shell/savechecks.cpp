#include "shell/savechecks.h"

#include "platform/db/query.h"
#include "platform/text/pinyin.h"

#include <QMap>

namespace {

using R = SaveCheckResult;

bool exists(Database& db, const QString& statement, const QString& param, const QString& value) {
    Query q(db, statement);
    q.bind(param, value);
    q.exec();
    return q.next() && q.number(QStringLiteral("expr1001")) > 0;
}

void defaultIfEmpty(RowValues& row, const QString& column, const QVariant& value) {
    if (row.isEmpty(column))
        row.setValue(column, value);
}

R checkFtb(Database& db, RowValues& row, PostMode mode) {
    if (mode != PostMode::Insert)
        return R::post();
    if (row.isEmpty("fjh") || row.isEmpty("fjmc") || row.isEmpty("fjzt"))
        return R::abortSilently();
    defaultIfEmpty(row, "edrs", 4);
    if (exists(db, "select count(*) as expr1001 from ftb where fjmc= :fjmc", "fjmc", row.text("fjmc")))
        return R::refuse(QStringLiteral("餐台名称相同不能保存！"));
    if (exists(db, "select count(*) as expr1001 from ftb where fjh= :fjh", "fjh", row.text("fjh")))
        return R::refuse(QStringLiteral("餐台号相同不能保存！"));
    row.setValue("xh", nextOrderNumber(db, "ftb"));
    return R::post();
}

R checkSfxmb(Database& db, RowValues& row, PostMode mode) {
    if (mode == PostMode::Insert) {
        if (row.isEmpty("xmmc") || row.isEmpty("dl") || row.isEmpty("xl") || row.isEmpty("dw"))
            return R::abortSilently();
        if (exists(db, "select count(*) as expr1001 from sfxmb where xmmc= :xmmc", "xmmc", row.text("xmmc")))
            return R::refuse(QStringLiteral("项目名称相同不能保存！"));
        for (const char* money : {"cbdj", "yhhdj", "ygtc"})
            defaultIfEmpty(row, money, 0);
        row.setValue("xh", nextOrderNumber(db, "sfxmb"));
    }
    row.setValue("pyjsm", pinyinInitials(row.text("xmmc").trimmed()));
    if (!row.flag("sfcykc"))
        return R::post();
    // The only place where stock rows are created.
    if (exists(db, "select count(*) as expr1001 from cpkcb where xmmc= :xmmc", "xmmc", row.text("xmmc"))) {
        Query q(db, "update cpkcb set dj= :dj,dw= :dw,cplb= :cplb,pyjsm= :pyjsm where xmmc= :xmmc ");
        q.bindMoney("dj", row.number("cbdj")).bind("dw", row.text("dw")).bind("cplb", row.text("xl"));
        q.bind("pyjsm", row.text("pyjsm")).bind("xmmc", row.text("xmmc"));
        q.exec();
    } else {
        Query q(db, "insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje)"
                    " values(:cplb,:xmmc,:pyjsm,:dw,:dj,:kcsl,:kcje)");
        q.bind("cplb", row.text("xl")).bind("xmmc", row.text("xmmc")).bind("pyjsm", row.text("pyjsm"));
        q.bind("dw", row.text("dw")).bindMoney("dj", row.number("cbdj")).bindNumber("kcsl", 0);
        q.bindMoney("kcje", 0);
        q.exec();
    }
    return R::post();
}

R checkQddwb(Database& db, RowValues& row, PostMode mode) {
    if (mode != PostMode::Insert)
        return R::post();
    if (row.isEmpty("dwbh") || row.isEmpty("dwmc"))
        return R::abortSilently();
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

R checkFwydjb(Database& db, RowValues& row, PostMode mode) {
    if (mode == PostMode::Insert) {
        if (row.isEmpty("ygxm"))
            return R::abortSilently();
        if (exists(db, "select count(*) as expr1001 from fwydjb where ygxm= :ygxm", "ygxm", row.text("ygxm")))
            return R::refuse(QStringLiteral("服务员姓名相同不能保存！"));
        defaultIfEmpty(row, "nl", 0);
        row.setValue("xh", nextOrderNumber(db, "fwydjb"));
    }
    row.setValue("pyjsm", pinyinInitials(row.text("ygxm").trimmed()));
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
        row.setValue("kcje2", row.number("dj") * row.number("kcsl"));
    else if (listQuery == QLatin1StringView("pdcx"))
        row.setValue("yksl", row.number("pdsl") - row.number("kcsl"));
}
