/*
 * TSuperShape is a graphic control that draws a rectangle, rounded rectangle, ellipse, diamond,
 * star, triangle or many-sided polygon. The shape can have an offset shadow, a fill and an
 * outline, and is drawn on screen by Paint and on paper by PrintTo. StaticClass publishes the
 * properties for streaming. Most setters store a value and ask for a repaint, and some also reset
 * related values. CalcShapeRects splits the bounds into the shape and shadow rectangles that both
 * drawing paths use. Fill bitmaps are cached and rebuilt at paint time when their inputs differ.
 */
#include "SuperShape.h"

#include "platform/Numeric.h"
#include "platform/Published.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pennaro {

namespace {
// Published value names, handed to the Shape, SurfaceType and ShadowOrient enum properties in
// StaticClass.
constexpr const char* kShapeTypes[] = {"gstRectangle",    "gstRoundRect",     "gstEllipse",    "gstDiamond",
                                       "gstStar",         "gstTriangleLeft",  "gstTriangleRight",
                                       "gstTriangleUp",   "gstTriangleDown",  "gstPolyGon"};
constexpr const char* kSurfaceTypes[] = {"stBrushTransparent", "stBrushPattern", "stBrushImage", "stGradientFill"};
constexpr const char* kShadowOrients[] = {"soNone", "soLowerRight", "soUpperRight", "soUpperLeft", "soLowerLeft"};

// Whether the screen shows 256 colours or fewer; without a screen to ask,
// it is taken to.
bool ScreenOfFewColours()
{
    // A depth of 8 bits or fewer means 256 colours or fewer. With no primary screen the answer is
    // yes, which lets PrintTo assemble tiles into one bitmap in preview mode.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr || screen->depth() <= 8;
}
} // namespace

// Optional dialog hook. It gets a copy of the shape and the last bitmap path, may change both, and
// returns true to keep the changes; left empty, ShowProperties does nothing.
std::function<bool(TSuperShape&, QString&)> TSuperShape::PropertiesDialog;

NameList TSuperShape::ShapeTypeNames() { return kShapeTypes; }
NameList TSuperShape::SurfaceTypeNames() { return kSurfaceTypes; }
NameList TSuperShape::ShadowOrientNames() { return kShadowOrients; }

const TClassInfo& TSuperShape::StaticClass()
{
    using P = Published<TSuperShape>;
    using S = TSuperShape;
    const IdentTable* colors = &ColorIdents();
    // Built once, on the first call. Each entry pairs a name with a getter and, for all but Image,
    // a setter. The factory lambda creates a shape for a given owner.
    static const TClassInfo info(
        "TSuperShape", &TGGraphicControl::StaticClass(),
        [](TComponent* owner) -> TPersistent* { return new TSuperShape(owner); },
        {
            P::Integer("BackColor", &S::BackColor, &S::SetBackColor, std::nullopt, colors),
            P::Enum("FillDirection", &S::FillDirection, &S::SetFillDirection, FillDirectionNames()),
            P::Integer("ForeColor", &S::ForeColor, &S::SetForeColor, std::nullopt, colors),
            P::Integer("GradientToColor", &S::GradientToColor, &S::SetGradientToColor, std::nullopt, colors),
            P::Object("Image", &S::Image),
            P::Integer("InVectorPercent", &S::InVectorPercent, &S::SetInVectorPercent),
            P::Integer("OutlineColor", &S::OutlineColor, &S::SetOutlineColor, std::nullopt, colors),
            P::Enum("OutlineStyle", &S::OutlineStyle, &S::SetOutlineStyle, PenStyleNames()),
            P::Integer("OutlineWidth", &S::OutlineWidth, &S::SetOutlineWidth),
            P::Enum("Pattern", &S::Pattern, &S::SetPattern, BrushStyleNames()),
            P::Integer("RoundPerc", &S::RoundPerc, &S::SetRoundPerc),
            P::Integer("ShadowColor", &S::ShadowColor, &S::SetShadowColor, std::nullopt, colors),
            P::Integer("ShadowDepth", &S::ShadowDepth, &S::SetShadowDepth),
            P::Enum("ShadowOrient", &S::ShadowOrient, &S::SetShadowOrient, kShadowOrients),
            P::Enum("Shape", &S::Shape, &S::SetShape, kShapeTypes),
            P::Integer("StartingAngle", &S::StartingAngle, &S::SetStartingAngle),
            P::Enum("SurfaceType", &S::SurfaceType, &S::SetSurfaceType, kSurfaceTypes),
            P::Integer("Vectors", &S::Vectors, &S::SetVectors),
            P::String("LastBitmapFileNameandPath", &S::LastBitmapFileNameandPath, &S::SetLastBitmapFileNameandPath),
        });
    return info;
}

TSuperShape::TSuperShape(TComponent* owner) : TGGraphicControl(owner), image_(std::make_unique<TTextureBitmap>())
{
    // New shapes are 25 by 25 at their current position.
    SetBounds(Left(), Top(), 25, 25);
    // The captured this stays valid because image_ is owned by the control and dies with it.
    image_->OnChange = [this] { Invalidate(); };
}

TSuperShape::~TSuperShape() = default;

// ---------------------------------------------------------------------------
// Setters: each ignores an unchanged value; the fill bitmaps follow their
// inputs at the next paint.

void TSuperShape::SetBackColor(TColor v)
{
    if (v == backColor_)
        return;
    backColor_ = v;
    Invalidate();
}

void TSuperShape::SetFillDirection(TFillDirection v)
{
    if (v == fillDirection_)
        return;
    fillDirection_ = v;
    Invalidate();
}

void TSuperShape::SetForeColor(TColor v)
{
    if (v == foreColor_)
        return;
    foreColor_ = v;
    Invalidate();
}

void TSuperShape::SetGradientToColor(TColor v)
{
    if (v == gradientToColor_)
        return;
    gradientToColor_ = v;
    Invalidate();
}

// This setter never calls Invalidate itself; repainting is left to image_'s OnChange hook from the
// constructor.
void TSuperShape::SetImage(const TTextureBitmap* v)
{
    if (v == nullptr)
        image_->Clear();
    else
        image_->Assign(*v);
}

void TSuperShape::SetInVectorPercent(int v)
{
    // Values outside 0 to 100 are ignored. At 0 the inner vertices sit on the outer radius, and at
    // 100 they sit on the centre.
    if (v == inVectorPercent_ || v < 0 || v > 100)
        return;
    inVectorPercent_ = v;
    Invalidate();
}

void TSuperShape::SetOutlineColor(TColor v)
{
    if (v == outlineColor_)
        return;
    outlineColor_ = v;
    Invalidate();
}

void TSuperShape::SetOutlineStyle(TPenStyle v)
{
    if (v == outlineStyle_)
        return;
    outlineStyle_ = v;
    Invalidate();
}

void TSuperShape::SetOutlineWidth(int v)
{
    if (v == outlineWidth_)
        return;
    outlineWidth_ = v;
    Invalidate();
}

void TSuperShape::SetPattern(TBrushStyle v)
{
    if (v == pattern_)
        return;
    pattern_ = v;
    Invalidate();
}

void TSuperShape::SetRoundPerc(int v)
{
    if (v == roundPerc_)
        return;
    roundPerc_ = v;
    Invalidate();
}

void TSuperShape::SetShadowColor(TColor v)
{
    if (v == shadowColor_)
        return;
    shadowColor_ = v;
    Invalidate();
}

void TSuperShape::SetShadowDepth(int v)
{
    // The depth may be at most half the smaller side, judged by the size at the time of the call;
    // a 40 by 30 control accepts up to 15.
    if (v == shadowDepth_ || v > Div(Width(), 2) || v > Div(Height(), 2))
        return;
    shadowDepth_ = v;
    Invalidate();
}

void TSuperShape::SetShadowOrient(TShadowOrient v)
{
    if (v == shadowOrient_ || v < soNone || v > soLowerLeft)
        return;
    shadowOrient_ = v;
    Invalidate();
}

void TSuperShape::SetShape(TGPShapeType v)
{
    if (v == shape_)
        return;
    shape_ = v;
    // A new star gets points. An inner percentage of 0 becomes 50, fewer than 10 vectors become 10
    // (five points), and an angle of 90 puts vertex 0 straight above the centre.
    if (v == gstStar) {
        if (inVectorPercent_ == 0)
            SetInVectorPercent(50);
        if (vectors_ < 10)
            SetVectors(10);
        SetStartingAngle(90);
    }
    Invalidate();
}

void TSuperShape::SetStartingAngle(int v)
{
    if (v == startingAngle_ || v < 0 || v > 359)
        return;
    startingAngle_ = v;
    Invalidate();
}

void TSuperShape::SetSurfaceType(TSurfaceType v)
{
    if (v == surfaceType_)
        return;
    surfaceType_ = v;
    Invalidate();
    // Leaving the image surface clears the loaded image, so returning to it needs a new one.
    if (v != stBrushImage)
        image_->Clear();
    // With a transparent surface the shadow and pattern go, and a clear outline becomes solid;
    // otherwise Paint would draw no shadow, fill or outline at all.
    if (v == stBrushTransparent) {
        shadowOrient_ = soNone;
        pattern_ = bsClear;
        if (outlineStyle_ == psClear)
            SetOutlineStyle(psSolid);
    }
}

void TSuperShape::SetVectors(int v)
{
    if (v == vectors_ || v < 3 || v > 60)
        return;
    vectors_ = v;
    Invalidate();
}

// ---------------------------------------------------------------------------
// Geometry

TSuperShape::ShapeRects TSuperShape::CalcShapeRects() const
{
    const float z = Scale();
    const int sd = z != 1.0f ? Trunc(static_cast<long double>(z) * shadowDepth_) : shadowDepth_;
    // Half the outline width on each side keeps a pen centred on the edge inside the control.
    const int o = Div(outlineWidth_, 2);
    const int rw = Width() - outlineWidth_ + 1, bh = Height() - outlineWidth_ + 1;
    ShapeRects r;
    // A 100 by 60 control with outline 4 and depth 5 at scale 1 gives o = 2, right 97 and bottom
    // 57. For soLowerRight the shape is (2,2)-(92,52) and the shadow (7,7)-(97,57), equal
    // rectangles offset by the depth.
    switch (shadowOrient_) {
    case soNone: r.shape = {o, o, rw, bh}; break;
    case soLowerRight:
        r.shape = {o, o, rw - sd, bh - sd};
        r.shadow = {sd + o, sd + o, rw, bh};
        break;
    case soUpperRight:
        r.shape = {o, sd + o, rw - sd, bh};
        r.shadow = {sd + o, o, rw, bh - sd};
        break;
    case soUpperLeft:
        r.shape = {sd + o, sd + o, rw, bh};
        r.shadow = {o, o, rw - sd, bh - sd};
        break;
    case soLowerLeft:
        r.shape = {sd + o, o, rw, bh - sd};
        r.shadow = {o, sd + o, rw - sd, bh};
        break;
    }
    // A diamond's shadow falls sideways only.
    if (shape_ == gstDiamond) {
        if (shadowOrient_ == soLowerRight || shadowOrient_ == soUpperRight) {
            r.shape = {o, o, rw - sd, bh};
            r.shadow = {sd + o, o, rw, bh};
        } else if (shadowOrient_ == soUpperLeft || shadowOrient_ == soLowerLeft) {
            r.shape = {sd + o, o, rw, bh};
            r.shadow = {o, o, rw - sd, bh};
        }
    }
    return r;
}

bool TSuperShape::IsPolygon() const
{
    // This is a range test, so it counts on the values from gstDiamond to gstPolyGon being
    // contiguous and all drawn by OutlinePoints.
    return shape_ >= gstDiamond && shape_ <= gstPolyGon;
}

int TSuperShape::RoundCorner() const
{
    // Gives a diameter of roundPerc percent of the longer side: 100 by 60 at 20 percent gives 20.
    // RoundRect takes it as is, and Region halves it to a radius.
    return Trunc(std::max(Width(), Height()) * (roundPerc_ * 0.01));
}

QPolygon TSuperShape::OutlinePoints(int left, int top, int w, int h) const
{
    const int L = left, T = top;
    // Vertices lie in the w by h box at left, top, with w - 1 and h - 1 as the far edges. Each
    // triangle's apex sits at the middle of the box side it points to.
    switch (shape_) {
    case gstDiamond:
        return QPolygon({{L + Div(w, 2), T}, {L + w - 1, T + Div(h, 2)}, {L + Div(w, 2), T + h - 1}, {L, T + Div(h, 2)}});
    case gstTriangleLeft: return QPolygon({{L + w - 1, T}, {L + w - 1, T + h - 1}, {L, T + Div(h, 2)}});
    case gstTriangleRight: return QPolygon({{L, T}, {L + w - 1, T + Div(h, 2)}, {L, T + h - 1}});
    case gstTriangleUp: return QPolygon({{L + Div(w, 2), T}, {L, T + h - 1}, {L + w - 1, T + h - 1}});
    case gstTriangleDown: return QPolygon({{L, T}, {L + Div(w, 2), T + h - 1}, {L + w - 1, T}});
    case gstStar:
    case gstPolyGon: {
        // A radius below zero (boxes under 8 pixels) mirrors the vertices
        // through the centre, as the formula has it.
        const double radius = std::min(Div(w, 2), Div(h, 2)) - 4;
        const double inner = radius * ((100 - inVectorPercent_) * 0.01);
        QPolygon points;
        points.reserve(vectors_);
        // Vertex m lies at 360/vectors times m degrees, less the starting angle. Even m use the
        // outer radius and odd m the inner one, for polygons as well as stars. In a 100 by 100 box
        // the radius is 46 and, at 50 percent, the inner radius is 23. With angle 90, m = 0 lands
        // at (50, 4), above the centre.
        for (int m = 0; m < vectors_; ++m) {
            const double theta = (360.0 / vectors_ * m - startingAngle_) * std::numbers::pi / 180.0;
            const double rho = m % 2 == 0 ? radius : inner;
            points.append(QPoint(L + Div(w, 2) + Round(std::cos(theta) * rho), T + Div(h, 2) + Round(std::sin(theta) * rho)));
        }
        return points;
    }
    default: return {};
    }
}

QPainterPath TSuperShape::Region(const TRect& r) const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QRectF box(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    switch (shape_) {
    case gstRectangle: path.addRect(box); break;
    case gstEllipse: path.addEllipse(box); break;
    case gstRoundRect: path.addRoundedRect(box, RoundCorner() / 2.0, RoundCorner() / 2.0); break;
    default:
        if (IsPolygon()) {
            path.addPolygon(QPolygonF(OutlinePoints(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top)));
            path.closeSubpath();
        }
        break;
    }
    return path;
}

// ---------------------------------------------------------------------------
// Fill bitmaps

const QImage& TSuperShape::GradientBitmap()
{
    // Rebuilt only when the size, either colour or the direction differs from the cached values.
    // The returned reference stays valid until the next rebuild.
    FillCache& g = gradient_;
    if (g.width != Width() || g.height != Height() || g.a != backColor_ || g.b != gradientToColor_ ||
        g.direction != fillDirection_) {
        g.bitmap = BuildGradientBitmap(Width(), Height(), backColor_, gradientToColor_, fillDirection_);
        g.width = Width();
        g.height = Height();
        g.a = backColor_;
        g.b = gradientToColor_;
        g.direction = fillDirection_;
    }
    return g.bitmap;
}

const QImage& TSuperShape::PrintedBands()
{
    FillCache& g = printedBands_;
    // The strip is 256 by 1 or 1 by 256 whatever the shape's size, so size is no part of the key.
    // The null test forces the first build even when the colours match the cache's initial values.
    if (g.a != backColor_ || g.b != gradientToColor_ || g.direction != fillDirection_ || g.bitmap.isNull()) {
        const bool across = fillDirection_ == gdLeft || fillDirection_ == gdRight;
        g.bitmap = BuildGradientBitmap(across ? kGradientBands : 1, across ? 1 : kGradientBands, backColor_,
                                       gradientToColor_, fillDirection_);
        g.a = backColor_;
        g.b = gradientToColor_;
        g.direction = fillDirection_;
    }
    return g.bitmap;
}

const QImage& TSuperShape::SolidBitmap()
{
    FillCache& s = solid_;
    if (s.width != Width() || s.height != Height() || s.a != backColor_) {
        s.bitmap = BuildSolidBitmap(Width(), Height(), backColor_);
        s.width = Width();
        s.height = Height();
        s.a = backColor_;
    }
    return s.bitmap;
}

// ---------------------------------------------------------------------------
// Painting

void TSuperShape::DrawOutline(TCanvas& c, const TRect& r, int w, int h)
{
    switch (shape_) {
    case gstRectangle: c.Rectangle(r.Left, r.Top, r.Right, r.Bottom); break;
    case gstRoundRect: c.RoundRect(r.Left, r.Top, r.Right, r.Bottom, RoundCorner(), RoundCorner()); break;
    case gstEllipse: c.Ellipse(r.Left, r.Top, r.Right, r.Bottom); break;
    default:
        if (IsPolygon())
            c.Polygon(OutlinePoints(r.Left, r.Top, w, h));
        break;
    }
}

void TSuperShape::Paint()
{
    TCanvas& c = DrawCanvas();
    const ShapeRects rects = CalcShapeRects();
    const TRect& p = rects.shape;
    const int w = p.Right - p.Left, h = p.Bottom - p.Top;
    // The shadow is drawn first, with a solid brush and a one-pixel black edge, so the shape
    // painted next covers their overlap.
    if (shadowOrient_ != soNone) {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(shadowColor_);
        c.Pen().SetColor(clBlack);
        c.Pen().SetStyle(psSolid);
        c.Pen().SetMode(pmCopy);
        c.Pen().SetWidth(1);
        // Stars and polygons keep the shape's size, so the shadow is an
        // exact copy moved by the depth.
        DrawOutline(c, rects.shadow, w, h);
    }
    if (surfaceType_ != stBrushTransparent) {
        c.Brush().SetStyle(bsSolid);
        const QImage* bitmap = nullptr;
        QSize tile;
        // Pattern and gradient bitmaps are control-sized, so each fills as one tile; only images
        // repeat, with their tile scaled by the zoom.
        if (surfaceType_ == stBrushPattern) {
            bitmap = &SolidBitmap();
            tile = bitmap->size();
        } else if (surfaceType_ == stBrushImage) {
            bitmap = &image_->Image();
            const float z = Scale();
            tile = z != 1.0f ? QSize(Trunc(static_cast<long double>(bitmap->width()) * z),
                                     Trunc(static_cast<long double>(bitmap->height()) * z))
                             : bitmap->size();
        } else {
            bitmap = &GradientBitmap();
            tile = bitmap->size();
        }
        // A QRect built from two corner points includes both, hence Right - 1 and Bottom - 1 to
        // match the shape's exclusive far edges.
        if (shape_ == gstRectangle)
            c.BeginClipRect(QRect(QPoint(p.Left, p.Top), QPoint(p.Right - 1, p.Bottom - 1)));
        else
            c.BeginClipPath(Region(p));
        // Tiling covers the whole control from its origin, and the clip leaves only the shape.
        TileFill(c, *bitmap, Width(), Height(), tile);
        c.EndClip();
    }
    if (outlineStyle_ != psClear) {
        c.Brush().SetStyle(bsClear);
        c.Pen().SetColor(outlineColor_);
        c.Pen().SetStyle(outlineStyle_);
        c.Pen().SetMode(pmCopy);
        c.Pen().SetWidth(outlineWidth_);
        DrawOutline(c, p, w, h);
    }
    DrawSelectionMarks();
    BoundsChanged();
}

// ---------------------------------------------------------------------------
// Printing

void TSuperShape::PrintTo(TPrintSurface& report, double x, double y)
{
    const bool fewColours = ScreenOfFewColours();
    const double hdpi = report.XDPI(), vdpi = report.YDPI();
    // x and y are inches, as ix and iy show. sx and sy turn control pixels into printer dots: 600
    // dpi over 96 ppi gives 6.25.
    const double ppi = PixelsPerInch();
    const float sx = static_cast<float>(hdpi / ppi), sy = static_cast<float>(vdpi / ppi);
    const int marginX = Trunc(report.UnprintableLeft() * hdpi), marginY = Trunc(report.UnprintableTop() * vdpi);
    const int originX = Trunc(x * hdpi), originY = Trunc(y * vdpi);
    const int L = Trunc(static_cast<long double>(Left()) * sx) + originX;
    const int T = Trunc(static_cast<long double>(Top()) * sy) + originY;
    // The rectangle is inclusive: a control at Left 10, 40 wide, printed at x = 1 inch with sx
    // 6.25 gives L = 662 and a right edge of 912.
    const QRect dots(QPoint(L, T), QPoint(L + Round(static_cast<long double>(Width()) * sx),
                                          T + Round(static_cast<long double>(Height()) * sy)));
    auto ix = [&](int px) { return x + (Left() + px) / ppi; };
    auto iy = [&](int py) { return y + (Top() + py) / ppi; };
    auto toDots = [&](const QPolygon& points) {
        QPolygon out;
        out.reserve(points.size());
        for (const QPoint& p : points)
            out.append(QPoint(Trunc(static_cast<long double>(Left() + p.x()) * sx) + originX - marginX,
                              Trunc(static_cast<long double>(Top() + p.y()) * sy) + originY - marginY));
        return out;
    };
    const ShapeRects rects = CalcShapeRects();
    const TRect& p = rects.shape;
    const int w = p.Right - p.Left, h = p.Bottom - p.Top;
    const double corner = RoundCorner() / ppi;

    auto draw = [&](const TRect& r) {
        switch (shape_) {
        case gstRectangle: report.Rectangle(ix(r.Left), iy(r.Top), ix(r.Right), iy(r.Bottom)); break;
        case gstRoundRect:
            report.RoundRect(ix(r.Left), iy(r.Top), ix(r.Right), iy(r.Bottom), corner, corner);
            break;
        case gstEllipse: report.Ellipse(ix(r.Left), iy(r.Top), ix(r.Right), iy(r.Bottom)); break;
        default:
            if (IsPolygon())
                report.Polygon(toDots(OutlinePoints(r.Left, r.Top, w, h)));
            break;
        }
    };

    if (shadowOrient_ != soNone) {
        report.SetBrush(shadowColor_, bsSolid);
        report.SetPen(clBlack, psSolid, -1, pmCopy);
        draw(rects.shadow);
    }
    if (surfaceType_ != stBrushTransparent) {
        report.SetBrush(foreColor_, bsSolid);
        switch (shape_) {
        case gstRectangle: report.BeginClip(ix(p.Left), iy(p.Top), ix(p.Right), iy(p.Bottom)); break;
        case gstRoundRect:
            report.BeginClipRoundRect(ix(p.Left), iy(p.Top), ix(p.Right), iy(p.Bottom), corner, corner);
            break;
        case gstEllipse: report.BeginClipEllipse(ix(p.Left), iy(p.Top), ix(p.Right), iy(p.Bottom)); break;
        default: report.BeginClipPolygon(toDots(OutlinePoints(p.Left, p.Top, w, h))); break;
        }
        const bool assembled = fewColours && Panel() != nullptr && Panel()->PreviewMode();
        if (surfaceType_ == stGradientFill) {
            report.SetPen(clBlack, psSolid, -1, pmCopy);
            // The width adds one because dots is inclusive. The height reaches a quarter inch
            // further down, and the clip cuts whatever lies past the shape.
            const int bandWidth = dots.right() - dots.left() + 1;
            const int bandHeight = dots.bottom() - dots.top() + 1 + Trunc(vdpi * 0.25);
            // The 256 bands go as one bitmap of a pixel per band stretched
            // over the band area: the same bands within a dot as filling
            // each one, in one drawing that a PDF stores once for every
            // card of every sheet.
            report.StretchDraw(L / hdpi, T / vdpi, (L + bandWidth) / hdpi, (T + bandHeight) / vdpi, PrintedBands());
        } else {
            const QImage& bitmap = surfaceType_ == stBrushPattern ? SolidBitmap() : image_->Image();
            // Tiles are scaled to dots like the control; a side that rounds to 0 makes PrintTiles
            // draw nothing.
            const QSize tile(Round(static_cast<long double>(bitmap.width()) * sx),
                             Round(static_cast<long double>(bitmap.height()) * sy));
            PrintTiles(report, bitmap, dots, tile, assembled);
        }
        report.EndClip();
    }
    // The outline is sent even with a clear pen style. It comes after EndClip, so the clip does
    // not cut it.
    report.SetBrush(foreColor_, bsClear);
    report.SetPen(outlineColor_, outlineStyle_, -outlineWidth_, pmCopy);
    draw(p);
}

// ---------------------------------------------------------------------------
// Copies, the menu and the properties dialog

void TSuperShape::TakeLook(const TSuperShape& s)
{
    // Copies every published property except the bitmap path, through the setters, so their checks
    // and side effects apply in this order. SetShadowDepth is judged by this control's current
    // size.
    SetBackColor(s.BackColor());
    SetFillDirection(s.FillDirection());
    SetForeColor(s.ForeColor());
    SetGradientToColor(s.GradientToColor());
    SetImage(s.Image());
    SetInVectorPercent(s.InVectorPercent());
    SetOutlineColor(s.OutlineColor());
    SetOutlineStyle(s.OutlineStyle());
    SetOutlineWidth(s.OutlineWidth());
    SetPattern(s.Pattern());
    SetRoundPerc(s.RoundPerc());
    SetShadowColor(s.ShadowColor());
    SetShadowDepth(s.ShadowDepth());
    SetShadowOrient(s.ShadowOrient());
    // SetShape follows SetInVectorPercent, so a change to a star can still turn a copied 0 into
    // 50. StartingAngle and Vectors come after it and keep the source's values.
    SetShape(s.Shape());
    SetStartingAngle(s.StartingAngle());
    // Coming after the shadow, pattern and outline setters, a change to transparent overrides the
    // copied shadow orientation, pattern and a clear outline style.
    SetSurfaceType(s.SurfaceType());
    SetVectors(s.Vectors());
}

void TSuperShape::AssignShape(const TSuperShape& source)
{
    if (&source == this)
        return;
    // The size is set after the look, so the copied shadow depth is checked against this control's
    // size from before the copy.
    TakeLook(source);
    SetWidth(source.Width());
    SetHeight(source.Height());
}

void TSuperShape::ShowProperties()
{
    if (!PropertiesDialog)
        return;
    // The dialog works on an ownerless copy with the same look and size, so cancelling leaves this
    // shape and its bitmap path untouched.
    TSuperShape preview(nullptr);
    preview.AssignShape(*this);
    QString lastPath = lastBitmapPath_;
    if (!PropertiesDialog(preview, lastPath))
        return;
    // Only the look comes back, not the copy's size.
    TakeLook(preview);
    lastBitmapPath_ = lastPath;
    NotifyChanged();
}

void TSuperShape::Loaded()
{
    TGGraphicControl::Loaded();
    // Only a control with a context menu gets the Properties entry, added after the base class has
    // finished loading.
    if (TPopupMenu* m = ContextMenu()) {
        m->AddSeparator();
        m->Add(QStringLiteral("Properties"), [this] { ShowProperties(); });
    }
}

} // namespace pennaro
