#include "platform/report/reportdata.h"

#include "platform/db/query.h"
#include "platform/report/reportoutput.h"

#include <QFileInfo>

QList<ReportRow> readReportRows(Database& db, const QString& statement) {
    QList<ReportRow> rows;
    Query q(db, statement);
    q.exec();
    const QStringList columns = q.columns();
    while (q.next()) {
        ReportRow row;
        for (const QString& c : columns)
            row.insert(c.toLower(), q.value(c));
        rows << row;
    }
    return rows;
}

namespace {

template <typename Output>
bool withTemplate(const QString& path, const ReportRow& header, const QList<ReportRow>& lines, Output out) {
    const std::optional<ReportTemplate> t = ReportTemplate::load(path);
    if (!t)
        return false;
    out(t->render(header, lines), t->page());
    return true;
}

} // namespace

bool printTemplate(const QString& path, const ReportRow& header, const QList<ReportRow>& lines,
                   const QString& jobName) {
    return withTemplate(path, header, lines, [&](const QString& html, const PageSetup& page) {
        reportOutput().print(html, page, jobName.isEmpty() ? QFileInfo(path).baseName() : jobName);
    });
}

bool previewTemplate(const QString& path, const ReportRow& header, const QList<ReportRow>& lines,
                     const QString& jobName) {
    return withTemplate(path, header, lines, [&](const QString& html, const PageSetup& page) {
        reportOutput().preview(html, page, jobName.isEmpty() ? QFileInfo(path).baseName() : jobName);
    });
}
