/*
 * Maps cursor numbers to names for cursor-valued properties, and turns a cursor number into a Qt
 * cursor. Three of the program's cursors are painted from 16 x 16 character pictures, a few
 * numbers map to Qt's standard shapes, and every other number falls back to the arrow.
 * SetScreenCursor keeps one program-wide cursor in a file-local variable and shows it as the
 * application's override cursor, and ScreenCursor reads that variable back.
 */
#include "Cursors.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <array>

namespace pennaro {

namespace {
// Number and name pairs for the cursor property's identifiers; crHandPoint shares -10 with the
// crUpArrow entry, and crHandGrab has no entry here.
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

namespace {

// 16 x 16 cursor pictures: '#' black, '.' white, anything else clear.
constexpr const char* kHandGrab[16] = {
    "                ",
    "      ## ##     ",
    "   ##.##.##.#   ",
    "  #..#..#..#.#  ",
    "  #..#..#..#..# ",
    "  #..#..#..#..# ",
    "   #.........#.#",
    " ## #.........#.#",
    "#..##..........# ",
    "#...#..........# ",
    " #............#  ",
    "  #...........#  ",
    "   #.........#   ",
    "    #........#   ",
    "     #......#    ",
    "     ########    ",
};

constexpr const char* kHandPoint[16] = {
    "    ##          ",
    "   #..#         ",
    "   #..#         ",
    "   #..#         ",
    "   #..###       ",
    "   #..#..###    ",
    "   #..#..#..##  ",
    "## #..#..#..#.# ",
    "#..#.........#.#",
    "#...#..........#",
    " #.............#",
    "  #............#",
    "  #...........# ",
    "   #..........# ",
    "    #........#  ",
    "    ##########  ",
};

constexpr const char* kDrag[16] = {
    "#               ",
    "##              ",
    "#.#             ",
    "#..#            ",
    "#...#           ",
    "#....#          ",
    "#.....#         ",
    "#......#        ",
    "#....#####      ",
    "#.#..#          ",
    "##  #..#########",
    "#   #..#.......#",
    "     ##.#.....#.",
    "       #.......#",
    "       #.......#",
    "       #########",
};

// Paints on a transparent pixmap, one pixel per character; a row ends at 16 characters or at its
// terminator, whichever comes first, so a short row leaves the rest clear and characters past the
// sixteenth are ignored.
QCursor CursorFromPicture(const char* const rows[16], QPoint hotSpot)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && rows[y][x] != '\0'; ++x) {
            if (rows[y][x] == '#')
                p.fillRect(x, y, 1, 1, Qt::black);
            else if (rows[y][x] == '.')
                p.fillRect(x, y, 1, 1, Qt::white);
        }
    // The painter must finish before the pixmap is handed to QCursor.
    p.end();
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

// Picture cursors are rebuilt on each call, and the hot spot is the pixel that points, for example
// (8, 8) for the grab hand. crDefault, crArrow and any number without a case give the arrow.
QCursor ToQCursor(TCursor c)
{
    switch (c) {
    case crHandGrab: return CursorFromPicture(kHandGrab, QPoint(8, 8));
    case crHandPoint: return CursorFromPicture(kHandPoint, QPoint(4, 0));
    case crDrag: return CursorFromPicture(kDrag, QPoint(0, 0));
    case crCross: return QCursor(Qt::CrossCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crNoDrop: return QCursor(Qt::ForbiddenCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

TCursor g_screenCursor = crDefault;

} // namespace

void SetScreenCursor(TCursor cursor)
{
    // Setting the same cursor again does nothing and leaves the override stack as it is.
    if (cursor == g_screenCursor)
        return;
    // The number is stored before the check below, so ScreenCursor reports it even where no
    // widgets exist, as under a plain QCoreApplication.
    g_screenCursor = cursor;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    // Override cursors form a stack: popping all of them, including any pushed elsewhere, leaves
    // at most the one set below, and crDefault leaves none, so the widgets' own cursors show.
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QApplication::setOverrideCursor(ToQCursor(cursor));
}

TCursor ScreenCursor()
{
    return g_screenCursor;
}

} // namespace pennaro
