#pragma once
// Plays a stream recorded by TReportFiler on screen: the current page as a
// picture inside a scroll box, on a grey desk with a margin around the page
// and a shadow below and to the right of it.

#include "ReportFiler.h"

#include <QImage>
#include <QScrollArea>
#include <functional>

class QLabel;

namespace pennaro {

class TFilePreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 10.0;
    static constexpr double kMaxZoom = 200.0;

    explicit TFilePreview(QWidget* parent = nullptr);
    ~TFilePreview() override;

    // The recorded stream (not owned, open for reading, seekable).
    QIODevice* Stream() const { return stream_; }
    void SetStream(QIODevice* stream) { stream_ = stream; }

    // Reads the stream and shows the first page; false when the stream holds
    // no valid recording.
    bool Start();
    // Leaves the page on screen empty.
    void Finish();
    bool Active() const { return active_; }

    int FirstPage() const { return 1; }
    int PageCount() const { return pages_.PageCount(); }
    int CurrentPage() const { return page_; }
    // Shows page n (FirstPage to PageCount; other numbers change nothing).
    void SetCurrentPage(int n);
    void RedrawPage();

    // Percent; 100 shows the paper at its true size at ScreenDpi.
    double ZoomFactor() const { return zoom_; }
    // Clamped to 10...200.
    void SetZoomFactor(double zoom);
    double ZoomInc() const { return zoomInc_; }
    void SetZoomInc(double v) { zoomInc_ = v; }
    void ZoomIn() { SetZoomFactor(zoom_ + zoomInc_); }
    void ZoomOut() { SetZoomFactor(zoom_ - zoomInc_); }
    // The factors at which the page width, or the whole page, with its
    // margins and shadow fills the scroll box.
    double ZoomPageWidthFactor() const;
    double ZoomPageFactor() const;
    void ZoomToPageWidth() { SetZoomFactor(ZoomPageWidthFactor()); }
    void ZoomToPage() { SetZoomFactor(ZoomPageFactor()); }

    // Margin around the page in percent of the page width, shadow in pixels.
    double MarginPercent() const { return marginPercent_; }
    void SetMarginPercent(double v) { marginPercent_ = v; }
    int ShadowDepth() const { return shadow_; }
    void SetShadowDepth(int v) { shadow_ = v; }
    // Screen pixels per inch at zoom 100 (the screen's logical resolution
    // unless set).
    double ScreenDpi() const { return screenDpi_; }
    void SetScreenDpi(double v) { screenDpi_ = v; }

    // Page n alone on white paper at the given zoom (a null image for a page
    // that is not there).
    QImage RenderPage(int n, double zoom) const;
    // The picture control showing the page (margins and shadow included).
    QLabel* PageControl() const { return pageLabel_; }

    std::function<void()> OnPageChange;
    std::function<void()> OnZoomChange;
    // A mouse press on the page.
    std::function<void(Qt::MouseButton)> OnPageMouseDown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Size of the page in screen pixels per zoom percent.
    QSizeF PagePixelsPerPercent() const;
    QSize AvailableSize() const;

    QIODevice* stream_ = nullptr;
    TRecordedPages pages_;
    QLabel* pageLabel_ = nullptr;
    bool active_ = false;
    int page_ = 0;
    double zoom_ = 100.0;
    double zoomInc_ = 10.0;
    double marginPercent_ = 2.5;
    int shadow_ = 5;
    double screenDpi_ = 96.0;
};

} // namespace pennaro
