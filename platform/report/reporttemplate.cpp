/*
 * Turns an HTML template and data rows into finished HTML. fromText keeps the text and reads the
 * page sizes from it once; render then splits the text at the line markers and passes each piece
 * to fill, which replaces the fields with what formatValue makes of the row's values.
 */
#include "platform/report/reporttemplate.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString linesOpen = QStringLiteral("{{#lines}}");
const QString linesClose = QStringLiteral("{{/lines}}");

// Works in one pass over the input and never rescans its output, so a value that itself contains
// "{{x}}" is printed as it stands. Blanks inside the braces and the case of the name do not
// matter: "{{ KHKH }}" reads khkh.
QString fill(const QString& html, const ReportRow& row) {
    static const QRegularExpression field(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = field.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        // A column the row lacks yields a null QVariant, which becomes empty text. Escaping keeps
        // a "<" or "&" in the data from being read as markup.
        out += ReportTemplate::formatValue(row.value(m.captured(1).toLower())).toHtmlEscaped();
        last = m.capturedEnd();
    }
    out += html.mid(last);
    return out;
}

// Matches only a tag with name before content, both in double quotes. The fallback also covers
// content such as "1.2.3", which fits the pattern but does not convert.
double metaNumber(const QString& html, const QString& name, double fallback) {
    const QRegularExpression re(QStringLiteral("<meta\\s+name=\"%1\"\\s+content=\"([0-9.]+)\"").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(html);
    bool ok = false;
    const double v = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0;
    return ok ? v : fallback;
}

} // namespace

std::optional<ReportTemplate> ReportTemplate::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromText(QString::fromUtf8(f.readAll()));
}

ReportTemplate ReportTemplate::fromText(const QString& html) {
    ReportTemplate t;
    t.html_ = html;
    // The fallbacks are the PageSetup defaults t already holds, so a missing tag leaves its size
    // unchanged.
    t.page_.widthMm = metaNumber(html, QStringLiteral("page-width-mm"), t.page_.widthMm);
    t.page_.heightMm = metaNumber(html, QStringLiteral("page-height-mm"), t.page_.heightMm);
    t.page_.marginMm = metaNumber(html, QStringLiteral("margin-mm"), t.page_.marginMm);
    return t;
}

QString ReportTemplate::formatValue(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        QString s = QString::number(d, 'f', 4);
        // 12.5 goes from "12.5000" to "12.5". The test for a point protects whole numbers:
        // "100.0000" shrinks to "100." and then "100", where the loop stops.
        while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
            s.chop(1);
        // A small negative such as -0.00001 rounds to "-0.0000" and is stripped to "-0".
        return s == QLatin1StringView("-0") ? QStringLiteral("0") : s;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

QString ReportTemplate::render(const ReportRow& header, const QList<ReportRow>& lines) const {
    const qsizetype open = html_.indexOf(linesOpen);
    // The search starts at the opening marker, so a closing marker before it is ignored. Only the
    // first block is repeated.
    const qsizetype close = open < 0 ? -1 : html_.indexOf(linesClose, open);
    if (open < 0 || close < 0)
        return fill(html_, header);
    const QString body = html_.mid(open + linesOpen.size(), close - open - linesOpen.size());
    QString repeated;
    // Fields inside the block see the detail row alone, not the header. Without detail rows the
    // block disappears.
    for (const ReportRow& line : lines)
        repeated += fill(body, line);
    return fill(html_.left(open), header) + repeated + fill(html_.mid(close + linesClose.size()), header);
}
