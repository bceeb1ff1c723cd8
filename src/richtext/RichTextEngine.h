#pragma once
// The rich text engine that paints documents: the main window holds one,
// named MASTERWPRICHTEXT, which every rich text element loads with its
// document, page and zoom before it paints. The page is laid out at its size
// at zoom 1 and the painting is scaled, so the lines break at the same words
// at every zoom.

#include "platform/Canvas.h"
#include "platform/Component.h"

#include <QColor>
#include <QRect>

class QPainter;
class QTextDocument;

namespace pennaro {

class TRichTextStorage;

// Page size and margins in twips.
struct TRichPage {
    int Width = 12240, Height = 15840;
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRichPage&) const = default;
};

// Lays out a document for a page: its text width is the page's less the
// margins, in pixels at zoom 1; wrapping as asked. Lays out again only when
// something changed.
void LayOutForPage(QTextDocument& doc, const TRichPage& page, bool wordWrap);

// Paints the first page of a laid-out document into the target rectangle of
// the painter, zoomed, without background.
void PaintFirstPage(QPainter& painter, QTextDocument& doc, const TRichPage& page, int zoomPercent,
                    const QRect& target);

class TRichTextEngine : public TComponent {
public:
    explicit TRichTextEngine(TComponent* owner);
    ~TRichTextEngine() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    // The document to paint. The engine reads it and never changes it; the
    // storage keeps the document it read, so painting reads nothing again.
    void SetDocument(const TRichTextStorage* storage) { storage_ = storage; }
    const TRichTextStorage* Document() const { return storage_; }

    // An invalid colour paints no background.
    void SetBackgroundColor(const QColor& c) { background_ = c; }
    QColor BackgroundColor() const { return background_; }
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    void SetPage(const TRichPage& page) { page_ = page; }
    const TRichPage& Page() const { return page_; }
    void SetWordWrap(bool on) { wordWrap_ = on; }
    bool WordWrap() const { return wordWrap_; }

    // Paints page 0 of the document into the canvas rectangle (logical
    // coordinates of the canvas).
    void PaintPage(TCanvas& canvas, const QRect& rect);

private:
    const TRichTextStorage* storage_ = nullptr;
    QColor background_;
    int zoom_ = 100;
    TRichPage page_;
    bool wordWrap_ = true;
};

// The master engine of a form, by the name the elements look for.
inline constexpr const char* kMasterRichTextName = "MASTERWPRICHTEXT";

} // namespace pennaro
