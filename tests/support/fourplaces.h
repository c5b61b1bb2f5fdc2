#pragma once

#include <QString>
#include <cmath>

// An amount at four decimal places, as the database keeps money: tests compare these texts,
// so that a binary fraction (0.7 - 0.4) or a negative zero does not count as a difference.
inline QString fourPlaces(double amount) {
    return QString::number(std::round(amount * 10000) / 10000 + 0.0, 'f', 4);
}
