#pragma once

#include <QString>

// The largest magnitude a number may have: every money column holds four decimals and
// fifteen integer digits on both databases, so a typed or computed number reaches them only
// when it is finite and below this.
inline constexpr double kNumberLimit = 1e15;

// Whether a number may be stored: finite and of a magnitude below kNumberLimit.
bool storableNumber(double value);

// The message that refuses a number that cannot be stored; `shown` is the text typed or the
// value as the program computed it.
QString numberOutOfRangeMessage(const QString& shown);
