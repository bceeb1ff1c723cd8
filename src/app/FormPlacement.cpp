/*
 * Saves and restores a top-level window's normal outer rectangle and its maximized flag in the
 * preferences file, with one section per window class. RestoreFormPlacement reads the four edges
 * and lets PlaceOnScreen pull them back inside the desktop's right and bottom edges. It then
 * applies them with the frame margins taken off again, and with nothing usable it centres the
 * window instead. Finally it writes the result straight back through SaveFormPlacement, so a
 * window placed for the first time already has a stored rectangle.
 */
#include "FormPlacement.h"

#include "Preferences.h"
#include "platform/Numeric.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <climits>

namespace pennaro {

namespace {

// The right and bottom edges of the whole desktop. On a desktop of several
// monitors a window left on a second monitor stays there; once that monitor
// is gone the window comes back onto the remaining ones.
QSize DesktopExtent()
{
    // Without a primary screen the extent is INT_MAX both ways, so PlaceOnScreen never moves a
    // stored rectangle.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QSize(INT_MAX, INT_MAX);
    const QRect all = screen->virtualGeometry();
    // Right and bottom edges of the virtual desktop: a desktop starting at x 0 and 3840 wide gives
    // a right edge of 3840.
    return QSize(all.x() + all.width(), all.y() + all.height());
}

// Widget geometry excludes the frame; the stored rectangle includes it.
QMargins FrameMargins(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    // Each margin is the distance between frame and client on that side, e.g. frame left 100 and
    // client left 108 give a left margin of 8.
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

WindowEdges NormalEdges(const QWidget& w)
{
    // normalGeometry is the client rectangle of the un-maximized window, so a maximized window
    // still stores the size it returns to.
    const QRect outer = w.normalGeometry().marginsAdded(FrameMargins(w));
    return {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
}

void SetNormalEdges(QWidget& w, const WindowEdges& e)
{
    // The difference is taken in 64 bits and saturated, so Left -2000000000 with Right 2000000000
    // gives INT_MAX rather than a wrapped negative width.
    const int width = SaturateToInt(static_cast<long long>(e.Right) - e.Left);
    const int height = SaturateToInt(static_cast<long long>(e.Bottom) - e.Top);
    const QRect outer(e.Left, e.Top, width, height);
    w.setGeometry(outer.marginsRemoved(FrameMargins(w)));
}

void CentreOnPrimaryScreen(QWidget& w)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    w.move(area.topLeft() + CentredOnScreen(w.frameGeometry().size(), area.size()));
}

} // namespace

std::optional<WindowEdges> PlaceOnScreen(const WindowEdges& stored, QSize desktop)
{
    if (stored.Bottom == 0 || stored.Right <= stored.Left || stored.Bottom <= stored.Top)
        return std::nullopt;
    // 64 bits: a damaged file may hold edges near the ends of the int range.
    long long left = stored.Left, top = stored.Top, right = stored.Right, bottom = stored.Bottom;
    // Example: desktop 1920 wide, stored Left 1800 and Right 2400: the window moves left by 480 to
    // 1320..1920 and keeps its width of 600.
    if (desktop.width() < right) {
        left -= right - desktop.width();
        right = desktop.width();
    }
    if (desktop.height() < bottom) {
        top -= bottom - desktop.height();
        bottom = desktop.height();
    }
    // Saturation keeps a left or top pushed far below the int range from wrapping around.
    return WindowEdges{SaturateToInt(left), SaturateToInt(top), SaturateToInt(right), SaturateToInt(bottom)};
}

QPoint CentredOnScreen(QSize window, QSize screen)
{
    // Example: an 800 by 600 window on a 1920 by 1080 screen gets (560, 240); a window larger than
    // the screen gets a negative offset.
    return QPoint(Div(screen.width() - window.width(), 2), Div(screen.height() - window.height(), 2));
}

QString PlacementClassName(const QWidget& window)
{
    QString name = QString::fromLatin1(window.metaObject()->className());
    // "pennaro::TMainScreen" becomes "TMainScreen"; a name without "::" is kept whole.
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    if (colons >= 0)
        name.remove(0, colons + 2);
    return name;
}

void RestoreFormPlacement(QWidget& window, const CentreWindow& centre)
{
    const QString section = PlacementSection(PlacementClassName(window));
    WindowEdges stored;
    bool maximized = false;
    {
        // The reader lives only in this block, so it is gone before SaveFormPlacement opens the
        // same file to write.
        const ProfileFile ini(PreferencesFilePath());
        stored.Left = ini.ReadInteger(section, u"Left", 0);
        stored.Top = ini.ReadInteger(section, u"Top", 0);
        stored.Right = ini.ReadInteger(section, u"Right", 0);
        stored.Bottom = ini.ReadInteger(section, u"Bottom", 0);
        // With no stored flag, the window keeps the maximized state it has now.
        maximized = ini.ReadBool(section, u"Maximized", window.isMaximized());
    }

    // The normal rectangle is set before maximizing, so leaving the maximized state later returns
    // to the stored rectangle.
    if (const auto placed = PlaceOnScreen(stored, DesktopExtent()))
        SetNormalEdges(window, *placed);
    else if (centre)
        centre(window);
    else
        CentreOnPrimaryScreen(window);

    if (maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    // Writing back at once stores the centred position, or the one pulled back onto the desktop.
    SaveFormPlacement(window);
}

bool SaveFormPlacement(const QWidget& window)
{
    const QString section = PlacementSection(PlacementClassName(window));
    const WindowEdges e = NormalEdges(window);
    ProfileFile ini(PreferencesFilePath());
    ini.WriteInteger(section, u"Left", e.Left);
    ini.WriteInteger(section, u"Top", e.Top);
    ini.WriteInteger(section, u"Right", e.Right);
    ini.WriteInteger(section, u"Bottom", e.Bottom);
    ini.WriteBool(section, u"Maximized", window.isMaximized());
    return FlushPreferences(ini);
}

} // namespace pennaro
