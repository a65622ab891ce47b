// SPDX-License-Identifier: MIT
// Checked integer arithmetic and the narrowing conversions (to integers and to float).
// The engine treats every narrowing as a possible failure, so each lives here once.
#include "engine_internal.h"

#include <cmath>
#include <limits>
#include <string>

namespace MoonPhase {

void ThrowOverflow(const char *what, double x)
{
    throw OverflowError(std::string("overflow: ") + what + " (" + std::to_string(x) + ")");
}

namespace {

// Nearest whole number, ties to even, independent of the FPU rounding mode.
double RoundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower; // exact: x and floor(x) are close enough
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

std::int32_t RoundToInt32(double x)
{
    return ToIntegerChecked<std::int32_t>(RoundHalfEven(x), "value does not fit 32 bits", x);
}

std::int16_t RoundToInt16(double x)
{
    return ToIntegerChecked<std::int16_t>(RoundHalfEven(x), "value does not fit 16 bits", x);
}

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b)
{
    std::int32_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        ThrowOverflow("32-bit sum", static_cast<double>(a) + static_cast<double>(b));
    return result;
}

std::int32_t CheckedSub(std::int32_t a, std::int32_t b)
{
    std::int32_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        ThrowOverflow("32-bit difference", static_cast<double>(a) - static_cast<double>(b));
    return result;
}

float ToSingle(double x, const char *what)
{
    if (!(std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw FloatingPointError(std::string("floating-point fault in ") + what);
    return static_cast<float>(x);
}

} // namespace MoonPhase
