/*
 * Draws each toolbar picture at run time. Paint prepares a transparent 24-pixel square pixmap with
 * an antialiased painter and the ink pen, runs the drawing lambda it is given, and wraps the
 * result in a QIcon. ToolIcon picks a lambda per panel tool state and PaletteIcon picks one per
 * name, with Text shared for letter glyphs.
 */
#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace pennaro {

namespace {

constexpr int kSize = 24;
const QColor kInk(0x1f, 0x3a, 0x68);
const QColor kAccent(0xe0, 0x4b, 0x2f);

template <class Draw>
QIcon Paint(Draw draw)
{
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.6));
    draw(p);
    return QIcon(pixmap);
}

void Text(QPainter& p, const QString& text, int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    // The text is centred in the whole square.
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

} // namespace

QIcon ToolIcon(TLPanelState tool)
{
    switch (tool) {
    case psPointing:
        return Paint([](QPainter& p) {
            QPainterPath arrow;
            arrow.moveTo(7, 3);
            arrow.lineTo(7, 19);
            arrow.lineTo(11, 15);
            arrow.lineTo(14, 21);
            arrow.lineTo(16, 20);
            arrow.lineTo(13, 14);
            arrow.lineTo(18, 14);
            arrow.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(arrow);
        });
    case psLabel: return Paint([](QPainter& p) { Text(p, QStringLiteral("A"), 18); });
    case psMultiLineLabel:
        return Paint([](QPainter& p) {
            // Four lines at y 6, 10, 14 and 18; the last stops at x 14, shorter than the others.
            for (int y = 6; y <= 18; y += 4)
                p.drawLine(4, y, y == 18 ? 14 : 20, y);
        });
    case psSymbolLabel:
        return Paint([](QPainter& p) {
            p.setBrush(kAccent);
            p.drawEllipse(QRectF(4, 4, 16, 16));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(8, 8, 3, 3));
            p.drawEllipse(QRectF(13, 8, 3, 3));
            // Arc angles are in sixteenths of a degree: the arc starts at 200 degrees and spans
            // 140.
            p.drawArc(QRectF(8, 9, 8, 7), 200 * 16, 140 * 16);
        });
    case psRectangle: return Paint([](QPainter& p) { p.drawRect(QRectF(3.5, 6.5, 17, 11)); });
    case psEllipse: return Paint([](QPainter& p) { p.drawEllipse(QRectF(3, 6, 18, 12)); });
    case psRoundRectangle: return Paint([](QPainter& p) { p.drawRoundedRect(QRectF(3.5, 6.5, 17, 11), 4, 4); });
    case psLine: return Paint([](QPainter& p) { p.drawLine(4, 19, 20, 5); });
    case psImage:
        return Paint([](QPainter& p) {
            p.drawRect(QRectF(3.5, 5.5, 17, 13));
            p.setBrush(kAccent);
            QPainterPath hill;
            hill.moveTo(4, 18);
            hill.lineTo(10, 11);
            hill.lineTo(14, 15);
            hill.lineTo(16, 13);
            hill.lineTo(20, 18);
            p.drawPath(hill);
        });
    case psSuperShape:
        return Paint([](QPainter& p) {
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                // Ten points alternate between radius 9.5 and 4 around (12, 12.5), 36 degrees
                // apart starting at the top: i = 0 gives (12, 3), and i = 1 gives about (14.4,
                // 9.3).
                const double r = i % 2 == 0 ? 9.5 : 4.0, a = -M_PI / 2 + i * M_PI / 5;
                const QPointF pt(12 + r * std::cos(a), 12.5 + r * std::sin(a));
                i == 0 ? star.moveTo(pt) : star.lineTo(pt);
            }
            star.closeSubpath();
            p.setBrush(QColor(0xf2, 0xb6, 0x32));
            p.drawPath(star);
        });
    case psRichLabel:
        return Paint([](QPainter& p) {
            Text(p, QStringLiteral("R"), 14);
            // Replaces Paint's 1.6-wide pen with a solid pen of width 1 in the accent colour for
            // the underline.
            p.setPen(kAccent);
            p.drawLine(5, 20, 19, 20);
        });
    case psSuperText:
        return Paint([](QPainter& p) {
            QLinearGradient g(0, 4, 0, 20);
            g.setColorAt(0, kAccent);
            g.setColorAt(1, QColor(0xf2, 0xb6, 0x32));
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPixelSize(19);
            f.setBold(true);
            QPainterPath path;
            // The glyph's baseline starts at (5, 19), and its outline is filled with the vertical
            // gradient running from y 4 to 20.
            path.addText(5, 19, f, QStringLiteral("S"));
            p.setBrush(g);
            p.drawPath(path);
        });
    case psCircleText:
        return Paint([](QPainter& p) {
            // Starts at 30 degrees and runs 300, leaving a 60-degree gap at the right.
            p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
            Text(p, QStringLiteral("a"), 10);
        });
    }
    // Reached only for a tool value the switch does not list; it gives an empty icon.
    return QIcon();
}

QIcon PaletteIcon(const char* name)
{
    const QString n = QString::fromLatin1(name);
    // Names are matched exactly; any other name, "background" included, gets the gradient
    // rectangle at the end.
    if (n == QLatin1String("grid"))
        return Paint([](QPainter& p) {
            p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
            // Dots at 5, 12 and 19 on both axes form a 3 by 3 grid.
            for (int y = 5; y <= 19; y += 7)
                for (int x = 5; x <= 19; x += 7)
                    p.drawPoint(x, y);
        });
    if (n == QLatin1String("snap"))
        return Paint([](QPainter& p) {
            p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
            for (int y = 5; y <= 19; y += 7)
                for (int x = 5; x <= 19; x += 7)
                    p.drawPoint(x, y);
            // Restores Paint's ink pen after the wider dot pen, so the square is drawn in the
            // usual stroke.
            p.setPen(QPen(kInk, 1.6));
            // The square's corners fall on the four top-left dots, at 5 and 12.
            p.drawRect(QRectF(5, 5, 7, 7));
        });
    if (n == QLatin1String("tips"))
        return Paint([](QPainter& p) {
            p.setBrush(QColor(0xff, 0xf2, 0x9e));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            Text(p, QStringLiteral("?"), 14);
        });
    return Paint([](QPainter& p) {
        QLinearGradient g(0, 4, 24, 20);
        g.setColorAt(0, QColor(0xc8, 0xe0, 0xff));
        g.setColorAt(1, QColor(0xff, 0xe0, 0xc8));
        p.setBrush(g);
        p.drawRect(QRectF(3.5, 5.5, 17, 13));
    });
}

} // namespace pennaro
