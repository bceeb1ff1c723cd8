#pragma once
// The common core of the print engine: a page measured in inches from the
// paper's top-left edge, drawn through a QPainter on whatever device the
// concrete report opens (a printer, a recorded page, an image).
//
// A device position is
//   round(((x + origin x) * ScaleX * Zoom / 10000 - unprintable left) * dpi x)
// (halves to even), y likewise with the unprintable top margin, so a position
// is a true paper position whatever part of the sheet the device can reach.

#include "platform/PrintSurface.h"

#include "platform/FontFaces.h"

#include <QFont>
#include <QMarginsF>
#include <QPainterPath>
#include <QPen>
#include <QBrush>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QLabel;
class QPainter;
class QPicture;

namespace pennaro {

class TBaseReport : public TPrintSurface {
public:
    using TReportEvent = std::function<void(TBaseReport&)>;

    TBaseReport();
    ~TBaseReport() override;
    TBaseReport(const TBaseReport&) = delete;
    TBaseReport& operator=(const TBaseReport&) = delete;

    // --- Geometry -----------------------------------------------------------
    // Lengths are inches; the units factor is always 1.
    static constexpr double UnitsFactor() { return 1.0; }

    double XDPI() const override { return dpiX_; }
    double YDPI() const override { return dpiY_; }
    // Margins of the paper the device cannot reach, in inches.
    QMarginsF UnprintableMargins() const { return unprintable_; }
    double UnprintableLeft() const override { return unprintable_.left(); }
    double UnprintableTop() const override { return unprintable_.top(); }
    double UnprintableBottom() const { return unprintable_.bottom(); }

    QPointF Origin() const { return origin_; }
    void SetOrigin(double x, double y) { origin_ = QPointF(x, y); }
    // Percentages; 100 each when printing.
    double ScaleX() const { return scaleX_; }
    void SetScaleX(double v) { scaleX_ = v; }
    double ScaleY() const { return scaleY_; }
    void SetScaleY(double v) { scaleY_ = v; }
    double Zoom() const { return zoom_; }
    void SetZoom(double v) { zoom_ = v; }

    // Page margins for the caller's layout (they do not move the drawing).
    double MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(double v) { marginLeft_ = v; }
    double MarginTop() const { return marginTop_; }
    void SetMarginTop(double v) { marginTop_ = v; }
    double MarginRight() const { return marginRight_; }
    void SetMarginRight(double v) { marginRight_ = v; }
    double MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(double v) { marginBottom_ = v; }

    int XD(double x) const;
    int YD(double y) const;
    QPoint DevicePoint(double x, double y) const { return QPoint(XD(x), YD(y)); }
    // The device rectangle between two corners, the right and bottom edges
    // excluded.
    QRect DeviceRect(double x1, double y1, double x2, double y2) const;
    QRect DotRect(double x1, double y1, double x2, double y2) const override { return DeviceRect(x1, y1, x2, y2); }

    // --- Drawing --------------------------------------------------------------
    // width > 0: device pixels; width < 0: that many hundredths of an inch,
    // scaled like positions; never thinner than one device pixel.
    void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) override;
    void SetBrush(TColor color, TBrushStyle style, const QImage* bitmap = nullptr) override;
    int PenWidthPixels(int width) const;
    // The pen width in device pixels as the last SetPen gave it.
    int PenWidthPixels() const { return penWidth_; }

    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) override;
    void Ellipse(double x1, double y1, double x2, double y2) override;
    void StretchDraw(double x1, double y1, double x2, double y2, const QImage& bitmap) override;
    void Polygon(const QPolygon& dots) override;
    void FillRect(const QRect& dots) override;
    // Drawing from BeginClip to EndClip stays inside the device rectangle of
    // the two corners (within any clip already in force). Pairs may nest.
    void BeginClip(double x1, double y1, double x2, double y2) override;
    void BeginClipEllipse(double x1, double y1, double x2, double y2) override;
    void BeginClipRoundRect(double x1, double y1, double x2, double y2, double cornerWidth,
                            double cornerHeight) override;
    void BeginClipPolygon(const QPolygon& dots) override;
    void BeginClipPath() override;
    void EndClip() override;

    void SetFont(const QString& name, double points, TFontStyles styles, TColor color) override;
    void SetTextTransparent(bool transparent) override { textTransparent_ = transparent; }
    double LineHeight() const override;
    void PrintAt(double x, double baselineY, const QString& text) override;
    void BeginPath() override;
    void EndPath() override { pathOpen_ = false; }
    void StrokePath() override;
    // The picture stretched into the device rectangle of the two corners.
    void PlayPicture(double x1, double y1, double x2, double y2, const QPicture& picture);
    void StretchPicture(double x1, double y1, double x2, double y2, QSize size, const PictureDrawing& draw) override;

    // The painter of the page being drawn (null outside a job or once the
    // job was aborted), for drawing the engine has no operation for; its
    // coordinates are device pixels as XD and YD give them.
    QPainter* Painter() const;

    // --- The job --------------------------------------------------------------
    // Runs the before-print event, opens the device, runs the print event
    // (once per copy the driver does not make itself) and completes the
    // pages. False when the device could not be opened or the job was
    // aborted.
    bool Execute();
    bool Printing() const { return printing_; }

    // Pages count from 1 in every job.
    int CurrentPage() const { return page_; }
    // Ends the page and starts the next. After an abort only the page number
    // advances, so a caller's page loop still reaches its end.
    void NewPage();
    // Every drawing call after this does nothing.
    void Abort();
    bool Aborted() const { return aborted_; }

    int Copies() const { return copies_; }
    // The driver makes the copies when it can make that many; otherwise the
    // print event runs once per copy inside the one job.
    void SetCopies(int n);
    // Most copies the driver makes of a job; 1 when it makes none.
    virtual int MaxCopies() const { return 1; }
    bool DriverMakesCopies() const { return copies_ > 1 && copies_ < MaxCopies(); }

    int FirstPage() const { return firstPage_; }
    void SetFirstPage(int v) { firstPage_ = v; }
    int LastPage() const { return lastPage_; }
    void SetLastPage(int v) { lastPage_ = v; }

    virtual QString DeviceName() const { return {}; }
    virtual QString DriverName() const { return {}; }
    virtual QString PortName() const { return {}; }

    // --- Status ---------------------------------------------------------------
    QLabel* StatusLabel() const { return statusLabel_; }
    void SetStatusLabel(QLabel* label) { statusLabel_ = label; }
    QString StatusFormat() const { return statusFormat_; }
    void SetStatusFormat(const QString& v) { statusFormat_ = v; }
    QStringList& StatusText() { return statusText_; }
    const QStringList& StatusText() const { return statusText_; }
    // StatusFormat with its codes filled in: %% a percent sign; %0..%9 that
    // line of StatusText (nothing when missing); %P the current page; %F and
    // %L the first and last page; %D, %R, %T the device, driver and port
    // name. Letters in either case; any other "%" is kept as it stands.
    QString ExpandStatus() const;
    // Shows the expanded status in StatusLabel ("\r" breaks lines).
    void UpdateStatus();

    // --- Events ---------------------------------------------------------------
    TReportEvent OnBeforePrint;
    TReportEvent OnPrint;
    TReportEvent OnAfterPrint;

protected:
    // Device pixels per inch and the unreachable margins of the paper.
    void SetDeviceMetrics(double dpiX, double dpiY, const QMarginsF& unprintable);
    // The painter the drawing goes to (not owned); null for none.
    void SetPainter(QPainter* painter);
    // Prepares a painter for a page: the lossless picture hint and the shift
    // that puts device pixel (0, 0) at the printable corner when the painter's
    // own origin is the paper's corner.
    void PreparePainter(QPainter& painter, bool originAtPaperCorner) const;

    // The device's side of a job. BeginDocument opens the device and calls
    // SetPainter; EndDocument closes it (also after an abort or a failure)
    // and says whether the document was delivered whole.
    virtual bool BeginDocument() { return painter_ != nullptr; }
    virtual void BeginNextPage() {}
    virtual bool EndDocument() { return true; }
    virtual void AbortDocument() {}
    virtual void PassCopiesToDriver(int /*copies*/) {}

private:
    bool CanDraw() const;
    void ApplyPenAndBrush();
    // Starts a clip of the path in device pixels (within the current clip).
    void PushClip(const QPainterPath& devicePath);

    double dpiX_ = 96.0, dpiY_ = 96.0;
    QMarginsF unprintable_;
    QPointF origin_;
    double scaleX_ = 100.0, scaleY_ = 100.0, zoom_ = 100.0;
    double marginLeft_ = 0.0, marginTop_ = 0.0, marginRight_ = 0.0, marginBottom_ = 0.0;

    QPainter* painter_ = nullptr;
    QPen pen_;
    QBrush brush_;
    int penWidth_ = 1;
    bool penClear_ = false;
    QPoint pos_;
    // One entry per BeginClip not yet ended: whether it saved the painter.
    std::vector<bool> clipSaved_;

    QFont font_;
    TFontFace face_;
    TColor fontColor_ = clBlack;
    bool textTransparent_ = true;
    QPainterPath path_;
    bool pathOpen_ = false;

    bool printing_ = false;
    bool aborted_ = false;
    int page_ = 1;
    int copies_ = 1;
    int firstPage_ = 1;
    int lastPage_ = 9999;

    QLabel* statusLabel_ = nullptr;
    QString statusFormat_;
    QStringList statusText_;
};

} // namespace pennaro
