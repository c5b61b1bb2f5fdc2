#include "shell/helpers.h"

#include <cmath>

double roundTo(double value, int decimals) {
    const long double scale = std::pow(10.0L, decimals);
    return static_cast<double>(std::nearbyint(static_cast<long double>(value) * scale) / scale);
}
