#pragma once
// The tag byte in front of every value of a design stream.

#include <cstdint>

namespace pennaro {

enum class ValueTag : std::uint8_t {
    Null = 0x00,
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    Extended = 0x05,
    String = 0x06,
    Ident = 0x07,
    False = 0x08,
    True = 0x09,
    Binary = 0x0A,
    Set = 0x0B,
    LString = 0x0C,
    Nil = 0x0D,
    Collection = 0x0E,
    WString = 0x12,    // UTF-16, length in characters
    Utf8String = 0x14, // UTF-8, length in bytes
};

inline constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

} // namespace pennaro
