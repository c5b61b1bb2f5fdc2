#include "tests/support/pdftext.h"

#include "platform/report/bandedreport.h"
#include "tests/support/snapshot.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

QStringList pdfPages(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

QStringList reportPages(const BandedReport& report) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    if (!writeReportPdf(report, path))
        return {};
    if (const QString kept = snapshotPath(QStringLiteral("report"), QStringLiteral("pdf")); !kept.isEmpty())
        QFile::copy(path, kept);
    return pdfPages(path);
}

bool pdfTextAvailable() {
    QProcess probe;
    probe.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit;
}
