#pragma once
// Cursor identifiers of cursor-valued properties.

#include "IdentTable.h"

namespace pennaro {

using TCursor = short;

constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crDrag = -12;

const IdentTable& CursorIdents();

} // namespace pennaro
