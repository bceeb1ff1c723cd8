// The preview window playing a recorded page: zoom buttons and their limits,
// the fit modes, mouse zoom, the arrow keys, the caption, help, and the
// placement hooks the main window fills in.

#include "printengine/FilePreview.h"
#include "printengine/ReportFiler.h"
#include "printing/Prevue.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace pennaro;

namespace {

// One Letter page at 100 pixels per inch with a framed rectangle on it.
QByteArray RecordPage()
{
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    TReportFiler filer;
    filer.SetStream(&stream);
    // The filer records into an in-memory buffer opened for both reading and writing, so the
    // finished recording can be handed back as bytes without a file.
    filer.SetPage(QSizeF(8.5, 11.0), 100, 100);
    // OnPrint is the drawing callback that Execute runs for the page; it draws a single framed and
    // filled rectangle, so the recording holds one page and the caption later reads "Page 1 of 1".
    filer.OnPrint = [](TBaseReport& r) {
        r.SetPen(0x000000, TPenStyle::psSolid, 3, TPenMode::pmCopy);
        r.SetBrush(0xFFCC99, TBrushStyle::bsSolid);
        r.Rectangle(0.75, 0.5, 4.25, 2.5);
    };
    // Every test opens its window from this recording in init, so a failed recording stops the
    // whole run instead of letting each test fail on its own.
    if (!filer.Execute())
        qFatal("recording failed");
    // data() returns the whole buffer contents, whatever the current read or write position is.
    return stream.data();
}

} // namespace

// Each test slot gets a fresh preview window from init and loses it in cleanup; the hook counters
// and the topic list record what the window calls back to the main window.
class PrevueTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TPreviewForm> form;
    // Help topics handed to the ShowHelpTopic hook, in the order they were asked for.
    QList<int> helpTopics;
    // Number of RestorePlacement calls; opening and showing the window once should make this 1.
    int restored = 0;
    int saved = 0;

    // Any earlier window is destroyed when the new one is assigned. The hooks are set before
    // SetRecording and show, so the restore done while showing is already counted. A failing
    // QVERIFY here returns only from Open, not from the calling test.
    void Open(const QByteArray& recording)
    {
        form = std::make_unique<TPreviewForm>();
        form->setWindowTitle(QStringLiteral("Preview Business Cards"));
        form->ShowHelpTopic = [this](int topic) { helpTopics << topic; };
        form->RestorePlacement = [this](QWidget&) { ++restored; };
        form->SavePlacement = [this](QWidget&) { ++saved; };
        form->SetRecording(recording);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // Looks up a child control by object name and stops the run if it is missing, because the
    // tests use the result without a null check.
    template <class W>
    W* Find(const QString& name)
    {
        W* w = form->findChild<W*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    double Zoom() const { return form->Preview()->ZoomFactor(); }

private slots:
    // Counters are cleared before Open, since showing the window already calls RestorePlacement
    // once.
    void init()
    {
        helpTopics.clear();
        restored = saved = 0;
        Open(RecordPage());
    }
    // Destroying the window here keeps one test's window and hooks from reaching into the next.
    void cleanup() { form.reset(); }

    void opensAtFullSizeWithPageCounter()
    {
        // A valid recording makes the preview active, and the page counter replaces the title set
        // in Open.
        QVERIFY(form->Preview()->Active());
        QCOMPARE(Zoom(), 100.0);
        QCOMPARE(form->windowTitle(), QStringLiteral("Preview Page 1 of 1"));
        QVERIFY(!form->Preview()->PageControl()->pixmap().isNull());
        QCOMPARE(restored, 1);
        QCOMPARE(saved, 0);
        // The screenshot is taken only when the environment variable is set; it switches to
        // whole-page fit first and asserts nothing.
        if (qEnvironmentVariableIsSet("PENNARO_SHOT")) {
            Find<QToolButton>(QStringLiteral("sbZoomPage"))->click();
            QApplication::processEvents();
            form->grab().save(QStringLiteral("/tmp/preview.png"));
        }
    }

    // Each press moves the factor by 10 points and the factor is held between 10 and 200: ten
    // presses in give 100 + 10·10 = 200 and an eleventh stays there; nine presses out give 100 −
    // 9·10 = 10, and twelve stay at 10.
    void zoomButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("zoom");
        QTest::newRow("in once") << "sbZoomIn" << 1 << 110.0;
        QTest::newRow("in to the top") << "sbZoomIn" << 10 << 200.0;
        QTest::newRow("in past the top") << "sbZoomIn" << 11 << 200.0;
        QTest::newRow("out once") << "sbZoomOut" << 1 << 90.0;
        QTest::newRow("out to the bottom") << "sbZoomOut" << 9 << 10.0;
        QTest::newRow("out past the bottom") << "sbZoomOut" << 12 << 10.0;
    }
    void zoomButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(double, zoom);
        auto* b = Find<QToolButton>(button);
        for (int i = 0; i < presses; ++i)
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(Zoom(), zoom);
        // The page on screen follows the factor.
        const QImage page = form->Preview()->RenderPage(1, zoom);
        QVERIFY(form->Preview()->PageControl()->pixmap().width() > page.width());
    }

    void fitModes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("wholePage");
        QTest::newRow("page width") << "sbZoomPageWidth" << false;
        QTest::newRow("whole page") << "sbZoomPage" << true;
    }
    // processEvents lets the layout and scroll bars settle after the click before any size is
    // read.
    void fitModes()
    {
        QFETCH(QString, button);
        QFETCH(bool, wholePage);
        TFilePreview* preview = form->Preview();
        Find<QToolButton>(button)->click();
        QApplication::processEvents();
        // Both fit modes must shrink the page below full size inside the test window.
        QVERIFY(Zoom() < 100.0);
        const QSize page = preview->PageControl()->size();
        const QSize box = preview->viewport()->size();
        QVERIFY2(page.width() <= box.width(), qPrintable(QStringLiteral("%1 > %2").arg(page.width()).arg(box.width())));
        // A horizontal maximum of 0 means no horizontal scrolling is left after either fit.
        QCOMPARE(preview->horizontalScrollBar()->maximum(), 0);
        // Whole-page fit must fit both ways; page-width fit fills the width, so the taller page
        // still scrolls vertically.
        if (wholePage) {
            QVERIFY(page.height() <= box.height());
            QCOMPARE(preview->verticalScrollBar()->maximum(), 0);
        } else {
            // The width is filled to within a few pixels of rounding.
            QVERIFY2(page.width() >= box.width() - 4,
                     qPrintable(QStringLiteral("%1 < %2").arg(page.width()).arg(box.width())));
            QVERIFY(preview->verticalScrollBar()->maximum() > 0);
        }
    }

    // Left button zooms in one step and right or middle zooms out one step, both on the page
    // itself and on the desk around it.
    void mouseZoom_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("onDesk");
        QTest::addColumn<double>("zoom");
        QTest::newRow("left on the page") << Qt::LeftButton << false << 110.0;
        QTest::newRow("right on the page") << Qt::RightButton << false << 90.0;
        QTest::newRow("middle on the page") << Qt::MiddleButton << false << 90.0;
        QTest::newRow("left beside the page") << Qt::LeftButton << true << 110.0;
        QTest::newRow("right beside the page") << Qt::RightButton << true << 90.0;
    }
    void mouseZoom()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, onDesk);
        QFETCH(double, zoom);
        TFilePreview* preview = form->Preview();
        if (onDesk) {
            // Shrink the page so the desk shows around it.
            for (int i = 0; i < 5; ++i)
                form->SBZoomOutClick();
            const double expected = 50.0 + (zoom - 100.0);
            // The layout must take the smaller page before the click, so that point (2, 2) of the
            // viewport lands on the desk and not on the page.
            QApplication::processEvents();
            QTest::mouseClick(preview->viewport(), button, {}, QPoint(2, 2));
            QCOMPARE(Zoom(), expected);
        } else {
            // Point (40, 40) lies inside the page control at full size.
            QTest::mouseClick(preview->PageControl(), button, {}, QPoint(40, 40));
            QCOMPARE(Zoom(), zoom);
        }
    }

    void arrowKeys_data()
    {
        QTest::addColumn<int>("start"); // -1: the bottom
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("moves"); // in steps; clamped at the ends
        // Moves are counted in single steps of the vertical bar: down from 0 moves one step, up at
        // 0 stays, up from 100 moves back one step, and down at the maximum stays.
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("up at the top") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("up") << 100 << int(Qt::Key_Up) << -1;
        QTest::newRow("down at the bottom") << -1 << int(Qt::Key_Down) << 0;
    }
    void arrowKeys()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, moves);
        QScrollBar* bar = form->Preview()->verticalScrollBar();
        // The page must scroll by more than 100 at full size, otherwise the row starting at 100
        // would begin clamped.
        QVERIFY(bar->maximum() > 100);
        bar->setValue(start < 0 ? bar->maximum() : start);
        const int before = bar->value();
        // Whichever control has the focus, the arrows scroll the page.
        for (QWidget* target : {static_cast<QWidget*>(Find<QPushButton>(QStringLiteral("CloseButton"))),
                                static_cast<QWidget*>(form->Preview())}) {
            // The bar is put back to the starting value before each target, so the key press on
            // the Close button and on the preview start from the same position.
            bar->setValue(before);
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key));
            QCOMPARE(bar->value(), before + moves * bar->singleStep());
            // Arrow keys must leave the horizontal position alone and, checked after the loop,
            // must not change the zoom.
            QCOMPARE(form->Preview()->horizontalScrollBar()->value(), 0);
        }
        QCOMPARE(Zoom(), 100.0);
    }

    void helpButton()
    {
        Find<QPushButton>(QStringLiteral("Helpbutton"))->click();
        // The Help button hands this fixed topic number to the hook exactly once.
        QCOMPARE(helpTopics, QList<int>{2039});
    }

    // The window is closed once by its Ok button and once with Escape; both paths must behave the
    // same.
    void closeSavesPlacementAndStops_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Ok button") << false;
        QTest::newRow("Escape") << true;
    }
    void closeSavesPlacementAndStops()
    {
        QFETCH(bool, byKey);
        if (byKey)
            QTest::keyClick(form.get(), Qt::Key_Escape);
        else
            Find<QPushButton>(QStringLiteral("CloseButton"))->click();
        // Closing hides the window, saves the placement exactly once and stops the preview.
        QVERIFY(!form->isVisible());
        QCOMPARE(saved, 1);
        QVERIFY(!form->Preview()->Active());
    }

    void reopeningRestoresPlacement()
    {
        // The main window's hooks with the preferences file stood in for.
        QRect stored;
        // Both hooks share the captured rectangle; restore ignores an invalid rectangle, so a
        // window shown before anything was stored keeps its own geometry.
        const auto attach = [&stored](TPreviewForm& f) {
            f.SavePlacement = [&stored](QWidget& w) { stored = w.geometry(); };
            f.RestorePlacement = [&stored](QWidget& w) {
                if (stored.isValid())
                    w.setGeometry(stored);
            };
        };
        attach(*form);
        form->setGeometry(QRect(40, 50, 700, 500));
        // accept must call SavePlacement. Only the size is checked, since the windowing system may
        // move the window.
        form->accept();
        QCOMPARE(stored.size(), QSize(700, 500));

        // The second window lives on the stack and is destroyed when this test returns, before
        // cleanup resets the first.
        TPreviewForm second;
        attach(second);
        second.SetRecording(RecordPage());
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // The stored geometry is applied on the first showing of the new window.
        QCOMPARE(second.size(), QSize(700, 500));
        // Later showings leave the placement alone.
        stored = QRect(0, 0, 300, 200);
        second.hide();
        second.show();
        QCOMPARE(second.size(), QSize(700, 500));
    }

    void invalidRecordingShowsNothing()
    {
        // Open replaces the window from init with one given bytes that are not a recording.
        Open(QByteArray("not a recording"));
        QVERIFY(!form->Preview()->Active());
        // With nothing to show the preview stays inactive, the title set in Open is kept and no
        // page pixmap exists.
        QCOMPARE(form->windowTitle(), QStringLiteral("Preview Business Cards"));
        QVERIFY(form->Preview()->PageControl()->pixmap().isNull());
        // Zoom and fit requests on an inactive preview must be harmless; nothing is asserted about
        // them.
        form->SBZoomInClick();
        form->SBZoomPageClick();
        Find<QPushButton>(QStringLiteral("CloseButton"))->click();
        // The counter was cleared in init, so this also requires that replacing the window from
        // init added no save.
        QCOMPARE(saved, 1);
    }
};

// QTEST_MAIN supplies main, creating the application object and running the private slots in
// order; the moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(PrevueTest)
#include "PrevueTest.moc"
