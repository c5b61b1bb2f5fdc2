/*
 * Stores one goods receipt in two scratch tables and feeds those tables to the report template.
 * fill has to run first: print and preview take no receipt, they read the tables back and so show
 * whatever was filled last.
 */
#include "goods/goodsreceipt.h"

#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/paths.h"
#include "platform/report/reportdata.h"
#include "shell/dbware.h"
#include "shell/global.h"

namespace goodsreceipt {

namespace {

// A missing balance is stored as NULL, which keeps it distinct from a balance of 0.
void bindBalance(Query& q, const QString& name, const std::optional<double>& balance) {
    if (balance)
        q.bindMoney(name, *balance);
    else
        q.bindNull(name);
}

// Printing and previewing differ only in the function passed as out.
template <typename Output> void output(Database& scratch, Output out) {
    const QList<ReportRow> header =
        readReportRows(scratch, Tdbhouse::reportDatasetStatement(QStringLiteral("qkh")));
    const QList<ReportRow> lines =
        readReportRows(scratch, Tdbhouse::reportDatasetStatement(QStringLiteral("qdd")));
    appclock::wait(1000); // the report engine's pause before it prints
    // value(0) yields a default row when the header table is empty, where indexing would be out of
    // range.
    out(templatePath(), header.value(0), lines, QStringLiteral("spxhbb"));
}

} // namespace

QString templatePath() {
    return paths::inProgramFolder(QStringLiteral("report/spxhbb.rmf"));
}

void fill(Database& scratch, const GoodsReceipt& receipt) {
    // Emptying and refilling share one transaction, so a failed insert leaves the previous receipt
    // and not half of the new one.
    Transaction t(scratch);
    Query(scratch, QStringLiteral("delete from tb_khb")).exec();
    Query(scratch, QStringLiteral("delete from tb_mxb")).exec();
    // One statement serves every line; djh is bound separately because goodsline::bind covers only
    // the line's own columns.
    Query line(scratch, QStringLiteral("insert into tb_mxb(spbh,spmc,dw,dj,sl,je,zk,zkhje,djh) "
                                       "values(:spbh,:spmc,:dw,:dj,:sl,:je,:zk,:zkhje,:djh)"));
    for (const GoodsLine& l : receipt.lines) {
        goodsline::bind(line, l);
        line.bind(QStringLiteral("djh"), receipt.djh);
        line.exec();
    }
    Query header(scratch, QStringLiteral("insert into tb_khb(khkh,khmc,qye,hye,zkhje,djh,czy,drq,gsbt) "
                                         "values(:khkh,:khmc,:qye,:hye,:zkhje,:djh,:czy,:drq,:gsbt)"));
    header.bind(QStringLiteral("khkh"), receipt.khkh).bind(QStringLiteral("khmc"), receipt.khmc);
    bindBalance(header, QStringLiteral("qye"), receipt.qye);
    bindBalance(header, QStringLiteral("hye"), receipt.hye);
    header.bindMoney(QStringLiteral("zkhje"), receipt.zkhje)
        .bind(QStringLiteral("djh"), receipt.djh)
        .bind(QStringLiteral("czy"), receipt.czy)
        .bind(QStringLiteral("drq"), receipt.drq)
        .bind(QStringLiteral("gsbt"), globalSettings->strsydw);
    header.exec();
    t.commit();
}

void print(Database& scratch) {
    output(scratch, printTemplate);
}

void preview(Database& scratch) {
    output(scratch, previewTemplate);
}

} // namespace goodsreceipt
