/*
 * Implements the rich text element. Its RTF bytes live in a TRichTextIo sub-object, whose change
 * callback repaints the element. Loaded finds the shared master engine on the top-level owner,
 * throwing if there is none, then adds the context menu and the edit handler; until then painting
 * draws nothing. Painting points the master at this element's storage only for the call and
 * detaches it afterwards. Editing runs a modal TRichTextLabelEditor on the stored document and,
 * when OK is pressed after a change, writes the editor's RTF back through SetRTFText.
 */
#include "Grichtext.h"

#include "RichTextLabelEditor.h"
#include "controls/ModalRun.h"
#include "controls/ShellDialogs.h"
#include "platform/Color.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Published.h"
#include "platform/Screen.h"
#include "richtext/RichTextEdit.h"
#include "richtext/RichTextEngine.h"
#include "richtext/RtfWriter.h"

#include <QFrame>
#include <QTextDocument>

namespace pennaro {

namespace {

// Listed in the same order as the values of TRichBorderStyle.
constexpr const char* kBorderNames[] = {"bsNone", "bsSingle"};

} // namespace

// ---------------------------------------------------------------------------
// TRichTextIo

const TClassInfo& TRichTextIo::StaticClass()
{
    using P = Published<TRichTextIo>;
    // The class has no parent class and no factory; its one published property, Data, is streamed
    // as custom binary.
    static const TClassInfo info("TWPRTFTextIo", nullptr, nullptr, {},
                                 {P::CustomBinary("Data", &TRichTextIo::Data, &TRichTextIo::SetData)});
    return info;
}

void TRichTextIo::SetData(const QByteArray& bytes)
{
    // Identical bytes are neither stored again nor announced through OnChange.
    if (bytes == storage_.Bytes())
        return;
    storage_.SetBytes(bytes);
    if (OnChange)
        OnChange();
}

// ---------------------------------------------------------------------------
// TGPRichBaseLabel

const TClassInfo& TGPRichBaseLabel::StaticClass()
{
    using P = Published<TGPRichBaseLabel>;
    using T = TGPRichBaseLabel;
    static const TClassInfo info(
        "TGPRichBaseLabel", &TGGraphicControl::StaticClass(),
        [](TComponent* owner) -> TPersistent* { return new TGPRichBaseLabel(owner); },
        {
            P::Object("RTFText", &T::RTFText),
            P::Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, NameList(kBorderNames)),
            P::Boolean("Transparent", &T::Transparent, &T::SetTransparent),
            P::Integer("BGColor", &T::BGColor, &T::SetBGColor, std::nullopt, &ColorIdents()),
        });
    return info;
}

TGPRichBaseLabel::TGPRichBaseLabel(TComponent* owner)
    : TGGraphicControl(owner), rtf_(std::make_unique<TRichTextIo>())
{
    // Every change to the bytes, whether a design read or an undo, repaints the element.
    rtf_->OnChange = [this] { Invalidate(); };
    // Keeps the position and sets a default 190 by 33 box.
    SetBounds(Left(), Top(), 190, 33);
}

TGPRichBaseLabel::~TGPRichBaseLabel() = default;

void TGPRichBaseLabel::SetRTFText(const QByteArray& bytes)
{
    // Unchanged bytes return before any notification. Otherwise the OnChange callback and the
    // explicit Invalidate both repaint, and then the change is reported.
    if (bytes == rtf_->Data())
        return;
    rtf_->SetData(bytes);
    Invalidate();
    NotifyChanged();
}

void TGPRichBaseLabel::SetBorderStyle(TRichBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    Invalidate();
    // While the element is loading or reading, no change notification is sent, so reading a design
    // reports nothing.
    if (!LoadingOrReading())
        NotifyChanged();
}

void TGPRichBaseLabel::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    // This setter never reports a change; the menu handlers call NotifyChanged themselves.
    Invalidate();
}

void TGPRichBaseLabel::SetBGColor(TColor v)
{
    if (v == bgColor_)
        return;
    bgColor_ = v;
    Invalidate();
    if (!LoadingOrReading())
        NotifyChanged();
}

void TGPRichBaseLabel::FindMaster()
{
    // The window is the owner at the top of the chain; its master engine is
    // the one all rich text shares.
    TComponent* form = Owner();
    // Climbs to the owner that has no owner of its own. For example, an element owned by a panel
    // that is owned by a window ends on the window.
    while (form != nullptr && form->Owner() != nullptr)
        form = form->Owner();
    master_ = nullptr;
    if (form != nullptr) {
        for (TComponent* c : form->Components()) {
            if (c->InheritsFrom(TRichTextEngine::StaticClass()) &&
                c->Name().toUpper() == QLatin1String(kMasterRichTextName)) {
                master_ = static_cast<TRichTextEngine*>(c);
                break;
            }
        }
    }
    // A missing owner chain and a window without a matching engine both end here, because master_
    // was cleared before the search.
    if (master_ == nullptr)
        throw ENoMasterWPRich(QStringLiteral("No master rich text object found"));
}

void TGPRichBaseLabel::Loaded()
{
    TGGraphicControl::Loaded();
    // Runs before the menu is built; if it throws, the element gets neither its menu entries nor
    // its EditHandler.
    FindMaster();
    if (TPopupMenu* m = ContextMenu()) {
        m->AddSeparator();
        transparentItem_ = m->Add(QStringLiteral("Transparent"), [this] {
            SetTransparent(!Transparent());
            NotifyChanged();
        });
        m->Add(QStringLiteral("Background Color"), [this] { ChooseBackgroundColor(); });
        borderItem_ = m->Add(QStringLiteral("Border"), [this] {
            // Toggles between the two styles; SetBorderStyle reports the change itself.
            SetBorderStyle(BorderStyle() == rbsSingle ? rbsNone : rbsSingle);
        });
        m->Add(QStringLiteral("Edit"), [this] { EditRichText(); });
        m->OnPopup = [this] { ContextMenuOpening(); };
    }
    // A double-click style edit request opens the same editor as the Edit menu entry.
    EditHandler = [this](TGGraphicControl*) { EditRichText(); };
}

void TGPRichBaseLabel::ContextMenuOpening()
{
    if (transparentItem_ != nullptr)
        transparentItem_->Checked = transparent_;
    if (borderItem_ != nullptr)
        borderItem_->Checked = borderStyle_ == rbsSingle;
}

void TGPRichBaseLabel::ChooseBackgroundColor()
{
    TColor c = bgColor_;
    if (!ExecuteColorDialog(c))
        return;
    // SetBGColor reports the change. Clearing transparency afterwards makes the new colour
    // visible, since a transparent element skips the fill.
    SetBGColor(c);
    NotifyChanged();
    SetTransparent(false);
    Invalidate();
}

void TGPRichBaseLabel::DrawRichText(TCanvas& canvas)
{
    // Until Loaded has found the master, painting does nothing.
    if (master_ == nullptr)
        return;
    const int w = Width(), h = Height();
    // When opaque, the canvas itself is filled with bgColor_ before the engine draws the text over
    // it.
    if (transparent_) {
        master_->SetBackgroundColor(QColor());
    } else {
        canvas.Brush().SetColor(bgColor_);
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(QRect(0, 0, w, h));
        master_->SetBackgroundColor(QColor());
    }
    // A zero or negative scale is treated as 1.
    const long double z = Scale() > 0 ? Scale() : 1.0f;
    const long double ppi = PixelsPerInch();
    master_->SetDocument(&rtf_->Storage());
    // The zoom is a whole percentage; for example, scale 1.5 gives 150.
    master_->SetZoom(Trunc(z * 100));
    TRichPage page;
    // The page is the element's size at zoom 1: the lines break where they
    // do at zoom 1, whatever the zoom.
    page.Width = Trunc(w / z / ppi * 1440);
    page.Height = Trunc(h / z / ppi * 1440);
    master_->SetPage(page);
    master_->SetWordWrap(true);
    master_->PaintPage(canvas, QRect(0, 0, w, h));
    // Detaches the storage so the shared engine is not left pointing at this element's document.
    master_->SetDocument(nullptr);
    // The border is drawn after the text so it lies on top, and the brush is cleared so the
    // rectangle does not paint over the text.
    if (borderStyle_ == rbsSingle) {
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetStyle(psSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetMode(pmCopy);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(0, 0, w, h);
    }
}

void TGPRichBaseLabel::Paint()
{
    DrawRichText(DrawCanvas());
    DrawSelectionMarks();
}

void TGPRichBaseLabel::PrintTo(TPrintSurface& report, double x, double y)
{
    PrintThroughPicture(report, x, y);
}

QByteArray TGPRichBaseLabel::StoredBytesOf(const QTextDocument& doc)
{
    return WriteRtf(doc) + QByteArray(4, '\0');
}

void TGPRichBaseLabel::EditRichText()
{
    TRichTextLabelEditor editor;
    {
        // The busy cursor's scope ends before the modal run, so the normal cursor is back while
        // the dialog is open.
        BusyCursor busy;
        TRichTextEdit* edit = editor.WPRichText1();
        edit->SetDocument(rtf_->Storage());
        const float z = Scale() > 0 ? Scale() : 1.0f;
        // The unscaled size; for example, Width 380 at scale 2 gives 190.
        const int uw = Round(Width() / static_cast<long double>(z));
        const int uh = Round(Height() / static_cast<long double>(z));
        // A transparent element leaves the editor panel at its own white background.
        if (!transparent_) {
            QPalette pal = editor.WPPanel()->palette();
            pal.setColor(QPalette::Window, ToQColor(bgColor_));
            editor.WPPanel()->setPalette(pal);
            edit->SetBackgroundColor(ToQColor(bgColor_));
        }
        // The panel takes the displayed size plus one pixel, matching the zoom set below.
        editor.WPPanel()->resize(Width() + 1, Height() + 1);
        const long double ppi = PixelsPerInch();
        TRichPage page;
        // The page is built from the unscaled size, as in DrawRichText, so the lines break in the
        // editor where they break on the card.
        page.Width = Trunc(uw / ppi * 1440);
        page.Height = Trunc(uh / ppi * 1440);
        edit->SetPage(page);
        edit->SetZoom(Round(static_cast<long double>(z) * 100));
    }
    // Cancel leaves the stored bytes untouched.
    if (ExecModal(editor) != QDialog::Accepted)
        return;
    // Confirming without an edit keeps the bytes the design holds.
    if (!editor.WPRichText1()->Modified())
        return;
    // SetRTFText skips identical bytes; otherwise it stores them, repaints and reports the change.
    SetRTFText(StoredBytesOf(*editor.WPRichText1()->Document()));
}

} // namespace pennaro
