#pragma once

#include "goods/financetotals.h"
#include "platform/db/database.h"

#include <QString>

// The printed financial report (report/cwbb.rmf), from the one row of tb_cwbb in the local
// scratch file: the texts the statistics window shows.
struct FinanceReport {
    QString sydw;  // report header
    QString fkje;  // issue
    QString czje;  // top-up
    QString xjje;  // cash takings of cards without stored value
    QString kxhje; // stored-value consumption
    QString tkje;  // refunds
    QString srje;  // net income
    QString czy;   // the operator of the figures, or who printed them when they cover everybody
    QString bzsm;  // "统计日期从:" start "到" end
    QString xjjez; // net income by method
    QString wx;
    QString zfb;
    QString yh;
    QString qt;
    QString tjczy; // the operator the figures were totalled for, "所有" for everybody
};

namespace financereport {

QString templatePath();
// The period and operator of the figures, as the report states them.
void describePeriod(FinanceReport& report, const FinancePeriod& period, const QString& printingOperator);
// Empties tb_cwbb and writes the row. Throws DbError.
void fill(Database& scratch, const FinanceReport& report);
// Shows what tb_cwbb holds in the print preview; a missing template is told.
void preview(Database& scratch);

} // namespace financereport
