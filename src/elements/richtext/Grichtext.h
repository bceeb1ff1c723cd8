#pragma once
// The rich text element: formatted text (several fonts, sizes, colours,
// styles and paragraph alignments in one block) kept as an RTF document. It
// paints through the master rich text engine of the window it belongs to,
// which every rich text element shares, and edits in the rich text editor.

#include "elements/GGraphc.h"
#include "platform/Exception.h"
#include "richtext/RichTextStorage.h"

namespace pennaro {

class TRichTextEngine;

// No master engine on the window: the element cannot paint.
class ENoMasterWPRich : public Exception {
public:
    using Exception::Exception;
};

enum TRichBorderStyle { rbsNone, rbsSingle };

// The element's document as a design file stores it: the RTF bytes under
// "Data", exactly as they were read, so an unedited document saves as it
// came.
class TRichTextIo : public TPersistent {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TRichTextStorage& Storage() { return storage_; }
    const TRichTextStorage& Storage() const { return storage_; }
    QByteArray Data() const { return storage_.Bytes(); }
    void SetData(const QByteArray& bytes);

    // Runs after the bytes changed (a design read them, or undo put them back).
    std::function<void()> OnChange;

private:
    TRichTextStorage storage_;
};

class TGPRichBaseLabel : public TGGraphicControl {
public:
    explicit TGPRichBaseLabel(TComponent* owner);
    ~TGPRichBaseLabel() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TRichTextIo* RTFText() const { return rtf_.get(); }
    // The document becomes the given bytes (stored as they are).
    void SetRTFText(const QByteArray& bytes);
    TRichBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TRichBorderStyle v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    TColor BGColor() const { return bgColor_; }
    void SetBGColor(TColor v);

    TRichTextEngine* MasterEngine() const { return master_; }

    void Loaded() override;
    void ContextMenuOpening() override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    // Paints the document through the master, at the element's size and zoom.
    void DrawRichText(TCanvas& canvas);
    // The editor on a copy of the document; OK keeps what was edited.
    void EditRichText();
    void ChooseBackgroundColor();

    TMenuItem* TransparentMenuItem() const { return transparentItem_; }
    TMenuItem* BorderMenuItem() const { return borderItem_; }

    // The editor's document bytes: our writer's RTF and four zero bytes, as
    // design files hold an edited document.
    static QByteArray StoredBytesOf(const class QTextDocument& doc);

protected:
    void Paint() override;

private:
    void FindMaster();

    std::unique_ptr<TRichTextIo> rtf_;
    TRichBorderStyle borderStyle_ = rbsSingle;
    bool transparent_ = true;
    TColor bgColor_ = clWhite;
    TRichTextEngine* master_ = nullptr;
    TMenuItem* transparentItem_ = nullptr;
    TMenuItem* borderItem_ = nullptr;
};

} // namespace pennaro
