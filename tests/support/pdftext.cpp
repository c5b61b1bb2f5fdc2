/*
 * Reads PDFs back as text by running pdftotext as a child process, blocking the caller until it
 * ends; a report is first drawn into a temporary file, then read like any other PDF.
 */
#include "tests/support/pdftext.h"

#include "platform/report/bandedreport.h"
#include "tests/support/snapshot.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

std::optional<QString> pdftotext(const QStringList& arguments) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), arguments);
    // A program that cannot start also makes waitForFinished() return false, so a missing
    // pdftotext ends as nullopt too.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

std::optional<QString> pdfText(const QString& path) {
    return pdftotext({QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

QStringList pdfPages(const QString& path) {
    const std::optional<QString> text =
        pdftotext({QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                   QStringLiteral("-")});
    if (!text)
        return {};
    QStringList pages = text->split(u'\f');
    // "A\fB\f" splits into "A", "B" and ""; just that one tail goes, so a blank last page still
    // counts.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // pdftotext ends every page with a form feed
    return pages;
}

QStringList reportPages(const BandedReport& report) {
    // Deleted with the PDF on return, so the copy is taken before.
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
    // The exit code doesn't matter here, only that it ran.
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit;
}
