#include "Gsymbol.h"

#include "SymbolSelector.h"
#include "ZoomedFont.h"
#include "controls/ModalRun.h"
#include "platform/Numeric.h"

#include <QDialog>
#include <algorithm>

namespace pennaro {

const TClassInfo& TGSymbolLabel::StaticClass()
{
    static const TClassInfo info("TGSymbolLabel", &TGBaseLabel::StaticClass(),
                                 [](TComponent* owner) -> TPersistent* { return new TGSymbolLabel(owner); }, {});
    return info;
}

TGSymbolLabel::TGSymbolLabel(TComponent* owner) : TGBaseLabel(owner)
{
    Font()->SetName(QStringLiteral("WingDings"));
    Font()->SetSize(24);
    SetCaption(QStringLiteral("["));
}

void TGSymbolLabel::Loaded()
{
    TGBaseLabel::Loaded();
    if (TPopupMenu* m = ContextMenu()) {
        // The label's text, font and alignment commands do not apply to a
        // single symbol.
        for (int i = m->Count() - 1; i >= 0; --i) {
            const TMenuItem* item = m->Item(i);
            if (item->Tag == 1000 || item->Caption == QLatin1String("Font") ||
                item->Caption == QLatin1String("Alignment") || item->Caption == QLatin1String("Angle")) {
                ForgetMenuItems(item);
                m->Delete(i);
            }
        }
        m->AddSeparator();
        m->Add(QStringLiteral("Symbol Selector"), [this] { ChooseSymbol(); });
    }
    try {
        Layout();
        FitToSymbol();
    } catch (const std::exception&) {
        // A symbol that cannot be measured keeps the size it was given.
    }
}

void TGSymbolLabel::BoundsChanged()
{
    TGBaseLabel::BoundsChanged();
    FitToSymbol();
}

void TGSymbolLabel::FitToSymbol()
{
    if (fitting_ || LoadingOrReading() || Panel() == nullptr)
        return;
    fitting_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{fitting_};
    TCanvas& c = OwnCanvas();
    ApplyZoomedFont(c, *Font(), Scale());
    c.SetEscapement(0);
    const QSize extent = c.TextExtent(Caption());
    int w = Trunc(1.1 * extent.width());
    int h = Trunc(1.1 * extent.height());
    w += std::max({TextOrigin().x(), ShadowOrigin().x(), HighlightOrigin().x()});
    h += std::max({TextOrigin().y(), ShadowOrigin().y(), HighlightOrigin().y()});
    // A glyph without width (an empty caption, a control character) would
    // fit to 0, which the label turns into 1 at once: fitting to 0 again on
    // every move would change the design each time.
    w = std::max(1, w);
    h = std::max(1, h);
    if (w != Width())
        FitBounds(Left(), Top(), w, Height());
    if (h != Height())
        FitBounds(Left(), Top(), Width(), h);
    if (DesignSurface* panel = Panel())
        panel->PostRefitRequest();
}

bool TGSymbolLabel::ChooseSymbol()
{
    TGetSymbol dialog;
    dialog.Open(*Font(), Caption());
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    const bool fontChanged = !(dialog.SelectedFont() == *Font());
    Font()->Assign(dialog.SelectedFont());
    SetLayoutDirty();
    // Without a selected cell (a caption below the grid's first code) the
    // symbol keeps its character rather than losing it.
    const QString character = dialog.SelectedCharacter();
    if (!character.isEmpty())
        SetCaption(character);
    FitToSymbol();
    Invalidate();
    // A new face, size or colour alone is a change of the design as well.
    if (fontChanged)
        NotifyChanged();
    return true;
}

} // namespace pennaro
