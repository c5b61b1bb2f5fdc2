#pragma once

#include <QString>

// Rounds to n decimals: the value scaled by 10^n in extended precision, rounded half to even.
double roundTo(double value, int decimals);
