#pragma once
// "Multi-line Text Editor": the lines of a multi-line text element in a memo
// shown in the element's font. Typing and pasting stop at a fixed number of
// characters; text that is already longer (from a design file) is shown and
// kept as it is.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace pennaro {

class TFont;

class TMultiLineTextEditor : public QDialog {
    Q_OBJECT
public:
    explicit TMultiLineTextEditor(QWidget* parent = nullptr);

    // Characters the memo accepts from the user, line breaks counting one each.
    static constexpr int kMaxLength = 254;

    QPlainTextEdit* Memo() const { return memo_; }
    // Fills the memo; the limit applies to what the user adds, not to this.
    void SetLines(const QStringList& lines);
    // The memo's lines; an empty memo has none.
    QStringList Lines() const;
    // Shows the text in the font (at its own size, without its colour, so
    // that light text stays readable on the memo).
    void SetMemoFont(const TFont& font);

private:
    QPlainTextEdit* memo_ = nullptr;
};

} // namespace pennaro
