#pragma once
// An owner and a window-less panel for element tests, and elements added to
// them as the card panel adds them (on top, with their menu built).

#include "design/OffscreenPanel.h"

#include <QRect>
#include <functional>
#include <memory>

namespace pennaro::test {

struct DesignFixture {
    TComponent owner{nullptr};
    std::unique_ptr<OffscreenPanel> panel;

    void Start(int width = 336, int height = 192) { panel = std::make_unique<OffscreenPanel>(width, height); }

    void Finish()
    {
        while (!owner.Components().empty())
            delete owner.Components().back();
        panel.reset();
    }

    // setup runs before the menu is built (some entries depend on it).
    template <class E>
    E* Add(QRect bounds, const std::function<void(E&)>& setup = {})
    {
        auto* e = new E(&owner);
        e->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        if (setup)
            setup(*e);
        e->SetParent(panel.get());
        e->Loaded();
        return e;
    }
};

} // namespace pennaro::test
