#pragma once
// The 10-byte extended float of design streams (x87 format, little-endian).

#include <array>
#include <cstdint>

namespace pennaro {

std::array<std::uint8_t, 10> EncodeExtended(long double v);
long double DecodeExtended(const std::uint8_t* bytes);

} // namespace pennaro
