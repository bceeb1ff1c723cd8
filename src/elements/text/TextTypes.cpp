/*
 * Name tables for the shared text enumerations, each listed in its enum's declaration order so
 * that entry n spells enumerator n; a table must change together with its enum.
 */
#include "TextTypes.h"

namespace pennaro {

namespace {
constexpr const char* kShadow[] = {"sdNone", "sdRight", "sdLeft", "sdDownRight", "sdDownLeft", "sdDown"};
constexpr const char* kHighlight[] = {"hdNone", "hdright", "hdLeft", "hdUpRight", "hdUpLeft", "hdUp"};
constexpr const char* kAlignment[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr const char* kBorder[] = {"bsNone", "bsSingle"};
} // namespace

NameList ShadowDirectionNames() { return kShadow; }
NameList HighlightDirectionNames() { return kHighlight; }
NameList AlignmentNames() { return kAlignment; }
NameList BorderStyleNames() { return kBorder; }

} // namespace pennaro
