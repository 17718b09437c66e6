#include "stratix/module/constants.h"

#include <limits>
#include <numbers>

namespace stratix {

// Constant-initialised, so they hold their values before any other code of the module
// runs. asin(1) is pi/2, so 90 / asin(1) is 180 / pi (checked against libm in the tests).
constinit const double NotANumber = std::numeric_limits<double>::quiet_NaN();
constinit const double Infinity = std::numeric_limits<double>::infinity();
namespace {
constexpr double kDegreesPerRadian = 90.0 / (std::numbers::pi / 2.0);
}

constinit const double DegreesPerRadian = kDegreesPerRadian;
constinit const double RadiansPerDegree = 1.0 / kDegreesPerRadian;

}  // namespace stratix
