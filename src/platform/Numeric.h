#pragma once
// The numeric conventions that every drawing and layout computation follows.
// Designs depend on them pixel for pixel, so there is exactly one helper each.

#include <cmath>
#include <cstdint>

namespace pennaro {

// Values beyond the 32-bit range (only a damaged design has them) saturate;
// NaN becomes 0.
inline int SaturateToInt(long double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0L)
        return 2147483647;
    if (v <= -2147483648.0L)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// qRound and std::round round halves away from zero and must not be used.
inline int Round(long double v)
{
    return SaturateToInt(std::nearbyint(v));
}

// Drop the fraction, toward zero.
inline int Trunc(long double v)
{
    return SaturateToInt(std::trunc(v));
}

// Integer division truncating toward zero (-7 div 2 = -3).
inline int Div(int a, int b)
{
    return a / b;
}

// a * b / c with a 64-bit intermediate, rounded to nearest (halves away from
// zero, as the platform's routine does); -1 when c is 0.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    std::int64_t p = static_cast<std::int64_t>(a) * b;
    bool negative = (p < 0) != (c < 0);
    std::int64_t ap = p < 0 ? -p : p;
    std::int64_t ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
    std::int64_t q = (ap + ac / 2) / ac;
    return static_cast<int>(negative ? -q : q);
}

} // namespace pennaro
