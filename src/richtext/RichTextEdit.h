#pragma once
// The engine's editing control: one document on a page, laid out at the
// page's size at zoom 1 and shown zoomed, so the lines break as they will on
// the card at any zoom. Editing is the toolbar's: fonts, sizes, colours,
// styles, alignments, cut, copy and paste. Pasting takes rich text from the
// clipboard (RTF or HTML, whichever the source offers) with its formatting;
// copying offers RTF, HTML and plain text.

#include "RichTextEngine.h"

#include <QGraphicsView>
#include <QTextCharFormat>
#include <QTextCursor>

class QGraphicsScene;
class QMimeData;
class QTextDocument;

namespace pennaro {

class TRichTextStorage;
class TRichTextItem;

class TRichTextEdit : public QGraphicsView {
    Q_OBJECT
public:
    explicit TRichTextEdit(QWidget* parent = nullptr);
    ~TRichTextEdit() override;

    // A copy of the stored document to edit; an empty one starts in Arial
    // 10 points.
    void SetDocument(const TRichTextStorage& storage);
    QTextDocument* Document() const;
    bool Modified() const;

    void SetBackgroundColor(const QColor& c);
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    void SetPage(const TRichPage& page);
    const TRichPage& Page() const { return page_; }
    void SetWordWrap(bool on);

    QTextCursor TextCursor() const;
    void SetTextCursor(const QTextCursor& c);
    // The format new text gets at the cursor.
    QTextCharFormat CurrentCharFormat() const;

    // Applies to the selection, or to the word at the cursor and what is
    // typed next.
    void SetFontName(const QString& name);
    void SetFontHalfPoints(int halfPoints);
    void SetTextColor(const QColor& c);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    // Normal: no bold, italic or underline.
    void SetNormal();
    void SetAlignment(Qt::Alignment a);

    void Cut();
    void Copy();
    void Paste();
    // What pasting this would insert: RTF first, then HTML, then plain text.
    void InsertFromMimeData(const QMimeData& data);
    static QMimeData* MimeDataOf(const QTextCursor& selection);

    // Ready for typing: focus in the text.
    void PrepareForEditing();

signals:
    // The cursor moved or the text at it changed.
    void cursorChanged();

private:
    friend class TRichTextItem;
    void MergeCharFormat(const QTextCharFormat& f);
    void Relayout();

    QGraphicsScene* scene_ = nullptr;
    TRichTextItem* item_ = nullptr;
    TRichPage page_;
    int zoom_ = 100;
    bool wordWrap_ = true;
};

} // namespace pennaro
