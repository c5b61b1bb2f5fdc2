/*
 * Parses typed text as a double and throws on anything unusable.
 */
#include "shell/conversion.h"

#include <cmath>

double strToFloat(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw ConversionError(QStringLiteral("“%1”不是有效的数字！").arg(text));
    return value;
}
