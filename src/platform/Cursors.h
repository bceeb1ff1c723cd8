#pragma once
// Cursor identifiers of cursor-valued properties.

#include "IdentTable.h"

namespace pennaro {

using TCursor = short;

constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
// The program's own cursors: the open hand over a selection, and the
// pointing hand of rubber bands (it takes the up-arrow's number).
constexpr TCursor crHandGrab = 6;
constexpr TCursor crHandPoint = -10;

const IdentTable& CursorIdents();

// The cursor shown everywhere in the program until set back to crDefault.
void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

} // namespace pennaro
