#include "MultiLineTextEditor.h"

#include "controls/ContextHelp.h"
#include "controls/DialogButtons.h"
#include "controls/HelpRequest.h"
#include "controls/ShellDialogs.h"
#include "platform/Font.h"
#include "platform/FontFaces.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace pennaro {

namespace {

constexpr int kHelpContext = 40001;

// The first n characters of text, without half of a character at the end.
QString FitText(const QString& text, qsizetype n)
{
    if (n >= text.size())
        return text;
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(std::max<qsizetype>(0, n));
}

// A memo that takes from the user (typing, pasting, dropping, input
// methods) only as much as keeps its text within the limit. Text set by the
// program and undo/redo are left alone: a design may hold longer text, and
// it must not be cut short just by being shown.
class LimitedMemo : public QPlainTextEdit {
public:
    LimitedMemo(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const qsizetype typed = TypedLength(*e);
        if (typed > 0 && typed > Room()) {
            e->accept(); // refused silently
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

    void inputMethodEvent(QInputMethodEvent* e) override
    {
        const QString commit = e->commitString();
        const qsizetype room = Room() + e->replacementLength();
        if (commit.size() <= room) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent fitted(e->preeditString(), e->attributes());
        fitted.setCommitString(FitText(commit, room), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fitted);
        e->accept();
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (source == nullptr || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        // Counted as it will be inserted: every kind of line break is one.
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const qsizetype room = Room();
        if (text.size() <= room) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData fitted;
        fitted.setText(FitText(text, room));
        QPlainTextEdit::insertFromMimeData(&fitted);
    }

private:
    // Characters the key would insert (a line break counts one); 0 for keys
    // that insert nothing, such as movement and shortcuts. The test follows
    // the one the text control applies before it inserts a key's text, so
    // that nothing it would insert escapes the count: joiners and other
    // format characters, private-use characters and characters beyond the
    // basic plane (a surrogate pair) are not "printable" but are inserted.
    static qsizetype TypedLength(const QKeyEvent& e)
    {
        if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter)
            return 1;
        const QString text = e.text();
        if (text.isEmpty())
            return 0;
        const QChar c = text[0];
        if (c.category() == QChar::Other_Format)
            return text.size();
        const Qt::KeyboardModifiers mods = e.modifiers();
        if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
            return 0;
        const bool inserted = c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isSurrogate() ||
                              c == QLatin1Char('\t');
        return inserted ? text.size() : 0;
    }

    // What may still be added, the selection (which an insertion replaces)
    // counting as free.
    qsizetype Room() const
    {
        const QTextCursor c = textCursor();
        const qsizetype length = document()->characterCount() - 1;
        return std::max<qsizetype>(0, maxLength_ - (length - (c.selectionEnd() - c.selectionStart())));
    }

    int maxLength_;
};

} // namespace

TMultiLineTextEditor::TMultiLineTextEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MultiLineTextEditor"));
    setWindowTitle(QStringLiteral("Multi-line Text Editor"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    memo_ = new LimitedMemo(kMaxLength, this);
    memo_->setObjectName(QStringLiteral("Memo"));
    // Tab moves on to the buttons, as in any dialog; the lines hold no tabs.
    memo_->setTabChangesFocus(true);
    AddWhatsThis(memo_, QStringLiteral("Type the lines of the element's text here, one line per row. "
                                       "Press Enter to start a new line."));
    layout->addWidget(memo_, 1);

    DialogButtons buttons = MakeDialogButtons(this);
    layout->addLayout(buttons.Row);
    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [] { RequestHelpTopic(kHelpContext); });

    resize(342, 243);
    CenterForm(this);
    memo_->setFocus();
}

void TMultiLineTextEditor::SetLines(const QStringList& lines)
{
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TMultiLineTextEditor::Lines() const
{
    // The document's own text: the plain-text view would turn non-breaking
    // spaces into ordinary ones, and the lines must come back as they went in.
    QString text = memo_->document()->toRawText();
    if (text.isEmpty())
        return {};
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n')); // Shift+Enter
    return text.split(QLatin1Char('\n'));
}

void TMultiLineTextEditor::SetMemoFont(const TFont& font)
{
    memo_->setFont(DrawingFont(font, font.Height()));
}

} // namespace pennaro
