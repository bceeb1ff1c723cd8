// The card panel: its tools, the elements they create, the card picture.

#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "controls/ModalRun.h"
#include "elements/styled/Gsupertext.h"
#include "elements/styled/SuperShape.h"
#include "elements/text/Gcircletext.h"
#include "elements/text/Glabel.h"
#include "elements/text/Gmultiline.h"
#include "elements/text/Gsymbol.h"
#include "files/ClassRegistry.h"
#include "support/PanelDriver.h"
#include "support/TestElements.h"

#include <QDialog>
#include <QLineEdit>

using namespace pennaro;
using namespace pennaro::test;

// A PanelDriver is started in init and finished in cleanup. Every rectangle the panel reports
// through DroppedObjectEvent is collected in dropped.
class CardPanelTest : public QObject {
    Q_OBJECT

    PanelDriver d;
    // Rectangles reported by DroppedObjectEvent, emptied at each init.
    QList<QRect> dropped;

private slots:
    void init()
    {
        d.Start();
        dropped.clear();
        d.panel->DroppedObjectEvent = [this](QRect r) { dropped << r; };
    }
    void cleanup()
    {
        d.Finish();
        // Clears the modal handler a test installed, since those handlers capture the test's
        // locals by reference.
        SetModalHandler({});
    }

    // Choosing a tool clears Pointing and sets the drag cursor, and going back to pointing
    // restores the default cursor.
    void panelStateSetsPointingAndCursor()
    {
        QCOMPARE(d.panel->PanelState(), psPointing);
        d.panel->SetPanelState(psLine);
        QVERIFY(!d.panel->Pointing());
        QCOMPARE(ScreenCursor(), crDrag);
        SetScreenCursor(crCross);
        d.panel->SetPanelState(psLine); // unchanged: the cursor is left alone
        QCOMPARE(ScreenCursor(), crCross);
        d.panel->SetPanelState(psPointing);
        QVERIFY(d.panel->Pointing());
        QCOMPARE(ScreenCursor(), crDefault);
    }

    // Each row presses at from, moves to and releases at to with one creation tool. It gives the
    // bounds expected of the new element and the name of its shape or line style.
    void creationTools_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QString>("kind");
        // A click with no drag gives a default box of 50 by 15 at the press point.
        QTest::newRow("click makes 50 x 15") << int(psRectangle) << QPoint(40, 30) << QPoint(40, 30)
                                             << QRect(40, 30, 50, 15) << "stRectangle";
        // The drag is 70 - 40 = 30 wide and 38 - 30 = 8 high. The width is kept, but the height
        // comes out as 15.
        QTest::newRow("30 x 8 drag") << int(psEllipse) << QPoint(40, 30) << QPoint(70, 38) << QRect(40, 30, 30, 15)
                                     << "stEllipse";
        // A drag up and to the left is put in order: the top-left is (60, 40) and the size is 140
        // - 60 = 80 by 90 - 40 = 50.
        QTest::newRow("dragged up and left") << int(psRoundRectangle) << QPoint(140, 90) << QPoint(60, 40)
                                             << QRect(60, 40, 80, 50) << "stRoundRect";
        // The line drag spans 10 across and 100 down. The element is 50 wide and 100 high, with
        // the vertical style.
        QTest::newRow("line, vertical") << int(psLine) << QPoint(100, 20) << QPoint(110, 120)
                                        << QRect(100, 20, 50, 100) << "stVertical";
    }
    void creationTools()
    {
        QFETCH(int, state);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, bounds);
        QFETCH(QString, kind);
        d.panel->SetPanelState(static_cast<TLPanelState>(state));
        d.Press(from);
        d.Move(to);
        d.Release(to);
        QCOMPARE(d.panel->Controls().size(), std::size_t(1));
        auto* e = static_cast<TGGraphicControl*>(d.panel->Controls()[0]);
        QCOMPARE(e->BoundsRect(), bounds);
        // The first element created on an empty panel is named Special1.
        QCOMPARE(e->Name(), QStringLiteral("Special1"));
        QVERIFY(e->ContextMenu() != nullptr);
        // Shapes are checked against ShapeTypeNames. Any other element is taken to be a
        // TGLineShape and checked against LineStyleNames.
        if (auto* shape = dynamic_cast<TBCShapes*>(e))
            QCOMPARE(QString::fromLatin1(ShapeTypeNames()[shape->Shape()]), kind);
        else
            QCOMPARE(QString::fromLatin1(LineStyleNames()[static_cast<TGLineShape*>(e)->LineStyle()]), kind);
        // One creation reports exactly one drop.
        QCOMPARE(dropped.size(), 1);
        // New elements answer the mouse at once.
        d.panel->SetPanelState(psPointing);
        d.Click(bounds.topLeft() + QPoint(2, 2));
        QCOMPARE(d.panel->SelectionCount(), 1);
    }

    // Each text tool opens its own dialog as soon as the drag ends. The handler records each
    // dialog's object name and the panel state while it is open.
    void textToolsOpenTheirDialogsAtOnce()
    {
        QStringList opened;
        TLPanelState stateInDialog = psLabel;
        SetModalHandler([&](QDialog& dialog) {
            opened << dialog.objectName();
            stateInDialog = d.panel->PanelState();
            // Any dialog with a line edit named LabelText gets a long caption and is accepted, and
            // every other dialog is rejected.
            if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("LabelText"))) {
                edit->setText(QStringLiteral("Ann Smith, Director of Everything"));
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        d.panel->Font().SetName(QStringLiteral("Times New Roman"));
        d.panel->Font().SetSize(12);
        // Chooses the tool and drags, then returns the last control, which is the one just
        // created.
        auto drag = [this](TLPanelState state, QPoint from, QPoint to) {
            d.panel->SetPanelState(state);
            d.Press(from);
            d.Move(to);
            d.Release(to);
            return static_cast<TGGraphicControl*>(d.panel->Controls().back());
        };

        auto* label = dynamic_cast<TGBusinessCardLabel*>(drag(psLabel, QPoint(10, 10), QPoint(40, 20)));
        QVERIFY(label != nullptr);
        QCOMPARE(label->Caption(), QStringLiteral("Ann Smith, Director of Everything"));
        QCOMPARE(label->Font()->Name(), QStringLiteral("Times New Roman")); // the panel's font
        QVERIFY(label->Width() > 100);                                         // grown to the text

        auto* symbol = dynamic_cast<TGSymbolLabel*>(drag(psSymbolLabel, QPoint(10, 60), QPoint(200, 160)));
        QVERIFY(symbol != nullptr);
        QCOMPARE(symbol->Font()->Name(), QStringLiteral("WingDings")); // not the panel's font
        QVERIFY(symbol->Width() < 100 && symbol->Height() < 100);        // fitted, not dragged

        auto* circle = dynamic_cast<TGPCircleText*>(drag(psCircleText, QPoint(150, 10), QPoint(250, 110)));
        QVERIFY(circle != nullptr);
        // The circle text keeps the dragged 100 by 100 box even though its dialog was rejected.
        QCOMPARE(circle->BoundsRect(), QRect(150, 10, 100, 100));
        QCOMPARE(stateInDialog, psPointing); // back to the pointer before the dialog

        // Cancelled, the multi-line text is still fitted to its lines.
        auto* lines = dynamic_cast<TGMultiLineLabel*>(drag(psMultiLineLabel, QPoint(10, 120), QPoint(300, 180)));
        QVERIFY(lines != nullptr);
        QCOMPARE(lines->Font()->Name(), QStringLiteral("Times New Roman"));
        QVERIFY(lines->Height() < 60);
        // The width is the dragged 300 - 10 = 290, while the height shrinks to fit the two lines.
        QCOMPARE(lines->Width(), 290);
        // The dialogs opened in the order the tools were used.
        QCOMPARE(opened, QStringList({"GetBCLabelText", "GetSymbol", "CircleTextProperties", "MultiLineTextEditor"}));
    }

    // The text-art tool: the element where it was dragged, the pointer back
    // before its properties open, and the design now holds styled elements.
    void superTextTool()
    {
        TLPanelState stateInDialog = psSuperText;
        int shown = 0;
        // Replaces the text-art properties dialog with one that counts its calls, records the
        // panel state, captions the preview and accepts.
        TGSuperText::SetPropertiesDialog([&](TGSuperText& preview, QString&) {
            ++shown;
            stateInDialog = d.panel->PanelState();
            preview.SetCaption(QStringLiteral("Acme"));
            return true;
        });
        d.panel->SetPanelState(psSuperText);
        d.Press(QPoint(20, 20));
        d.Move(QPoint(220, 120));
        d.Release(QPoint(220, 120));
        // Cleared straight after the release, before any check can end the test, so the lambda
        // never outlives the locals it captures.
        TGSuperText::SetPropertiesDialog({});
        QCOMPARE(d.panel->Controls().size(), std::size_t(1));
        auto* e = dynamic_cast<TGSuperText*>(d.panel->Controls()[0]);
        QVERIFY(e != nullptr);
        QCOMPARE(e->Left(), 20);
        QCOMPARE(e->Width(), 200);
        QCOMPARE(e->Caption(), QStringLiteral("Acme"));
        QVERIFY(e->ContextMenu() != nullptr);
        QCOMPARE(shown, 1);
        QCOMPARE(stateInDialog, psPointing);
        // CanCreate is asked of the panel class, not the instance, for the text-art tool.
        QVERIFY(TGBusinessCardPanel32::CanCreate(psSuperText));
        QVERIFY(d.panel->HasStyledElements());
    }

    // With a creation tool, a press inside a selected element starts a new element instead of
    // moving the selection. The new box is 90 - 50 = 40 by 70 - 50 = 20, and the selected element
    // stays where it was.
    void creationStartsOverTheSelection()
    {
        auto* a = d.Add<TBCShapes>(QRect(20, 20, 100, 60));
        d.panel->AddToSelection(a);
        d.panel->SetPanelState(psRectangle);
        d.Press(QPoint(50, 50));
        d.Move(QPoint(90, 70));
        d.Release(QPoint(90, 70));
        QCOMPARE(d.panel->Controls().size(), std::size_t(2));
        QCOMPARE(d.panel->Controls()[1]->BoundsRect(), QRect(50, 50, 40, 20));
        QCOMPARE(a->BoundsRect(), QRect(20, 20, 100, 60));
    }

    // CreateCardBitmap gives a picture the size of the panel. The empty card is sampled every 7
    // pixels and must be white there.
    void cardBitmap()
    {
        QImage empty = d.panel->CreateCardBitmap();
        QCOMPARE(empty.size(), d.panel->size());
        for (int y = 0; y < empty.height(); y += 7)
            for (int x = 0; x < empty.width(); x += 7)
                QCOMPARE(empty.pixel(x, y) & 0xFFFFFF, QRgb(0xFFFFFF));
        auto* a = d.Add<TBCShapes>(QRect(20, 20, 40, 30));
        a->Brush()->SetColor(clBlue);
        d.panel->AddToSelection(a);
        // The selection and the grid are both switched on, so the checks below can show that
        // neither is drawn into the card picture.
        d.panel->SetShowGrid(true);
        const QImage card = d.panel->CreateCardBitmap();
        QCOMPARE(card.pixel(30, 30) & 0xFFFFFF, QRgb(0x0000FF));
        QCOMPARE(card.pixel(18, 18) & 0xFFFFFF, QRgb(0xFFFFFF)); // no marks
        QCOMPARE(card.pixel(6, 6) & 0xFFFFFF, QRgb(0xFFFFFF));   // no grid
    }

    // Each element class name must be found in the class registry. A panel with no elements holds
    // no styled elements.
    void registeredClasses()
    {
        for (const char* name : {"TGLineShape", "TGLabelShapes", "TBCShapes", "TGPLabel", "TGBusinessCardLabel",
                                 "TGSymbolLabel", "TGMultiLineLabel", "TSuperShape", "TGSuperText",
                                 "TGPCircleText"})
            QVERIFY(ClassRegistry::Instance().Find(QString::fromLatin1(name)) != nullptr);
        QVERIFY(!d.panel->HasStyledElements());
    }

    void superShapeToolOpensTheShapesPropertiesAtOnce()
    {
        TLPanelState stateInDialog = psSuperShape;
        int dialogs = 0;
        // The static properties hook counts its calls, records the panel state and returns false,
        // as if the dialog were cancelled.
        TSuperShape::PropertiesDialog = [&](TSuperShape&, QString&) {
            ++dialogs;
            stateInDialog = d.panel->PanelState();
            return false;
        };
        QVERIFY(TGBusinessCardPanel32::CanCreate(psSuperShape));
        d.panel->SetPanelState(psSuperShape);
        d.Press(QPoint(30, 30));
        // Press and release at the same point make a click, which gives the same 50 by 15 default
        // box as the rectangle tool.
        d.Release(QPoint(30, 30));
        TSuperShape::PropertiesDialog = {};
        auto* shape = dynamic_cast<TSuperShape*>(d.panel->Controls().back());
        QVERIFY(shape != nullptr);
        QCOMPARE(dialogs, 1);
        QCOMPARE(stateInDialog, psPointing);
        // Cancelled: the default star with its gradient, in the click's box.
        QCOMPARE(shape->Shape(), TSuperShape::gstStar);
        QCOMPARE(shape->BoundsRect(), QRect(30, 30, 50, 15));
        // The shape's context menu ends with a Properties item.
        QCOMPARE(shape->ContextMenu()->Items().back()->Caption, QStringLiteral("Properties"));
        QVERIFY(d.panel->HasStyledElements());
    }
};

QTEST_MAIN(CardPanelTest)
#include "CardPanelTest.moc"
