#include "platform/amounts.h"

#include "platform/text/displaytext.h"

#include <cmath>

double roundTo(double value, int decimals) {
    long double factor = 1;
    for (int i = 0; i < decimals; ++i)
        factor *= 10;
    // nearbyint rounds ties to even in the default rounding mode.
    return static_cast<double>(std::nearbyint(static_cast<long double>(value) * factor) / factor);
}

double roundMoney(double amount) {
    return roundTo(amount, kAmountPlaces);
}

bool amountBelow(double amount, double than) {
    return roundMoney(amount) < roundMoney(than);
}

bool positiveAmount(double amount) {
    return roundMoney(amount) > 0;
}

QString amountSql(const QString& expression) {
    // The cast lets PostgreSQL round a double precision points column as a decimal; SQLite
    // rounds its number to the nearest double of the decimal.
    return QStringLiteral("round(cast(%1 as numeric),%2)").arg(expression).arg(kAmountPlaces);
}

bool storableNumber(double value) {
    return std::isfinite(value) && std::fabs(value) < kNumberLimit;
}

QString numberOutOfRangeMessage(const QString& shown) {
    return QStringLiteral("“%1”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！").arg(shown);
}

void refuseUnstorable(double value, const QString& shown) {
    if (!storableNumber(value))
        throw NumberOutOfRange(numberOutOfRangeMessage(shown.isEmpty() ? numberText(value) : shown));
}
