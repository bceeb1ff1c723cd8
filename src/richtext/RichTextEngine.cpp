/*
 * Lays out a rich text document at a page's width less its margins, then paints only the lines of
 * its first page, scaled to a zoom. LayOutForPage sets the document's margin, wrap mode and text
 * width, changing a setting only when it differs. PaintFirstPage expects that layout: it moves and
 * scales the painter into the target and clips to the lines that fit the page whole.
 * TRichTextEngine keeps the document, page, zoom, wrap and background, and its PaintPage runs both
 * steps in that order on the canvas painter.
 */
#include "RichTextEngine.h"

#include "RichFormat.h"
#include "RichTextStorage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace pennaro {

namespace {

// Zoom bounds in percent, used both by SetZoom and by PaintFirstPage, so a percent passed straight
// to painting is bounded too.
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 10000;

// The page width less the left and right margins, converted from twips; it goes negative when the
// margins are wider than the page, which LayOutForPage raises to 1.
double ContentWidth(const TRichPage& page)
{
    return TwipsToPixels(static_cast<double>(page.Width) - page.Left - page.Right);
}

double ContentHeight(const TRichPage& page)
{
    return TwipsToPixels(static_cast<double>(page.Height) - page.Top - page.Bottom);
}

// The height of the lines that fit the page whole: a line that would cross
// the page's foot belongs to the next page.
double FirstPageHeight(QTextDocument& doc, double height)
{
    // When the whole laid-out document fits, the page's full height is returned, so the clip spans
    // the page and no line walk is needed.
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    if (layout->documentSize().height() <= height)
        return height;
    double fits = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        // A block that starts below the page ends the walk; fits then still holds the bottom of
        // the last line that fitted.
        if (box.top() > height)
            break;
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // Line y is relative to its block, hence the block's top is added. Example: line
            // bottoms at 20, 40 and 60 with a height of 50 return 40, so the line ending at 60 is
            // not painted.
            const double bottom = box.top() + line.y() + line.height();
            if (bottom > height)
                return fits;
            fits = bottom;
        }
    }
    return fits;
}

} // namespace

void LayOutForPage(QTextDocument& doc, const TRichPage& page, bool wordWrap)
{
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    // With wrapping, a word longer than the line still breaks inside itself; without it, lines run
    // past the text width.
    const QTextOption::WrapMode wrap = wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
    if (option.wrapMode() != wrap) {
        option.setWrapMode(wrap);
        doc.setDefaultTextOption(option);
    }
    // Setting the width lays the whole document out again, even when it is
    // the same: only a change may do that.
    const double width = std::max(1.0, ContentWidth(page));
    if (doc.textWidth() != width)
        doc.setTextWidth(width);
}

void PaintFirstPage(QPainter& painter, QTextDocument& doc, const TRichPage& page, int zoomPercent,
                    const QRect& target)
{
    // Margins that leave no height, or an empty target, paint nothing, not even a clip.
    const double height = ContentHeight(page);
    if (height <= 0 || target.isEmpty())
        return;
    const double zoom = std::clamp(zoomPercent, kMinZoom, kMaxZoom) / 100.0;
    painter.save();
    // The first clip is in the painter's coordinates; the margin offset comes after the scale, so
    // margins grow and shrink with the zoom like the text.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(zoom, zoom);
    painter.translate(TwipsToPixels(page.Left), TwipsToPixels(page.Top));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    // The second clip is in document coordinates at zoom 1: it cuts off any line crossing the
    // page's foot, as FirstPageHeight decides.
    context.clip = QRectF(0, 0, std::max(1.0, doc.textWidth()), FirstPageHeight(doc, height));
    painter.setClipRect(context.clip, Qt::IntersectClip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

TRichTextEngine::TRichTextEngine(TComponent* owner) : TComponent(owner) {}

TRichTextEngine::~TRichTextEngine() = default;

const TClassInfo& TRichTextEngine::StaticClass()
{
    static const TClassInfo info("TWPRichText", &TComponent::StaticClass(), nullptr, {});
    return info;
}

void TRichTextEngine::SetZoom(int percent)
{
    zoom_ = std::clamp(percent, kMinZoom, kMaxZoom);
}

void TRichTextEngine::PaintPage(TCanvas& canvas, const QRect& rect)
{
    QPainter* painter = canvas.Painter();
    if (painter == nullptr || rect.isEmpty())
        return;
    // The rectangle is in the canvas's logical coordinates; the canvas origin moves it to where
    // the painter draws.
    const QRect target = rect.translated(canvas.Origin());
    // The background is filled even when there is no document to paint.
    if (background_.isValid())
        painter->fillRect(target, background_);
    if (storage_ == nullptr)
        return;
    QTextDocument& doc = storage_->Document();
    // Laying out runs on every paint, but it only costs a new layout after the page or the wrap
    // setting changed.
    LayOutForPage(doc, page_, wordWrap_);
    PaintFirstPage(*painter, doc, page_, zoom_, target);
}

} // namespace pennaro
