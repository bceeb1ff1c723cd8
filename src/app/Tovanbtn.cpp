/*
 * Paints and drives a self-drawn flat button. Each setter stores a property and schedules a
 * repaint. paintEvent draws the background, an optional rounded face with rings, then the glyph
 * and the caption, and the mouse handlers keep the two states it reads, mouseOver_ and pressed_. A
 * click is reported on release, and only when the left button went down on the button, came up
 * inside it and did not end a double click taken by OnDblClick. Hiding or disabling the button
 * clears the mouse state, because no later leave or release would clear it.
 */
#include "Tovanbtn.h"

#include "platform/Canvas.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace pennaro {

namespace {

// Taller than any caption can wrap to; only the measured height is used.
constexpr int kUnboundedHeight = 0x7fff;

// The glyph with every pixel of its top-left pixel's colour made transparent.
QImage KeyedGlyph(const QImage& source)
{
    // ARGB32 gives the image an alpha channel and 32-bit pixels, so each scan line can be read as
    // QRgb. The key is read after the conversion, so it is compared in the same format.
    QImage glyph = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = glyph.pixel(0, 0);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            // The match is exact, alpha included. Writing 0 makes the pixel fully transparent.
            if (line[x] == key)
                line[x] = 0;
        }
    }
    return glyph;
}

} // namespace

TTovanButton::TTovanButton(QWidget* parent) : QWidget(parent)
{
    // Like a graphic control: the mouse works it, the keyboard passes by.
    setFocusPolicy(Qt::NoFocus);
}

void TTovanButton::SetHighlightStyle(TTovanHighlightStyle v)
{
    highlightStyle_ = v;
    update();
}

void TTovanButton::SetBitmapOn(const QImage& v)
{
    bitmapOn_ = v;
    update();
}

void TTovanButton::SetBitmapOff(const QImage& v)
{
    bitmapOff_ = v;
    update();
}

void TTovanButton::SetBitmapDisabled(const QImage& v)
{
    bitmapDisabled_ = v;
    update();
}

void TTovanButton::SetCaptionX(int v)
{
    captionX_ = v;
    update();
}

void TTovanButton::SetGlyphPosition(int v)
{
    glyphPosition_ = v;
    update();
}

void TTovanButton::SetSpace(int v)
{
    // No repaint here: nothing that is drawn reads space_.
    space_ = v;
}

void TTovanButton::SetShowing(bool v)
{
    showing_ = v;
    update();
}

void TTovanButton::SetBorderColor(TColor v)
{
    borderColor_ = v;
    update();
}

void TTovanButton::SetShadowColor(TColor v)
{
    shadowColor_ = v;
    update();
}

void TTovanButton::SetRoundedCornerSize(int v)
{
    roundedCornerSize_ = v;
    update();
}

void TTovanButton::SetCaption(const QString& v)
{
    caption_ = v;
    update();
}

QSize TTovanButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // For example, captionX_ 30, a caption 60 pixels wide and a corner size of 20 give a width of
    // 30 + 60 + 10 = 100. The height is the font height plus 8.
    return QSize(captionX_ + fm.horizontalAdvance(caption_) + roundedCornerSize_ / 2, fm.height() + 8);
}

void TTovanButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    // The background goes down first, so a button with showing_ false, and the corners outside the
    // rounded face, show the Window colour.
    painter.fillRect(rect(), pal.color(QPalette::Window));
    if (!showing_)
        return;

    // down and lit never hold together, and a disabled button is neither.
    const bool down = pressed_ && isEnabled();
    const bool lit = mouseOver_ && isEnabled() && !down;
    if (highlightStyle_ == gbhEllipse) {
        const int w = width();
        const int h = height();
        const int corner = roundedCornerSize_;
        const TColor face = FromQColor(pal.color(QPalette::Button));
        TCanvas canvas;
        canvas.Begin(&painter);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(face);
        // At rest the outline is drawn in the face colour, so the face has no visible edge.
        canvas.Pen().SetColor(lit || down ? shadowColor_ : face);
        canvas.RoundRect(0, 0, w, h, corner, corner);
        // bsClear keeps the rings that follow from painting over the face.
        canvas.Brush().SetStyle(bsClear);
        if (lit) {
            // Raised: the light ring just inside the shadow.
            canvas.Pen().SetColor(borderColor_);
            canvas.RoundRect(1, 1, w - 1, h - 1, corner, corner);
        } else if (down) {
            // Sunken: a doubled shadow pushes the light ring further in.
            canvas.Pen().SetColor(shadowColor_);
            canvas.RoundRect(1, 1, w - 1, h - 1, corner, corner);
            canvas.Pen().SetColor(borderColor_);
            canvas.RoundRect(2, 2, w - 2, h - 2, corner, corner);
        }
        canvas.End();
    }

    // Under the mouse the content rises up and to the left by one pixel;
    // pressing pushes it back to its rest position.
    const int offset = lit ? -1 : 0;
    // The glyph is drawn before the caption, so the caption lies on top where they overlap.
    DrawGlyph(painter, offset);
    DrawCaption(painter, offset);
}

void TTovanButton::DrawGlyph(QPainter& painter, int offset) const
{
    // A disabled button uses bitmapDisabled_, even when that image is null. A hovered button uses
    // bitmapOn_ only when one is set. Otherwise bitmapOff_ is used.
    const QImage* source = &bitmapOff_;
    if (!isEnabled())
        source = &bitmapDisabled_;
    else if (mouseOver_ && !bitmapOn_.isNull())
        source = &bitmapOn_;
    if (source->isNull())
        return;
    // The colour key is applied again on every paint, so a new bitmap needs no other preparation.
    const QImage glyph = KeyedGlyph(*source);
    // Vertical centring: a 16-pixel glyph on a 40-pixel button lands at y = 12, or at 11 while
    // lit.
    painter.drawImage(QPoint(glyphPosition_ + offset, (height() - glyph.height()) / 2 + offset), glyph);
}

void TTovanButton::DrawCaption(QPainter& painter, int offset) const
{
    if (caption_.isEmpty())
        return;
    QFont f = font();
    // The underline appears only with gbhUnderline, and only while the mouse is over an enabled
    // button.
    f.setUnderline(highlightStyle_ == gbhUnderline && mouseOver_ && isEnabled());
    painter.setFont(f);
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : ToQColor(clGray));
    painter.setBackgroundMode(Qt::TransparentMode);

    const QFontMetrics fm(f);
    const int x = captionX_ + offset;
    // The right half-corner is kept free of text. For example, width 120, captionX_ 30 and a
    // corner of 20 leave a room of 80.
    const int room = width() - captionX_ - roundedCornerSize_ / 2;
    // With no room left, the caption is drawn on one line, unwrapped.
    if (room > 0 && fm.horizontalAdvance(caption_) > room) {
        constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // The tall bounding box lets boundingRect measure every wrapped line, so block.height() is
        // the real height of the text.
        const QRect block = fm.boundingRect(QRect(0, 0, room, kUnboundedHeight), flags, caption_);
        // The wrapped block is centred as a whole, not line by line.
        const int top = (height() - block.height()) / 2 + offset;
        painter.drawText(QRect(x, top, room, block.height()), flags, caption_);
        return;
    }
    const int top = (height() - fm.height()) / 2 + offset;
    // drawText with a point places the baseline, so the ascent is added to the top edge of the
    // centred line.
    painter.drawText(QPoint(x, top + fm.ascent()), caption_);
}

void TTovanButton::ResetMouseState()
{
    mouseOver_ = false;
    pressed_ = false;
    update();
}

void TTovanButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseOver_ = true;
    update();
    if (OnMouseEnter)
        OnMouseEnter();
}

void TTovanButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    mouseOver_ = false;
    update();
    if (OnMouseLeave)
        OnMouseLeave();
}

void TTovanButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Only the left button sinks the face. Other buttons are still passed on to OnMouseDown.
        pressed_ = true;
        update();
    }
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TTovanButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Without a double-click handler the second click counts as a click of
    // its own, so quick clicks on "More" each turn a page.
    suppressClick_ = event->button() == Qt::LeftButton && bool(OnDblClick);
    // The second press is also drawn sunken and reported to OnMouseDown, and pressed_ is set again
    // for the release.
    mousePressEvent(event);
    if (OnDblClick && event->button() == Qt::LeftButton)
        OnDblClick();
}

void TTovanButton::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), event->position().toPoint());
}

void TTovanButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Both flags are copied before they are cleared, so the click test below sees the state left
    // by the press.
    const bool wasPressed = pressed_;
    const bool suppress = suppressClick_;
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        suppressClick_ = false;
        update();
    }
    const QPoint pos = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), pos);
    // Releasing outside the button, after dragging off it, cancels the click.
    if (event->button() == Qt::LeftButton && wasPressed && !suppress && rect().contains(pos) && OnClick)
        OnClick();
}

void TTovanButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Enabling the button does not restore mouseOver_; it stays false until the next enter
        // event.
        if (!isEnabled())
            ResetMouseState();
        update();
    } else if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}

void TTovanButton::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    ResetMouseState();
}

} // namespace pennaro
