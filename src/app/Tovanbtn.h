#pragma once
// A flat button that draws itself: a caption and an optional glyph on the
// parent's background, with a highlight that appears only while the mouse is
// over it. The assistant window is built from these.

#include "platform/Color.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

namespace pennaro {

enum TTovanHighlightStyle {
    gbhEllipse,   // a rounded face that gains rings under the mouse
    gbhUnderline, // the caption is underlined under the mouse
    gbhNone,      // no highlight, only the caption moves
};

// Colours come from the palette: Window for the background around the face,
// Button for the face, ButtonText for the caption. A disabled caption is grey.
class TTovanButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultGlyphPosition = 10;
    static constexpr int kDefaultSpace = 10;
    static constexpr int kDefaultRoundedCornerSize = 20;

    explicit TTovanButton(QWidget* parent = nullptr);

    TTovanHighlightStyle HighlightStyle() const { return highlightStyle_; }
    void SetHighlightStyle(TTovanHighlightStyle v);

    // The glyph under the mouse, at rest and when disabled. The colour of a
    // glyph's top-left pixel is transparent throughout the glyph.
    const QImage& BitmapOn() const { return bitmapOn_; }
    void SetBitmapOn(const QImage& v);
    const QImage& BitmapOff() const { return bitmapOff_; }
    void SetBitmapOff(const QImage& v);
    const QImage& BitmapDisabled() const { return bitmapDisabled_; }
    void SetBitmapDisabled(const QImage& v);

    // Left edge of the caption in pixels.
    int CaptionX() const { return captionX_; }
    void SetCaptionX(int v);
    // Left edge of the glyph in pixels; the glyph is centred vertically.
    int GlyphPosition() const { return glyphPosition_; }
    void SetGlyphPosition(int v);
    // The gap a form leaves between a glyph and the caption when it sets
    // CaptionX; the drawing itself goes by CaptionX alone.
    int Space() const { return space_; }
    void SetSpace(int v);

    // False: the button is an empty patch of background (it still takes
    // the mouse).
    bool Showing() const { return showing_; }
    void SetShowing(bool v);

    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v);
    // Width and height of the corner ellipses of the face; half of it is
    // also kept free of caption at the right edge.
    int RoundedCornerSize() const { return roundedCornerSize_; }
    void SetRoundedCornerSize(int v);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& v);

    // The two drawing states.
    bool MouseOver() const { return mouseOver_; }
    bool Pressed() const { return pressed_; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers, QPoint)> OnMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseUp;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DrawGlyph(QPainter& painter, int offset) const;
    void DrawCaption(QPainter& painter, int offset) const;
    // Forgets the mouse: a hidden or disabled button gets no leave or
    // release that would clear it later.
    void ResetMouseState();

    TTovanHighlightStyle highlightStyle_ = gbhEllipse;
    QImage bitmapOn_;
    QImage bitmapOff_;
    QImage bitmapDisabled_;
    int captionX_ = 0;
    int glyphPosition_ = kDefaultGlyphPosition;
    int space_ = kDefaultSpace;
    bool showing_ = true;
    TColor borderColor_ = clWhite;
    TColor shadowColor_ = clGray;
    int roundedCornerSize_ = kDefaultRoundedCornerSize;
    QString caption_;
    bool mouseOver_ = false;
    bool pressed_ = false;
    // The release that ends a double click handled by OnDblClick is no click.
    bool suppressClick_ = false;
};

} // namespace pennaro
