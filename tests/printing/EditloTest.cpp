// The card sheet layout: its rules, the predefined card stocks, the card
// panel size, the numeric edit, and the "Business Card Layout" dialog driven
// through its controls.

#include "controls/NumericEdit.h"
#include "printing/Editlo.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using namespace pennaro;

namespace {

// Texts that ValidCard throws, compared character for character.
const QString kHeightMessage = QStringLiteral("Card Height must be at least .3 inches (or 7mm)");
const QString kWidthMessage = QStringLiteral("Card Width must be at least .5 inch (or 13mm)");
const QString kHPitchMessage = QStringLiteral("Horizontal Pitch must be at least = Card Width");
const QString kVPitchMessage = QStringLiteral("Vertical Pitch must be at least = Card Height");

// Object names of the six length edits, in the order Shown reports them: height, width, horizontal
// pitch, vertical pitch, top margin, left margin.
const char* const kLengthEdits[] = {"eCardHeight", "eCardwidth", "eHorizPitch", "eVertPitch", "etopmarg", "eleftmarg"};

QString Problem(const CardSheetLayout& layout)
{
    try {
        // ValidCard reports the first broken rule by throwing EValid; Problem returns its message,
        // or an empty string when the layout passes.
        ValidCard(layout);
    } catch (const EValid& e) {
        return e.Message();
    }
    return {};
}

// Maps an edit's object name to the layout member it writes; any name not matched falls through to
// LeftMargin.
float& Field(CardSheetLayout& l, const QByteArray& edit)
{
    if (edit == "eCardHeight")
        return l.Height;
    if (edit == "eCardwidth")
        return l.Width;
    if (edit == "eHorizPitch")
        return l.HPitch;
    if (edit == "eVertPitch")
        return l.VPitch;
    if (edit == "etopmarg")
        return l.TopMargin;
    return l.LeftMargin;
}

// Exact comparison of single-precision lengths (QCOMPARE on floats is fuzzy).
#define COMPARE_LENGTH(actual, expected) QCOMPARE(double(actual), double(float(expected)))

} // namespace

class EditloTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TEditCardLayout> dlg;
    // Open points the dialog's ShowMessage and ShowHelpTopic hooks at these lists, so each test
    // can compare what would have been shown.
    QStringList messages;
    QList<int> helpTopics;

    // Builds a fresh dialog on each call (assigning the unique_ptr destroys any earlier one) and
    // sets the hooks before SetLayout. It then waits for activation, because several tests depend
    // on focus moving between fields.
    void Open(const CardSheetLayout& layout)
    {
        dlg = std::make_unique<TEditCardLayout>();
        dlg->ShowMessage = [this](const QString& m) { messages << m; };
        dlg->ShowHelpTopic = [this](int topic) { helpTopics << topic; };
        dlg->SetLayout(layout);
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }

    template <class W>
    W* Find(const char* name)
    {
        // Controls are found by object name; a renamed control stops the whole run with that name
        // rather than failing later on a null pointer.
        W* w = dlg->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    NumericEdit* Edit(const char* name) { return Find<NumericEdit>(name); }
    QStringList Shown()
    {
        QStringList texts;
        for (const char* name : kLengthEdits)
            texts << Edit(name)->text();
        return texts;
    }

    // Select-all plus Backspace empties the field, then the text arrives as key presses, so the
    // edit's keystroke filtering applies as it would for a user.
    void Type(const char* name, const QString& text)
    {
        NumericEdit* e = Edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    // Moves the focus on to a control that reacts to nothing.
    void Leave() { Find<QSpinBox>("enbrdown")->setFocus(); }
    void ClickOk() { QTest::mouseClick(Find<QPushButton>("OkButton"), Qt::LeftButton); }
    // Clicks near the left edge at mid-height, where a radio button's indicator and label lie; a
    // QRadioButton ignores clicks outside them.
    void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

private slots:
    void init()
    {
        // Hook records are cleared before each test, and cleanup destroys the dialog after it.
        messages.clear();
        helpTopics.clear();
    }
    void cleanup() { dlg.reset(); }

    // --- the rules ---

    void validCardRulesInOrder_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<double>("hpitch");
        QTest::addColumn<double>("vpitch");
        QTest::addColumn<QString>("message");
        // The rules run in order: height at least 0.3, width at least 0.5, horizontal pitch at
        // least the width only when more than one card across, and vertical pitch at least the
        // height only when more than one down. The first failure wins, so a 0.2 × 0.4 card reports
        // its height.
        QTest::newRow("defaults") << 2.0 << 3.5 << 2 << 5 << 3.5 << 2.0 << QString();
        QTest::newRow("smallest card") << 0.3 << 0.5 << 2 << 5 << 0.5 << 0.3 << QString();
        QTest::newRow("low card") << 0.299 << 3.5 << 2 << 5 << 3.5 << 2.0 << kHeightMessage;
        QTest::newRow("low and narrow: height first") << 0.2 << 0.4 << 2 << 5 << 0.1 << 0.1 << kHeightMessage;
        QTest::newRow("narrow card") << 2.0 << 0.49 << 2 << 5 << 3.5 << 2.0 << kWidthMessage;
        QTest::newRow("narrow, short pitch: width first") << 2.0 << 0.4 << 2 << 5 << 0.3 << 2.0 << kWidthMessage;
        QTest::newRow("short h pitch") << 2.0 << 3.5 << 2 << 5 << 3.499 << 2.0 << kHPitchMessage;
        QTest::newRow("short h pitch, one across") << 2.0 << 3.5 << 1 << 5 << 0.1 << 2.0 << QString();
        QTest::newRow("both pitches short: horizontal first") << 2.0 << 3.5 << 2 << 5 << 3.4 << 1.9 << kHPitchMessage;
        QTest::newRow("short v pitch") << 2.0 << 3.5 << 2 << 5 << 3.5 << 1.999 << kVPitchMessage;
        QTest::newRow("short v pitch, one down") << 2.0 << 3.5 << 2 << 1 << 3.5 << 0.1 << QString();
        QTest::newRow("short pitches, one card") << 2.0 << 3.5 << 1 << 1 << 0.0 << 0.0 << QString();
    }
    void validCardRulesInOrder()
    {
        QFETCH(double, height);
        QFETCH(double, width);
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(double, hpitch);
        QFETCH(double, vpitch);
        QFETCH(QString, message);
        CardSheetLayout l;
        // Lengths are stored as float, and a float 0.3 high by 0.5 wide still passes the limits.
        l.Height = float(height);
        l.Width = float(width);
        l.Across = across;
        l.Down = down;
        l.HPitch = float(hpitch);
        l.VPitch = float(vpitch);
        QCOMPARE(Problem(l), message);
    }

    void cardPanelSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QSize>("size");
        // Each length is multiplied by ppi and rounded: 3.543 × 96 = 340.128 gives 340, and 2.126
        // × 96 = 204.096 gives 204.
        QTest::newRow("default card") << 3.5 << 2.0 << 96 << QSize(336, 192);
        QTest::newRow("A4 stock") << 3.543 << 2.126 << 96 << QSize(340, 204);
        QTest::newRow("120 ppi") << 3.5 << 2.0 << 120 << QSize(420, 240);
        // 4.5 and 1.5 pixels: halves go to the even neighbour.
        QTest::newRow("halves") << 0.046875 << 0.015625 << 96 << QSize(4, 2);
    }
    void cardPanelSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, ppi);
        QFETCH(QSize, size);
        CardSheetLayout l;
        l.Width = float(width);
        l.Height = float(height);
        QCOMPARE(CardPanelSize(l, ppi), size);
    }

    // --- the numeric edit ---

    void numericEditFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // "#0.###" keeps at least one integer digit and up to three decimals, dropping trailing
        // zeros. "00.0#" pads to two integer digits and one fixed decimal. An empty pattern shows
        // exactly Decimals places, and a value rounding to zero shows no minus sign.
        QTest::newRow("pattern drops zeros") << "#0.###" << 3 << 2.0 << "2";
        QTest::newRow("pattern, two decimals") << "#0.###" << 3 << 0.75 << "0.75";
        QTest::newRow("pattern rounds a single") << "#0.###" << 3 << double(3.543f) << "3.543";
        QTest::newRow("pattern rounds up") << "#0.###" << 3 << 12.3456 << "12.346";
        QTest::newRow("pattern, negative") << "#0.###" << 3 << -1.25 << "-1.25";
        QTest::newRow("pattern, tiny negative is zero") << "#0.###" << 3 << -0.0004 << "0";
        QTest::newRow("padded pattern") << "00.0#" << 2 << 5.0 << "05.0";
        QTest::newRow("fixed keeps zeros") << "" << 2 << 88.9 << "88.90";
        QTest::newRow("fixed rounds") << "" << 2 << 54.00039 << "54.00";
        QTest::newRow("fixed, tiny negative is zero") << "" << 2 << -0.001 << "0.00";
    }
    void numericEditFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, text);
        NumericEdit e;
        e.SetDisplayFormat(pattern);
        e.SetDecimals(decimals);
        e.SetValue(value);
        QCOMPARE(e.text(), text);
        // Value reads back the rounded shown number, so 12.3456 comes back as 12.346.
        QCOMPARE(e.Value(), text.toDouble()); // the value is what is shown
    }

    void numericEditTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // SetDigits(6) and SetDecimals(3) limit what can be typed. A keystroke that breaks the
        // format is dropped on its own, and text that is empty or just "-" or "." leaves Value at
        // the last number, 4.0.
        QTest::newRow("number") << "7.62" << "7.62" << 7.62;
        QTest::newRow("negative") << "-0.5" << "-0.5" << -0.5;
        QTest::newRow("letters refused") << "1a2" << "12" << 12.0;
        QTest::newRow("seventh digit refused") << "1234567" << "123456" << 123456.0;
        QTest::newRow("fourth decimal refused") << "1.2345" << "1.234" << 1.234;
        QTest::newRow("second point refused") << "1.2.3" << "1.23" << 1.23;
        QTest::newRow("emptied: last value") << "" << "" << 4.0;
        QTest::newRow("lone sign: last value") << "-" << "-" << 4.0;
        QTest::newRow("lone point: last value") << "." << "." << 4.0;
    }
    void numericEditTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(double, value);
        NumericEdit e;
        e.SetDisplayFormat(QStringLiteral("#0.###"));
        e.SetDecimals(3);
        e.SetDigits(6);
        e.SetValue(4.0);
        e.selectAll();
        QTest::keyClick(&e, Qt::Key_Backspace);
        QTest::keyClicks(&e, typed);
        QCOMPARE(e.text(), text);
        QCOMPARE(e.Value(), value);
    }

    void numericEditLeaving()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // No display format or decimals are set, and the expected texts show two decimals.
        auto* e = new NumericEdit(&window);
        auto* other = new NumericEdit(&window);
        layout->addWidget(e);
        layout->addWidget(other);
        int exits = 0;
        e->OnExit = [&] { ++exits; };
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        e->SetValue(4.0);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        // Moving focus away triggers the leave: the emptied field shows its value again and OnExit
        // fires once per leave.
        other->setFocus();
        QCOMPARE(e->text(), QStringLiteral("4.00")); // the empty field shows its value again
        QCOMPARE(exits, 1);

        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("3.5"));
        other->setFocus();
        QCOMPARE(e->text(), QStringLiteral("3.50"));
        QCOMPARE(e->Value(), 3.5);
        QCOMPARE(exits, 2);

        // Text set by the program is not parsed, so Value stays 3.5.
        e->setText(QStringLiteral("abc")); // text put in by the program
        QCOMPARE(e->Value(), 3.5);
    }

    // --- the dialog ---

    void dialogFace()
    {
        Open(CardSheetLayout{});
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Business Card Layout"));
        QCOMPARE(dlg->font().family(), QStringLiteral("Arial"));
        QCOMPARE(dlg->font().pointSize(), 8);
        QVERIFY(Find<QPushButton>("OkButton")->isDefault());
        QVERIFY(Find<QRadioButton>("Inchesbutton")->isChecked());
        // Spin box maxima are 10 across and 30 down; inches are the default unit.
        QCOMPARE(Find<QSpinBox>("enbracross")->maximum(), 10);
        QCOMPARE(Find<QSpinBox>("enbrdown")->maximum(), 30);

        auto* paper = Find<QComboBox>("epapersize");
        QCOMPARE(paper->count(), 3);
        QCOMPARE(paper->itemText(0), QStringLiteral("Letter (8.5 x 11\")"));
        QCOMPARE(paper->itemText(1), QStringLiteral("A4 (210 x 297mm)"));
        // The third paper entry is empty.
        QCOMPARE(paper->itemText(2), QString());

        auto* predefined = Find<QComboBox>("PredefinedLayouts");
        QCOMPARE(predefined->count(), 14);
        QCOMPARE(predefined->maxVisibleItems(), 13);
        QCOMPARE(predefined->itemText(0), QStringLiteral("Avery Business Card 5371 (Letter Size Paper)"));
        QCOMPARE(predefined->itemText(13), QStringLiteral("Avery Business Card L7419 (A4)"));
        // Each table entry is applied to a layout with Across set to 1; the entry's index comes
        // from its address in the table.
        for (const PredefinedCardLayout& p : PredefinedLayoutTable()) {
            CardSheetLayout l;
            l.Across = 1;
            ApplyPredefinedLayout(l, int(&p - PredefinedLayoutTable().data()));
            QCOMPARE(l.Across, 2);
            QCOMPARE(l.Down, 5);
            QCOMPARE(Problem(l), QString()); // every card stock is a valid layout
        }

        QTest::mouseClick(Find<QPushButton>("HelpButton"), Qt::LeftButton);
        // Help asks once for topic 3101.
        QCOMPARE(helpTopics, QList<int>{3101});
        QTest::mouseClick(Find<QPushButton>("Cancelbutton"), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        // Cancel hides the dialog with a Rejected result.
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
    }

    void okReadsAndChecks_data()
    {
        QTest::addColumn<bool>("mm");
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored");
        // Millimetres are divided by 25.4 and rounded to three decimals: 7.62 gives 0.3, which
        // passes, while 7 gives 0.276, 12 gives 0.472 and 10 gives 0.394. The pitch rows use the
        // default 3.5 × 2 card.
        QTest::newRow("7.62 mm high is 0.3 inch") << true << QByteArray("eCardHeight") << "7.62" << 2 << 5 << QString()
                                                  << 0.3;
        QTest::newRow("7 mm high is too low") << true << QByteArray("eCardHeight") << "7" << 2 << 5 << kHeightMessage
                                              << 0.276;
        QTest::newRow("12.7 mm wide is 0.5 inch") << true << QByteArray("eCardwidth") << "12.7" << 2 << 5 << QString()
                                                  << 0.5;
        QTest::newRow("12 mm wide is too narrow") << true << QByteArray("eCardwidth") << "12" << 2 << 5
                                                  << kWidthMessage << 0.472;
        QTest::newRow("mm margin rounds to 3 decimals") << true << QByteArray("etopmarg") << "10" << 2 << 5 << QString()
                                                        << 0.394;
        QTest::newRow("short h pitch") << false << QByteArray("eHorizPitch") << "3.4" << 2 << 5 << kHPitchMessage
                                       << 3.4;
        QTest::newRow("short h pitch, one across") << false << QByteArray("eHorizPitch") << "3.4" << 1 << 5 << QString()
                                                   << 3.4;
        QTest::newRow("short v pitch") << false << QByteArray("eVertPitch") << "1.5" << 2 << 5 << kVPitchMessage
                                       << 1.5;
        QTest::newRow("short v pitch, one down") << false << QByteArray("eVertPitch") << "1.5" << 2 << 1 << QString()
                                                 << 1.5;
        QTest::newRow("inch value as shown") << false << QByteArray("eleftmarg") << "0.6255" << 2 << 5 << QString()
                                             << 0.625; // the fourth decimal cannot be typed
    }
    void okReadsAndChecks()
    {
        QFETCH(bool, mm);
        QFETCH(QByteArray, edit);
        QFETCH(QString, typed);
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(QString, message);
        QFETCH(double, stored);
        CardSheetLayout start;
        start.UseMM = mm;
        Open(start);
        Find<QSpinBox>("enbracross")->setValue(across);
        Find<QSpinBox>("enbrdown")->setValue(down);
        Type(edit.constData(), typed);
        ClickOk();

        // Layout holds the typed value even when a rule fails; in that case exactly one message
        // appears and the dialog stays open.
        CardSheetLayout l = dlg->Layout();
        COMPARE_LENGTH(Field(l, edit), stored);
        QCOMPARE(l.Across, across);
        QCOMPARE(l.Down, down);
        QCOMPARE(l.UseMM, mm);
        if (message.isEmpty()) {
            QVERIFY(messages.isEmpty());
            QVERIFY(!dlg->isVisible());
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(messages, QStringList{message});
            QVERIFY(dlg->isVisible());
        }
    }

    void pitchFollowsSize_data()
    {
        QTest::addColumn<bool>("mm");
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("pitchEdit");
        QTest::addColumn<QString>("pitch");
        // Leaving a size field raises its pitch to the new size but never lowers it. Width 4 lifts
        // a 3.5 pitch to 4, while width 3 leaves it. In millimetres the pitch shows two decimals.
        QTest::newRow("wider card") << false << QByteArray("eCardwidth") << "4" << QByteArray("eHorizPitch") << "4";
        QTest::newRow("narrower card") << false << QByteArray("eCardwidth") << "3" << QByteArray("eHorizPitch")
                                       << "3.5";
        QTest::newRow("taller card") << false << QByteArray("eCardHeight") << "2.25" << QByteArray("eVertPitch")
                                     << "2.25";
        QTest::newRow("lower card") << false << QByteArray("eCardHeight") << "1.5" << QByteArray("eVertPitch") << "2";
        QTest::newRow("wider card, mm") << true << QByteArray("eCardwidth") << "100" << QByteArray("eHorizPitch")
                                        << "100.00";
        QTest::newRow("taller card, mm") << true << QByteArray("eCardHeight") << "60.5" << QByteArray("eVertPitch")
                                         << "60.50";
    }
    void pitchFollowsSize()
    {
        QFETCH(bool, mm);
        QFETCH(QByteArray, edit);
        QFETCH(QString, typed);
        QFETCH(QByteArray, pitchEdit);
        QFETCH(QString, pitch);
        CardSheetLayout start;
        start.UseMM = mm;
        Open(start);
        NumericEdit* pitchField = Edit(pitchEdit.constData());
        const QString before = pitchField->text();
        Type(edit.constData(), typed);
        QCOMPARE(pitchField->text(), before); // only leaving the field counts
        // The dimension field is left only here, so the pitch is expected to change at this point.
        Leave();
        QCOMPARE(pitchField->text(), pitch);
        ClickOk();
        QVERIFY(messages.isEmpty());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
    }

    void firstActivationThenPredefinedLayout_data()
    {
        QTest::addColumn<bool>("mm");
        QTest::addColumn<QStringList>("shown");
        // Millimetre texts are the inch values × 25.4 to two decimals: 2.126 gives 54.00, 3.543
        // gives 89.99, 0.531 gives 13.49 and 0.591 gives 15.01.
        QTest::newRow("inches") << false << QStringList{"2.126", "3.543", "3.543", "2.126", "0.531", "0.591"};
        QTest::newRow("millimetres") << true << QStringList{"54.00", "89.99", "89.99", "54.00", "13.49", "15.01"};
    }
    void firstActivationThenPredefinedLayout()
    {
        QFETCH(bool, mm);
        QFETCH(QStringList, shown);
        CardSheetLayout start; // entry 12 ("... L7417 ..."), but edited since
        // The combo shows entry 12 while the edits show the layout's own edited values (2.5 inch,
        // or 2.5 × 25.4 = 63.50 mm), so opening does not reapply the entry.
        start.PredefLayout = 12;
        start.Papersize = 1;
        start.Height = 2.5f;
        start.VPitch = 2.5f;
        start.Across = 3;
        start.UseMM = mm;
        Open(start);
        auto* predefined = Find<QComboBox>("PredefinedLayouts");
        QCOMPARE(predefined->currentIndex(), 12);
        QCOMPARE(Edit("eCardHeight")->text(), mm ? QStringLiteral("63.50") : QStringLiteral("2.5"));
        QCOMPARE(Find<QSpinBox>("enbracross")->value(), 3);
        // Paper code 1 appears as list index 0.
        QCOMPARE(Find<QComboBox>("epapersize")->currentIndex(), 0);

        // Choosing an entry fills all six lengths, sets 2 × 5 and moves the paper list to A4 at
        // index 1.
        predefined->setCurrentIndex(13); // "Avery Business Card L7419 (A4)"
        QCOMPARE(Shown(), shown);
        QCOMPARE(Find<QSpinBox>("enbracross")->value(), 2);
        QCOMPARE(Find<QSpinBox>("enbrdown")->value(), 5);
        QCOMPARE(Find<QComboBox>("epapersize")->currentIndex(), 1);

        ClickOk();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        const CardSheetLayout l = dlg->Layout();
        // The A4 list entry is stored as paper code 9.
        QCOMPARE(l.Papersize, 9);
        QCOMPARE(l.PredefLayout, 13);
        COMPARE_LENGTH(l.Height, 2.126);
        COMPARE_LENGTH(l.Width, 3.543);
        COMPARE_LENGTH(l.TopMargin, 0.531);
        COMPARE_LENGTH(l.LeftMargin, 0.591);
        QCOMPARE(l.Across, 2);
    }

    void paperList_data()
    {
        QTest::addColumn<int>("papersize");
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<int>("chosenIndex"); // -1: left as shown
        QTest::addColumn<int>("stored");
        // Code 1 (Letter) shows at index 0 and code 9 (A4) at index 1. Any other code shows no
        // entry and is kept, and choosing the empty third entry keeps the stored code.
        QTest::newRow("Letter kept") << 1 << 0 << -1 << 1;
        QTest::newRow("A4 kept") << 9 << 1 << -1 << 9;
        QTest::newRow("Letter chosen") << 9 << 1 << 0 << 1;
        QTest::newRow("A4 chosen") << 1 << 0 << 1 << 9;
        QTest::newRow("empty entry keeps A4") << 9 << 1 << 2 << 9;
        QTest::newRow("empty entry keeps Letter") << 1 << 0 << 2 << 1;
        QTest::newRow("unknown code kept") << 5 << -1 << -1 << 5;
    }
    void paperList()
    {
        QFETCH(int, papersize);
        QFETCH(int, shownIndex);
        QFETCH(int, chosenIndex);
        QFETCH(int, stored);
        CardSheetLayout start;
        start.Papersize = papersize;
        Open(start);
        auto* paper = Find<QComboBox>("epapersize");
        QCOMPARE(paper->currentIndex(), shownIndex);
        if (chosenIndex >= 0)
            paper->setCurrentIndex(chosenIndex);
        ClickOk();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->Layout().Papersize, stored);
    }

    void unitsRoundTrip_data()
    {
        QTest::addColumn<int>("predefined"); // -1: the defaults
        QTest::addColumn<bool>("startMM");
        QTest::addColumn<QStringList>("inches");
        QTest::addColumn<QStringList>("millimetres");
        // Default inches × 25.4 give the millimetre texts, for example 0.75 becoming 19.05. For
        // L7414, 2.047 becomes 51.99 and 0.728 becomes 18.49.
        const QStringList defaultInches{"2", "3.5", "3.5", "2", "0.5", "0.75"};
        const QStringList defaultMM{"50.80", "88.90", "88.90", "50.80", "12.70", "19.05"};
        const QStringList a4Inches{"2.047", "3.543", "3.543", "2.047", "0.728", "0.591"};
        const QStringList a4MM{"51.99", "89.99", "89.99", "51.99", "18.49", "15.01"};
        QTest::newRow("defaults, from inches") << -1 << false << defaultInches << defaultMM;
        QTest::newRow("L7414, from inches") << 10 << false << a4Inches << a4MM;
        QTest::newRow("L7414, from millimetres") << 10 << true << a4Inches << a4MM;
    }
    void unitsRoundTrip()
    {
        QFETCH(int, predefined);
        QFETCH(bool, startMM);
        QFETCH(QStringList, inches);
        QFETCH(QStringList, millimetres);
        CardSheetLayout start;
        // Index -1 leaves the default layout, as the data column notes.
        ApplyPredefinedLayout(start, predefined);
        start.UseMM = startMM;
        Open(start);
        auto* inchButton = Find<QRadioButton>("Inchesbutton");
        auto* mmButton = Find<QRadioButton>("MMButton");
        QAbstractButton* startButton = startMM ? static_cast<QAbstractButton*>(mmButton) : inchButton;
        QAbstractButton* otherButton = startMM ? static_cast<QAbstractButton*>(inchButton) : mmButton;
        const QStringList& startTexts = startMM ? millimetres : inches;
        const QStringList& otherTexts = startMM ? inches : millimetres;

        QCOMPARE(Shown(), startTexts);
        Click(otherButton);
        QVERIFY(otherButton->isChecked());
        QCOMPARE(Shown(), otherTexts);
        Click(otherButton); // already checked: no second conversion
        QCOMPARE(Shown(), otherTexts);
        Click(startButton);
        QCOMPARE(Shown(), startTexts);

        ClickOk();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        const CardSheetLayout l = dlg->Layout();
        QCOMPARE(l.UseMM, startMM);
        // After switching units there and back, the stored lengths equal the start exactly, so the
        // round trip adds no rounding drift.
        COMPARE_LENGTH(l.Height, start.Height);
        COMPARE_LENGTH(l.Width, start.Width);
        COMPARE_LENGTH(l.HPitch, start.HPitch);
        COMPARE_LENGTH(l.VPitch, start.VPitch);
        COMPARE_LENGTH(l.TopMargin, start.TopMargin);
        COMPARE_LENGTH(l.LeftMargin, start.LeftMargin);
    }

    void typedMillimetresBecomeInches()
    {
        Open(CardSheetLayout{});
        Click(Find<QRadioButton>("MMButton"));
        // 25.4 mm converts to 1 inch, and 3.17 mm is 0.1248 inch, shown to three decimals as
        // 0.125.
        Type("eCardHeight", QStringLiteral("25.4"));
        Type("etopmarg", QStringLiteral("3.17"));
        Click(Find<QRadioButton>("Inchesbutton"));
        QCOMPARE(Edit("eCardHeight")->text(), QStringLiteral("1"));
        QCOMPARE(Edit("etopmarg")->text(), QStringLiteral("0.125"));
        // Leaving the height field kept the vertical pitch, which is larger.
        QCOMPARE(Edit("eVertPitch")->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN(EditloTest)
#include "EditloTest.moc"
