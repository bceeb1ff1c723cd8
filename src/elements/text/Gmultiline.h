#pragma once
// The multi-line text element: a block of lines in one font, each line placed
// left, right or centred within the element's width, optionally wrapped at
// that width. It has no background, border, rotation or 3D effects and is
// always drawn transparently. TGMultiLineLabel adds the "Text" and
// "Word Wrap" commands.

#include "AlignmentMenu.h"
#include "TextTypes.h"
#include "elements/GGraphc.h"
#include "platform/Font.h"

#include <QStringList>
#include <memory>

namespace pennaro {

// A list of text lines stored as one sub-object ("Items.Strings").
class TStringList : public TPersistent {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    const QStringList& Strings() const { return strings_; }
    void SetStrings(const QStringList& v) { strings_ = v; }

private:
    QStringList strings_;
};

class TGMultiLineBaseLabel : public TGGraphicControl {
public:
    explicit TGMultiLineBaseLabel(TComponent* owner);
    ~TGMultiLineBaseLabel() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    // The text, one entry per line as typed.
    TStringList* Items() const { return items_.get(); }
    void SetItems(const QStringList& lines);
    // Stored and read back for the design format; it changes nothing.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TFont* Font() const { return font_.get(); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

    // The display lines of the last wrap; drawn instead of Items while
    // WordWrap is on.
    const QStringList& WrappedLines() const { return wrappedLines_; }

    void Loaded() override;
    void BoundsChanged() override;
    void ContextMenuOpening() override;
    void ApplyFont(const TFont& font) override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    // Breaks Items into WrappedLines at the element's width (only while
    // WordWrap is on). Never called while painting.
    // Complete: every line, also those below the element.
    void Rewrap(bool complete = false);
    // Sizes the element to its lines: as high as the lines need and at least
    // as wide as the widest of them.
    void FitToLines();
    // The font dialog for the element's font.
    void ChooseFont();

    // The room a line has: the element's width less the inner margins and
    // frame of the multi-line edit control the text was typed into (2 px
    // margin and 1 px frame on each side), so that lines break where they
    // broke while typing.
    static constexpr int kWrapMargins = 6;
    // Shown in place of text that would leave the element invisible.
    static inline const QString kBlankPlaceholder = QStringLiteral("<blank>");

    TMenuItem* LeftMenuItem() const { return alignItems_.Left; }
    TMenuItem* CenterMenuItem() const { return alignItems_.Center; }
    TMenuItem* RightMenuItem() const { return alignItems_.Right; }

protected:
    void Paint() override;
    // Draws the lines (or the placeholder) onto the canvas at the display
    // zoom, without background.
    void DrawLines(TCanvas& canvas);

private:
    std::unique_ptr<TStringList> items_;
    bool autoSize_ = false;
    TAlignment alignment_ = taLeftJustify;
    std::unique_ptr<TFont> font_;
    bool wordWrap_ = false;
    QStringList wrappedLines_;

    TAlignmentItems alignItems_;
};

class TGMultiLineLabel : public TGMultiLineBaseLabel {
public:
    explicit TGMultiLineLabel(TComponent* owner);

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    void Loaded() override;
    void ContextMenuOpening() override;

    // The text editor dialog; on OK its lines become the element's text.
    void EditLines();

    TMenuItem* WordWrapMenuItem() const { return wordWrapItem_; }

private:
    TMenuItem* wordWrapItem_ = nullptr;
};

} // namespace pennaro
