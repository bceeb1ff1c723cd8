// The main window as the user meets it: one menu per right-click, F1, the
// PDF file questions of printing, the tools of element kinds still to come
// and a bottom bar that fits the window.

#include "app/Help.h"
#include "app/Main.h"
#include "controls/ShellDialogs.h"
#include "elements/graphics/Gbcshape.h"
#include "platform/CommonDialogs.h"
#include "platform/Menu.h"
#include "printengine/ReportPrinter.h"
#include "printing/Printft.h"
#include "printing/Printlbl.h"

#include <QAction>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace pennaro;

class MainWindowGuiTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<TMainScreen> w;
    QList<int> topics;
    QStringList messages;
    QList<FileDialogRequest> requests;
    QStringList dialogPaths;

    // Clicks with the right button where the user would, through the window
    // system, so that the platform's context-menu request follows.
    void RightClick(QWidget* target, QPoint pos)
    {
        QWindow* window = target->window()->windowHandle();
        const QPoint at = target->mapTo(target->window(), pos);
        QTest::mousePress(window, Qt::RightButton, {}, at);
        QTest::mouseRelease(window, Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
    }

    // The status window of a printing run waits for its OK: give it.
    static void AnswerStatusWindowsWhenDone(QObject* context)
    {
        auto* timer = new QTimer(context);
        QObject::connect(timer, &QTimer::timeout, context, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* status = qobject_cast<TLabelPrinter*>(top); status && status->JobDone())
                    status->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
        });
        timer->start(20);
    }

private slots:
    void initTestCase()
    {
        qputenv("PENNARO_HOME", home.path().toLocal8Bit());
        SetHelpHandler([this](int topic, const QString&) { topics << topic; });
        SetMessageHandler([this](const QString& kind, const QString& text, const QString&) {
            messages << kind + QStringLiteral(": ") + text;
            return false;
        });
        SetFileDialogHandler([this](const FileDialogRequest& r) {
            requests << r;
            return dialogPaths.isEmpty() ? QString() : dialogPaths.takeFirst();
        });
    }
    void init()
    {
        QFile::remove(home.filePath(QStringLiteral("PNR.INI")));
        w = std::make_unique<TMainScreen>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        topics.clear();
        messages.clear();
        requests.clear();
        dialogPaths.clear();
    }
    void cleanup()
    {
        SetPopupHandler({});
        TReportPrinter::SetPrintDialogHandler({});
        w->SetChangesMade(false);
        w.reset();
    }

    // A right-click on the card or on an element opens its menu and nothing
    // else: no "What's this?" menu of the work area after it.
    void rightClickShowsOneMenu()
    {
        auto* shape = new TBCShapes(w->BusinessCardPanel->ElementOwner());
        shape->Loaded();
        w->BusinessCardPanel->AddNewElement(shape, QRect(100, 60, 40, 30));
        QStringList opened;
        SetPopupHandler([&](TPopupMenu& menu, QPoint) {
            opened << (&menu == &w->BusinessCardPanel->PanelMenu() ? QStringLiteral("card") : QStringLiteral("element"));
        });
        QStringList stray;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    stray << a->text();
                menu->close();
            }
        });
        watch.start(10);
        RightClick(w->BusinessCardPanel, QPoint(20, 20));
        RightClick(w->BusinessCardPanel, QPoint(110, 70));
        QTest::qWait(100);
        QCOMPARE(opened, (QStringList{"card", "element"}));
        QCOMPARE(stray, QStringList());
        // Beside the card the work area still explains itself.
        RightClick(w->findChild<QWidget*>(QStringLiteral("ScrollBox1")), QPoint(5, 300));
        QTRY_COMPARE(stray, QStringList{"What's this?"});
    }

    // F1 opens the topic of the window that has the focus, as its Help
    // button does.
    void f1OpensTheTopicOfTheFocusedWindow()
    {
        w->BusinessCardPanel->setFocus();
        QTest::keyClick(w->BusinessCardPanel, Qt::Key_F1);
        QCOMPARE(topics, QList<int>{HelpTopic::MainWindow});

        TPrintFineTune dialog(w.get());
        dialog.ShowHelpTopic = [](int topic) { ShowHelpTopic(topic); };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        topics.clear();
        dialog.findChild<QPushButton*>(QStringLiteral("HelpButton"))->click();
        QCOMPARE(topics.size(), 1);
        QWidget* inside = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(inside, Qt::Key_F1);
        QCOMPARE(topics, (QList<int>{topics.first(), topics.first()}));
        QCOMPARE(topics.first(), HelpTopic::PrinterFineTuning);
        // Shift+F1 is not F1.
        QTest::keyClick(inside, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(topics.size(), 2);
    }

    // Printing into a PDF file: one question per run, starting where the
    // last file went, proposing a name that is free; the outline test page
    // takes its file from the print dialog.
    void pdfFileQuestions()
    {
        QVERIFY(w->MainReportPrinter().SelectPrinter(TReportPrinter::PdfPrinterName()));
        AnswerStatusWindowsWhenDone(this);
        QTemporaryDir out;
        const QString first = out.filePath(QStringLiteral("cards.pdf"));
        dialogPaths << first;
        w->PrintToPrinter = true;
        w->OutlineOnly = false;
        w->DoPrint();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].folder, QDir::homePath());
        QVERIFY(QFileInfo(first).size() > 0);

        QStringList proposals;
        int printDialogs = 0;
        TReportPrinter::SetPrintDialogHandler([&](QPrinter& printer) {
            ++printDialogs;
            proposals << printer.outputFileName();
            return true; // OK, as proposed
        });
        w->mnuPrintOutlineTestPageClick();
        QCOMPARE(printDialogs, 1);
        QCOMPARE(requests.size(), 1); // not asked a second time
        QCOMPARE(proposals.size(), 1);
        QCOMPARE(QFileInfo(proposals[0]).absolutePath(), QFileInfo(first).absolutePath());
        QVERIFY(proposals[0] != first);
        QVERIFY(QFileInfo(proposals[0]).size() > 0); // the outlines went there
        QCOMPARE(w->MainReportPrinter().OutputFileName(), proposals[0]);

        // The next card PDF starts in that folder with a name not taken.
        w->OutlineOnly = false;
        w->DoPrint(); // cancelled in the dialog
        QCOMPARE(requests.size(), 2);
        QCOMPARE(QDir(requests[1].folder).absolutePath(), QFileInfo(first).absolutePath());
        QVERIFY(!QFile::exists(QDir(requests[1].folder).filePath(requests[1].proposedName)));
        QVERIFY(requests[1].proposedName.endsWith(QLatin1String(".pdf")));
    }

    // The tools of element kinds that do not exist yet are off and say so.
    void toolsOfMissingElementsAreOff()
    {
        for (QAction* a : w->findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions()) {
            if (!a->isCheckable() || !a->data().isValid())
                continue;
            const bool missing = QStringList{"DrawImageButton"}
                                     .contains(a->objectName());
            QVERIFY2(a->isEnabled() == !missing, qPrintable(a->objectName()));
            QVERIFY2(a->toolTip().contains(QLatin1String("not available yet")) == missing,
                     qPrintable(a->objectName()));
        }
    }

    // Save and Cancel appear without widening the window, which therefore
    // does not store a wider placement either.
    void bottomBarFitsTheWindow()
    {
        const int width = w->width();
        QCOMPARE(width, 622);
        w->SetChangesMade(true);
        QCoreApplication::processEvents();
        QCOMPARE(w->width(), width);
        QVERIFY(w->minimumSizeHint().width() <= width);
        auto* bar = w->findChild<QWidget*>(QStringLiteral("BottomBar"));
        for (const char* name : {"Savebutton", "Cancelbutton", "PrintButton", "Previewbutton", "Helpbutton",
                                 "MouseHelpButton", "CloseButton"}) {
            QPushButton* b = w->Button(QString::fromLatin1(name));
            QVERIFY2(b->isVisible(), name);
            QVERIFY2(b->geometry().right() < bar->width(), name);
            // Each caption is readable in full.
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')), name);
        }
    }
};

QTEST_MAIN(MainWindowGuiTest)
#include "MainWindowGuiTest.moc"
