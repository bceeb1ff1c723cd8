#pragma once
// The shape class the card panel's tools create. It adds nothing to
// TGLabelShapes; design files may name either class.

#include "Glshapes.h"

namespace pennaro {

class TBCShapes : public TGLabelShapes {
public:
    explicit TBCShapes(TComponent* owner) : TGLabelShapes(owner) {}

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    // Hides a "Background Pattern" entry; the inherited menu has none.
    void Loaded() override;
};

} // namespace pennaro
