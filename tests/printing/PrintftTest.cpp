// The "Printer Fine-Tuning" dialog driven through its arrows and buttons: the
// value texts, the limits of the arrows, Default, Ok and Cancel.

#include "printing/Printft.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace pennaro;

namespace {

// Maps a spinner's object name to the field it edits; any name not listed falls through to
// HorizontalSpacing.
int& Field(FineTuneValues& v, const QString& spinner)
{
    if (spinner == QLatin1String("TopMarginSpinner"))
        return v.TopMarginNudge;
    if (spinner == QLatin1String("LeftMarginSpinner"))
        return v.LeftMarginNudge;
    if (spinner == QLatin1String("VerticalSpacingSpinner"))
        return v.VerticalSpacing;
    return v.HorizontalSpacing;
}

// Maps a spinner to the label that shows its value; the names differ in capitalisation and must be
// spelled exactly, since findChild compares them as they are.
QString TextOf(const QString& spinner)
{
    if (spinner == QLatin1String("TopMarginSpinner"))
        return QStringLiteral("lTopMarginNudge");
    if (spinner == QLatin1String("LeftMarginSpinner"))
        return QStringLiteral("LLeftMarginNudge");
    if (spinner == QLatin1String("VerticalSpacingSpinner"))
        return QStringLiteral("LVerticalSpacing");
    return QStringLiteral("LHorizontalSpacing");
}

} // namespace

// Each test opens its own dialog through Open, except valueTexts, which calls NudgeText directly;
// cleanup destroys whatever dialog was opened.
class PrintftTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TPrintFineTune> dlg;
    QList<int> helpTopics;

    // Values are handed over before the dialog is shown, so the labels must reflect them from the
    // first paint.
    void Open(const FineTuneValues& values)
    {
        dlg = std::make_unique<TPrintFineTune>();
        dlg->ShowHelpTopic = [this](int topic) { helpTopics << topic; };
        dlg->SetValues(values);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    }
    template <class W>
    W* Find(const QString& name)
    {
        W* w = dlg->findChild<W*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QString Text(const QString& label) { return Find<QLabel>(label)->text(); }
    void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The arrows are tool buttons named "Up" and "Down" inside the spinner widget; the result is
    // null when no such button exists, and the caller checks it.
    QToolButton* Arrow(const QString& spinner, const char* which)
    {
        return Find<QWidget>(spinner)->findChild<QToolButton*>(QString::fromLatin1(which));
    }

private slots:
    void init() { helpTopics.clear(); }
    void cleanup() { dlg.reset(); }

    // Zero reads "None", a negative value "Decrease by n/32\"" and a positive value "Increase by
    // n/32\"". The text is not limited to the arrows' range, and for the most negative int the
    // magnitude 2147483648 must be printed in full even though it exceeds int's range.
    void valueTexts_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("-8") << -8 << QStringLiteral("Decrease by 8/32\"");
        QTest::newRow("-3") << -3 << QStringLiteral("Decrease by 3/32\"");
        QTest::newRow("-1") << -1 << QStringLiteral("Decrease by 1/32\"");
        QTest::newRow("0") << 0 << QStringLiteral("None");
        QTest::newRow("1") << 1 << QStringLiteral("Increase by 1/32\"");
        QTest::newRow("8") << 8 << QStringLiteral("Increase by 8/32\"");
        QTest::newRow("beyond: 12") << 12 << QStringLiteral("Increase by 12/32\"");
        QTest::newRow("beyond: -20") << -20 << QStringLiteral("Decrease by 20/32\"");
        QTest::newRow("most negative") << std::numeric_limits<int>::min()
                                       << QStringLiteral("Decrease by 2147483648/32\"");
    }
    void valueTexts()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(NudgeText(value), text);
    }

    // Each box shows its own value from the start.
    void showsHandedOverValues()
    {
        // The assertions below show the brace order: top margin, left margin, vertical spacing,
        // horizontal spacing.
        Open({-3, 0, 5, -8});
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Printer Fine-Tuning"));
        QCOMPARE(Text("lTopMarginNudge"), QStringLiteral("Decrease by 3/32\""));
        QCOMPARE(Text("LLeftMarginNudge"), QStringLiteral("None"));
        QCOMPARE(Text("LVerticalSpacing"), QStringLiteral("Increase by 5/32\""));
        QCOMPARE(Text("LHorizontalSpacing"), QStringLiteral("Decrease by 8/32\""));
    }

    // Down raises a value and Up lowers it, each by one, held between −8 and 8. From 0, nine Down
    // clicks stop at 8; 2 with three Up clicks gives −1; −8 with twenty Down clicks ends at 8. A
    // start outside the range cannot move further out but can move one step back toward it: 12
    // with Up gives 11, −10 with Down gives −9.
    void arrowsAndLimits_data()
    {
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("top: down 9 from 0 stops at 8")
            << "TopMarginSpinner" << 0 << "Down" << 9 << 8 << "Increase by 8/32\"";
        QTest::newRow("top: up 9 from 0 stops at -8")
            << "TopMarginSpinner" << 0 << "Up" << 9 << -8 << "Decrease by 8/32\"";
        QTest::newRow("left: down once") << "LeftMarginSpinner" << 0 << "Down" << 1 << 1 << "Increase by 1/32\"";
        QTest::newRow("left: up back to none") << "LeftMarginSpinner" << 1 << "Up" << 1 << 0 << "None";
        QTest::newRow("vertical: up 3 from 2") << "VerticalSpacingSpinner" << 2 << "Up" << 3 << -1
                                               << "Decrease by 1/32\"";
        QTest::newRow("horizontal: down 20 from -8")
            << "HorizontalSpacingSpinner" << -8 << "Down" << 20 << 8 << "Increase by 8/32\"";
        QTest::newRow("above range: down stays") << "TopMarginSpinner" << 12 << "Down" << 2 << 12
                                                 << "Increase by 12/32\"";
        QTest::newRow("above range: up lowers one step")
            << "VerticalSpacingSpinner" << 12 << "Up" << 1 << 11 << "Increase by 11/32\"";
        QTest::newRow("below range: up stays") << "LeftMarginSpinner" << -10 << "Up" << 2 << -10
                                               << "Decrease by 10/32\"";
        QTest::newRow("below range: down raises one step")
            << "HorizontalSpacingSpinner" << -10 << "Down" << 1 << -9 << "Decrease by 9/32\"";
    }
    void arrowsAndLimits()
    {
        QFETCH(QString, spinner);
        QFETCH(int, start);
        QFETCH(QString, arrow);
        QFETCH(int, clicks);
        QFETCH(int, expected);
        QFETCH(QString, text);
        // The other three start elsewhere and must not move.
        FineTuneValues values{4, 4, 4, 4};
        Field(values, spinner) = start;
        Open(values);
        // The Latin-1 bytes are converted back to a QString inside Arrow.
        QToolButton* button = Arrow(spinner, arrow.toLatin1().constData());
        QVERIFY(button);
        for (int i = 0; i < clicks; ++i)
            Click(button);
        FineTuneValues want{4, 4, 4, 4};
        Field(want, spinner) = expected;
        // Comparing the whole struct checks the edited field and, at the same time, that the other
        // three stayed at 4.
        QCOMPARE(dlg->Values(), want);
        QCOMPARE(Text(TextOf(spinner)), text);
        // One untouched label is read as well: the left margin's when the top margin was edited,
        // the top margin's otherwise.
        QCOMPARE(Text(TextOf(spinner == QLatin1String("TopMarginSpinner") ? QStringLiteral("LeftMarginSpinner")
                                                                           : QStringLiteral("TopMarginSpinner"))),
                 QStringLiteral("Increase by 4/32\""));
    }

    void defaultThenOk()
    {
        Open({3, -2, 8, -8});
        // Default resets all four values to zero while the dialog stays open; only Ok ends it.
        Click(Find<QPushButton>("DefaultButton"));
        for (const char* label : {"lTopMarginNudge", "LLeftMarginNudge", "LVerticalSpacing", "LHorizontalSpacing"})
            QCOMPARE(Text(QString::fromLatin1(label)), QStringLiteral("None"));
        QVERIFY(dlg->isVisible());
        Click(Find<QPushButton>("OKButton"));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // After Default and Ok the values equal a value-initialised struct, in which every field
        // reads "None".
        QCOMPARE(dlg->Values(), FineTuneValues{});
    }

    void defaultThenCancelRejects()
    {
        Open({3, -2, 8, -8});
        Click(Find<QPushButton>("DefaultButton"));
        // Cancel closes the dialog with a rejected result after Default; the values are not
        // checked.
        Click(Find<QPushButton>("Cancelbutton"));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
    }

    void helpTopic()
    {
        Open({});
        Click(Find<QPushButton>("HelpButton"));
        // Help hands the dialog's help constant to the hook and leaves the dialog open; the
        // constant itself is pinned to 2103.
        QCOMPARE(helpTopics, QList<int>{TPrintFineTune::kHelpContext});
        QCOMPARE(TPrintFineTune::kHelpContext, 2103);
        QVERIFY(dlg->isVisible());
    }

    void screenshot()
    {
        if (!qEnvironmentVariableIsSet("PENNARO_SHOT"))
            QSKIP("PENNARO_SHOT not set");
        // The horizontal value 12 lies outside the arrows' range, so the screenshot also shows an
        // out-of-range value.
        Open({-3, 0, 5, 12});
        QVERIFY(dlg->grab().save(QStringLiteral("/tmp/fine-tuning.png")));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(PrintftTest)
#include "PrintftTest.moc"
