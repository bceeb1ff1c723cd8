#include "Cursors.h"

#include <array>

namespace pennaro {

namespace {
constexpr std::array<IdentEntry, 20> kCursorIdents{{
    {0, "crDefault"},    {-2, "crArrow"},    {-3, "crCross"},      {-4, "crIBeam"},     {-5, "crSize"},
    {-6, "crSizeNESW"},  {-7, "crSizeNS"},   {-8, "crSizeNWSE"},   {-9, "crSizeWE"},    {-10, "crUpArrow"},
    {-11, "crHourGlass"}, {-12, "crDrag"},   {-13, "crNoDrop"},    {-14, "crHSplit"},   {-15, "crVSplit"},
    {-16, "crMultiDrag"}, {-17, "crSQLWait"}, {-18, "crNo"},       {-19, "crAppStart"}, {-20, "crHelp"},
}};
const IdentTable kCursorTable{kCursorIdents};
} // namespace

const IdentTable& CursorIdents()
{
    return kCursorTable;
}

} // namespace pennaro
