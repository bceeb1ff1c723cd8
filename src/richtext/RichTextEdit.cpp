/*
 * Shows one editable QGraphicsTextItem on a page-sized scene. The item sits at the page's left and
 * top margins, converted from twips, and the whole view is scaled by the zoom. The item hands cut,
 * copy and paste, from keys and from its menu, to the view, which puts RTF, HTML and plain text on
 * the clipboard and reads RTF first when pasting. Font, style and alignment changes go through
 * ChangeChars, so each run keeps its own face and size properties. SetDocument shows a clone of
 * the storage's document. Relayout re-fits the text after any change of page, wrap or document.
 * cursorChanged is emitted after edits, keys, mouse releases and content changes.
 */
#include "RichTextEdit.h"

#include "RichFormat.h"
#include "RichTextStorage.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <functional>
#include <vector>

namespace pennaro {

namespace {

// Copy stores the same RTF bytes under each of these types. Paste tries them in this order and
// takes the first one that reads successfully.
const char* const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

const QString kDefaultFace = QStringLiteral("Arial");
// 20 half points, that is 10 points, used wherever the text or a format gives no size.
constexpr int kDefaultHalfPoints = 20;

} // namespace

// The text on the page. Cut, copy and paste go through the control, so
// that the clipboard carries RTF both ways.
class TRichTextItem : public QGraphicsTextItem {
public:
    explicit TRichTextItem(TRichTextEdit* edit) : edit_(edit)
    {
        setTextInteractionFlags(Qt::TextEditorInteraction);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // These shortcuts are caught before QGraphicsTextItem's own handling, so the clipboard
        // goes through the control's RTF paths.
        if (e == QKeySequence::Paste) {
            edit_->Paste();
        } else if (e == QKeySequence::Copy) {
            edit_->Copy();
        } else if (e == QKeySequence::Cut) {
            edit_->Cut();
        } else {
            QGraphicsTextItem::keyPressEvent(e);
        }
        // Emitted after every key, including keys the item handles itself.
        emit edit_->cursorChanged();
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override
    {
        QGraphicsTextItem::mouseReleaseEvent(e);
        emit edit_->cursorChanged();
    }

    void contextMenuEvent(QGraphicsSceneContextMenuEvent* e) override
    {
        // Replaces the item's default menu, so its actions use the same clipboard paths as the
        // keys; exec blocks until the menu closes.
        QMenu menu;
        menu.addAction(QStringLiteral("Cut"), [this] { edit_->Cut(); });
        menu.addAction(QStringLiteral("Copy"), [this] { edit_->Copy(); });
        menu.addAction(QStringLiteral("Paste"), [this] { edit_->Paste(); });
        menu.exec(e->screenPos());
    }

private:
    TRichTextEdit* edit_;
};

TRichTextEdit::TRichTextEdit(QWidget* parent) : QGraphicsView(parent)
{
    scene_ = new QGraphicsScene(this);
    item_ = new TRichTextItem(this);
    scene_->addItem(item_);
    setScene(scene_);
    setFrameShape(QFrame::NoFrame);
    // With the scroll bars off and top-left alignment, the view shows the scene from its origin.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::TextAntialiasing);
    SetBackgroundColor(Qt::white);
    // Parented to the item, so the item owns and deletes it.
    auto* doc = new QTextDocument(item_);
    item_->setDocument(doc);
    Relayout();
}

TRichTextEdit::~TRichTextEdit() = default;

void TRichTextEdit::SetDocument(const TRichTextStorage& storage)
{
    // The clone belongs to the item, so edits change only the clone and the storage's document
    // stays as it was.
    QTextDocument* doc = storage.Document().clone(item_);
    QTextDocument* old = item_->document();
    doc->setUndoRedoEnabled(true);
    // An empty document gets the default face and size on its first paragraph, so typing starts
    // with a face and size of its own.
    if (doc->isEmpty()) {
        QTextCharFormat f;
        SetRichFont(f, kDefaultFace, kDefaultHalfPoints);
        QTextCursor(doc).setBlockCharFormat(f);
    }
    item_->setDocument(doc);
    // The old document is deleted only when the item owns it; a document parented elsewhere is
    // left alone.
    if (old != nullptr && old->parent() == item_)
        delete old;
    connect(doc, &QTextDocument::contentsChanged, this, &TRichTextEdit::cursorChanged);
    Relayout();
    // Cleared last, so the formatting and layout steps above do not count as an edit.
    doc->setModified(false);
    QTextCursor c(doc);
    // A cursor at the start takes the first paragraph's format, so what is typed first uses that
    // paragraph's font.
    c.setCharFormat(doc->begin().charFormat());
    item_->setTextCursor(c);
}

QTextDocument* TRichTextEdit::Document() const
{
    return item_->document();
}

bool TRichTextEdit::Modified() const
{
    return item_->document()->isModified();
}

void TRichTextEdit::SetBackgroundColor(const QColor& c)
{
    setBackgroundBrush(c.isValid() ? QBrush(c) : QBrush(Qt::white));
}

void TRichTextEdit::SetZoom(int percent)
{
    // Clamped to 1–10000 percent; 150 gives a scale of 1.5. Only the view transform changes, not
    // the text layout.
    zoom_ = std::clamp(percent, 1, 10000);
    setTransform(QTransform::fromScale(zoom_ / 100.0, zoom_ / 100.0));
}

void TRichTextEdit::SetPage(const TRichPage& page)
{
    page_ = page;
    Relayout();
}

void TRichTextEdit::SetWordWrap(bool on)
{
    wordWrap_ = on;
    Relayout();
}

void TRichTextEdit::Relayout()
{
    QTextDocument* doc = item_->document();
    // Page lengths are in twips. The item takes the document's text width, and with a Left of 1440
    // twips at 96 pixels per inch the item sits at x = 96.
    LayOutForPage(*doc, page_, wordWrap_);
    item_->setTextWidth(doc->textWidth());
    item_->setPos(TwipsToPixels(page_.Left), TwipsToPixels(page_.Top));
    scene_->setSceneRect(0, 0, TwipsToPixels(page_.Width), TwipsToPixels(page_.Height));
}

QTextCursor TRichTextEdit::TextCursor() const
{
    return item_->textCursor();
}

void TRichTextEdit::SetTextCursor(const QTextCursor& c)
{
    item_->setTextCursor(c);
    emit cursorChanged();
}

QTextCharFormat TRichTextEdit::CurrentCharFormat() const
{
    return item_->textCursor().charFormat();
}

namespace {

// Changes each run of the selection (or the word at the cursor) and the
// format of what is typed next; each run keeps what the change leaves alone.
void ChangeChars(QTextCursor& cursor, const std::function<void(QTextCharFormat&)>& change)
{
    QTextDocument* doc = cursor.document();
    QTextCursor range = cursor;
    // With no selection the word under the cursor is changed. Between words nothing gets selected,
    // and only the typing format changes.
    if (!range.hasSelection())
        range.select(QTextCursor::WordUnderCursor);
    if (range.hasSelection()) {
        const int start = range.selectionStart(), end = range.selectionEnd();
        struct Piece {
            int from, to;
            QTextCharFormat format;
        };
        std::vector<Piece> pieces;
        // Each fragment is clipped to the range first; a fragment spanning 0–10 with a selection
        // of 4–20 gives the piece 4–10. All pieces are collected before any write, and each is set
        // with its own changed format, so runs with different faces and sizes stay different.
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int from = std::max(frag.position(), start);
                const int to = std::min(frag.position() + frag.length(), end);
                if (from >= to)
                    continue;
                QTextCharFormat f = frag.charFormat();
                change(f);
                pieces.push_back({from, to, f});
            }
        }
        QTextCursor w(doc);
        // One edit block, so the whole change is a single undo step.
        w.beginEditBlock();
        for (const Piece& p : pieces) {
            w.setPosition(p.from);
            w.setPosition(p.to, QTextCursor::KeepAnchor);
            w.setCharFormat(p.format);
        }
        w.endEditBlock();
    }
    // The typing format is changed only when the caller had no selection.
    if (!cursor.hasSelection()) {
        QTextCharFormat typed = cursor.charFormat();
        change(typed);
        cursor.setCharFormat(typed);
    }
}

} // namespace

void TRichTextEdit::MergeCharFormat(const QTextCharFormat& f)
{
    QTextCursor c = item_->textCursor();
    // merge touches only the properties set in f; for example, a bold-only format changes just the
    // weight.
    ChangeChars(c, [&f](QTextCharFormat& g) { g.merge(f); });
    item_->setTextCursor(c);
    emit cursorChanged();
}

void TRichTextEdit::SetFontName(const QString& name)
{
    QTextCursor c = item_->textCursor();
    ChangeChars(c, [&name](QTextCharFormat& f) {
        const int hp = RichHalfPoints(f);
        // The run keeps its size, or takes the default when it has none.
        SetRichFont(f, name, hp > 0 ? hp : kDefaultHalfPoints);
    });
    item_->setTextCursor(c);
    emit cursorChanged();
}

void TRichTextEdit::SetFontHalfPoints(int halfPoints)
{
    QTextCursor c = item_->textCursor();
    ChangeChars(c, [halfPoints](QTextCharFormat& f) {
        const QString name = RichFontName(f);
        // The run keeps its face, or takes the default when it has none.
        SetRichFont(f, name.isEmpty() ? kDefaultFace : name, halfPoints);
    });
    item_->setTextCursor(c);
    emit cursorChanged();
}

void TRichTextEdit::SetTextColor(const QColor& color)
{
    QTextCharFormat f;
    f.setForeground(color);
    MergeCharFormat(f);
}

void TRichTextEdit::SetBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    MergeCharFormat(f);
}

void TRichTextEdit::SetItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    MergeCharFormat(f);
}

void TRichTextEdit::SetUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    MergeCharFormat(f);
}

void TRichTextEdit::SetNormal()
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Normal);
    f.setFontItalic(false);
    f.setFontUnderline(false);
    MergeCharFormat(f);
}

void TRichTextEdit::SetAlignment(Qt::Alignment a)
{
    QTextCursor c = item_->textCursor();
    QTextBlockFormat f;
    // AlignAbsolute keeps left meaning left in right-to-left text.
    f.setAlignment(a | Qt::AlignAbsolute);
    c.mergeBlockFormat(f);
    emit cursorChanged();
}

QMimeData* TRichTextEdit::MimeDataOf(const QTextCursor& selection)
{
    QTextDocument part;
    // The selection is copied into a document of its own, so WriteRtf receives a whole document.
    // The clipboard takes ownership of the returned QMimeData.
    QTextCursor(&part).insertFragment(selection.selection());
    auto* data = new QMimeData;
    const QByteArray rtf = WriteRtf(part);
    for (const char* type : kRtfMimeTypes)
        data->setData(QString::fromLatin1(type), rtf);
    data->setHtml(part.toHtml());
    data->setText(selection.selection().toPlainText());
    return data;
}

void TRichTextEdit::Copy()
{
    const QTextCursor c = item_->textCursor();
    if (c.hasSelection())
        QApplication::clipboard()->setMimeData(MimeDataOf(c));
}

void TRichTextEdit::Cut()
{
    QTextCursor c = item_->textCursor();
    if (!c.hasSelection())
        return;
    QApplication::clipboard()->setMimeData(MimeDataOf(c));
    // Removed only after the clipboard holds the text.
    c.removeSelectedText();
    item_->setTextCursor(c);
    emit cursorChanged();
}

void TRichTextEdit::Paste()
{
    if (const QMimeData* data = QApplication::clipboard()->mimeData())
        InsertFromMimeData(*data);
}

void TRichTextEdit::InsertFromMimeData(const QMimeData& data)
{
    QTextCursor c = item_->textCursor();
    QTextDocument pasted;
    bool rich = false;
    for (const char* type : kRtfMimeTypes) {
        const QString t = QString::fromLatin1(type);
        // If reading one RTF type fails, the next type is tried.
        if (data.hasFormat(t) && ReadRtf(data.data(t), pasted).ok) {
            rich = true;
            break;
        }
    }
    const QTextCharFormat here = c.charFormat();
    if (!rich && data.hasHtml()) {
        pasted.setHtml(data.html());
        QString face = RichFontName(here);
        const int hp = RichHalfPoints(here);
        // HTML runs without a font take the font at the insertion point, or the defaults when that
        // has none.
        NormalizeRichFonts(pasted, face.isEmpty() ? kDefaultFace : face, hp > 0 ? hp : kDefaultHalfPoints);
        rich = true;
    }
    if (rich) {
        c.insertFragment(QTextDocumentFragment(&pasted));
    } else if (data.hasText()) {
        // Plain text takes the format at the cursor.
        c.insertText(data.text(), here);
    }
    item_->setTextCursor(c);
    emit cursorChanged();
}

void TRichTextEdit::PrepareForEditing()
{
    // The view takes keyboard focus and the item takes scene focus, so keys reach the text.
    setFocus();
    item_->setFocus();
}

} // namespace pennaro
