#pragma once
// The last size and position of a top-level window, kept in PNR.INI under
// PlacementSection(class name): its normal (not maximized) outer rectangle
// as "Left", "Top", "Right", "Bottom" in screen pixels, and "Maximized".

#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pennaro {

// A window's outer rectangle, frame included; Right and Bottom are one past
// the last pixel.
struct WindowEdges {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const WindowEdges&) const = default;
};

// Where a stored rectangle goes on a desktop whose right and bottom edges are
// at desktop.width() and desktop.height(): a rectangle reaching beyond the
// right edge is moved left until its right edge is on it, one reaching below
// the bottom is moved up likewise; the size is kept, and a left or top edge
// beyond the screen's left or top stays where it is. Nothing when the window
// is to be centred instead: Bottom 0 (nothing stored yet), or a rectangle
// with no area, which only a damaged file holds.
std::optional<WindowEdges> PlaceOnScreen(const WindowEdges& stored, QSize desktop);

// The top-left corner of a window of this outer size centred on a screen of
// this size (halves truncated toward zero).
QPoint CentredOnScreen(QSize window, QSize screen);

// The class name that names the window's placement section, without the
// namespace: the window's class must carry Q_OBJECT.
QString PlacementClassName(const QWidget& window);

// Reads the stored placement and gives it to the window, maximizing it when
// it was maximized; with nothing stored the window is centred by centre, or
// on the primary screen when centre is empty. The resulting placement is
// written back at once.
using CentreWindow = std::function<void(QWidget&)>;
void RestoreFormPlacement(QWidget& window, const CentreWindow& centre = {});

// Stores the window's normal rectangle and whether it is maximized; false
// when PNR.INI could not be written.
bool SaveFormPlacement(const QWidget& window);

} // namespace pennaro
