#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

class QTextDocument;

// One row of a report dataset: column name (lower case) -> value.
using ReportRow = QMap<QString, QVariant>;

// The page a template asks for, from its <meta> tags:
//   <meta name="page-width-mm" content="80">   paper width (default 80, a receipt roll)
//   <meta name="page-height-mm" content="0">   paper height; 0 = as long as the content
//   <meta name="margin-mm" content="3">        margin on every side
struct PageSetup {
    double widthMm = 80;
    double heightMm = 0;
    double marginMm = 3;
};

// A runtime template from the report folder: HTML with fields. "{{khkh}}" is the header
// row's column khkh; the part between "{{#lines}}" and "{{/lines}}" is repeated for each
// detail row, whose columns its fields name. Values are HTML-escaped; numbers print as
// decimal text without trailing zeros, date-times as "yyyy-MM-dd HH:mm:ss" (a midnight as
// the date alone). An unknown field prints nothing. The <title> names the printout: its print
// preview carries it.
class ReportTemplate {
public:
    // nullopt when the file is missing or unreadable (printTemplate tells the operator).
    static std::optional<ReportTemplate> load(const QString& path);
    static ReportTemplate fromText(const QString& html);

    QString render(const ReportRow& header, const QList<ReportRow>& lines = {}) const;
    PageSetup page() const { return page_; }

    static QString formatValue(const QVariant& value);

private:
    QString html_;
    PageSetup page_;
};
