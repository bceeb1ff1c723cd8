#pragma once
// Enumerations the text elements share, stored by name in design files.

#include "platform/Persistent.h"

namespace pennaro {

enum TShadowDirection { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
enum THighlightDirection { hdNone, hdright, hdLeft, hdUpRight, hdUpLeft, hdUp };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle { bsNone, bsSingle };

NameList ShadowDirectionNames();
NameList HighlightDirectionNames();
NameList AlignmentNames();
NameList BorderStyleNames();

} // namespace pennaro
