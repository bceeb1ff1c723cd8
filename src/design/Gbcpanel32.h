#pragma once
// The card panel of the main window: a design panel with the creation tools,
// the element factory, the card picture and the personal information texts.

#include "Gbasepnl.h"

#include <array>
#include <memory>

namespace pennaro {

enum TLPanelState {
    psPointing, psLabel, psSymbolLabel, psMultiLineLabel, psRectangle, psEllipse, psRoundRectangle,
    psLine, psImage, psSuperShape, psRichLabel, psSuperText, psCircleText,
};

NameList PanelStateNames();

class TGBusinessCardPanel32 : public TGBasePanel {
public:
    explicit TGBusinessCardPanel32(TComponent* owner, QWidget* parent = nullptr);

    TLPanelState PanelState() const { return panelState_; }
    void SetPanelState(TLPanelState v);

    // Name, company, title, address 1 to 3, phone 1 and 2, e-mail, fax.
    std::array<QString, 10> PersonalInfo;

    QStringList PersonalInfoTexts() const override { return QStringList(PersonalInfo.begin(), PersonalInfo.end()); }

    void CreateElement(QRect r) override;
    // Whether the tool of a state creates an element: the pointer does not
    // need to, and the element kinds still to come cannot yet.
    static bool CanCreate(TLPanelState state);
    // The card as it looks on screen, without grid, outline or marks.
    QImage CreateCardBitmap() const;
    bool HasStyledElements() const;

private:
    // Places the new element of a tool that opens a dialog at once; the
    // panel is back on the pointer before the dialog opens. An element whose
    // Loaded throws is not kept.
    template <class E>
    E* PlaceThenPoint(E* e, QRect box)
    {
        std::unique_ptr<E> owned(e);
        e->Loaded();
        AddNewElement(owned.release(), box);
        EndTool();
        return e;
    }
    void EndTool();

    TLPanelState panelState_ = psPointing;
};

} // namespace pennaro
