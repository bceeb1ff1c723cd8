#pragma once
// The pen and brush of the drawing surface, as persistent objects whose
// properties a design file stores under "Pen." and "Brush.".

#include "Color.h"
#include "Persistent.h"

#include <Qt>
#include <functional>

namespace pennaro {

enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor,
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// Qt's brush of the same hatch (8 x 8 patterns, clear background).
Qt::BrushStyle ToQtBrushStyle(TBrushStyle s);

NameList PenModeNames();
NameList PenStyleNames();
NameList BrushStyleNames();

// Base of drawing objects: tells its holder when it changed.
class TGraphicsObject : public TPersistent {
public:
    std::function<void()> OnChange;

protected:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
};

class TPen : public TGraphicsObject {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode v);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle v);
    int Width() const { return width_; }
    void SetWidth(int v);
    // Copies the values (not the change handler).
    void Assign(const TPen& other);

    bool operator==(const TPen& o) const
    {
        return color_ == o.color_ && mode_ == o.mode_ && style_ == o.style_ && width_ == o.width_;
    }

private:
    TColor color_ = clBlack;
    TPenMode mode_ = pmCopy;
    TPenStyle style_ = psSolid;
    int width_ = 1;
};

class TBrush : public TGraphicsObject {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle v);
    void Assign(const TBrush& other);

    bool operator==(const TBrush& o) const { return color_ == o.color_ && style_ == o.style_; }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

} // namespace pennaro
