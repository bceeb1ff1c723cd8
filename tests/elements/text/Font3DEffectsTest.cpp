// The "Text 3D Effects" dialog of text labels: what it shows on opening, the
// live sample, writing back on OK only, depths the lists do not offer; and
// the colour drop-down it uses.

#include "controls/ColorCombo.h"
#include "controls/HelpRequest.h"
#include "controls/ModalRun.h"
#include "design/OffscreenPanel.h"
#include "elements/text/Font3DEffects.h"
#include "elements/text/Glabel.h"
#include "platform/CommonDialogs.h"
#include "platform/Screen.h"
#include "support/DesignFixture.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// What the dialog edits on a label.
struct Effects {
    // One field for each value the dialog can change. Caption and angle are not part of it; the
    // tests check those on the label directly.
    QString face;
    int height = 0;
    TFontStyles style = 0;
    TColor fontColor = 0;
    TShadowDirection shadowDirection = sdNone;
    int shadowDepth = 0;
    TColor shadowColor = 0;
    THighlightDirection highlightDirection = hdNone;
    int highlightDepth = 0;
    TColor highlightColor = 0;

    // The defaulted comparison lets QCOMPARE compare whole snapshots, so one check covers all ten
    // values.
    bool operator==(const Effects&) const = default;

    // Snapshots a label at the moment of the call. It is taken before and after the dialog to tell
    // what was written, and it reads the sample and the target alike through TGBaseLabel.
    static Effects Of(const TGBaseLabel& l)
    {
        const TFont& f = *l.Font();
        return {f.Name(),
                f.Height(),
                f.Style(),
                f.Color(),
                l.DirectionShadow(),
                l.DepthShadow(),
                l.colorShadow(),
                l.DirectionHighlight(),
                l.DepthHighlight(),
                l.colorHighlight()};
    }
};

// QTest finds this overload through argument-dependent lookup when a QCOMPARE of two Effects
// fails, and prints both snapshots. Colours come out in unpadded hexadecimal. QTest frees the
// qstrdup buffer with delete[].
char* toString(const Effects& e)
{
    return qstrdup(qPrintable(QStringLiteral("font %1 %2 style %3 colour %4; shadow %5 depth %6 colour %7; "
                                             "highlight %8 depth %9 colour %10")
                                  .arg(e.face)
                                  .arg(e.height)
                                  .arg(e.style)
                                  .arg(e.fontColor, 0, 16)
                                  .arg(e.shadowDirection)
                                  .arg(e.shadowDepth)
                                  .arg(e.shadowColor, 0, 16)
                                  .arg(e.highlightDirection)
                                  .arg(e.highlightDepth)
                                  .arg(e.highlightColor, 0, 16)));
}

// Looks a widget up by object name anywhere below parent. On a miss it logs the name and returns
// nullptr, so the log shows which widget was missing.
template <class W>
W* Child(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QLatin1String(name));
    if (w == nullptr)
        qWarning("no child %s", name);
    return w;
}

// Selects the row by its exact text through setCurrentIndex, so the list's currentIndexChanged
// fires and the dialog or combo reacts. A missing text fails the test, but QVERIFY2 returns only
// from this helper, so callers go on; that is why the tests check QTest::currentTestFailed() after
// Open.
void ChooseRow(QComboBox* list, const QString& text)
{
    const int row = list->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    list->setCurrentIndex(row);
}

// The bounding box of the pixels of exactly this colour.
QRect ColorBox(const QImage& image, QRgb color)
{
    // The alpha byte is masked off and only exact matches count, so blended edge pixels are left
    // out. Each hit is united into a box that starts null, so an image without the colour gives an
    // empty rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

// How Open ends the dialog: two ways that accept and two that reject.
enum class Close { OkButton, EnterKey, CancelButton, EscapeKey };

// A colour that is not among the combo's listed rows, used wherever an unlisted colour is needed.
constexpr TColor kCustomColor = 0x123456;

} // namespace

// Registers Close with the meta-type system so it can serve as a QTest::addColumn and QFETCH
// column.
Q_DECLARE_METATYPE(Close)

class Font3DEffectsTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    // The label under test. init makes it afresh inside the fixture, and cleanup clears it.
    TGPLabel* target = nullptr;

    // Opens the dialog through the label's command, lets play act on it as
    // the user, then closes it as asked.
    void Open(const std::function<void(TGFont3DEffects&)>& play, Close close = Close::OkButton)
    {
        // The handler sets this only when the effects dialog came up. The QVERIFY at the end fails
        // the test if the command never showed it.
        bool ran = false;
        // The handler stands in for the modal loop: it runs play, closes the dialog as asked and
        // returns the dialog's result as the loop's value. It captures locals by reference, so it
        // must be removed before Open returns.
        SetModalHandler([&](QDialog& d) {
            auto* dialog = qobject_cast<TGFont3DEffects*>(&d);
            // Any other modal dialog is rejected untouched.
            if (dialog == nullptr)
                return int(QDialog::Rejected);
            ran = true;
            // A failed check inside play returns only from play, so the close below still runs and
            // the dialog never stays open.
            play(*dialog);
            switch (close) {
            case Close::OkButton: Child<QPushButton>(d, "OkButton")->click(); break;
            case Close::CancelButton: Child<QPushButton>(d, "CancelButton")->click(); break;
            case Close::EnterKey: QTest::keyClick(&d, Qt::Key_Return); break;
            case Close::EscapeKey: QTest::keyClick(&d, Qt::Key_Escape); break;
            }
            // Whatever the button or key set, or Rejected if nothing did.
            return d.result();
        });
        target->ShowFont3DEffects();
        // Clearing here keeps a later modal dialog from reaching a handler whose captured locals
        // are gone.
        SetModalHandler({});
        QVERIFY(ran);
    }

private slots:
    // A fixed resolution makes pixel sizes such as 467 by 338 and the font heights come out the
    // same on any screen.
    void initTestCase() { SetPixelsPerInchForTesting(96); }

    // Every value is set away from its default, including a caption and a 90-degree angle. A
    // dialog that showed defaults, or copied the caption or angle, would therefore be caught.
    void init()
    {
        f.Start();
        target = f.Add<TGPLabel>(QRect(10, 10, 150, 40), [](TGPLabel& l) {
            l.SetCaption(QStringLiteral("Business Card"));
            l.SetAngle(90);
            l.Font()->SetName(QStringLiteral("Arial"));
            l.Font()->SetHeight(-20);
            // Styles form a bit set: the fsBold bit plus the fsItalic bit.
            l.Font()->SetStyle((1u << fsBold) | (1u << fsItalic));
            l.Font()->SetColor(clNavy);
            l.SetDirectionShadow(sdLeft);
            l.SetDepthShadow(4);
            l.SetcolorShadow(clMaroon);
            l.SetDirectionHighlight(hdUp);
            l.SetDepthHighlight(7);
            l.SetcolorHighlight(clTeal);
        });
    }

    // Clears all three handlers even when a test stopped before its own reset, so none leaks into
    // the next test.
    void cleanup()
    {
        SetModalHandler({});
        SetColorDialogHandler({});
        SetHelpTopicShower({});
        f.Finish();
        target = nullptr;
    }

    // The dialog is built without a label, so these are its own defaults and nothing copied.
    void dialogAndSampleAsBuilt()
    {
        TGFont3DEffects dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text 3D Effects"));
        QCOMPARE(dialog.size(), QSize(467, 338));
        QCOMPARE(dialog.Panel4->size(), QSize(437, 85));

        // The list rows are the enumerations' ordinals.
        QCOMPARE(dialog.ShadowDirection->count(), 6);
        // The row index equals the enumeration value, so a direction selects its row directly.
        QCOMPARE(dialog.ShadowDirection->itemText(sdDownRight), QStringLiteral("Lower Right"));
        QCOMPARE(dialog.ShadowDirection->itemText(sdDown), QStringLiteral("Down"));
        QCOMPARE(dialog.HighlightDirection->count(), 6);
        QCOMPARE(dialog.HighlightDirection->itemText(hdUpLeft), QStringLiteral("Upper Left"));
        QCOMPARE(dialog.HighlightDirection->itemText(hdUp), QStringLiteral("Up"));
        // Rows 0 to 10 make 11 rows, so a depth's row index equals the depth.
        for (QComboBox* depth : {dialog.ShadowDepth, dialog.HighLightDepth}) {
            QCOMPARE(depth->count(), 11);
            QCOMPARE(depth->itemText(10), QStringLiteral("10"));
        }
        for (QWidget* w : std::initializer_list<QWidget*>{
                 dialog.ShadowDirection, dialog.ShadowColorCombo, dialog.ShadowDepth, dialog.HighlightDirection,
                 dialog.HighLightColorCombo, dialog.HighLightDepth, dialog.FontColorCombo}) {
            QVERIFY2(!w->whatsThis().isEmpty(), qPrintable(w->objectName()));
            QCOMPARE(w->contextMenuPolicy(), Qt::CustomContextMenu);
        }

        const TGPLabel& sample = *dialog.Sample();
        QCOMPARE(sample.Caption(), QStringLiteral("Text"));
        QCOMPARE(sample.Font()->Name(), QStringLiteral("Arial"));
        QCOMPARE(sample.Font()->Height(), -13);
        QCOMPARE(sample.Font()->Color(), clBlack);
        QVERIFY(sample.Transparent());
        QCOMPARE(sample.BackColor(), clWhite);

        int topic = 0;
        // The help button goes through the replaceable topic shower, which records the topic here.
        SetHelpTopicShower([&topic](int t) { topic = t; });
        Child<QPushButton>(dialog, "HelpButton")->click();
        QCOMPARE(topic, 40008);
        // Being the default button is what makes Enter accept in the EnterKey case.
        QVERIFY(Child<QPushButton>(dialog, "OkButton")->isDefault());
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    void opensWithTheTargetsEffects()
    {
        const Effects before = Effects::Of(*target);
        Open([&](TGFont3DEffects& dialog) {
            const TGPLabel& sample = *dialog.Sample();
            QCOMPARE(Effects::Of(sample), before);
            // The fonts are distinct objects, so edits on the sample cannot reach the target
            // before OK.
            QVERIFY(sample.Font() != target->Font()); // a copy, not the target's font
            // Whatever the target says, the sample shows "Text" upright.
            QCOMPARE(sample.Caption(), QStringLiteral("Text"));
            QCOMPARE(sample.Angle(), 0);
            // Panel-wide, its height fitted to the font by the label's layout.
            QCOMPARE(sample.Width(), 437);
            QVERIFY(!sample.LayoutDirty());
            // The sample fits under the 85-pixel panel, yet is no shorter than the thickness it
            // last drew.
            QVERIFY(sample.Height() < 85);
            QVERIFY(sample.Height() >= sample.LastThickness());

            QCOMPARE(dialog.ShadowDirection->currentIndex(), int(sdLeft));
            // Depths 4 and 7 show as rows 4 and 7, following the row-equals-depth rule.
            QCOMPARE(dialog.ShadowDepth->currentIndex(), 4);
            QCOMPARE(dialog.HighlightDirection->currentIndex(), int(hdUp));
            QCOMPARE(dialog.HighLightDepth->currentIndex(), 7);
            QCOMPARE(dialog.ShadowColorCombo->Color(), clMaroon);
            QCOMPARE(dialog.ShadowColorCombo->currentText(), QStringLiteral("Maroon"));
            QCOMPARE(dialog.HighLightColorCombo->Color(), clTeal);
            QCOMPARE(dialog.FontColorCombo->Color(), clNavy);
        });
    }

    void closingWritesBackOnlyOnOk_data()
    {
        QTest::addColumn<Close>("close");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Ok button") << Close::OkButton << true;
        QTest::newRow("Enter") << Close::EnterKey << true;
        QTest::newRow("Cancel button") << Close::CancelButton << false;
        QTest::newRow("Esc") << Close::EscapeKey << false;
    }
    void closingWritesBackOnlyOnOk()
    {
        QFETCH(Close, close);
        QFETCH(bool, accepted);
        const Effects before = Effects::Of(*target);
        // The expected result holds every value the play below chooses, with face, height and
        // style as before.
        Effects chosen = before;
        chosen.fontColor = clLime;
        chosen.shadowDirection = sdDownRight;
        chosen.shadowDepth = 3;
        chosen.shadowColor = clRed;
        chosen.highlightDirection = hdUpLeft;
        chosen.highlightDepth = 2;
        chosen.highlightColor = kCustomColor;
        const QRect bounds = target->BoundsRect();
        // The panel's change counter must rise on accept and stay put on reject.
        const int changes = f.panel->ChangeCount();

        // Picking "Other..." in the highlight colour list opens the colour dialog. This handler
        // answers it with kCustomColor and reports it as accepted.
        SetColorDialogHandler([](TColor& c) {
            c = kCustomColor;
            return true;
        });
        Open(
            [&](TGFont3DEffects& dialog) {
                ChooseRow(dialog.ShadowDirection, QStringLiteral("Lower Right"));
                ChooseRow(dialog.ShadowDepth, QStringLiteral("3"));
                ChooseRow(dialog.ShadowColorCombo, QStringLiteral("Red"));
                ChooseRow(dialog.HighlightDirection, QStringLiteral("Upper Left"));
                ChooseRow(dialog.HighLightDepth, QStringLiteral("2"));
                ChooseRow(dialog.HighLightColorCombo, QStringLiteral("Other..."));
                ChooseRow(dialog.FontColorCombo, QStringLiteral("Lime"));
                // Every change shows on the sample at once, none on the label.
                QCOMPARE(Effects::Of(*dialog.Sample()), chosen);
                QCOMPARE(Effects::Of(*target), before);
            },
            close);
        // A failed choice or check in play has already marked the test failed. Stopping here
        // avoids a cascade of follow-on mismatches.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(Effects::Of(*target), accepted ? chosen : before);
        QCOMPARE(f.panel->ChangeCount() > changes, accepted);
        QCOMPARE(target->Caption(), QStringLiteral("Business Card"));
        QCOMPARE(target->Angle(), 90);
        QCOMPARE(target->BoundsRect(), bounds);
        // Worked offsets: Lower Right at depth 3 gives (3, 3), and Upper Left at depth 2 gives
        // (-2, -2). Rejecting keeps Left at 4, which is (-4, 0), and Up at 7, which is (0, -7).
        if (accepted) {
            // Through the setters: the label's copies moved with the values.
            QCOMPARE(target->ShadowOffset(), QPoint(3, 3));
            QCOMPARE(target->HighlightOffset(), QPoint(-2, -2));
        } else {
            QCOMPARE(target->ShadowOffset(), QPoint(-4, 0));
            QCOMPARE(target->HighlightOffset(), QPoint(0, -7));
        }
    }

    // 10 is the deepest listed row. 11 and 12 have no row, so both lists show no selection, index
    // -1.
    void depthBeyondTheList_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("row");
        QTest::newRow("10, the deepest listed") << 10 << 10;
        QTest::newRow("11") << 11 << -1;
        QTest::newRow("12") << 12 << -1;
    }
    void depthBeyondTheList()
    {
        QFETCH(int, depth);
        QFETCH(int, row);
        target->SetDepthShadow(depth);
        target->SetDepthHighlight(depth);
        Open([&](TGFont3DEffects& dialog) {
            QCOMPARE(dialog.ShadowDepth->currentIndex(), row);
            QCOMPARE(dialog.HighLightDepth->currentIndex(), row);
            // Even with no row selected, the sample holds the real depth.
            QCOMPARE(dialog.Sample()->DepthShadow(), depth);
            QCOMPARE(dialog.Sample()->DepthHighlight(), depth);
            // A change elsewhere gives OK something to write while the depth lists stay untouched.
            ChooseRow(dialog.ShadowColorCombo, QStringLiteral("Blue"));
        });
        if (QTest::currentTestFailed())
            return;
        // OK writes the other changes and leaves the unlisted depth alone.
        QCOMPARE(target->colorShadow(), clBlue);
        QCOMPARE(target->DepthShadow(), depth);
        QCOMPARE(target->DepthHighlight(), depth);
    }

    void previewShowsCopiesAtTheirOffsets()
    {
        target->Font()->SetHeight(-24);
        target->Font()->SetStyle(1u << fsBold);
        // Black, bold, larger text gives solid plain-black pixels for ColorBox to find next to the
        // red and blue copies.
        target->Font()->SetColor(clBlack);
        target->SetDepthShadow(0);
        target->SetDepthHighlight(0);
        Open([&](TGFont3DEffects& dialog) {
            ChooseRow(dialog.ShadowDirection, QStringLiteral("Lower Right"));
            ChooseRow(dialog.ShadowDepth, QStringLiteral("3"));
            ChooseRow(dialog.ShadowColorCombo, QStringLiteral("Red"));
            ChooseRow(dialog.HighlightDirection, QStringLiteral("Upper Left"));
            ChooseRow(dialog.HighLightDepth, QStringLiteral("2"));
            ChooseRow(dialog.HighLightColorCombo, QStringLiteral("Blue"));

            TGPLabel& sample = *dialog.Sample();
            QVERIFY(!sample.LayoutDirty());
            // The layout is checked first: the copies' origins sit at the chosen offsets from the
            // text origin.
            QCOMPARE(sample.ShadowOrigin() - sample.TextOrigin(), QPoint(3, 3));
            QCOMPARE(sample.HighlightOrigin() - sample.TextOrigin(), QPoint(-2, -2));

            // On screen: the shadow reaches 3 pixels beyond the text to the
            // right and below, the highlight 2 pixels beyond it to the left
            // and above. Those edges of each copy are not covered by another.
            QWidget* preview = Child<QWidget>(dialog, "SamplePreview");
            QVERIFY(preview != nullptr);
            // grab renders the preview widget into a pixmap, so the pixels can be checked while
            // the handler holds the dialog.
            const QImage image = preview->grab().toImage();
            const QRect text = ColorBox(image, 0x000000);
            const QRect shadow = ColorBox(image, 0xFF0000);
            const QRect highlight = ColorBox(image, 0x0000FF);
            QVERIFY(!text.isEmpty() && !shadow.isEmpty() && !highlight.isEmpty());
            // Each copy is measured at its uncovered edges: the bottom-right of the shadow and the
            // top-left of the highlight.
            QCOMPARE(shadow.bottomRight() - text.bottomRight(), QPoint(3, 3));
            QCOMPARE(highlight.topLeft() - text.topLeft(), QPoint(-2, -2));
        });
    }

    // --- The colour drop-down --------------------------------------------

    void colorComboListsTheBasicColours()
    {
        TColorCombo combo;
        // Sixteen colours plus "Other...".
        QCOMPARE(combo.count(), 17);
        // One more than the row count, so a custom row still fits without scrolling.
        QCOMPARE(combo.maxVisibleItems(), 18);
        // Every row's name is the colour's own identifier.
        for (int i = 0; i < 16; ++i) {
            // Each row carries its TColor as item data. The row name with "cl" in front must match
            // the identifier ColorIdents gives that colour.
            const TColor c = combo.itemData(i).toInt();
            QCOMPARE(QStringLiteral("cl") + combo.itemText(i), ColorIdents().ToIdent(c).value_or(QString()));
            QVERIFY(!combo.itemIcon(i).isNull());
        }
        QCOMPARE(combo.itemText(0), QStringLiteral("Black"));
        QCOMPARE(combo.itemText(15), QStringLiteral("White"));
        QCOMPARE(combo.itemText(16), QStringLiteral("Other..."));
        QCOMPARE(combo.Color(), clBlack);
        QCOMPARE(combo.currentIndex(), 0);
    }

    void colorComboSetColor()
    {
        TColorCombo combo;
        QSignalSpy changed(&combo, &TColorCombo::colorChanged);

        combo.SetColor(clRed);
        QCOMPARE(combo.currentText(), QStringLiteral("Red"));
        QCOMPARE(combo.count(), 17);
        // Setting the colour already shown emits nothing, so only one signal is counted.
        combo.SetColor(clRed);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<TColor>(), clRed);

        // An unlisted colour gets the row before "Other..."; the next one
        // takes that row over.
        combo.SetColor(kCustomColor);
        QCOMPARE(combo.count(), 18);
        QCOMPARE(combo.currentIndex(), 16);
        QCOMPARE(combo.currentText(), QStringLiteral("#563412"));
        QCOMPARE(combo.Color(), kCustomColor);
        combo.SetColor(clWindowText);
        QCOMPARE(combo.count(), 18);
        QCOMPARE(combo.currentText(), QStringLiteral("WindowText"));
        QCOMPARE(combo.itemText(17), QStringLiteral("Other..."));
        // Three changes: Red, kCustomColor and clWindowText.
        QCOMPARE(changed.count(), 3);

        // The user picking the custom row or a listed one.
        combo.SetColor(clGreen);
        // Selecting Green left the custom row in place, still holding clWindowText, and picking it
        // restores that colour. Green, the custom row and Navy take the count from 3 to 6.
        combo.setCurrentIndex(16);
        QCOMPARE(combo.Color(), clWindowText);
        ChooseRow(&combo, QStringLiteral("Navy"));
        QCOMPARE(combo.Color(), clNavy);
        QCOMPARE(changed.count(), 6);
        QCOMPARE(changed.last().at(0).value<TColor>(), clNavy);
    }

    void colorComboOther_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rows");
        // The columns are whether the dialog accepts, the colour it returns, the colour expected
        // afterwards, the text shown and the row count.
        QTest::newRow("an unlisted colour") << true << kCustomColor << kCustomColor << "#563412" << 18;
        QTest::newRow("a listed colour") << true << int(clAqua) << int(clAqua) << "Aqua" << 17;
        QTest::newRow("cancelled") << false << int(clAqua) << int(clPurple) << "Purple" << 17;
    }
    void colorComboOther()
    {
        QFETCH(bool, accept);
        QFETCH(int, picked);
        QFETCH(int, color);
        QFETCH(QString, shown);
        QFETCH(int, rows);
        TColorCombo combo;
        // Set before the spy exists, so this change is not counted.
        combo.SetColor(clPurple);
        QSignalSpy changed(&combo, &TColorCombo::colorChanged);
        TColor offered = -1;
        SetColorDialogHandler([&](TColor& c) {
            offered = c;
            c = picked;
            return accept;
        });
        ChooseRow(&combo, QStringLiteral("Other..."));
        // The colour dialog is offered the current colour as its starting value.
        QCOMPARE(offered, clPurple);
        // On cancel the combo goes back to Purple and emits nothing. On accept it selects the
        // listed row, or adds one for an unlisted colour.
        QCOMPARE(combo.Color(), color);
        QCOMPARE(combo.currentText(), shown);
        QCOMPARE(combo.count(), rows);
        QCOMPARE(changed.count(), accept ? 1 : 0);
    }
};

// Q_OBJECT in a .cpp file needs the moc output included here.
QTEST_MAIN(Font3DEffectsTest)
#include "Font3DEffectsTest.moc"
