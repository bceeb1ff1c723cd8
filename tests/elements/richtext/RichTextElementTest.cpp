// The rich text element on the card panel: its stream, the master engine it
// needs, the new element's empty frame, line breaks that hold at every zoom,
// documents that resave byte for byte, the editor and its zoom limits, and
// the panel's Font command passing it by.

#include "controls/ModalRun.h"
#include "design/OffscreenPanel.h"
#include "elements/richtext/Grichtext.h"
#include "elements/richtext/RichTextLabelEditor.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Screen.h"
#include "richtext/RichFormat.h"
#include "richtext/RichTextEdit.h"
#include "richtext/RichTextEngine.h"
#include "richtext/RtfReader.h"
#include "support/PanelDriver.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// One paragraph that must wrap into at least three lines in a 150-pixel-wide box, because the zoom
// test compares line counts; a shorter text would leave it nothing to compare.
const QByteArray kLongText =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Anna Kowalska designs business cards, "
    "letterheads and signs for small companies in the city\\par}";

// Bands of rows with dark pixels inside the rectangle.
int InkBands(const QImage& image, const QRect& r)
{
    // A band starts at each row that has ink after a row without any. For example, dark rows 0 to
    // 3, a blank row 4 and dark rows 5 to 7 give 2. A row counts as ink when any pixel is darker
    // than gray 160.
    int bands = 0;
    bool inBand = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool ink = false;
        // The scan of a row stops at its first dark pixel, since one is enough to mark the row.
        for (int x = r.left(); x <= r.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 160;
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    return bands;
}

// Puts the single control into a one-element array, so the stream holds only this element and two
// calls can be compared byte for byte.
QByteArray WriteOne(TControl* e)
{
    TControl* const one[] = {e};
    return WriteDesignStream(one);
}

} // namespace

// Each test gets a fresh panel with a master engine from init, and cleanup tears it down. Modal
// and font dialogs are never shown: the handlers installed by a test answer them instead.
class RichTextElementTest : public QObject {
    Q_OBJECT

    PanelDriver d;

    // The owner takes the engine. Every owner that elements are created or read into gets one,
    // because an element whose owner has none throws ENoMasterWPRich from Loaded.
    void AddMaster(TComponent& owner)
    {
        auto* master = new TRichTextEngine(&owner);
        master->SetName(QStringLiteral("MasterWPRichText")); // found whatever the case
    }

    TGPRichBaseLabel* AddRich(QRect r, const QByteArray& rtf)
    {
        // The document is set inside the setup callback. The border is turned off so the default
        // single frame does not add rows of ink that InkBands would count as lines.
        return d.Add<TGPRichBaseLabel>(r, [&](TGPRichBaseLabel& e) {
            e.RTFText()->SetData(rtf);
            e.SetBorderStyle(rbsNone);
        });
    }

private slots:
    // A fixed 96 pixels per inch keeps the pixel positions, the wrapping and the page widths below
    // the same on every machine.
    void initTestCase() { SetPixelsPerInchForTesting(96); }
    void init()
    {
        d.Start();
        // Start must run first, since the master goes on the owner that it prepares.
        AddMaster(d.owner);
    }
    void cleanup()
    {
        d.Finish();
        // Handlers are cleared because they capture references to locals of a test that has ended.
        SetModalHandler({});
        SetFontDialogHandler({});
    }

    void defaultsStreamAndMaster()
    {
        // An owner with no master engine, so Loaded has nothing to find.
        TComponent lonely(nullptr);
        auto* orphan = new TGPRichBaseLabel(&lonely);
        try {
            orphan->Loaded();
            QFAIL("no master, no exception");
        } catch (const ENoMasterWPRich& e) {
            QCOMPARE(e.Message(), QStringLiteral("No master rich text object found"));
        }
        QVERIFY(orphan->MasterEngine() == nullptr);

        // Added through the driver, whose owner got a master in init, so the lookup succeeds.
        auto* e = d.Add<TGPRichBaseLabel>(QRect(0, 0, 190, 33));
        QVERIFY(e->MasterEngine() != nullptr);
        QCOMPARE(e->BorderStyle(), rbsSingle);
        QVERIFY(e->Transparent());
        QCOMPARE(e->BGColor(), clWhite);
        QVERIFY(e->RTFText()->Storage().IsEmpty());
        // Every property is stored; an empty document is not.
        const QByteArray bytes = WriteOne(e);
        QVERIFY(bytes.contains(QByteArray("\x0b" "BorderStyle" "\x07\x08" "bsSingle")));
        QVERIFY(bytes.contains(QByteArray("\x0b" "Transparent" "\x09")));
        QVERIFY(bytes.contains(QByteArray("\x07" "BGColor" "\x07\x07" "clWhite")));
        // The stream has no RTFText entry because the document is empty.
        QVERIFY(!bytes.contains("RTFText"));
        // A non-empty EditHandler is what lets the panel open the editor for this element.
        QVERIFY(e->EditHandler);
        QStringList captions;
        for (int i = 0; i < e->ContextMenu()->Count(); ++i)
            captions << e->ContextMenu()->Item(i)->Caption;
        // Only the last five captions are checked; the items before them are left open.
        QCOMPARE(captions.mid(captions.size() - 5),
                 (QStringList{"-", "Transparent", "Background Color", "Border", "Edit"}));
    }

    void newElementShowsItsFrameOnly()
    {
        int opened = 0;
        // Counts the editor dialogs opened and rejects each one, as a user pressing Cancel would.
        SetModalHandler([&opened](QDialog& dialog) {
            opened += qobject_cast<TRichTextLabelEditor*>(&dialog) != nullptr;
            return int(QDialog::Rejected);
        });
        d.panel->SetPanelState(psRichLabel);
        // Creating while in the rich-label state opens the editor once. After the rejection the
        // element stays, with an empty document, and the panel is back to pointing.
        d.panel->CreateElement(QRect(20, 30, 190, 33));
        QCOMPARE(opened, 1);
        QCOMPARE(d.panel->PanelState(), psPointing);
        auto* e = static_cast<TGPRichBaseLabel*>(d.panel->Elements().back());
        QVERIFY(e->RTFText()->Storage().IsEmpty());
        const QImage card = d.panel->CreateCardBitmap();
        // Both corners of the single frame are black: the 190 x 33 box at (20, 30) ends at (20 +
        // 189, 30 + 32).
        QCOMPARE(qGray(card.pixel(20, 30)), 0);
        QCOMPARE(qGray(card.pixel(20 + 189, 30 + 32)), 0);
        // Two pixels in from each edge there is no ink at all, so the frame is the only thing
        // drawn.
        QCOMPARE(InkBands(card, QRect(22, 32, 186, 29)), 0);
    }

    void lineBreaksHoldAtEveryZoom()
    {
        auto* e = AddRich(QRect(10, 10, 150, 90), kLongText);
        const int atOne = InkBands(d.panel->CreateCardBitmap(), QRect(10, 10, 150, 90));
        QVERIFY2(atOne >= 3, qPrintable(QString::number(atOne)));
        d.panel->SetScale(2.0f);
        // At zoom 2 the bounds double; the document must still break into the same number of
        // lines.
        QCOMPARE(e->BoundsRect(), QRect(20, 20, 300, 180));
        QCOMPARE(InkBands(d.panel->CreateCardBitmap(), QRect(20, 20, 300, 180)), atOne);
        QCOMPARE(e->MasterEngine()->Zoom(), 200);
        // The engine page width still comes from the unscaled width of 150, not from the zoomed
        // 300, which is why the breaks stay the same.
        QCOMPARE(e->MasterEngine()->Page().Width, 150 * 15);
        d.panel->SetScale(1.5f);
        // At 1.5 the scaled bounds are read back from the element rather than computed here.
        QCOMPARE(InkBands(d.panel->CreateCardBitmap(), e->BoundsRect()), atOne);
        // A box too low for all lines shows the lines that fit whole.
        d.panel->SetScale(1.0f);
        // A box only 30 pixels high at zoom 1.
        e->SetBounds(10, 10, 150, 30);
        const int fitting = InkBands(d.panel->CreateCardBitmap(), QRect(10, 10, 150, 30));
        QVERIFY(fitting >= 1 && fitting < atOne);
    }

    void storedDocumentsResaveByteForByte()
    {
        // Bytes no writer of ours makes: line ends, spacing, no trailing zeros.
        const QByteArray odd = "{\\rtf1\\ansi\r\n{\\fonttbl {\\f0 Arial;}}\r\n\\f0  Hello   {\\b world}\\par\r\n}";
        // Runs twice: once with the bytes as given, and once with four trailing NUL bytes. Each
        // form must come back unchanged.
        for (const QByteArray& stored : {odd, odd + QByteArray(4, '\0')}) {
            auto* e = AddRich(QRect(10, 10, 150, 40), stored);
            const QByteArray design = WriteOne(e);
            TComponent other(nullptr);
            AddMaster(other);
            // The design is read into a separate owner, with its own master, and an offscreen
            // panel, so the reread element is independent of the driver's panel.
            OffscreenPanel panel(336, 192);
            DesignReadOptions keep;
            keep.keepStoredNames = true;
            const auto read = ReadDesignStream(design, &other, &panel, keep);
            QCOMPARE(read.size(), std::size_t(1));
            auto* back = static_cast<TGPRichBaseLabel*>(read[0]);
            QCOMPARE(back->RTFText()->Data(), stored);
            // The first space after \f0 only ends the control word; the second is text. That is
            // why the plain text starts with one space, and the three spaces inside stay as typed.
            QCOMPARE(RichPlainText(back->RTFText()->Storage().Document()), QStringLiteral(" Hello   world\n"));
            QCOMPARE(WriteOne(back), design);
            delete back;
        }
    }

    void editedDocumentRoundTrips()
    {
        auto* e = AddRich(QRect(10, 10, 190, 60), kLongText);
        const QByteArray before = e->RTFText()->Data();
        // Confirming the editor without an edit keeps the stored bytes.
        SetModalHandler([](QDialog&) { return int(QDialog::Accepted); });
        e->EditRichText();
        QCOMPARE(e->RTFText()->Data(), before);

        QString edited;
        SetModalHandler([&edited](QDialog& dialog) {
            auto* editor = qobject_cast<TRichTextLabelEditor*>(&dialog);
            TRichTextEdit* edit = editor->WPRichText1();
            QTextCursor c = edit->TextCursor();
            c.movePosition(QTextCursor::Start);
            c.insertText(QStringLiteral("Привет "));
            c.movePosition(QTextCursor::Start);
            // Moving by NextWord with the anchor kept selects the inserted word and the space
            // after it. The checks below expect that as the first fragment.
            c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            edit->SetTextCursor(c);
            edit->SetBold(true);
            edit->SetFontName(QStringLiteral("Times New Roman"));
            edit->SetFontHalfPoints(28);
            edit->SetAlignment(Qt::AlignRight);
            // The plain text is taken inside the handler, while the editor's document still
            // exists.
            edited = RichPlainText(*edit->Document());
            return int(QDialog::Accepted);
        });
        e->EditRichText();
        const QByteArray after = e->RTFText()->Data();
        // After an edit the saved bytes end in four NULs; the unedited save above kept the stored
        // bytes exactly.
        QVERIFY(after.endsWith(QByteArray(4, '\0')));
        QTextDocument back;
        QVERIFY(ReadRtf(after, back).ok);
        QCOMPARE(RichPlainText(back), edited);
        QVERIFY(edited.startsWith(QStringLiteral("Привет Anna")));
        const QTextCharFormat first = back.begin().begin().fragment().charFormat();
        QCOMPARE(back.begin().begin().fragment().text(), QStringLiteral("Привет "));
        QVERIFY(first.fontWeight() >= QFont::DemiBold);
        QCOMPARE(RichFontName(first), QStringLiteral("Times New Roman"));
        QCOMPARE(RichHalfPoints(first), 28);
        // The mask drops the vertical and absolute flags, so only the horizontal alignment is
        // compared.
        QCOMPARE(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute,
                 Qt::AlignRight);
    }

    void editorZoomLimits_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("outSteps");
        QTest::addColumn<QList<int>>("inSteps");
        // At zoom 1 the editor starts at 100 and zooming out stops at 50, which repeats on the
        // last click. At zoom 0.5 it starts at 50, cannot go lower, and zooming in stops at 100.
        QTest::newRow("zoom 1") << 1.0f << 100 << QList<int>{90, 80, 70, 60, 50, 50} << QList<int>{60, 70};
        QTest::newRow("zoom 0.5") << 0.5f << 50 << QList<int>{50} << QList<int>{60, 70, 80, 90, 100, 100};
    }

    void editorZoomLimits()
    {
        QFETCH(float, scale);
        QFETCH(int, start);
        QFETCH(QList<int>, outSteps);
        QFETCH(QList<int>, inSteps);
        auto* e = AddRich(QRect(10, 10, 180, 40), kLongText);
        d.panel->SetScale(scale);
        SetModalHandler([&](QDialog& dialog) {
            auto* editor = qobject_cast<TRichTextLabelEditor*>(&dialog);
            TRichTextEdit* edit = editor->WPRichText1();
            editor->Activate();
            const QSize base = editor->WPPanel()->size();
            // A lambda called at once: a failing QCOMPARE returns from it, so the handler still
            // returns Rejected and the modal call ends.
            [&] {
                // At the starting zoom the editor panel is one pixel wider and taller than the
                // scaled element.
                QCOMPARE(base, QSize(e->Width() + 1, e->Height() + 1));
                QCOMPARE(edit->Zoom(), start);
                QCOMPARE(edit->Page().Width, 180 * 15);
                auto* in = editor->findChild<QToolButton*>(QStringLiteral("ZoomPlusButton"));
                auto* out = editor->findChild<QToolButton*>(QStringLiteral("ZoomMinusButton"));
                QCOMPARE(in->toolTip(), QStringLiteral("Zoom In"));
                for (int z : outSteps) {
                    out->click();
                    QCOMPARE(edit->Zoom(), z);
                }
                for (int z : inSteps) {
                    in->click();
                    QCOMPARE(edit->Zoom(), z);
                    // The panel width follows the zoom relative to the start. For example, with
                    // base width 181 and start 100, zoom 60 gives Round(60 * 181 / 100) =
                    // Round(108.6) = 109.
                    QCOMPARE(editor->WPPanel()->width(), Round(double(z) * base.width() / start));
                }
            }();
            return int(QDialog::Rejected);
        });
        e->EditRichText();
    }

    void fontCommandLeavesRichTextAlone()
    {
        auto* e = AddRich(QRect(10, 10, 150, 40), kLongText);
        const QByteArray before = WriteOne(e);
        d.panel->AddToSelection(e);
        // The handler stands in for the font dialog and returns true, as if OK were pressed with a
        // new face and size.
        SetFontDialogHandler([](TFont& f) {
            f.SetName(QStringLiteral("Courier New"));
            f.SetSize(30);
            return true;
        });
        d.panel->PanelMenu().Find(QStringLiteral("Font"))->Click();
        // The stream is unchanged, so the panel's Font command skipped the selected rich text
        // element.
        QCOMPARE(WriteOne(e), before);
    }
};

QTEST_MAIN(RichTextElementTest)
#include "RichTextElementTest.moc"
