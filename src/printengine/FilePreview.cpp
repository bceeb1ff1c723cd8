/*
 * Shows one page of a recorded report in a scroll area, on a dark desk with a margin and a drop
 * shadow. Start has TRecordedPages index the stream and then shows page 1. SetCurrentPage and
 * SetZoomFactor update page_ or zoom_ and call RedrawPage. RedrawPage renders the page with
 * RenderPage, composes it onto a desk pixmap and puts that on the label. The two zoom-to-fit
 * factors come from the paper size, screen DPI, margin and shadow, and mouse presses on the label
 * reach OnPageMouseDown through the event filter.
 */
#include "FilePreview.h"

#include "platform/Numeric.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace pennaro {

TFilePreview::TFilePreview(QWidget* parent) : QScrollArea(parent)
{
    // Replaces the 96 default with the widget's logical DPI; SetScreenDpi can still override it
    // afterwards.
    screenDpi_ = logicalDpiX();
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    pageLabel_ = new QLabel;
    pageLabel_->setBackgroundRole(QPalette::Dark);
    // Without this filter, presses on the label would never reach eventFilter.
    pageLabel_->installEventFilter(this);
    setWidget(pageLabel_);
}

TFilePreview::~TFilePreview() = default;

bool TFilePreview::Start()
{
    // Clearing first means a failed Read leaves the preview inactive and blank rather than still
    // showing the previous recording.
    Finish();
    if (!pages_.Read(stream_))
        return false;
    active_ = true;
    // With zero pages, SetCurrentPage(1) below is rejected, so page_ stays 0 and RedrawPage is
    // never asked to draw.
    page_ = 0;
    SetCurrentPage(FirstPage());
    return true;
}

void TFilePreview::Finish()
{
    active_ = false;
    page_ = 0;
    pages_ = TRecordedPages();
    pageLabel_->setPixmap(QPixmap());
    pageLabel_->resize(0, 0);
}

void TFilePreview::SetCurrentPage(int n)
{
    // Rejected numbers return before OnPageChange, but asking for the current page again still
    // redraws and fires the callback.
    if (!active_ || n < FirstPage() || n > PageCount())
        return;
    page_ = n;
    RedrawPage();
    if (OnPageChange)
        OnPageChange();
}

void TFilePreview::SetZoomFactor(double zoom)
{
    // Clamping comes before the comparison, so ZoomIn at 200 gives 200 == zoom_ and returns
    // without a redraw or callback.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    RedrawPage();
    if (OnZoomChange)
        OnZoomChange();
}

QSizeF TFilePreview::PagePixelsPerPercent() const
{
    // With nothing loaded, Letter is assumed: at 96 DPI that is 8.5*96/100 = 8.16 by 10.56 pixels
    // per percent.
    const QSizeF paper = active_ ? pages_.PaperSizeInches() : QSizeF(8.5, 11.0);
    return paper * screenDpi_ / 100.0;
}

QSize TFilePreview::AvailableSize() const
{
    return QSize(width() - 2 * frameWidth(), height() - 2 * frameWidth());
}

double TFilePreview::ZoomPageWidthFactor() const
{
    const QSizeF page = PagePixelsPerPercent();
    const QSize box = AvailableSize();
    // The margin is a percent of the page width on both axes, matching RedrawPage; e.g. 8.16*1.05
    // = 8.568, so an 800-pixel box with shadow 5 gives 795/8.568 ≈ 92.8.
    const double across = page.width() * (1.0 + 2.0 * marginPercent_ / 100.0);
    const double down = page.height() + page.width() * 2.0 * marginPercent_ / 100.0;
    double zoom = (box.width() - shadow_) / across;
    // The check uses the zoom computed without a scroll bar; if the desk then overflows
    // vertically, the bar's width is subtracted and the zoom recomputed.
    if (zoom * down + shadow_ > box.height()) {
        // The page is taller than the box: the vertical scroll bar takes
        // its share of the width.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        zoom = (box.width() - bar - shadow_) / across;
    }
    return zoom;
}

double TFilePreview::ZoomPageFactor() const
{
    constexpr int kSpare = 4;
    const QSizeF page = PagePixelsPerPercent();
    const QSize box = AvailableSize();
    const double across = page.width() * (1.0 + 2.0 * marginPercent_ / 100.0);
    const double down = page.height() + page.width() * 2.0 * marginPercent_ / 100.0;
    // Takes the smaller of the width fit and the height fit, so the whole desk fits on both axes.
    return std::min((box.width() - kSpare - shadow_) / across, (box.height() - kSpare - shadow_) / down);
}

QImage TFilePreview::RenderPage(int n, double zoom) const
{
    QPicture picture;
    if (!active_ || !pages_.LoadPage(n, picture))
        return {};
    // E.g. 96 DPI at zoom 150 gives 144 pixels per inch.
    const double pixelsPerInch = screenDpi_ * zoom / 100.0;
    const QSizeF paper = pages_.PaperSizeInches();
    // At least one pixel per side, so a tiny zoom never asks for an empty image.
    QImage image(std::max(1, Round(paper.width() * pixelsPerInch)), std::max(1, Round(paper.height() * pixelsPerInch)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // A recorded page sizes its text for the recording device's resolution;
    // replayed on an image of another one, text would come out too large or
    // too small. The image takes the recording's resolution; the scale
    // below does the zooming.
    image.setDotsPerMeterX(Round(picture.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(Round(picture.logicalDpiY() / 0.0254));
    QPainter p(&image);
    // The picture holds recording-device pixels; e.g. a 600 DPI recording shown at 96 pixels per
    // inch is scaled by 0.16, and no scale is applied when the rates match.
    if (pixelsPerInch != pages_.XDPI() || pixelsPerInch != pages_.YDPI()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.scale(pixelsPerInch / pages_.XDPI(), pixelsPerInch / pages_.YDPI());
    }
    p.drawPicture(0, 0, picture);
    return image;
}

void TFilePreview::RedrawPage()
{
    // Covers the zero-page case left by Start.
    if (!active_ || page_ < FirstPage()) {
        pageLabel_->setPixmap(QPixmap());
        return;
    }
    const QImage page = RenderPage(page_, zoom_);
    // A page that fails to load keeps whatever pixmap was shown before.
    if (page.isNull())
        return;
    // E.g. an 816-pixel-wide page at 2.5% gives a margin of Round(20.4) = 20.
    const int margin = Round(page.width() * marginPercent_ / 100.0);
    QPixmap desk(page.width() + 2 * margin + shadow_, page.height() + 2 * margin + shadow_);
    desk.fill(palette().color(QPalette::Dark));
    {
        QPainter p(&desk);
        // The black rectangle is offset by the shadow depth and drawn first, so the page covers it
        // except for a strip along the right and bottom edges.
        p.fillRect(margin + shadow_, margin + shadow_, page.width(), page.height(), Qt::black);
        p.drawImage(margin, margin, page);
    }
    pageLabel_->setPixmap(desk);
    pageLabel_->resize(desk.size());
}

bool TFilePreview::eventFilter(QObject* watched, QEvent* event)
{
    // The press is consumed only when a callback is set; otherwise normal handling continues.
    if (watched == pageLabel_ && event->type() == QEvent::MouseButtonPress && OnPageMouseDown) {
        OnPageMouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace pennaro
