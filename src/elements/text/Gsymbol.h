#pragma once
// The symbol element: one character of a pictogram face, chosen from a grid
// of the face's characters and sized to its glyph. It keeps the text label's
// 3D effects, background and border but not its font, alignment and text
// commands.

#include "Glabel.h"

namespace pennaro {

class TGSymbolLabel : public TGBaseLabel {
public:
    explicit TGSymbolLabel(TComponent* owner);

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    void Loaded() override;
    void BoundsChanged() override;
    // Symbols keep their face whatever font the selection is given.
    void ApplyFont(const TFont&) override {}

    // Sizes the element to its glyph, shrinking as well as growing.
    void FitToSymbol();
    // Opens the symbol selector; true on OK.
    bool ChooseSymbol();

private:
    bool fitting_ = false;
};

} // namespace pennaro
