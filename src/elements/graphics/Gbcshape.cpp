/*
 * Registers TBCShapes in the class table under TGLabelShapes with its own factory, and once the
 * inherited Loaded has built the context menu, hides any entry captioned "Background Pattern".
 */
#include "Gbcshape.h"

namespace pennaro {

const TClassInfo& TBCShapes::StaticClass()
{
    static const TClassInfo info("TBCShapes", &TGLabelShapes::StaticClass(),
                                 [](TComponent* owner) -> TPersistent* { return new TBCShapes(owner); }, {});
    return info;
}

void TBCShapes::Loaded()
{
    TGLabelShapes::Loaded();
    if (TPopupMenu* m = ContextMenu())
        for (const auto& item : m->Items())
            if (item->Caption == QLatin1String("Background Pattern"))
                item->Visible = false;
}

} // namespace pennaro
