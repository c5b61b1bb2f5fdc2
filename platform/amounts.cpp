#include "platform/amounts.h"

#include <cmath>

bool storableNumber(double value) {
    return std::isfinite(value) && std::fabs(value) < kNumberLimit;
}

QString numberOutOfRangeMessage(const QString& shown) {
    return QStringLiteral("“%1”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！").arg(shown);
}
