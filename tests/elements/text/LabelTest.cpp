// Text labels: defaults and storage, the layout numbers (margins, thickness,
// rotation, zoom), growing to the text, painting of the 3D copies, the
// menus with the personal information, the text dialogs and printing.

#include "design/OffscreenPanel.h"
#include "elements/text/Glabel.h"
#include "elements/text/LabelTextDialogs.h"
#include "elements/text/ZoomedFont.h"
#include "files/ClassRegistry.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "controls/ModalRun.h"
#include "platform/CommonDialogs.h"
#include "platform/Screen.h"
#include "support/DesignFixture.h"
#include "support/RecordingPrintSurface.h"
#include "support/StreamBytes.h"
#include "support/PaintProbe.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <limits>
#include <memory>
#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// A panel that offers personal information, as the card panel does.
class InfoPanel : public OffscreenPanel {
public:
    // Fixes the offscreen panel at 336 by 192 pixels; in this file the panel serves as the label's
    // parent, so that its PersonalInfoTexts reaches the label's menu and text dialog.
    InfoPanel() : OffscreenPanel(336, 192) {}
    // Ten entries, four of them empty. Tests edit single entries in place or replace the whole
    // list. The tenth entry is empty, so clicking submenu item 9 gives an empty caption.
    QStringList info = {"Ann Smith", "Acme", "", "1 Road", "", "", "555-1", "", "ann@acme.test", ""};
    // Returns the list as it stands at call time, so edits made after the label is attached show
    // up at the next popup or dialog.
    QStringList PersonalInfoTexts() const override { return info; }
};

// The line height and width the layout works from, measured independently.
struct Measure {
    // Line height as MeasureFor computes it: the font's Height plus internal and external leading.
    int L = 0;
    // Width of the caption plus one trailing space, as MeasureFor computes it.
    int tw = 0;
};
// Works on its own canvas through ApplyZoomedFont instead of reading the label's layout results,
// so the tests compare the label against a separate computation; the zoom defaults to 1.
Measure MeasureFor(const TGBaseLabel& label, float zoom = 1.0f)
{
    TCanvas c;
    ApplyZoomedFont(c, *label.Font(), zoom);
    const TTextMetric m = c.TextMetrics();
    // Adding both leadings and one trailing space gives the figures that the margin, alignment and
    // turn tests expect from the label's own layout.
    return {m.Height + m.InternalLeading + m.ExternalLeading, c.TextWidth(label.Caption() + QLatin1Char(' '))};
}

// Counts pixels whose RGB part equals color; the 0xFFFFFF mask drops the alpha byte, so the count
// does not depend on alpha.
int CountColor(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == color ? 1 : 0;
    return n;
}

} // namespace

// Each private slot is a Qt Test case, and init and cleanup run around every one, so every case
// starts a fresh fixture and finds no dialog handler left from the case before.
class LabelTest : public QObject {
    Q_OBJECT

    DesignFixture f;

private slots:
    // Runs once before all cases. It fixes the density at 96 pixels per inch so that font metrics
    // and the inch figures in printsOnePictureOfTheElement repeat, and it registers both label
    // classes so ReadDesignStream can create them from a stored class name.
    void initTestCase()
    {
        SetPixelsPerInchForTesting(96);
        ClassRegistry::Instance().Register(TGPLabel::StaticClass());
        ClassRegistry::Instance().Register(TGBusinessCardLabel::StaticClass());
    }
    void init() { f.Start(); }
    // Clearing the modal handler here keeps a handler set by one case from answering dialogs
    // opened by the next.
    void cleanup()
    {
        f.Finish();
        SetModalHandler({});
    }

    void newLabelHasItsDefaultsAndFitsItsHeight()
    {
        auto* l = f.Add<TGBusinessCardLabel>(QRect(10, 10, 142, 33));
        QCOMPARE(l->Caption(), QStringLiteral("Text"));
        QCOMPARE(l->Font()->Name(), QStringLiteral("Arial"));
        QCOMPARE(l->Font()->Size(), 10);
        QCOMPARE(l->Font()->Color(), clBlack);
        QVERIFY(l->Transparent());
        QCOMPARE(l->BorderStyle(), bsNone);
        QCOMPARE(l->DepthShadow(), 0);
        QCOMPARE(l->DirectionShadow(), sdDownRight);
        QCOMPARE(l->DirectionHighlight(), hdUpLeft);
        // A new label starts with its layout marked dirty; Layout clears the flag and fits the
        // height to the thickness.
        QVERIFY(l->LayoutDirty());
        l->Layout();
        QVERIFY(!l->LayoutDirty());
        const int t = l->LastThickness();
        // The height must lie between the thickness and 20 percent above it; for example, a
        // thickness of 16 allows heights from 16 to 19.
        QVERIFY(l->Height() >= t && l->Height() <= 1.2 * t);
        QCOMPARE(l->Width(), 142); // the user's width stays
    }

    // Each row gives the two effect directions and depths, the expected text margin, the thickness
    // beyond the line height, and where the shadow and highlight copies sit relative to the text.
    void marginsAndThicknessFollowTheEffects_data()
    {
        QTest::addColumn<int>("shadowDir");
        QTest::addColumn<int>("shadowDepth");
        QTest::addColumn<int>("highlightDir");
        QTest::addColumn<int>("highlightDepth");
        QTest::addColumn<QPoint>("margin");
        QTest::addColumn<int>("extra"); // l - L
        QTest::addColumn<QPoint>("shadowShift");
        QTest::addColumn<QPoint>("highlightShift");
        // An up-left highlight of 3 pushes the text 3 right and 3 down to make room, adds 3 to the
        // thickness, and puts the highlight copy at (-3, -3) from the text.
        QTest::newRow("highlight up-left 3") << int(sdDownRight) << 0 << int(hdUpLeft) << 3 << QPoint(3, 3) << 3
                                             << QPoint(0, 0) << QPoint(-3, -3);
        // A down-right shadow falls after the text, so it needs no margin; it only adds its depth
        // of 4 to the thickness.
        QTest::newRow("shadow down-right 4") << int(sdDownRight) << 4 << int(hdUpLeft) << 0 << QPoint(0, 0) << 4
                                             << QPoint(4, 4) << QPoint(0, 0);
        // The left shadow gives the x margin of 2 and the upward highlight the y margin of 5; only
        // the highlight is vertical, so the extra thickness is 5.
        QTest::newRow("shadow left 2, highlight up 5") << int(sdLeft) << 2 << int(hdUp) << 5 << QPoint(2, 5) << 5
                                                       << QPoint(-2, 0) << QPoint(0, -5);
        // A depth of 0 cancels any direction: no margin, no extra thickness and no offset.
        QTest::newRow("depth 0 with a direction") << int(sdDown) << 0 << int(hdLeft) << 0 << QPoint(0, 0) << 0
                                                  << QPoint(0, 0) << QPoint(0, 0);
    }
    void marginsAndThicknessFollowTheEffects()
    {
        QFETCH(int, shadowDir);
        QFETCH(int, shadowDepth);
        QFETCH(int, highlightDir);
        QFETCH(int, highlightDepth);
        QFETCH(QPoint, margin);
        QFETCH(int, extra);
        QFETCH(QPoint, shadowShift);
        QFETCH(QPoint, highlightShift);
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 142, 33));
        l->SetDirectionShadow(TShadowDirection(shadowDir));
        l->SetDepthShadow(shadowDepth);
        l->SetDirectionHighlight(THighlightDirection(highlightDir));
        l->SetDepthHighlight(highlightDepth);
        l->Layout();
        // With the default alignment the text is drawn exactly at the margin, which is why the
        // margin and the origin are compared to the same point.
        QCOMPARE(l->TextMargin(), margin);
        QCOMPARE(l->LastThickness(), MeasureFor(*l).L + extra);
        QCOMPARE(l->TextOrigin(), margin);
        QCOMPARE(l->ShadowOrigin() - l->TextOrigin(), shadowShift);
        QCOMPARE(l->HighlightOrigin() - l->TextOrigin(), highlightShift);
    }

    void copiesArePaintedUnderTheMainText()
    {
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 142, 60));
        l->Font()->SetSize(24);
        l->SetCaption(QStringLiteral("WWW"));
        // Label colors here are written with red in the low byte, so the image counts below look
        // for this shadow as 0xFF0000.
        l->SetcolorShadow(0x0000FF);    // red
        l->SetcolorHighlight(0x00FF00); // lime
        const QImage plain = PaintElement(*l, QSize(160, 80));
        // Both byte orders are counted, so without depths no red of either kind may appear at all.
        QCOMPARE(CountColor(plain, 0x0000FF) + CountColor(plain, 0xFF0000), 0);

        l->SetDepthShadow(4);
        l->SetDepthHighlight(3);
        const QImage effects = PaintElement(*l, QSize(160, 80));
        const int red = CountColor(effects, 0xFF0000), lime = CountColor(effects, 0x00FF00);
        // More than 20 pixels of each color shows that both copies were actually drawn, not just a
        // stray edge pixel.
        QVERIFY(red > 20);
        QVERIFY(lime > 20);
        // The main text covers the copies where they overlap: its black
        // stays as much as without effects.
        QVERIFY(CountColor(effects, 0x000000) >= CountColor(plain, 0x000000) * 9 / 10);

        // A direction of "none" draws no copy even with a depth.
        l->SetDirectionShadow(sdNone);
        // Both directions are set to none while the depths of 4 and 3 stay in place.
        l->SetDirectionHighlight(hdNone);
        const QImage none = PaintElement(*l, QSize(160, 80));
        QCOMPARE(CountColor(none, 0xFF0000) + CountColor(none, 0x00FF00), 0);
    }

    void alignmentPlacesTheText()
    {
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 142, 33));
        const Measure m = MeasureFor(*l);
        l->SetAlignment(taRightJustify);
        l->Layout();
        // The width includes one trailing space before the right edge.
        QCOMPARE(l->TextOrigin().x(), 142 - m.tw);
        l->SetAlignment(taCenter);
        l->Layout();
        // Centering halves each figure with integer division; for example, a width of 142 and a
        // text width of 31 give 71 - 15 = 56.
        QCOMPARE(l->TextOrigin().x(), 142 / 2 - m.tw / 2);
    }

    void quarterTurnExchangesAndTrims()
    {
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 142, 33));
        l->SetAlignment(taCenter);
        // A quarter turn swaps the bounds, so 142 by 33 becomes 33 by 142, and the alignment falls
        // back to left.
        l->SetAngle(90);
        QCOMPARE(l->Alignment(), taLeftJustify);
        QCOMPARE(l->Width(), 33);
        QCOMPARE(l->Height(), 142);
        l->Layout();
        const Measure m = MeasureFor(*l);
        const int t = l->LastThickness();
        // After Layout the long side is trimmed to at most 20 percent beyond the text width, and
        // the short side is fitted to the thickness.
        QVERIFY(l->Height() <= 1.2 * m.tw);
        QVERIFY(l->Width() >= t && l->Width() <= 1.2 * t);
        // Turned text is drawn from the bottom-left corner of its rectangle.
        QCOMPARE(l->TextOrigin(), QPoint(l->TextRect().left(), l->TextRect().bottom() + 1));

        l->SetAngle(45); // not a quarter turn: ignored
        QCOMPARE(l->Angle(), 90);
        // A half turn lays the box flat again, so the width is at least the height.
        l->SetAngle(180);
        QVERIFY(l->Width() >= l->Height());
        l->Layout();
        // Upside-down text starts one past the right and bottom edges, because QRect's right and
        // bottom are inclusive.
        QCOMPARE(l->TextOrigin(), QPoint(l->TextRect().right() + 1, l->TextRect().bottom() + 1));
    }

    // The default 10-point font times the zoom is truncated to whole points: 2 gives 20, and 0.75
    // gives 7.5, cut to 7.
    void zoomedFontTruncatesPointSizes_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("points");
        QTest::newRow("2") << 2.0f << 20;
        QTest::newRow("0.75") << 0.75f << 7;
    }
    void zoomedFontTruncatesPointSizes()
    {
        QFETCH(float, zoom);
        QFETCH(int, points);
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 142, 33));
        l->SetDepthShadow(3);
        l->SetScale(zoom);
        l->Layout();
        TCanvas c;
        c.Font().Assign(*l->Font());
        c.Font().SetSize(points);
        // The expected metrics come from a plain canvas at the truncated point size, so any other
        // rounding of the zoomed size shows up as a mismatch.
        const TTextMetric m = c.TextMetrics();
        // Offsets are not zoomed: the shadow still adds 3 pixels.
        QCOMPARE(l->LastThickness(), m.Height + m.InternalLeading + m.ExternalLeading + 3);
        QCOMPARE(l->ShadowOrigin() - l->TextOrigin(), QPoint(3, 3));
    }

    void fontCommandReplacesTheFontAndMarksTheChange()
    {
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 20, 10));
        // The handler receives the font the dialog edits, sets size 20 and answers OK by returning
        // true.
        SetFontDialogHandler([](TFont& font) {
            font.SetSize(20);
            return true;
        });
        const int changes = f.panel->ChangeCount();
        l->ContextMenu()->Find(QStringLiteral("Font"))->Click();
        // The handler is cleared at once so that no later font dialog in this case or others is
        // answered by it.
        SetFontDialogHandler({});
        QCOMPARE(l->Font()->Size(), 20);
        // A successful font command must raise the panel's change count, so the design is known to
        // be modified.
        QVERIFY(f.panel->ChangeCount() > changes);
        QVERIFY(l->Width() > 20); // grown to the larger text
    }

    void growToTextNeverShrinks()
    {
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 20, 10));
        l->SetCaption(QStringLiteral("A much longer caption"));
        l->Layout();
        l->GrowToText();
        TCanvas c;
        c.Font().Assign(*l->Font());
        // The needed width is the text's left edge plus the caption with five trailing spaces,
        // measured at the label's own font.
        const int need = l->TextRect().left() + c.TextWidth(l->Caption() + QStringLiteral("     "));
        QCOMPARE(l->Width(), need);
        QVERIFY(l->Height() >= c.TextHeight(l->Caption()));

        // A label already bigger than its text keeps its bounds, because growing never shrinks.
        auto* big = f.Add<TGPLabel>(QRect(0, 0, 300, 80));
        big->Layout();
        const QSize before = big->BoundsRect().size();
        big->GrowToText();
        QCOMPARE(big->BoundsRect().size(), before);

        // For a turned label, GrowToText leaves the bounds as they were, even though the long
        // caption does not fit.
        auto* turned = f.Add<TGPLabel>(QRect(0, 0, 20, 10));
        turned->SetAngle(270);
        turned->SetCaption(QStringLiteral("A much longer caption"));
        const QSize turnedBefore = turned->BoundsRect().size();
        turned->GrowToText();
        QCOMPARE(turned->BoundsRect().size(), turnedBefore);
    }

    void personalInformationMenuIsRebuiltOnOpening()
    {
        InfoPanel panel;
        auto* l = new TGBusinessCardLabel(&f.owner);
        l->SetParent(&panel);
        // After Loaded, the menu's first entry is the personal information item and the second is
        // a separator.
        l->Loaded();
        TPopupMenu* menu = l->ContextMenu();
        QCOMPARE(menu->Item(0)->Caption, QStringLiteral("Personal Information"));
        QVERIFY(menu->Item(1)->IsSeparator());
        // The list is changed after the menu exists, so the new title only appears if OnPopup
        // rebuilds the submenu from the panel.
        panel.info[2] = QStringLiteral("Director");
        menu->OnPopup();
        TMenuItem* sub = l->PersonalInfoMenuItem();
        QCOMPARE(sub->Count(), 10);
        // Each submenu caption is the field name, a tab and the panel's value at the same index.
        QCOMPARE(sub->Item(2)->Caption, QStringLiteral("Title\tDirector"));
        QCOMPARE(sub->Item(8)->Caption, QStringLiteral("EMail\tann@acme.test"));
        sub->Item(2)->Click();
        QCOMPARE(l->Caption(), QStringLiteral("Director"));
        sub->Item(9)->Click(); // an empty value gives an empty caption
        QCOMPARE(l->Caption(), QString());
        // The label is detached from the local panel before the panel is destroyed at the end of
        // the scope, since the label lives on under its owner.
        l->SetParent(nullptr);
    }

    void textDialogsSetTheCaption()
    {
        InfoPanel panel;
        auto* l = new TGBusinessCardLabel(&f.owner);
        l->SetBounds(0, 0, 30, 20);
        l->SetParent(&panel);
        l->Loaded();
        QStringList offered;
        bool enabled = false;
        // The modal handler receives the dialog instead of the user. It records the combo's items
        // and enabled state, types new text and accepts.
        SetModalHandler([&](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>(QStringLiteral("PersonalInfoCombo"));
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            enabled = combo->isEnabled();
            d.findChild<QLineEdit*>(QStringLiteral("LabelText"))->setText(QStringLiteral("Fresh text here"));
            return int(QDialog::Accepted);
        });
        // "Text" reaches the dialog with the list.
        for (const auto& item : l->ContextMenu()->Items())
            if (item->Tag == TGPLabel::kTextItemTag)
                item->Click();
        // Empty entries are left out of the combo, so ten entries with five empty give five items
        // in their original order.
        QCOMPARE(offered, QStringList({"Ann Smith", "Acme", "1 Road", "555-1", "ann@acme.test"}));
        QVERIFY(enabled);
        QCOMPARE(l->Caption(), QStringLiteral("Fresh text here"));
        QVERIFY(l->Width() > 30); // grown to the text

        // On Cancel the typed text is dropped and the caption stays as it was.
        SetModalHandler([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("LabelText"))->setText(QStringLiteral("ignored"));
            return int(QDialog::Rejected);
        });
        l->EditText();
        QCOMPARE(l->Caption(), QStringLiteral("Fresh text here"));

        // With every entry empty there is nothing to offer, and the combo must be disabled.
        panel.info = QStringList(10, QString());
        SetModalHandler([&](QDialog& d) {
            enabled = d.findChild<QComboBox*>(QStringLiteral("PersonalInfoCombo"))->isEnabled();
            return int(QDialog::Rejected);
        });
        l->EditText();
        QVERIFY(!enabled);
        l->SetParent(nullptr);
    }

    // OK with another font grows the label to its text; OK without a
    // change, like Cancel, leaves the design alone.
    void fontDialogOkGrowsTheLabel_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("grows");
        // The label starts at 10 points, so 11 is a real change and 10 is none.
        QTest::newRow("ok with another font") << true << 11 << true;
        QTest::newRow("ok with the same font") << true << 10 << false;
        QTest::newRow("cancel") << false << 11 << false;
    }
    void fontDialogOkGrowsTheLabel()
    {
        QFETCH(bool, accepted);
        QFETCH(int, points);
        QFETCH(bool, grows);
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 20, 10));
        QCOMPARE(l->Font()->Size(), 10);
        SetFontDialogHandler([accepted, points](TFont& font) {
            font.SetSize(points);
            return accepted;
        });
        l->ContextMenu()->Find(QStringLiteral("Font"))->Click();
        SetFontDialogHandler({});
        TCanvas c;
        c.Font().Assign(*l->Font());
        // When the label grows, its width becomes exactly the caption plus five spaces at the new
        // font; otherwise the bounds stay 20 by 10 at the origin.
        if (grows)
            QCOMPARE(l->Width(), c.TextWidth(l->Caption() + QStringLiteral("     ")));
        else
            QCOMPARE(l->BoundsRect(), QRect(0, 0, 20, 10));
    }

    void panelFontMarksTheDesignChanged_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("changed");
        QTest::newRow("another size") << 14 << true;
        QTest::newRow("the same font") << 10 << false;
    }
    // ApplyFont takes the new size in both rows, but it counts a design change only when the font
    // actually differs.
    void panelFontMarksTheDesignChanged()
    {
        QFETCH(int, points);
        QFETCH(bool, changed);
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 142, 33));
        TFont font;
        font.Assign(*l->Font());
        font.SetSize(points);
        const int before = f.panel->ChangeCount();
        l->ApplyFont(font);
        QCOMPARE(l->Font()->Size(), points);
        QCOMPARE(f.panel->ChangeCount() > before, changed);
    }

    void personalInformationCaptionIsCut_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::newRow("a tab in the value stays") << "a\tb" << "a\tb";
        // Values are cut to 255 UTF-16 units.
        QTest::newRow("300 characters") << QString(300, QLatin1Char('x')) << QString(255, QLatin1Char('x'));
        // The 255th unit would be the first half of a pair: the pair goes.
        QTest::newRow("pair across the cut") << QString(254, QLatin1Char('x')) + QStringLiteral("\U0001F600")
                                             << QString(254, QLatin1Char('x'));
        // The 253 x's plus the two-unit pair fill exactly 255 units, so the pair stays and only
        // the trailing y is cut.
        QTest::newRow("pair before the cut") << QString(253, QLatin1Char('x')) + QStringLiteral("\U0001F600y")
                                             << QString(253, QLatin1Char('x')) + QStringLiteral("\U0001F600");
    }
    // The value goes in as entry 0 and reaches the caption through the submenu's first item after
    // a popup rebuild.
    void personalInformationCaptionIsCut()
    {
        QFETCH(QString, value);
        QFETCH(QString, caption);
        InfoPanel panel;
        panel.info[0] = value;
        auto* l = new TGBusinessCardLabel(&f.owner);
        l->SetParent(&panel);
        l->Loaded();
        l->ContextMenu()->OnPopup();
        l->PersonalInfoMenuItem()->Item(0)->Click();
        QCOMPARE(l->Caption(), caption);
        l->SetParent(nullptr);
    }

    void textDialogsHaveTheirClientArea_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<QSize>("size");
        QTest::newRow("plain") << false << QSize(356, 133);
        QTest::newRow("card label") << true << QSize(334, 164);
    }
    void textDialogsHaveTheirClientArea()
    {
        QFETCH(bool, card);
        QFETCH(QSize, size);
        std::unique_ptr<QDialog> d;
        if (card)
            d = std::make_unique<TGetBCLabelText>();
        else
            d = std::make_unique<TGetLabelText>();
        // WA_DontShowOnScreen lets show() run layout and focus handling without a visible window,
        // so the size and focus checks below see real values.
        d->setAttribute(Qt::WA_DontShowOnScreen, true);
        d->show();
        QCOMPARE(d->windowTitle(), QStringLiteral("Text"));
        QCOMPARE(d->size(), size);
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("LabelText"));
        // The text field is 321 pixels wide in both dialogs and must lie fully inside the client
        // area.
        QCOMPARE(edit->width(), 321);
        QVERIFY(d->rect().contains(edit->geometry()));
        // Focus starts in the text field, so typing goes straight into it.
        QCOMPARE(d->focusWidget(), edit);
        if (card) {
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("PersonalInfoCombo"));
            QCOMPARE(combo->width(), 204);
            // The personal information combo only offers its entries and takes no typed text.
            QVERIFY(!combo->isEditable());
        }
    }

    // Saving and loading must return an empty caption as empty, not as the constructor's "Text",
    // and must return "Text" as itself.
    void emptyCaptionSurvivesSaving_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << QString();
        QTest::newRow("the constructor's") << QStringLiteral("Text");
    }
    void emptyCaptionSurvivesSaving()
    {
        QFETCH(QString, caption);
        auto* l = f.Add<TGBusinessCardLabel>(QRect(10, 10, 142, 33));
        l->SetCaption(caption);
        // A round trip through the writer and reader with one element, read back under the same
        // owner and panel.
        const QByteArray stream = WriteDesignStream(std::vector<TControl*>{l});
        const auto elements = ReadDesignStream(stream, &f.owner, f.panel.get(), {});
        QCOMPARE(int(elements.size()), 1);
        QCOMPARE(dynamic_cast<TGBaseLabel*>(elements[0])->Caption(), caption);
    }

    void hostileDepthsKeepTheLayoutSound_data()
    {
        QTest::addColumn<int>("shadowDir");
        QTest::addColumn<int>("shadowDepth");
        QTest::addColumn<int>("highlightDir");
        QTest::addColumn<int>("highlightDepth");
        QTest::addColumn<QPoint>("shadowSign");
        QTest::addColumn<QPoint>("highlightSign");
        // The extremes of int test that offsets and margins keep their sign and that nothing wraps
        // around.
        const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
        // A down-right shadow of the largest depth must still point down and right.
        QTest::newRow("largest shadow down-right") << int(sdDownRight) << max << int(hdNone) << 0 << QPoint(1, 1)
                                                   << QPoint(0, 0);
        // A left shadow with a negative depth points right: sdLeft with the smallest int gives a
        // positive x offset.
        QTest::newRow("smallest shadow left") << int(sdLeft) << min << int(hdNone) << 0 << QPoint(1, 0) << QPoint(0, 0);
        QTest::newRow("largest shadow and highlight") << int(sdDown) << max << int(hdUpLeft) << max << QPoint(0, 1)
                                                      << QPoint(-1, -1);
        // Likewise, an upward highlight with the smallest depth points down.
        QTest::newRow("smallest highlight up") << int(sdNone) << 0 << int(hdUp) << min << QPoint(0, 0) << QPoint(0, 1);
    }
    void hostileDepthsKeepTheLayoutSound()
    {
        QFETCH(int, shadowDir);
        QFETCH(int, shadowDepth);
        QFETCH(int, highlightDir);
        QFETCH(int, highlightDepth);
        QFETCH(QPoint, shadowSign);
        QFETCH(QPoint, highlightSign);
        auto* l = f.Add<TGPLabel>(QRect(0, 0, 142, 33));
        l->SetDirectionShadow(TShadowDirection(shadowDir));
        l->SetDepthShadow(shadowDepth);
        l->SetDirectionHighlight(THighlightDirection(highlightDir));
        l->SetDepthHighlight(highlightDepth);
        QCOMPARE(l->DepthShadow(), shadowDepth); // the stored values stay
        QCOMPARE(l->DepthHighlight(), highlightDepth);
        // Reduces each coordinate to -1, 0 or 1 so that only the directions are compared, not the
        // clamped sizes.
        auto sign = [](QPoint p) { return QPoint((p.x() > 0) - (p.x() < 0), (p.y() > 0) - (p.y() < 0)); };
        QCOMPARE(sign(l->ShadowOffset()), shadowSign);
        QCOMPARE(sign(l->HighlightOffset()), highlightSign);
        l->Layout();
        QVERIFY(!l->LayoutDirty());
        // The margins must stay non-negative at any depth; the thickness check below sums in
        // qint64 so that the comparison itself cannot wrap.
        QVERIFY(l->TextMargin().x() >= 0 && l->TextMargin().y() >= 0);
        // The thickness is the line plus the copies' room, without wrapping
        // around, and the element holds it.
        QCOMPARE(qint64(l->LastThickness()),
                 qint64(l->LastLineHeight()) + l->ShadowOffset().y() - l->HighlightOffset().y());
        // The height holds at least one pixel even when the thickness comes out at zero or less.
        QVERIFY(l->Height() >= std::max(1, l->LastThickness()));
        QVERIFY(l->TextRect().top() >= 0 && l->TextRect().left() >= 0);
        // Painting and GrowToText run on the same extreme values, and the width may only stay or
        // grow.
        PaintElement(*l, QSize(60, 40));
        l->GrowToText();
        QVERIFY(l->Width() >= 142);
    }

    void storedAsTheOriginalWritesIt()
    {
        // A turned label with effects, as a design file holds it.
        const QByteArray props =
            Base(10, 12, 33, 120) + S("DepthShadow") + B({2, 4}) + S("DirectionHighlight") + B({7}) + S("hdUp") +
            S("colorShadow") + B({7}) + S("clRed") + S("Angle") + B({2, 90}) + S("Caption") + B({6, 5}) + "Hello" +
            S("Font.Color") + B({7}) + S("clNavy") + S("Font.Height") + B({2, 0xF3}) + S("Font.Name") + B({6, 5}) +
            "Arial" + S("Font.Style") + B({0x0B}) + S("fsBold") + B({0}) + S("Transparent") + B({8}) +
            S("BackColor") + B({7}) + S("clYellow") + S("BorderStyle") + B({7}) + S("bsSingle");
        // The stream holds one TGBusinessCardLabel record named Label1. Because the last check
        // compares the written stream byte for byte, the hand-built properties above must match,
        // in order and form, what the writer produces.
        const QByteArray stream = Design(Record("TGBusinessCardLabel", "Label1", props));
        // keepStoredNames keeps the name Label1, which the byte-for-byte comparison at the end
        // needs.
        const auto elements = ReadDesignStream(stream, &f.owner, f.panel.get(), {.keepStoredNames = true});
        QCOMPARE(int(elements.size()), 1);
        auto* l = dynamic_cast<TGBusinessCardLabel*>(elements[0]);
        QVERIFY(l != nullptr);
        QCOMPARE(l->Angle(), 90);
        // A label read already turned keeps its stored 33 by 120 bounds; they are not swapped a
        // second time.
        QCOMPARE(l->BoundsRect(), QRect(10, 12, 33, 120)); // already turned: unchanged
        QCOMPARE(l->DepthShadow(), 4);
        // The style is a bit set, so bold alone is the single bit at fsBold.
        QCOMPARE(l->Font()->Style(), 1u << fsBold);
        // The stored Transparent property turns off the default transparency that a new label has.
        QVERIFY(!l->Transparent());
        QCOMPARE(WriteDesignStream(elements), stream);
    }

    void hugeCaptionCostsWhatShows_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << 0 << int(taLeftJustify);
        QTest::newRow("right") << 0 << int(taRightJustify);
        QTest::newRow("centre") << 0 << int(taCenter);
        QTest::newRow("turned") << 90 << int(taLeftJustify);
        QTest::newRow("upside down") << 180 << int(taLeftJustify);
    }
    void hugeCaptionCostsWhatShows()
    {
        QFETCH(int, angle);
        QFETCH(int, alignment);
        // Two million characters are stored as they are, but only what can
        // fall inside the box is laid out, drawn and printed.
        const QString caption = QStringLiteral("Wide text ").repeated(200000);
        // The caption is set before the angle and alignment, so both setters run with the huge
        // text already in place.
        auto* l = f.Add<TGPLabel>(QRect(10, 10, 200, 40));
        l->SetCaption(caption);
        l->SetAngle(angle);
        l->SetAlignment(static_cast<TAlignment>(alignment));
        QElapsedTimer timer;
        timer.start();
        RecordingPrintSurface report;
        l->PrintTo(report, 0, 0);
        QCOMPARE(int(report.pictures.size()), 1);
        // The printed picture must stay under 64 KiB however long the caption is; on failure its
        // size is shown.
        QVERIFY2(report.pictures[0].size() < 64 * 1024, qPrintable(QString::number(report.pictures[0].size())));
        const QImage screen = PaintElement(*l, QSize(l->Width(), l->Height()));
        QVERIFY(CountColor(screen, 0x000000) > 0);
        // Printing and painting together must finish within 20 seconds.
        QVERIFY(timer.elapsed() < 20000);
        // Only layout, drawing and printing are limited; the stored caption keeps all its
        // characters.
        QCOMPARE(l->Caption(), caption);
    }

    void printsOnePictureOfTheElement()
    {
        // The label sits at 48, 24 and is 96 by 30, so at 96 pixels per inch it is one inch wide.
        auto* l = f.Add<TGPLabel>(QRect(48, 24, 96, 30));
        l->SetBorderStyle(bsSingle);
        RecordingPrintSurface report;
        l->PrintTo(report, 1.0, 2.0);
        const auto pictures = report.Of(QStringLiteral("picture"));
        QCOMPARE(int(pictures.size()), 1);
        // The picture's rectangle is given in inches: left is 1.0 + 48/96 = 1.5 and top is 2.0 +
        // 24/96 = 2.25, and the right and bottom add the width and height divided by 96.
        const std::vector<double> expected = {1.5, 2.25, 1.5 + l->Width() / 96.0, 2.25 + l->Height() / 96.0};
        QCOMPARE(pictures[0].values, expected);
        // The picture is drawn in the element's own coordinates, starting at 0, 0 and exactly the
        // element's size.
        QCOMPARE(report.pictures[0].boundingRect(), QRect(0, 0, l->Width(), l->Height()));
        // The picture holds what the screen shows.
        QImage printed(l->Width(), l->Height(), QImage::Format_RGB32);
        printed.fill(Qt::white);
        {
            QPainter p(&printed);
            p.drawPicture(0, 0, report.pictures[0]);
        }
        const QImage screen = PaintElement(*l, QSize(l->Width(), l->Height()));
        QCOMPARE(CountColor(printed, 0x000000) > 0, true);
        // The white pixel counts of print and screen may differ by less than a twentieth of the
        // area; for 96 by 30 that is 2880 / 20 = 144 pixels.
        QVERIFY(qAbs(CountColor(printed, 0xFFFFFF) - CountColor(screen, 0xFFFFFF)) < l->Width() * l->Height() / 20);
    }
};

// QTEST_MAIN supplies main, which runs every private slot above in order under a Qt application.
QTEST_MAIN(LabelTest)
#include "LabelTest.moc"
