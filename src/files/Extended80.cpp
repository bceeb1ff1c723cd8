/*
 * The static_assert stops the build unless long double has a 64-bit mantissa, so the value lies in
 * the first 10 bytes of its storage. Encode copies those bytes out, and decode zero-fills the
 * padding beyond them.
 */
#include "Extended80.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace pennaro {

static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "the design format's extended float is the x87 80-bit type");

std::array<std::uint8_t, 10> EncodeExtended(long double v)
{
    std::uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, &v, sizeof(long double));
    std::array<std::uint8_t, 10> out{};
    std::memcpy(out.data(), raw, 10);
    return out;
}

long double DecodeExtended(const std::uint8_t* bytes)
{
    std::uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, bytes, 10);
    long double v;
    std::memcpy(&v, raw, sizeof(long double));
    return v;
}

} // namespace pennaro
