/*
 * Checks a new fyklxb row before it is saved: klx must be filled and not yet in the table, while
 * rows in any other mode pass straight through.
 */
#include "cards/savechecks.h"

#include "shell/savechecks.h"

namespace {

using namespace savecheck;
using R = SaveCheckResult;

R checkFyklxb(Database& db, RowValues& row, PostMode mode) {
    if (mode != PostMode::Insert)
        return R::post();
    if (row.isEmpty("klx"))
        return R::refuse(QStringLiteral("会员类型不能为空！"), "klx");
    // Fills only what was left empty, so a typed value stays.
    defaultIfEmpty(row, "jfl", 0);
    defaultIfEmpty(row, "zk", 10);
    if (exists(db, "select count(*) as expr1001 from fyklxb where klx= :klx", "klx", row.text("klx")))
        return R::refuse(QStringLiteral("会员类型相同不能保存！"), "klx");
    return R::post();
}

} // namespace

void registerCardSaveChecks() {
    registerSaveCheck("fyklxb", checkFyklxb);
}
