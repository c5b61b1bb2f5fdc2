/*
 * Carries the report's texts through the single row of tb_cwbb into the print preview.
 * describePeriod completes the struct, fill stores it and preview reads the table again, so a
 * preview shows what was last committed there and not a struct still in memory.
 */
#include "goods/financereport.h"

#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/paths.h"
#include "platform/report/reportdata.h"
#include "platform/text/displaytext.h"
#include "shell/dbware.h"

namespace financereport {

QString templatePath() {
    return paths::inProgramFolder(QStringLiteral("report/cwbb.rmf"));
}

void describePeriod(FinanceReport& report, const FinancePeriod& period, const QString& printingOperator) {
    report.bzsm = QStringLiteral("统计日期从:") + dateTimeText(period.start) + QStringLiteral("到") +
                  dateTimeText(period.end);
    report.tjczy = period.operatorName;
    // Figures for "所有" printed by operator A give czy A and tjczy "所有"; figures for operator B
    // give B in both.
    report.czy = period.operatorName == QStringLiteral("所有") ? printingOperator : period.operatorName;
}

void fill(Database& scratch, const FinanceReport& r) {
    // Delete and insert share one transaction, so a failed insert does not leave the table
    // emptied.
    Transaction t(scratch);
    Query(scratch, QStringLiteral("delete from tb_cwbb")).exec();
    Query q(
        scratch,
        QStringLiteral(
            "insert into tb_cwbb(sydw,fkje,czje,xjje,kxhje,tkje,srje,czy,bzsm,xjjez,wx,zfb,yh,qt,tjczy) "
            "values(:sydw,:fkje,:czje,:xjje,:kxhje,:tkje,:srje,:czy,:bzsm,:xjjez,:wx,:zfb,:yh,:qt,:tjczy)"));
    // Each name must match a placeholder of the insert; the pointers refer to fields of r and are
    // used only within this call.
    const QList<QPair<const char*, const QString*>> values = {
        {"sydw", &r.sydw}, {"fkje", &r.fkje}, {"czje", &r.czje}, {"xjje", &r.xjje}, {"kxhje", &r.kxhje},
        {"tkje", &r.tkje}, {"srje", &r.srje}, {"czy", &r.czy},   {"bzsm", &r.bzsm}, {"xjjez", &r.xjjez},
        {"wx", &r.wx},     {"zfb", &r.zfb},   {"yh", &r.yh},     {"qt", &r.qt},     {"tjczy", &r.tjczy}};
    for (const auto& [column, value] : values)
        q.bind(QString::fromLatin1(column), *value);
    q.exec();
    t.commit();
}

void preview(Database& scratch) {
    const QList<ReportRow> rows =
        readReportRows(scratch, Tdbhouse::reportDatasetStatement(QStringLiteral("qcwbb")));
    appclock::wait(1000); // the report engine's pause before it shows the report
    // With no row in the table, value(0) yields a default row where at(0) would be out of range.
    previewTemplate(templatePath(), rows.value(0), {}, QStringLiteral("cwbb"));
}

} // namespace financereport
