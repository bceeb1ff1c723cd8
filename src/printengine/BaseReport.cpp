/*
 * Draws a page measured in inches through a borrowed QPainter and runs the print job around it.
 * Every position goes through XD and YD, and every drawing call first checks CanDraw, so nothing
 * reaches the device before a painter is set or after Abort. Pen, brush, font and the current
 * point are stored here and handed to the painter on each call, because PrintAt leaves its own pen
 * on the painter. Clip calls keep a stack of whether each one saved the painter. Execute calls the
 * virtual device hooks in a fixed order: BeginDocument, which must call SetPainter, then
 * BeginNextPage between copies, then EndDocument.
 */
#include "BaseReport.h"

#include "platform/Font.h"
#include "platform/Numeric.h"

#include <QImage>
#include <QLabel>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>

namespace pennaro {

TBaseReport::TBaseReport()
{
    pen_ = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    brush_ = QBrush(Qt::white);
}

TBaseReport::~TBaseReport() = default;

void TBaseReport::SetDeviceMetrics(double dpiX, double dpiY, const QMarginsF& unprintable)
{
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    unprintable_ = unprintable;
}

void TBaseReport::SetPainter(QPainter* painter)
{
    painter_ = painter;
    // Any saves recorded under the previous painter cannot be restored on this one, so the clip
    // stack starts empty.
    clipSaved_.clear();
}

void TBaseReport::PreparePainter(QPainter& painter, bool originAtPaperCorner) const
{
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.resetTransform();
    // XD subtracts the unprintable margin, so pixel 0 is the printable corner; for example, 0.25
    // inch at 600 dpi shifts the painter by 150 pixels.
    if (originAtPaperCorner)
        painter.translate(unprintable_.left() * dpiX_, unprintable_.top() * dpiY_);
}

QPainter* TBaseReport::Painter() const
{
    return CanDraw() ? painter_ : nullptr;
}

bool TBaseReport::CanDraw() const
{
    return painter_ != nullptr && !aborted_;
}

// ---------------------------------------------------------------------------
// Positions and pens

int TBaseReport::XD(double x) const
{
    // For example, x = 1 with origin 0, scale 100 and zoom 100 gives 1 inch; minus a 0.25 inch
    // margin that is 0.75, which at 600 dpi gives pixel 450.
    return Round(((static_cast<long double>(x) + origin_.x()) * scaleX_ * zoom_ / 10000.0L - unprintable_.left())
                 * dpiX_);
}

int TBaseReport::YD(double y) const
{
    return Round(((static_cast<long double>(y) + origin_.y()) * scaleY_ * zoom_ / 10000.0L - unprintable_.top())
                 * dpiY_);
}

QRect TBaseReport::DeviceRect(double x1, double y1, double x2, double y2) const
{
    // QRect's bottom-right corner is inclusive, so a span from 0 to 1 inch at 96 dpi covers pixels
    // 0..95, which is 96 pixels wide.
    return QRect(DevicePoint(x1, y1), DevicePoint(x2, y2) - QPoint(1, 1));
}

int TBaseReport::PenWidthPixels(int width) const
{
    int px = width;
    // Hundredths of an inch, scaled like a position: -50 at 600 dpi, scale 100 and zoom 100 gives
    // 50 * 600 * 10000 / 1000000 = 300 pixels. A width of 0 ends up as 1.
    if (width < 0)
        px = Round(-static_cast<long double>(width) * dpiX_ * scaleX_ * zoom_ / 1000000.0L);
    return std::max(1, px);
}

void TBaseReport::SetPen(TColor color, TPenStyle style, int width, TPenMode mode)
{
    penWidth_ = PenWidthPixels(width);
    // The drawing calls read penClear_: shapes then get no outline, and LineTo and StrokePath draw
    // nothing.
    penClear_ = style == psClear || mode == pmNop;
    Qt::PenStyle qs = Qt::SolidLine;
    switch (style) {
    case psDash: qs = Qt::DashLine; break;
    case psDot: qs = Qt::DotLine; break;
    case psDashDot: qs = Qt::DashDotLine; break;
    case psDashDotDot: qs = Qt::DashDotDotLine; break;
    case psClear: qs = Qt::NoPen; break;
    default: break;
    }
    // pmBlack and pmWhite replace the given colour; every other mode keeps it.
    QColor c = ToQColor(mode == pmBlack ? clBlack : mode == pmWhite ? clWhite : color);
    pen_ = QPen(c, penWidth_, qs, Qt::SquareCap, Qt::MiterJoin);
}

void TBaseReport::SetBrush(TColor color, TBrushStyle style, const QImage* bitmap)
{
    if (bitmap != nullptr && !bitmap->isNull()) {
        // A usable bitmap wins over colour and style; a null one falls back to the colour brush.
        brush_ = QBrush(*bitmap);
        return;
    }
    brush_ = QBrush(ToQColor(color), ToQtBrushStyle(style));
}

// ---------------------------------------------------------------------------
// Drawing

void TBaseReport::ApplyPenAndBrush()
{
    painter_->setPen(penClear_ ? QPen(Qt::NoPen) : pen_);
    painter_->setBrush(brush_);
}

void TBaseReport::MoveTo(double x, double y)
{
    pos_ = DevicePoint(x, y);
}

void TBaseReport::LineTo(double x, double y)
{
    QPoint to = DevicePoint(x, y);
    if (CanDraw() && !penClear_) {
        QPen flat = pen_;
        // Flat caps end the line exactly at its two points; the stored square cap would reach half
        // the pen width past each end.
        flat.setCapStyle(Qt::FlatCap);
        painter_->setPen(flat);
        painter_->setBrush(brush_);
        painter_->drawLine(pos_, to);
    }
    // The current point moves even when nothing was drawn, so the next LineTo starts from the
    // right place.
    pos_ = to;
}

void TBaseReport::Rectangle(double x1, double y1, double x2, double y2)
{
    if (!CanDraw())
        return;
    ApplyPenAndBrush();
    painter_->drawRect(DeviceRect(x1, y1, x2, y2));
}

void TBaseReport::RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight)
{
    if (!CanDraw())
        return;
    ApplyPenAndBrush();
    // The corner sizes are inches, halved into radii in device pixels.
    painter_->drawRoundedRect(DeviceRect(x1, y1, x2, y2), cornerWidth * dpiX_ / 2.0, cornerHeight * dpiY_ / 2.0);
}

void TBaseReport::Ellipse(double x1, double y1, double x2, double y2)
{
    if (!CanDraw())
        return;
    ApplyPenAndBrush();
    painter_->drawEllipse(DeviceRect(x1, y1, x2, y2));
}

void TBaseReport::StretchDraw(double x1, double y1, double x2, double y2, const QImage& bitmap)
{
    if (!CanDraw() || bitmap.isNull())
        return;
    painter_->drawImage(DeviceRect(x1, y1, x2, y2), bitmap);
}

void TBaseReport::Polygon(const QPolygon& dots)
{
    if (!CanDraw() || dots.size() < 2)
        return;
    ApplyPenAndBrush();
    painter_->drawPolygon(dots, Qt::WindingFill);
}

void TBaseReport::FillRect(const QRect& dots)
{
    if (!CanDraw() || dots.isEmpty())
        return;
    // Only the brush fills the rectangle, with no outline; the rectangle is already in device
    // pixels.
    painter_->fillRect(dots, brush_);
}

void TBaseReport::BeginClip(double x1, double y1, double x2, double y2)
{
    const bool save = CanDraw();
    // An entry is pushed even when nothing is saved, so each EndClip pops exactly its own Begin's
    // entry and restores only when that Begin saved.
    clipSaved_.push_back(save);
    if (!save)
        return;
    painter_->save();
    // Saving before clipping lets EndClip's restore bring the earlier clip back; intersecting
    // makes nested clips narrow each other.
    painter_->setClipRect(DeviceRect(x1, y1, x2, y2), Qt::IntersectClip);
}

void TBaseReport::PushClip(const QPainterPath& devicePath)
{
    const bool save = CanDraw();
    clipSaved_.push_back(save);
    if (!save)
        return;
    painter_->save();
    painter_->setClipPath(devicePath, Qt::IntersectClip);
}

void TBaseReport::BeginClipEllipse(double x1, double y1, double x2, double y2)
{
    QPainterPath path;
    path.addEllipse(QRectF(DeviceRect(x1, y1, x2, y2)));
    PushClip(path);
}

void TBaseReport::BeginClipRoundRect(double x1, double y1, double x2, double y2, double cornerWidth,
                                     double cornerHeight)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(DeviceRect(x1, y1, x2, y2)), cornerWidth * dpiX_ / 2.0, cornerHeight * dpiY_ / 2.0);
    PushClip(path);
}

void TBaseReport::BeginClipPolygon(const QPolygon& dots)
{
    QPainterPath path;
    // Winding fill matches the rule Polygon draws with.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(dots));
    path.closeSubpath();
    PushClip(path);
}

void TBaseReport::BeginClipPath()
{
    // Clips to the outlines collected since BeginPath, such as text that PrintAt added while the
    // path was open.
    PushClip(path_);
}

// ---------------------------------------------------------------------------
// Text and paths

void TBaseReport::SetFont(const QString& name, double points, TFontStyles styles, TColor color)
{
    TFont f;
    f.SetName(name);
    // Only bold, italic and underline are kept; any other style bits are dropped.
    f.SetStyle(styles & ((1u << fsBold) | (1u << fsItalic) | (1u << fsUnderline)));
    // The character height in device pixels; no font is taller than a page.
    const long double px = std::clamp<long double>(points * static_cast<long double>(dpiY_) / 72.0L, 1.0L, 100000.0L);
    // For example, 12 points at 600 dpi gives 100 device pixels, passed negated.
    font_ = DrawingFont(f, -Round(px));
    face_ = ResolveFace(name);
    fontColor_ = color;
}

double TBaseReport::LineHeight() const
{
    // The height in device pixels, divided back into inches.
    return QFontMetricsF(font_).height() / dpiY_;
}

void TBaseReport::PrintAt(double x, double baselineY, const QString& text)
{
    const QString drawn = TextForFace(face_, text);
    const QPointF at(XD(x), YD(baselineY));
    // While a path is open, text becomes outlines in path_ and nothing is drawn; this works even
    // without a painter.
    if (pathOpen_) {
        QPainterPath glyphs;
        glyphs.addText(at, font_, drawn);
        // On a printer's grid the outlines' points go to whole dots: no
        // device shows finer, and a PDF stores whole numbers in a third of
        // the space of fractions, every card over again.
        if (std::min(dpiX_, dpiY_) >= 300)
            for (int i = 0; i < glyphs.elementCount(); ++i) {
                const QPainterPath::Element e = glyphs.elementAt(i);
                glyphs.setElementPositionAt(i, std::nearbyint(e.x), std::nearbyint(e.y));
            }
        path_.addPath(glyphs);
        return;
    }
    if (!CanDraw() || drawn.isEmpty())
        return;
    painter_->setFont(font_);
    // Opaque text first fills its cell with the brush colour: from the ascent above the baseline,
    // as wide as the text's advance and one line high.
    if (!textTransparent_) {
        const QFontMetricsF m(font_);
        const QRectF cell(at.x(), at.y() - m.ascent(), m.horizontalAdvance(drawn), m.height());
        painter_->fillRect(cell, brush_.color());
    }
    // This leaves the font colour as the painter's pen; the shape calls set pen and brush again
    // before they draw.
    painter_->setPen(ToQColor(fontColor_));
    painter_->drawText(at, drawn);
}

void TBaseReport::BeginPath()
{
    path_ = QPainterPath();
    path_.setFillRule(Qt::WindingFill);
    pathOpen_ = true;
}

void TBaseReport::StrokePath()
{
    if (!CanDraw() || penClear_)
        return;
    // path_ is not cleared here, so calling StrokePath twice strokes the same outlines twice.
    painter_->strokePath(path_, pen_);
}

void TBaseReport::EndClip()
{
    if (clipSaved_.empty())
        return;
    const bool saved = clipSaved_.back();
    clipSaved_.pop_back();
    // An aborted job may have closed its painter already.
    if (saved && painter_ != nullptr && painter_->isActive())
        painter_->restore();
}

void TBaseReport::PlayPicture(double x1, double y1, double x2, double y2, const QPicture& picture)
{
    if (!CanDraw())
        return;
    const QRect source = picture.boundingRect();
    if (source.isEmpty())
        return;
    const QRect target = DeviceRect(x1, y1, x2, y2);
    painter_->save();
    painter_->translate(target.left(), target.top());
    // The picture's bounding box is mapped onto the target; for example, a 200 x 100 source into a
    // 400 x 100 target scales by 2 and 1.
    painter_->scale(static_cast<double>(target.width()) / source.width(),
                    static_cast<double>(target.height()) / source.height());
    // The negative offset brings the source's corner, which need not be at 0, to the target's
    // corner.
    painter_->drawPicture(-source.left(), -source.top(), picture);
    painter_->restore();
}

void TBaseReport::StretchPicture(double x1, double y1, double x2, double y2, QSize size, const PictureDrawing& draw)
{
    if (!CanDraw() || size.isEmpty() || !draw)
        return;
    const QRect target = DeviceRect(x1, y1, x2, y2);
    painter_->save();
    painter_->translate(target.left(), target.top());
    // size is the extent of the drawing's own coordinates that is stretched over the target.
    painter_->scale(static_cast<double>(target.width()) / size.width(),
                    static_cast<double>(target.height()) / size.height());
    draw(*painter_);
    painter_->restore();
}

// ---------------------------------------------------------------------------
// The job

bool TBaseReport::Execute()
{
    aborted_ = false;
    page_ = 1;
    if (OnBeforePrint)
        OnBeforePrint(*this);
    // OnBeforePrint may call Abort to cancel the job before the device is opened.
    if (aborted_)
        return false;
    if (!BeginDocument())
        return false;
    printing_ = true;
    try {
        // For example, 3 copies that the driver does not make give 3 runs of OnPrint in one
        // document.
        const int passes = copies_ > 1 && !DriverMakesCopies() ? copies_ : 1;
        for (int pass = 0; pass < passes && !aborted_; ++pass) {
            // Every copy after the first starts on a new page and counts its pages from 1 again.
            if (pass > 0)
                BeginNextPage();
            page_ = 1;
            UpdateStatus();
            if (OnPrint)
                OnPrint(*this);
        }
        if (OnAfterPrint)
            OnAfterPrint(*this);
    } catch (...) {
        // The device is closed even when an event throws, and the exception then passes on to the
        // caller.
        printing_ = false;
        EndDocument();
        throw;
    }
    printing_ = false;
    // EndDocument runs whether or not the job was aborted, and its result counts only when there
    // was no abort.
    const bool delivered = EndDocument();
    return !aborted_ && delivered;
}

void TBaseReport::NewPage()
{
    if (!aborted_ && printing_)
        BeginNextPage();
    // The page number advances even after an abort, so the caller's page loop still reaches its
    // end.
    ++page_;
    UpdateStatus();
}

void TBaseReport::Abort()
{
    // A second Abort returns here, so AbortDocument runs at most once per job.
    if (aborted_)
        return;
    aborted_ = true;
    if (printing_)
        AbortDocument();
}

void TBaseReport::SetCopies(int n)
{
    copies_ = std::max(1, n);
    // For example, 3 copies with MaxCopies 1 are not made by the driver, so the driver is told 1
    // and Execute runs the print event 3 times.
    PassCopiesToDriver(DriverMakesCopies() ? copies_ : 1);
}

// ---------------------------------------------------------------------------
// Status

QString TBaseReport::ExpandStatus() const
{
    QString out;
    const QString& f = statusFormat_;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        // Ordinary characters, and a "%" at the very end, are copied unchanged.
        if (c != QLatin1Char('%') || i + 1 >= f.size()) {
            out += c;
            continue;
        }
        const QChar code = f.at(i + 1);
        if (code == QLatin1Char('%')) {
            out += QLatin1Char('%');
        } else if (code >= QLatin1Char('0') && code <= QLatin1Char('9')) {
            const int line = code.unicode() - '0';
            // "%2" gives statusText_[2]; a missing line gives nothing.
            if (line < statusText_.size())
                out += statusText_.at(line);
        } else {
            switch (code.toUpper().unicode()) {
            case 'P': out += QString::number(page_); break;
            case 'F': out += QString::number(firstPage_); break;
            case 'L': out += QString::number(lastPage_); break;
            case 'D': out += DeviceName(); break;
            case 'R': out += DriverName(); break;
            case 'T': out += PortName(); break;
            default:
                out += c;
                // An unknown code keeps its "%" and does not skip, so "%x" stays "%x".
                continue; // the next character is ordinary text
            }
        }
        // Skips the code character after a code that was filled in.
        ++i;
    }
    return out;
}

void TBaseReport::UpdateStatus()
{
    if (statusLabel_ == nullptr)
        return;
    QString text = ExpandStatus();
    // "\r\n" is replaced first, so it becomes one line break rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    statusLabel_->setText(text);
}

} // namespace pennaro
