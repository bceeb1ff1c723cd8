/*
 * Registers each listed element class with the single ClassRegistry instance, in one fixed order,
 * so that the class names read back from a design file can be resolved to these types.
 */
#include "ElementClasses.h"

#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "elements/graphics/Glshapes.h"
#include "elements/richtext/Grichtext.h"
#include "elements/styled/Gsupertext.h"
#include "elements/styled/SuperShape.h"
#include "elements/text/Gcircletext.h"
#include "elements/text/Glabel.h"
#include "elements/text/Gmultiline.h"
#include "elements/text/Gsymbol.h"
#include "files/ClassRegistry.h"

namespace pennaro {

void RegisterElementClasses()
{
    // In the card panel's order; the element kinds still to come join here.
    ClassRegistry& r = ClassRegistry::Instance();
    // Each call hands the registry one class's static class object, so adding an element kind
    // takes one more line in this list.
    r.Register(TGLineShape::StaticClass());
    r.Register(TGLabelShapes::StaticClass());
    r.Register(TBCShapes::StaticClass());
    r.Register(TGPLabel::StaticClass());
    r.Register(TGBusinessCardLabel::StaticClass());
    r.Register(TGSymbolLabel::StaticClass());
    r.Register(TGMultiLineLabel::StaticClass());
    r.Register(TSuperShape::StaticClass());
    r.Register(TGPRichBaseLabel::StaticClass());
    r.Register(TGSuperText::StaticClass());
    r.Register(TGPCircleText::StaticClass());
}

} // namespace pennaro
