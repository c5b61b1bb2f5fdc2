/*
 * Reads a query's rows into memory, and turns a template file plus such rows into a printout or a
 * preview. Printing and previewing share withTemplate, which loads and renders the template, then
 * hands the HTML and its page setup to a lambda that calls the installed report output. The
 * lambda's answer becomes the caller's result.
 */
#include "platform/report/reportdata.h"

#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/reportoutput.h"

#include <QDir>
#include <QFileInfo>

QList<ReportRow> readReportRows(Database& db, const QString& statement) {
    QList<ReportRow> rows;
    Query q(db, statement);
    q.exec();
    const QStringList columns = q.columns();
    while (q.next()) {
        ReportRow row;
        // Names are lowered because ReportTemplate looks its fields up in lower case. Columns
        // whose names differ only in case share one entry, written last by the later column.
        for (const QString& c : columns)
            row.insert(c.toLower(), q.value(c));
        rows << row;
    }
    return rows;
}

namespace {

// A template that cannot be read is told, so that a missing receipt is never a silent one.
template <typename Output>
bool withTemplate(const QString& path, const ReportRow& header, const QList<ReportRow>& lines, Output out) {
    const std::optional<ReportTemplate> t = ReportTemplate::load(path);
    if (!t) {
        showMessage(QStringLiteral("找不到打印模板“%1”，没有打印。").arg(QDir::toNativeSeparators(path)),
                    applicationTitle(), MessageIcon::Warning);
        return false;
    }
    return out(t->render(header, lines), t->page());
}

} // namespace

bool printTemplate(const QString& path, const ReportRow& header, const QList<ReportRow>& lines,
                   const QString& jobName) {
    return withTemplate(path, header, lines, [&](const QString& html, const PageSetup& page) {
        // Without a job name the template's file name up to its first dot is used: "bill.v2.html"
        // gives "bill".
        return reportOutput().print(html, page, jobName.isEmpty() ? QFileInfo(path).baseName() : jobName);
    });
}

bool previewTemplate(const QString& path, const ReportRow& header, const QList<ReportRow>& lines,
                     const QString& jobName) {
    return withTemplate(path, header, lines, [&](const QString& html, const PageSetup& page) {
        reportOutput().preview(html, page, jobName.isEmpty() ? QFileInfo(path).baseName() : jobName);
        // preview() returns nothing, so true here says only that the template was loaded.
        return true;
    });
}
