/*
 * Implements the card panel's creation tools. SetPanelState switches between the pointer and a
 * creation tool and sets the screen cursor to match. CreateElement builds the element kind of the
 * current state in a box derived from the dragged rectangle. Tools that open a dialog at once go
 * through PlaceThenPoint, which puts the panel back on the pointer before the dialog appears; the
 * other cases leave the state as it is. CreateCardBitmap paints the card picture and the elements
 * into an image, and HasStyledElements looks up the styled classes through the class registry.
 */
#include "Gbcpanel32.h"

#include "ElementClasses.h"
#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "elements/richtext/Grichtext.h"
#include "elements/styled/Gsupertext.h"
#include "elements/styled/SuperShape.h"
#include "elements/text/Gcircletext.h"
#include "elements/text/Glabel.h"
#include "elements/text/Gmultiline.h"
#include "elements/text/Gsymbol.h"
#include "files/ClassRegistry.h"

#include <QPainter>

namespace pennaro {

namespace {
// The names follow the TLPanelState order, one per enumerator, so an enum value indexes its own
// name.
constexpr const char* kPanelStates[] = {
    "psPointing", "psLabel", "psSymbolLabel", "psMultiLineLabel", "psRectangle", "psEllipse", "psRoundRectangle",
    "psLine", "psImage", "psSuperShape", "psRichLabel", "psSuperText", "psCircleText",
};
}

NameList PanelStateNames()
{
    return kPanelStates;
}

TGBusinessCardPanel32::TGBusinessCardPanel32(TComponent* owner, QWidget* parent) : TGBasePanel(owner, parent)
{
    RegisterElementClasses();
    PersonalInfo.fill(QString());
    SetScale(1.0f);
}

void TGBusinessCardPanel32::SetPanelState(TLPanelState v)
{
    // An unchanged state returns early, so the cursor is not set again.
    if (v == panelState_)
        return;
    panelState_ = v;
    SetPointing(v == psPointing);
    // The pointer gets the default cursor. Every other state, psImage included, gets the drag
    // cursor.
    pennaro::SetScreenCursor(v == psPointing ? crDefault : crDrag);
}

bool TGBusinessCardPanel32::CanCreate(TLPanelState state)
{
    switch (state) {
    case psLabel:
    case psSymbolLabel:
    case psMultiLineLabel:
    case psRectangle:
    case psEllipse:
    case psRoundRectangle:
    case psLine:
    case psSuperShape:
    case psSuperText:
    case psRichLabel:
    case psCircleText: return true;
    // psPointing and psImage end up here, so no element is created for them.
    default: return false;
    }
}

void TGBusinessCardPanel32::EndTool()
{
    pennaro::SetScreenCursor(crDefault);
    SetPanelState(psPointing);
}

void TGBusinessCardPanel32::CreateElement(QRect r)
{
    // r: left, top and the dragged size.
    int right = r.x() + r.width(), bottom = r.y() + r.height();
    // A drag narrower than 25 pixels becomes 50 wide, and one lower than 15 becomes exactly 15
    // high. For example, a click at (10, 10) with size 0×0 gives a 50×15 box at (10, 10).
    if (right - r.x() < 25)
        right = r.x() + 50;
    if (bottom - r.y() < 15)
        bottom = r.y() + 15;
    const QRect box(QPoint(r.x(), r.y()), QSize(right - r.x(), bottom - r.y()));

    // Each shape tool has its shape set before Loaded, then the element is placed in the box.
    auto addShape = [&](TShapeType shape) {
        auto* e = new TBCShapes(ElementOwner());
        e->SetShape(shape);
        e->Loaded();
        AddNewElement(e, box);
    };
    switch (panelState_) {
    case psRectangle: addShape(stRectangle); break;
    case psEllipse: addShape(stEllipse); break;
    case psRoundRectangle: addShape(stRoundRect); break;
    case psLabel: {
        auto* e = new TGBusinessCardLabel(ElementOwner());
        e->SetParent(this);
        e->Loaded();
        e->SetCaption(QStringLiteral("Text"));
        // The label takes the panel's font before it is placed. Text editing comes before
        // GrowToText, so the box fits what the user typed.
        e->Font()->Assign(Font());
        AddNewElement(e, box);
        e->EditText();
        e->GrowToText();
        break;
    }
    case psSymbolLabel: {
        auto* e = new TGSymbolLabel(ElementOwner());
        e->Loaded();
        AddNewElement(e, box);
        // The symbol is chosen after placing, and the box then grows to fit it.
        e->ChooseSymbol();
        e->GrowToText();
        break;
    }
    case psMultiLineLabel: {
        auto* e = new TGMultiLineLabel(ElementOwner());
        e->Loaded();
        e->Font()->Assign(Font());
        AddNewElement(e, box);
        // The lines are edited before FitToLines, so the box fits the lines that were entered.
        e->EditLines();
        e->FitToLines();
        break;
    }
    case psCircleText: {
        // PlaceThenPoint loads and places the element and returns the panel to the pointer before
        // the properties dialog opens.
        auto* e = PlaceThenPoint(new TGPCircleText(ElementOwner()), box);
        e->ShowCircleTextProperties();
        break;
    }
    case psSuperShape: PlaceThenPoint(new TSuperShape(ElementOwner()), box)->ShowProperties(); break;
    case psSuperText: PlaceThenPoint(new TGSuperText(ElementOwner()), box)->ShowProperties(); break;
    // Without the window's master engine a rich text element cannot exist:
    // its Loaded throws and the element goes.
    case psRichLabel: PlaceThenPoint(new TGPRichBaseLabel(ElementOwner()), box)->EditRichText(); break;
    case psLine: {
        auto* e = new TGLineShape(ElementOwner());
        // A new line starts vertical. Its style is set before Loaded.
        e->SetLineStyle(stVertical);
        e->Loaded();
        AddNewElement(e, box);
        break;
    }
    default:
        // The tools of the element kinds still to come create nothing yet.
        break;
    }
}

QImage TGBusinessCardPanel32::CreateCardBitmap() const
{
    QImage image(size(), QImage::Format_RGB32);
    // The white fill shows wherever the card picture is missing.
    image.fill(Qt::white);
    QPainter p(&image);
    // The card picture, if there is one, is stretched over the whole image before any element is
    // painted.
    if (!ColorPicture().isNull())
        p.drawImage(image.rect(), ColorPicture());
    TCanvas canvas;
    canvas.Begin(&p);
    // Elements are painted in the order Elements() gives, each at its own position. PaintTo draws
    // on this canvas, while selection marks go only to the panel's surface canvas.
    for (TGGraphicControl* e : Elements())
        e->PaintTo(canvas, e->Left(), e->Top());
    canvas.End();
    return image;
}

bool TGBusinessCardPanel32::HasStyledElements() const
{
    // A class name that is not registered gives null and is skipped. If neither name is
    // registered, the result is false.
    const TClassInfo* shape = ClassRegistry::Instance().Find(u"TSuperShape");
    const TClassInfo* text = ClassRegistry::Instance().Find(u"TGSuperText");
    for (TGGraphicControl* e : Elements())
        if ((shape != nullptr && e->InheritsFrom(*shape)) || (text != nullptr && e->InheritsFrom(*text)))
            return true;
    return false;
}

} // namespace pennaro
