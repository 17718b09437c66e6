// Module constants, computed once when the library is loaded.
#pragma once

namespace stratix {
extern const double NotANumber;        // a quiet NaN
extern const double Infinity;          // +infinity
extern const double DegreesPerRadian;  // 90 / asin(1)
extern const double RadiansPerDegree;  // 1 / DegreesPerRadian
}  // namespace stratix
