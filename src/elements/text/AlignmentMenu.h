#pragma once
// The "Alignment" submenu that text elements share: "Left", "Center" and
// "Right", ticked by the element's current alignment.

#include "TextTypes.h"
#include "platform/Menu.h"

#include <functional>

namespace pennaro {

struct TAlignmentItems {
    TMenuItem* Left = nullptr;
    TMenuItem* Center = nullptr;
    TMenuItem* Right = nullptr;

    void Tick(TAlignment a) const
    {
        if (Left != nullptr)
            Left->Checked = a == taLeftJustify;
        if (Center != nullptr)
            Center->Checked = a == taCenter;
        if (Right != nullptr)
            Right->Checked = a == taRightJustify;
    }
};

// Appends the submenu; choose runs with the alignment picked.
inline TAlignmentItems AddAlignmentMenu(TMenuItem& menu, const std::function<void(TAlignment)>& choose)
{
    TMenuItem* align = menu.Add(QStringLiteral("Alignment"));
    auto pick = [choose](TAlignment a) { return [choose, a] { choose(a); }; };
    TAlignmentItems items;
    items.Left = align->Add(QStringLiteral("Left"), pick(taLeftJustify));
    items.Center = align->Add(QStringLiteral("Center"), pick(taCenter));
    items.Right = align->Add(QStringLiteral("Right"), pick(taRightJustify));
    return items;
}

} // namespace pennaro
