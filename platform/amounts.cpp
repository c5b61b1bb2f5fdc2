#include "platform/amounts.h"

#include "platform/text/displaytext.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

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

QString moneyText(double amount) {
    // Adding 0 turns the -0 of a small negative difference into 0.
    return QString::number(roundTo(amount, 2) + 0.0, 'f', 2);
}

namespace {

// Wide enough for the product of two numbers of 17 digits, and for 10^38.
__extension__ typedef unsigned __int128 WideDigits;

// A finite double as the shortest decimal that reads back as it: digits x 10^exponent.
struct ShortestDecimal {
    bool negative = false;
    std::uint64_t digits = 0; // at most 17 of them
    int exponent = 0;
};

ShortestDecimal shortestDecimalOf(double value) {
    char text[32];
    const char* const end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    ShortestDecimal d;
    const char* p = text;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    int fractionDigits = 0;
    bool afterPoint = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        d.digits = d.digits * 10 + std::uint64_t(*p - '0');
        fractionDigits += afterPoint ? 1 : 0;
    }
    // "e+05", "e-07"
    int exponent = 0;
    const bool negativeExponent = p + 1 < end && p[1] == '-';
    for (p += 2; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exponent = (negativeExponent ? -exponent : exponent) - fractionDigits;
    return d;
}

WideDigits powerOfTen(int n) {
    WideDigits power = 1;
    for (int i = 0; i < n; ++i)
        power *= 10;
    return power;
}

} // namespace

double percentOf(double amount, double percent, int decimals) {
    if (!std::isfinite(amount) || !std::isfinite(percent))
        return amount * percent / 100;
    const ShortestDecimal a = shortestDecimalOf(roundMoney(amount));
    const ShortestDecimal p = shortestDecimalOf(percent);
    WideDigits digits = WideDigits(a.digits) * p.digits; // below 10^34
    int exponent = a.exponent + p.exponent - 2;
    if (const int dropped = -exponent - decimals; dropped > 0) {
        if (dropped > 38) {
            digits = 0; // less than half a unit of the last place
        } else {
            const WideDigits unit = powerOfTen(dropped);
            const WideDigits rest = digits % unit;
            digits /= unit;
            if (2 * rest > unit || (2 * rest == unit && digits % 2 == 1))
                ++digits;
        }
        exponent = -decimals;
    }
    std::string text = a.negative != p.negative && digits != 0 ? "-" : "";
    std::string reversed;
    do {
        reversed += char('0' + int(digits % 10));
        digits /= 10;
    } while (digits > 0);
    text.append(reversed.rbegin(), reversed.rend());
    text += 'e' + std::to_string(exponent);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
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
