#pragma once

#include "platform/report/bandedreport.h"
#include "platform/report/reportoutput.h"
#include "tests/support/snapshot.h"

#include <QList>
#include <QTextDocument>

// Report output for tests: keeps every printed and previewed document, with its text as a
// reader of the paper would see it. Installed for its lifetime.
class RecordingOutput : public ReportOutput {
public:
    struct Page {
        QString kind; // "print" or "preview"
        QString jobName;
        QString html;
        PageSetup page;
        QString text() const {
            QTextDocument doc;
            doc.setHtml(html);
            return doc.toPlainText();
        }
    };

    RecordingOutput() { setReportOutput(this); }
    ~RecordingOutput() override { setReportOutput(nullptr); }

    bool print(const QString& html, const PageSetup& page, const QString& jobName) override {
        pages.append({QStringLiteral("print"), jobName, html, page});
        keepPicture(html, page, jobName);
        return true;
    }
    void preview(const QString& html, const PageSetup& page, const QString& jobName) override {
        pages.append({QStringLiteral("preview"), jobName, html, page});
        keepPicture(html, page, jobName);
    }

    // A banded report as it was handed over; writeReportPdf draws it for a reader of the paper.
    struct Report {
        QString kind; // "print" or "preview"
        QString jobName;
        BandedReport report;
    };
    bool printReport(const BandedReport& report, const QString& jobName) override {
        reports.append({QStringLiteral("print"), jobName, report});
        keepReportPicture(report, jobName);
        return true;
    }
    void previewReport(const BandedReport& report, const QString& jobName) override {
        reports.append({QStringLiteral("preview"), jobName, report});
        keepReportPicture(report, jobName);
    }

    int printed() const {
        int n = 0;
        for (const Page& p : pages)
            n += p.kind == QLatin1StringView("print");
        return n;
    }

    QList<Page> pages;
    QList<Report> reports;

private:
    static void keepPicture(const QString& html, const PageSetup& page, const QString& jobName) {
        if (const QString path = snapshotPath(jobName, QStringLiteral("pdf")); !path.isEmpty())
            writePdf(html, page, path);
    }
    static void keepReportPicture(const BandedReport& report, const QString& jobName) {
        if (const QString path = snapshotPath(jobName, QStringLiteral("pdf")); !path.isEmpty())
            writeReportPdf(report, path);
    }
};
