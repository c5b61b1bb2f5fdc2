/*
 * Converts numbers and dates to the text shown on screen, and typed text back to values. The
 * functions keep no state between calls. The readers report bad input by throwing UserError,
 * except wholeNumber, which returns nullopt and on which wholeNumberFromText builds.
 */
#include "platform/text/displaytext.h"

#include "platform/amounts.h"
#include "platform/usererror.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

QString numberText(double value) {
    // Infinity and NaN have no digits to place around a point, so Qt's own text is used.
    if (!std::isfinite(value))
        return QString::number(value);
    // Catches negative zero as well, which would otherwise keep its sign.
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits in scientific form ("-1.23450000000000e+02"), then the
    // digits are placed around the decimal point by hand so that no exponent is shown.
    char buffer[48];
    // Rounding to fifteen digits hides binary noise: 0.1 + 0.2 gives "3.00000000000000e-01" and so
    // "0.3". The longest result takes 22 characters, well within the buffer.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const QString scientific = QString::fromLatin1(buffer, result.ptr - buffer);
    const qsizetype e = scientific.indexOf(u'e');
    const bool negative = scientific.startsWith(u'-');
    QString digits = scientific.left(e).remove(u'-').remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    // The number of digits before the decimal point. For 1234.5 the digits are "12345" and the
    // exponent 3, so the point goes after four. For 1200 the digits are "12", and two zeros are
    // added. For 1e-7 the count is -6, which puts six zeros between "0." and the "1".
    const int integerDigits = exponent + 1;
    QString text;
    if (integerDigits <= 0)
        text = QStringLiteral("0.") + QString(-integerDigits, u'0') + digits;
    else if (integerDigits >= digits.size())
        text = digits + QString(integerDigits - digits.size(), u'0');
    else
        text = digits.left(integerDigits) + u'.' + digits.mid(integerDigits);
    return negative ? u'-' + text : text;
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dateTimeText(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return {};
    if (dateTime.time().msecsSinceStartOfDay() == 0)
        return dateText(dateTime.date());
    return dateTime.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"));
}

QString timestampText(const QDateTime& dateTime) {
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

double numberFromText(const QString& text) {
    QLocale c = QLocale::c();
    // Without this option the C locale would read "1,234" as 1234. Using the C locale keeps the
    // point as decimal separator whatever the system's language.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text.trimmed(), &ok);
    if (!ok)
        throw UserError(QStringLiteral("“%1”不是有效的数字！").arg(text));
    refuseUnstorable(value, text.trimmed());
    return value;
}

std::optional<int> wholeNumber(const QString& text) {
    // Only ASCII digits: a pattern's \d would also take other scripts' digits.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    // Text of the right form can still be too large: "2147483648" is one beyond int and gives
    // nullopt.
    bool fits = false;
    const int n = t.toInt(&fits);
    return fits ? std::optional(n) : std::nullopt;
}

int wholeNumberFromText(const QString& text) {
    const std::optional<int> n = wholeNumber(text);
    if (!n)
        throw UserError(QStringLiteral("“%1”不是有效的整数！").arg(text));
    return *n;
}

QDateTime dateTimeFromText(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (m.hasMatch()) {
        // The pattern checks only the shape, so "2026-02-30" or "25:00" gets this far; QDate and
        // QTime then turn out invalid and the text is refused below.
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // Groups that took no part in the match are empty. A missing time therefore means
        // midnight, and missing seconds convert to 0: "9:05" is 9:05:00.
        const QTime time = m.captured(4).isEmpty()
                               ? QTime(0, 0)
                               : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    throw UserError(QStringLiteral("“%1”不是有效的日期！").arg(text));
}
