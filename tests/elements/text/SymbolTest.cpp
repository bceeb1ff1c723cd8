// The symbol element: its defaults, the fit to the glyph, the fonts it keeps,
// the symbol selector and storage.

#include "elements/text/Gsymbol.h"
#include "elements/text/SymbolSelector.h"
#include "elements/text/ZoomedFont.h"
#include "controls/ModalRun.h"
#include "files/ClassRegistry.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Screen.h"
#include "support/DesignFixture.h"
#include "support/StreamBytes.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// The size the fit gives: 1.1 times the glyph's extent plus the largest
// origin offset of the label's layout, and never below 1 pixel.
QSize FittedSize(const TGSymbolLabel& s)
{
    TCanvas c;
    ApplyZoomedFont(c, *s.Font(), s.Scale());
    // The glyph is measured with the font at the label's zoom, as the element draws it.
    const QSize e = c.TextExtent(s.Caption());
    // The largest x and y among the text, shadow and highlight origins is added, so a shadow
    // offset widens the fit.
    const int dx = std::max({s.TextOrigin().x(), s.ShadowOrigin().x(), s.HighlightOrigin().x()});
    const int dy = std::max({s.TextOrigin().y(), s.ShadowOrigin().y(), s.HighlightOrigin().y()});
    // Example: an extent of 30 by 36 with no offsets gives Trunc(33.0) = 33 and Trunc(39.6) = 39;
    // an empty caption still gets 1 by 1.
    return QSize(std::max(1, Trunc(1.1 * e.width()) + dx), std::max(1, Trunc(1.1 * e.height()) + dy));
}

} // namespace

class SymbolTest : public QObject {
    Q_OBJECT

    DesignFixture f;

private slots:
    void initTestCase()
    {
        SetPixelsPerInchForTesting(96);
        ClassRegistry::Instance().Register(TGSymbolLabel::StaticClass());
    }
    void init() { f.Start(); }
    void cleanup()
    {
        f.Finish();
        SetModalHandler({});
        SetFontDialogHandler({});
    }

    void newSymbolFitsItsGlyphWhateverWasDragged_data()
    {
        QTest::addColumn<QRect>("dragged");
        QTest::newRow("small") << QRect(5, 5, 10, 15);
        QTest::newRow("large") << QRect(5, 5, 200, 150);
    }
    void newSymbolFitsItsGlyphWhateverWasDragged()
    {
        QFETCH(QRect, dragged);
        // Whatever size was dragged, the new symbol ends up at the fitted size with the default
        // caption and font.
        auto* s = f.Add<TGSymbolLabel>(dragged);
        QCOMPARE(s->Caption(), QStringLiteral("["));
        QCOMPARE(s->Font()->Name(), QStringLiteral("WingDings"));
        QCOMPARE(s->Font()->Size(), 24);
        // Setting the bounds again with the dragged size refits: the size returns to the fitted
        // one while the top-left corner is kept.
        s->SetBounds(dragged.x(), dragged.y(), dragged.width(), dragged.height());
        QCOMPARE(s->BoundsRect().size(), FittedSize(*s));
        QCOMPARE(s->BoundsRect().topLeft(), dragged.topLeft());
    }

    void shadowGrowsTheFitByItsOffset()
    {
        auto* s = f.Add<TGSymbolLabel>(QRect(0, 0, 40, 40));
        const QSize plain = s->BoundsRect().size();
        s->SetDirectionShadow(sdDownRight);
        s->SetDepthShadow(5);
        // Layout must run before the origins are read, so they reflect the new shadow.
        s->Layout();
        QCOMPARE(s->ShadowOrigin() - s->TextOrigin(), QPoint(5, 5));
        s->FitToSymbol();
        // The fit grows by exactly the shadow offset, 5 pixels in each direction.
        QCOMPARE(s->BoundsRect().size(), plain + QSize(5, 5));
    }

    void keepsItsFaceAndLosesTheLabelCommands()
    {
        auto* s = f.Add<TGSymbolLabel>(QRect(0, 0, 40, 40));
        TFont other;
        other.SetName(QStringLiteral("Times New Roman"));
        // Applying another font does not change the face, which stays WingDings.
        s->ApplyFont(other);
        QCOMPARE(s->Font()->Name(), QStringLiteral("WingDings"));
        const TPopupMenu* m = s->ContextMenu();
        // The menu has no Font or Alignment entries but keeps 3D Effects and Border, and ends with
        // the Symbol Selector.
        QVERIFY(m->Find(QStringLiteral("Font")) == nullptr);
        QVERIFY(m->Find(QStringLiteral("Alignment")) == nullptr);
        QVERIFY(m->Find(QStringLiteral("3D Effects")) != nullptr);
        QVERIFY(m->Find(QStringLiteral("Border")) != nullptr);
        QCOMPARE(m->Item(m->Count() - 1)->Caption, QStringLiteral("Symbol Selector"));
        // Opening the pruned menu sets the ticks that are left.
        s->SetBorderStyle(bsSingle);
        // Opening the pruned menu still ticks the remaining entries, here Border for a single
        // border.
        s->ContextMenu()->OnPopup();
        QVERIFY(m->Find(QStringLiteral("Border"))->Checked);
    }

    void columnsFollowTheListFontSize_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("columns");
        const int table[][2] = {{5, 1},  {6, 14}, {10, 14}, {11, 10}, {20, 10}, {21, 8}, {30, 8},
                                {31, 6}, {40, 6}, {41, 4},  {50, 4},  {51, 3},  {60, 3}, {61, 2},
                                {72, 2}, {73, 1}};
        for (const auto& row : table)
            QTest::addRow("%d pt", row[0]) << row[0] << row[1];
    }
    void columnsFollowTheListFontSize()
    {
        QFETCH(int, points);
        QFETCH(int, columns);
        QCOMPARE(TGetSymbol::ColumnsForSize(points), columns);
    }

    void fontButtonCaption_data()
    {
        QTest::addColumn<unsigned>("style");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << 0u << "Wingdings, 20pt ";
        QTest::newRow("bold") << (1u << fsBold) << "Wingdings, 20pt Bold ";
        QTest::newRow("italic") << (1u << fsItalic) << "Wingdings, 20pt Italic ";
        // With both bits set only Italic is expected; every caption ends with a space.
        QTest::newRow("bold italic") << ((1u << fsBold) | (1u << fsItalic)) << "Wingdings, 20pt Italic ";
    }
    void fontButtonCaption()
    {
        QFETCH(unsigned, style);
        QFETCH(QString, caption);
        TFont font;
        font.SetName(QStringLiteral("Wingdings"));
        font.SetHeight(-27);
        font.SetStyle(style);
        QCOMPARE(TGetSymbol::FontCaption(font), caption);
    }

    void selectorPicksTheCharacterAndTheFont()
    {
        auto* s = f.Add<TGSymbolLabel>(QRect(0, 0, 40, 40));
        int preselected = -2, columns = 0, rows = 0;
        QString buttonCaption;
        SetFontDialogHandler([](TFont& font) {
            font.SetSize(36);
            return true;
        });
        SetModalHandler([&](QDialog& d) {
            auto& dialog = static_cast<TGetSymbol&>(d);
            // The row of a character is its code minus 32, so '[' preselects row 59.
            preselected = dialog.SymbolList()->currentRow();
            // 224 rows, one per code from 32 upward.
            rows = dialog.SymbolList()->count();
            dialog.FontButton()->click();
            // Read after the font button, so the column count shows whether the font change
            // altered the list.
            columns = dialog.Columns();
            buttonCaption = dialog.FontButton()->text();
            // Row 0x4A - 32 = 42 selects the J.
            dialog.SymbolList()->setCurrentRow(0x4A - 32);
            return int(QDialog::Accepted);
        });
        QVERIFY(s->ChooseSymbol());
        QCOMPARE(rows, 224);
        QCOMPARE(preselected, '[' - 32);
        // The element gets the 36-point font; the list keeps its own size.
        QCOMPARE(columns, 10);
        QCOMPARE(buttonCaption, QStringLiteral("WingDings, 20pt "));
        QCOMPARE(s->Font()->Size(), 36);
        QCOMPARE(s->Caption(), QStringLiteral("J"));
        // After picking, the symbol is refitted to the new glyph and font.
        QCOMPARE(s->BoundsRect().size(), FittedSize(*s));

        // Cancel changes nothing; a caption below code 32 preselects no row.
        s->SetCaption(QString(QChar(7)));
        SetModalHandler([&](QDialog& d) {
            preselected = static_cast<TGetSymbol&>(d).SymbolList()->currentRow();
            return int(QDialog::Rejected);
        });
        // Cancel makes ChooseSymbol return false and keeps the caption.
        QVERIFY(!s->ChooseSymbol());
        QCOMPARE(preselected, -1);
        QCOMPARE(s->Caption(), QString(QChar(7)));
    }

    void selectorOkKeepsWhatWasNotChosen_data()
    {
        QTest::addColumn<bool>("newColour");
        QTest::addColumn<bool>("changed");
        QTest::newRow("colour only") << true << true;
        QTest::newRow("nothing") << false << false;
    }
    void selectorOkKeepsWhatWasNotChosen()
    {
        QFETCH(bool, newColour);
        QFETCH(bool, changed);
        auto* s = f.Add<TGSymbolLabel>(QRect(0, 0, 40, 40));
        // A caption below the grid's first code: no cell is selected.
        s->SetCaption(QString(QChar(7)));
        // Fitting first means the later OK cannot count as a change through a refit of the new
        // caption.
        s->FitToSymbol();
        SetFontDialogHandler([](TFont& font) {
            font.SetColor(clRed);
            return true;
        });
        SetModalHandler([newColour](QDialog& d) {
            if (newColour)
                static_cast<TGetSymbol&>(d).FontButton()->click();
            return int(QDialog::Accepted);
        });
        const int before = f.panel->ChangeCount();
        QVERIFY(s->ChooseSymbol());
        QCOMPARE(s->Caption(), QString(QChar(7)));
        QCOMPARE(s->Font()->Color(), newColour ? clRed : clBlack);
        // OK counts as a design change only when the font button actually changed something.
        QCOMPARE(f.panel->ChangeCount() > before, changed);
    }

    void selectorHasAFixedClientArea()
    {
        TGetSymbol d;
        d.setAttribute(Qt::WA_DontShowOnScreen, true);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Symbol Selector"));
        QCOMPARE(d.size(), QSize(474, 327));
        // Equal minimum and maximum sizes keep the dialog at 474 by 327.
        QCOMPARE(d.minimumSize(), d.maximumSize());
    }

    void oddCaptionsAndFontsFitSafely_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("height");
        // An empty caption, a character outside the basic plane and a font height of 0 must still
        // fit to FittedSize, with its 1-pixel floor.
        QTest::newRow("empty caption") << QString() << -32;
        QTest::newRow("beyond the basic plane") << QStringLiteral("\U0001F600") << -32;
        QTest::newRow("font height 0") << QStringLiteral("J") << 0;
    }
    void oddCaptionsAndFontsFitSafely()
    {
        QFETCH(QString, caption);
        QFETCH(int, height);
        auto* s = f.Add<TGSymbolLabel>(QRect(0, 0, 40, 40));
        s->Font()->SetHeight(height);
        s->SetCaption(caption);
        // The layout is marked dirty and redone so the origins match the new font and caption
        // before fitting.
        s->SetLayoutDirty();
        s->Layout();
        s->FitToSymbol();
        QCOMPARE(s->BoundsRect().size(), FittedSize(*s));
        // Fitted once, the symbol stays as it is: no change of the design.
        const int changes = f.panel->ChangeCount();
        // A second fit at the fitted size records no change.
        s->FitToSymbol();
        QCOMPARE(f.panel->ChangeCount(), changes);
        int preselected = -2;
        SetModalHandler([&](QDialog& d) {
            preselected = static_cast<TGetSymbol&>(d).SymbolList()->currentRow();
            return int(QDialog::Rejected);
        });
        s->ChooseSymbol();
        // Only the J has a row; the empty caption and the emoji preselect none.
        QCOMPARE(preselected, caption == QLatin1String("J") ? 'J' - 32 : -1);
    }

    void roundTripsByteForByte()
    {
        // Opening a design fits each symbol to its glyph, so a file written
        // at the fitted size comes back byte for byte.
        auto* probe = f.Add<TGSymbolLabel>(QRect(0, 0, 10, 10), [](TGSymbolLabel& s) {
            s.SetDepthShadow(2);
            s.SetCaption(QStringLiteral("J"));
            s.Font()->SetHeight(-32);
        });
        // The probe gives the fitted size for these properties; the stream below is written with
        // it.
        const int w = probe->Width(), h = probe->Height();
        QVERIFY(w < 128 && h < 128);
        delete probe;
        const QByteArray props = Base(30, 40, w, h) + S("DepthShadow") + B({2, 2}) + S("Caption") + B({6, 1}) +
                                 "J" + S("Font.Color") + B({7}) + S("clRed") + S("Font.Height") + B({2, 0xE0}) +
                                 S("Font.Name") + B({6, 9}) + "WingDings" + S("Font.Style") + B({0x0B, 0}) +
                                 S("Transparent") + B({9}) + S("BackColor") + B({7}) + S("clWhite") +
                                 S("BorderStyle") + B({7}) + S("bsNone");
        const QByteArray stream = Design(Record("TGSymbolLabel", "Sym1", props));
        // Reading refits each symbol, and since w and h are already fitted, the bounds stay as
        // written.
        const auto elements = ReadDesignStream(stream, &f.owner, f.panel.get(), {.keepStoredNames = true});
        QCOMPARE(int(elements.size()), 1);
        // Writing the read element back gives the same bytes as the stream that was read.
        QCOMPARE(WriteDesignStream(elements), stream);
    }
};

QTEST_MAIN(SymbolTest)
#include "SymbolTest.moc"
