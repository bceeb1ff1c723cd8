#pragma once
// The circle text element: its text laid character by character along an
// arc. A quarter or half arc hangs on an edge or corner of the element's box;
// a three-quarter arc or a full circle is centred in it. Each character sits
// at its own angle and is turned so that its baseline is tangent to the
// circle, or stands upright, or is mirrored (upside down, in reverse order,
// inside the circle). Optional background and thin border.

#include "TextTypes.h"
#include "elements/GGraphc.h"
#include "platform/Font.h"

#include <QString>
#include <memory>
#include <vector>

namespace pennaro {

// Quarter turns: ordinal k stands for (k + 1) x 90 degrees. As a starting
// point 90 is the top of the circle, 180 the left, 270 the bottom and 360
// the right.
enum TDegrees { dg90, dg180, dg270, dg360 };

NameList DegreesNames();

// One character of the laid-out text, in element pixels.
struct TCircleGlyph {
    QString character;  // one user-perceived character
    int x = 0, y = 0;   // the bottom centre of its character cell
    int escapement = 0; // its turn, tenths of a degree counter-clockwise
    bool drawn = false; // false: the point lies outside the box
};

class TGPCircleText : public TGGraphicControl {
public:
    explicit TGPCircleText(TComponent* owner);
    ~TGPCircleText() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TDegrees StartingVector() const { return startingVector_; }
    void SetStartingVector(TDegrees v);
    TDegrees Degrees() const { return degrees_; }
    void SetDegrees(TDegrees v);
    TFont* Font() const { return font_.get(); }
    // Upside down and in reverse order; only with angled characters.
    bool Mirror() const { return mirror_; }
    void SetMirror(bool v);
    bool DrawLettersAngled() const { return drawLettersAngled_; }
    void SetDrawLettersAngled(bool v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    bool ControlTransparent() const { return controlTransparent_; }
    void SetControlTransparent(bool v);
    TColor BGColor() const { return bgColor_; }
    void SetBGColor(TColor v);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v);

    // True while painting or while taking over another element's settings.
    bool Painting() const { return painting_; }

    void Loaded() override;
    void BoundsChanged() override;
    void ContextMenuOpening() override;
    void ApplyFont(const TFont& font) override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    void ChooseFont();
    // Takes over the text, font, colours, border, size and arc of source;
    // position and zoom stay.
    void CopyCircleText(const TGPCircleText& source);
    // The properties dialog; true when closed with OK (the element then
    // holds the settings chosen there).
    bool ShowCircleTextProperties();

    // Where each character goes with the font at the current zoom; drawing
    // follows exactly this layout.
    std::vector<TCircleGlyph> LayoutGlyphs() const;
    // Background, border and characters onto the canvas, no selection marks.
    void DrawCircleText(TCanvas& canvas);

    TMenuItem* BorderMenuItem() const { return borderItem_; }
    TMenuItem* TransparentMenuItem() const { return transparentItem_; }

protected:
    void Paint() override;

private:
    std::vector<TCircleGlyph> Layout(const TTextMetric& metrics) const;

    TDegrees startingVector_ = dg180;
    TDegrees degrees_ = dg360;
    std::unique_ptr<TFont> font_;
    bool mirror_ = false;
    bool drawLettersAngled_ = true;
    TBorderStyle borderStyle_ = bsNone;
    bool controlTransparent_ = true;
    TColor bgColor_ = clWhite;
    QString caption_;

    bool painting_ = false;
    TMenuItem* borderItem_ = nullptr;
    TMenuItem* transparentItem_ = nullptr;
};

} // namespace pennaro
