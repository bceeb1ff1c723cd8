// The main window: zoom, the changed state and its buttons, and the design
// file commands with their dialogs answered by the test.

#include "app/Main.h"
#include "controls/ShellDialogs.h"
#include "elements/graphics/Gbcshape.h"
#include "elements/text/Glabel.h"
#include "elements/text/Gsymbol.h"
#include "files/CompanionFile.h"
#include "platform/CommandBoundary.h"
#include "platform/Exception.h"
#include "platform/FileAccess.h"
#include "platform/CommonDialogs.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace pennaro;

// Fixture that routes the window's message boxes, file dialogs and beeps into its own queues, so
// each test scripts the answers in advance and then checks what was asked.
class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // The window under test. init() builds a new one for every test and cleanup() destroys it;
    // some tests reset and rebuild it to see what carries over to the next start.
    std::unique_ptr<TMainScreen> w;
    // The caption is appended in brackets unless it is Information, so a question captioned Save
    // is recorded as "yesno: Save changes? [Save]".
    QStringList messages;     // "kind: text"
    // Once the queue is empty every further question is answered false, so a question the test did
    // not script counts as No.
    QList<bool> answers;      // answers to yes/no questions, in order
    // An empty queue hands back an empty string, which the window takes as Cancel in the file
    // dialog.
    QStringList dialogPaths;  // what the file dialogs return, in order
    // Every file dialog request is kept, so tests can check its title, proposed name, filter and
    // folder.
    QList<FileDialogRequest> requests;
    int beeps = 0;

    // Joins the two parts by plain concatenation, so SavedFolder() has to end with its own
    // separator.
    QString Saved(const QString& name) const { return w->SavedFolder() + name; }

    // Adds one shape through the panel, as a user edit would, so it sets the window's changed
    // state.
    void AddElement()
    {
        // The element belongs to the panel's element owner and gets Loaded() before it is placed,
        // as with every element built in these tests.
        auto* e = new TBCShapes(w->BusinessCardPanel->ElementOwner());
        e->Loaded();
        w->BusinessCardPanel->AddNewElement(e, QRect(20, 20, 40, 30));
    }

    // Writes a design with the given number of shapes from a separate window, so the window under
    // test and its state are not touched. The shapes are 15 wide at x = 10, 30, 50 and so on, so
    // they never overlap and a click on one centre hits only that shape.
    void WriteDesign(const QString& path, int elements)
    {
        TMainScreen other;
        for (int i = 0; i < elements; ++i) {
            auto* e = new TBCShapes(other.BusinessCardPanel->ElementOwner());
            e->Loaded();
            other.BusinessCardPanel->AddNewElement(e, QRect(10 + 20 * i, 20, 15, 15));
        }
        other.SaveBCFile(path);
    }

    // isVisibleTo(w) asks whether the button is shown within the window, so the answer does not
    // depend on the window itself being on screen.
    bool ButtonShown(const char* name) const { return w->Button(QString::fromLatin1(name))->isVisibleTo(w.get()); }

private slots:
    // PENNARO_HOME points the program at the temporary folder for its settings and subfolders. The
    // handlers are installed once for the whole run and read queues that init() clears before
    // every test.
    void initTestCase()
    {
        qputenv("PENNARO_HOME", home.path().toLocal8Bit());
        SetMessageHandler([this](const QString& kind, const QString& text, const QString& caption) {
            messages << kind + QStringLiteral(": ") + text + (caption == QLatin1String("Information") ? QString() : QStringLiteral(" [") + caption + QLatin1Char(']'));
            // Answers are consumed front first, one per question.
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        SetFileDialogHandler([this](const FileDialogRequest& r) {
            requests << r;
            return dialogPaths.isEmpty() ? QString() : dialogPaths.takeFirst();
        });
        SetBeepHandler([this] { ++beeps; });
    }
    // Removing PNR.INI before the window is built makes each test start as a fresh installation,
    // with no recent design to reopen.
    void init()
    {
        QFile::remove(home.filePath(QStringLiteral("PNR.INI")));
        w = std::make_unique<TMainScreen>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        messages.clear();
        answers.clear();
        dialogPaths.clear();
        requests.clear();
        beeps = 0;
    }
    void cleanup()
    {
        // Clears the changed flag before the window is destroyed, so the test ends with no unsaved
        // design.
        w->SetChangesMade(false);
        w.reset();
    }

    void startsAsAFreshInstallation()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Pennaro"));
        // These are the panel's 100% position and size; zoomSteps scales the same 336 width.
        QCOMPARE(w->BusinessCardPanel->pos(), QPoint(10, 8));
        QCOMPARE(w->BusinessCardPanel->size(), QSize(336, 192));
        QVERIFY(!ButtonShown("Savebutton"));
        QVERIFY(!ButtonShown("Cancelbutton"));
        // The caption ends with a space after "pt"; with styles set, ", bold" and similar entries
        // follow that space, as defaultFontCaption shows.
        QCOMPARE(w->Action(QStringLiteral("mnuDefaultFont"))->text(), QStringLiteral("Default Font: Arial, 10 pt "));
        QVERIFY(!w->Action(QStringLiteral("mnuSave"))->isEnabled());
        // Building the window alone creates these three folders under the home folder.
        for (const char* sub : {"bmbrush", "saved", "bg"})
            QVERIFY(QDir(home.filePath(QString::fromLatin1(sub))).exists());
    }

    // Each listed control must carry a What's This text longer than 20 characters and a custom
    // context menu policy.
    void everyControlExplainsItself()
    {
        for (const char* name : {"Pointerbutton", "DrawLinebutton", "ShowGrid", "ZoomSpinner", "Savebutton",
                                 "PrintButton", "MouseHelpButton", "CloseButton", "ScrollBox1"}) {
            QWidget* control = w->findChild<QWidget*>(QString::fromLatin1(name));
            // Only the last toolbar holding a widget for the action is kept; if none has one,
            // control stays null and QVERIFY2 fails with the control's name.
            if (control == nullptr) // tool buttons are found through their actions
                for (QToolBar* bar : w->findChildren<QToolBar*>())
                    if (QAction* a = w->Action(QString::fromLatin1(name)))
                        control = bar->widgetForAction(a) ? bar->widgetForAction(a) : control;
            QVERIFY2(control != nullptr, name);
            QVERIFY2(control->whatsThis().size() > 20, name);
            QCOMPARE(control->contextMenuPolicy(), Qt::CustomContextMenu);
        }
    }

    // Three cases: no printers at all, printers but no default, and a default printer set.
    void printerReady_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("defaultPrinter");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QStringList() << QString() << false
                              << "There are no installed printers.\nUnable to perform printer related operations";
        QTest::newRow("no default") << QStringList{"Laser"} << QString() << false
                                    << "There is no default printer selected.\nUnable to perform printer related operations";
        QTest::newRow("ready") << QStringList{"Laser"} << "Laser" << true << QString();
    }
    void printerReady()
    {
        QFETCH(QStringList, printers);
        QFETCH(QString, defaultPrinter);
        QFETCH(bool, ready);
        QFETCH(QString, message);
        // The printer hooks are replaced by lambdas that return the current row's values.
        w->SystemPrinters = [=] { return printers; };
        w->DefaultPrinter = [=] { return defaultPrinter; };
        // Asked with true, the check reports a missing printer as an information message; with a
        // printer ready it stays silent.
        QCOMPARE(w->PrinterReady(true), ready);
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{"information: " + message});
        // Asked with false, it still returns false when the row is not ready.
        QVERIFY(!w->PrinterReady(false) || ready);
        // The system's own list always has the PDF printer.
        w->SystemPrinters = {};
        // With both hooks emptied, the window asks the system for its printers.
        w->DefaultPrinter = {};
        QVERIFY(w->PrinterReady(false));
    }

    void zoomSteps()
    {
        QStringList seen;
        // Each click adds 10%, up to 150%; the sixth click stays there.
        for (int i = 0; i < 6; ++i) {
            w->ZoomSpinnerUpClick();
            seen << w->ZoomCaption()->text();
        }
        QCOMPARE(seen, (QStringList{"110%", "120%", "130%", "140%", "150%", "150%"}));
        // Each step rescales the rounded size: about 1.5 x 336.
        QVERIFY(std::abs(w->BusinessCardPanel->width() - 504) <= 2);
        // Six clicks down from 150% end at 100%, so the last click has no effect at the bottom.
        for (int i = 0; i < 6; ++i)
            w->ZoomSpinnerDownClick();
        QCOMPARE(w->ZoomCaption()->text(), QStringLiteral("100%"));
        QVERIFY(!w->ChangesMade()); // zooming is not a change
    }

    void keypadZoomsAndPagingScrolls()
    {
        // The window must be active for the key events to reach the panel.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Only a plus carrying the keypad modifier zooms, and it acts on key release.
        QTest::keyRelease(w->BusinessCardPanel, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(w->ZoomCaption()->text(), QStringLiteral("110%"));
        QTest::keyRelease(w->BusinessCardPanel, Qt::Key_Plus); // the main keyboard's plus does nothing
        QCOMPARE(w->ZoomCaption()->text(), QStringLiteral("110%"));
        QTest::keyRelease(w->BusinessCardPanel, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(w->ZoomCaption()->text(), QStringLiteral("100%"));
        // Page Down scrolls the work area when the card is larger than it.
        w->resize(300, 200);
        QCoreApplication::processEvents();
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        const int before = scroll->verticalScrollBar()->value();
        // The key is pressed and the vertical scroll value must grow.
        QTest::keyPress(w->BusinessCardPanel, Qt::Key_End);
        QVERIFY(scroll->verticalScrollBar()->value() > before);
    }

    void changesShowSaveAndCancel()
    {
        AddElement();
        QVERIFY(w->ChangesMade());
        QVERIFY(ButtonShown("Savebutton"));
        QVERIFY(ButtonShown("Cancelbutton"));
        // A design with no file name offers Save As, so the click below opens the file dialog and
        // takes the queued path.
        QCOMPARE(w->Button(QStringLiteral("Savebutton"))->text(), QStringLiteral("Save As"));
        dialogPaths << Saved(QStringLiteral("first.pnr"));
        w->SavebuttonClick();
        QVERIFY(!w->ChangesMade());
        QVERIFY(!ButtonShown("Savebutton"));
        // After saving, the title shows the file name.
        QCOMPARE(w->windowTitle(), QStringLiteral("Pennaro - first.pnr"));
        AddElement();
        // Once the design has a name, the next change turns the button into a plain Save and
        // enables the menu item.
        QCOMPARE(w->Button(QStringLiteral("Savebutton"))->text(), QStringLiteral("Save"));
        QVERIFY(w->Action(QStringLiteral("mnuSave"))->isEnabled());
    }

    // Save from the menu on a design with no name only beeps: no file dialog, and the changes
    // stay.
    void saveWithoutANameBeeps()
    {
        AddElement();
        w->mnuSaveClick();
        QCOMPARE(beeps, 1);
        QVERIFY(w->ChangesMade());
        QVERIFY(requests.isEmpty());
    }

    void saveAsProposesTheNextFreeName()
    {
        QDir().mkpath(w->SavedFolder());
        // Empty files are enough, because only their names are counted.
        for (const char* name : {"BC0001.PNR", "BC0002.PNR"}) {
            QFile f(Saved(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        w->mnuSaveAsClick();
        QCOMPARE(requests.size(), 1);
        // With BC0001 and BC0002 taken, BC0003 is proposed.
        QCOMPARE(requests[0].proposedName, QStringLiteral("BC0003.PNR"));
        // The filter text is a description and a pattern separated by "|".
        QCOMPARE(requests[0].filter, QStringLiteral("PNR File|*.PNR"));
        QVERIFY(requests[0].folder.endsWith(QStringLiteral("saved/")));
        // For a folder that does not exist, numbering starts at BC0001.
        QCOMPARE(TMainScreen::ProposedDesignName(home.filePath(QStringLiteral("nowhere"))), QStringLiteral("BC0001.PNR"));
    }

    void openChecksTheExtensionAndReportsBadFiles()
    {
        // A path without the .pnr extension is refused with a message before any attempt to load
        // it.
        dialogPaths << home.filePath(QStringLiteral("card.txt"));
        w->Open1Click();
        QCOMPARE(messages, QStringList{"information: Must be a PNR (Pennaro) file"});
        QCOMPARE(requests[0].title, QStringLiteral("Open Business Card"));

        const QString broken = Saved(QStringLiteral("broken.pnr"));
        QDir().mkpath(w->SavedFolder());
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These few bytes do not load as a complete design; the open must fail with the message
        // below.
        f.write("\x01TPF0\x0bTGLineShape");
        f.close();
        messages.clear();
        dialogPaths << broken;
        w->Open1Click();
        QCOMPARE(messages, QStringList{"information: Unable to open " + broken +
                                       ". Possibly corrupted, possibly not a PNR file"});
        // After the failed open the panel is still empty and still unchanged.
        QVERIFY(w->BusinessCardPanel->Controls().empty());
        QVERIFY(!w->ChangesMade());
    }

    void failedOpenKeepsTheOpenDesign()
    {
        const QString good = Saved(QStringLiteral("good.PNR"));
        QDir().mkpath(w->SavedFolder());
        // Two shapes plus a companion naming the background art; with one more shape added after
        // opening, the panel holds 3 controls.
        WriteDesign(good, 2);
        QVERIFY(WriteFileAtomically(CompanionFileName(good), "/art/bg.bmp\n").ok);
        dialogPaths << good;
        w->Open1Click();
        AddElement();
        QVERIFY(w->ChangesMade());

        // A damaged design, a foreign file and a device: nothing changes.
        const QString broken = Saved(QStringLiteral("broken.pnr"));
        QVERIFY(WriteFileAtomically(broken, QByteArray("\x01TPF0\x0bTGLineShape")).ok);
        const QString foreign = Saved(QStringLiteral("foreign.pnr"));
        QVERIFY(WriteFileAtomically(foreign, QByteArray("%PDF-1.4 not a design")).ok);
        // The three cases are a damaged design, a file in another format and a device rather than
        // a regular file.
        for (const QString& path : {broken, foreign, QStringLiteral("/dev/zero")}) {
            messages.clear();
            answers << false; // do not save the changes first
            w->OpenBCFile(path);
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages[0].startsWith(QStringLiteral("information: Unable to open ")));
            // The 2 shapes from the file plus the 1 added, exactly as before the attempt.
            QCOMPARE(w->BusinessCardPanel->Controls().size(), std::size_t(3));
            QCOMPARE(w->CurrentFileName(), good);
            QCOMPARE(w->BackgroundFileName(), QStringLiteral("/art/bg.bmp"));
            QVERIFY(w->ChangesMade());
            QCOMPARE(w->windowTitle(), QStringLiteral("Pennaro - good.PNR"));
        }
        // Saving afterwards writes the open design where it belongs.
        w->mnuSaveClick();
        QVERIFY(!w->ChangesMade());
        // The save writes the companion again with the same line; reads are capped at 100 bytes.
        QCOMPARE(ReadRegularFile(CompanionFileName(good), 100).bytes, QByteArray("/art/bg.bmp\n"));
    }

    void saveOntoAFailingDiskKeepsTheFileAndSaysSo()
    {
        const QString path = Saved(QStringLiteral("full.PNR"));
        QDir().mkpath(w->SavedFolder());
        WriteDesign(path, 2);
        // The file's bytes are read first, with a 1 MiB limit, to compare after the failed save.
        const QByteArray before = ReadRegularFile(path, 1 << 20).bytes;
        dialogPaths << path;
        w->Open1Click();
        AddElement();
        // The fault hook makes the write step fail with ENOSPC and lets every other step pass.
        SetWriteFaultForTesting([](WriteStep s) { return s == WriteStep::Write ? ENOSPC : 0; });
        w->mnuSaveClick();
        // The hook is emptied straight after the call, so later writes are not affected.
        SetWriteFaultForTesting({});
        QCOMPARE(messages.size(), 1);
        // The message gives the path, then a colon and the reason.
        QVERIFY2(messages[0].startsWith(QStringLiteral("information: Cannot create file ") + path + QStringLiteral(": ")),
                 qPrintable(messages[0]));
        QVERIFY(w->ChangesMade());
        // The changes stay unsaved and the file on disk is left as it was.
        QCOMPARE(ReadRegularFile(path, 1 << 20).bytes, before);
    }

    void damagedClipboardPastesNothing()
    {
        AddElement();
        w->SetChangesMade(false);
        const QString clipboard = w->BusinessCardPanel->ClipboardFile();
        // Each running copy has its own clipboard file.
        QVERIFY(clipboard.contains(QString::number(QCoreApplication::applicationPid())));
        QVERIFY(WriteFileAtomically(clipboard, QByteArray("\x01TPF0\x0bTGLineShape\x00\x04Left")).ok);
        // The panel needs focus for Ctrl+V and Ctrl+C to reach it.
        w->BusinessCardPanel->setFocus();
        QTest::keyClick(w->BusinessCardPanel, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(messages.size(), 1);
        // The failed paste gives one message and adds nothing: the single shape remains.
        QCOMPARE(w->BusinessCardPanel->Controls().size(), std::size_t(1));
        // Copying onto a failing disk is reported too, not thrown at the event loop.
        w->BusinessCardPanel->AddToSelection(w->BusinessCardPanel->Elements().front());
        // This time the create step fails, with EACCES.
        SetWriteFaultForTesting([](WriteStep s) { return s == WriteStep::Create ? EACCES : 0; });
        QTest::keyClick(w->BusinessCardPanel, Qt::Key_C, Qt::ControlModifier);
        SetWriteFaultForTesting({});
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[1].contains(QStringLiteral("Cannot create file")));
    }

    void scratchFilesOfOtherCopiesAreLeftAlone()
    {
        // The live file carries the id of the parent process, which is running while the test
        // runs.
        const QString live = home.filePath(QStringLiteral("Clipbrd.%1.tmp").arg(::getppid()));
        const QString dead = home.filePath(QStringLiteral("Clipbrd.2147483646.tmp"));
        QVERIFY(WriteFileAtomically(live, "x").ok);
        QVERIFY(WriteFileAtomically(dead, "x").ok);
        const QString own = w->BusinessCardPanel->ClipboardFile();
        QVERIFY(WriteFileAtomically(own, "x").ok);
        // Destroying the window removes its own clipboard file but leaves the other two files.
        w.reset();
        // The copy's own file goes with it; another live copy's stays.
        QVERIFY(!QFile::exists(own));
        QVERIFY(QFile::exists(live));
        // Building the next window removes the file named dead and keeps the live one.
        w = std::make_unique<TMainScreen>();
        QVERIFY(!QFile::exists(dead));
        QVERIFY(QFile::exists(live));
        // The live file is removed by hand so it does not stay in the home folder for later tests.
        QFile::remove(live);
    }

    void startupSkipsARecentEntryThatIsNoFile()
    {
        // A FIFO stands in the recent list where a design would be; a plain read open of a FIFO
        // waits for a writer.
        const QString fifo = home.filePath(QStringLiteral("recent.pnr"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The settings file is written by hand, with the FIFO as the first recent entry.
        QVERIFY(WriteFileAtomically(home.filePath(QStringLiteral("PNR.INI")),
                                    "[MRU]\nF0=" + QFile::encodeName(fifo) + "\n").ok);
        // Assigning a new window destroys the one from init(), and the new one reads the file
        // written above.
        w = std::make_unique<TMainScreen>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Start-up passes over the entry and opens nothing.
        QVERIFY(w->CurrentFileName().isEmpty());
        QFile::remove(fifo);
    }

    void editsUndoAndRedoFromTheEditMenu()
    {
        const QString path = Saved(QStringLiteral("undo.PNR"));
        QDir().mkpath(w->SavedFolder());
        WriteDesign(path, 3);
        dialogPaths << path;
        w->Open1Click();
        // Snapshot of the design as opened, to compare with after undo.
        const QByteArray opened = w->Document().DesignBytes();
        QAction* undo = w->findChild<QAction*>(QStringLiteral("mnuUndo"));
        QAction* redo = w->findChild<QAction*>(QStringLiteral("mnuRedo"));
        QVERIFY(undo && redo);
        // A freshly opened design has no history.
        QVERIFY(!undo->isEnabled());

        // Delete with the key: one step, and the design is changed.
        TGBasePanel* panel = w->BusinessCardPanel;
        panel->setFocus();
        // The shapes from WriteDesign do not overlap, so clicking the centre of the second one
        // selects only it.
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->Elements()[1]->BoundsRect().center());
        QCOMPARE(panel->SelectionCount(), 1);
        QTest::keyClick(panel, Qt::Key_Delete);
        QCOMPARE(panel->Elements().size(), std::size_t(2));
        QVERIFY(w->ChangesMade());
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo Delete"));
        // Snapshot after the delete, to compare with after redo.
        const QByteArray deleted = w->Document().DesignBytes();

        undo->trigger();
        QCOMPARE(w->Document().DesignBytes(), opened);
        QVERIFY(!w->ChangesMade()); // back at the saved state: Save and Cancel hide
        QVERIFY(!ButtonShown("Savebutton"));
        QCOMPARE(panel->SelectionCount(), 1); // the selection comes back too
        redo->trigger();
        QCOMPARE(w->Document().DesignBytes(), deleted);
        QVERIFY(w->ChangesMade());

        // Arrow nudges of one selection merge into one step.
        panel->ClearSelection();
        QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->Elements()[0]->BoundsRect().center());
        QCOMPARE(panel->SelectionCount(), 1);
        // The step count is taken before the nudges, so three arrow presses can be shown to add
        // only one step.
        const int steps = w->Document().UndoStack().count();
        const int left = panel->Elements()[0]->Left();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(panel, Qt::Key_Right);
        QVERIFY(panel->Elements()[0]->Left() > left);
        QCOMPARE(w->Document().UndoStack().count(), steps + 1);
        QCOMPARE(undo->text(), QStringLiteral("&Undo Nudge"));
        // Ctrl+Z on the window undoes the merged step, which brings back the left position from
        // before all three nudges.
        QTest::keyClick(w.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(panel->Elements()[0]->Left(), left);

        // New and Open start a fresh history.
        answers << false;
        w->New1Click();
        QVERIFY(!undo->isEnabled());
    }

    void aDamagedBackgroundPictureIsNoFailure()
    {
        const QString art = home.filePath(QStringLiteral("damaged.bmp"));
        // A file that begins like a bitmap but holds nothing readable.
        QVERIFY(WriteFileAtomically(art, QByteArray("BM\x10\x00\x00\x00garbage")).ok);
        AddElement();
        // The background is set inside a user command, the same way the other commands in these
        // tests run.
        RunUserCommand(QStringLiteral("Background Art"), [&] { w->Document().SetBackgroundFileName(art); });
        QCOMPARE(w->BackgroundFileName(), art);
        // The file name is kept, but no picture is loaded, nothing is reported and the element
        // stays.
        QVERIFY(w->BusinessCardPanel->ColorPicture().isNull());
        QCOMPARE(w->BusinessCardPanel->Elements().size(), std::size_t(1));
        QVERIFY(messages.isEmpty());
    }

    void aFailedCommandLeavesTheDesignAsItWas()
    {
        AddElement();
        // An empty command runs first; the baseline bytes and step count are taken after it.
        RunUserCommand(QString(), [] {});
        const QByteArray before = w->Document().DesignBytes();
        const int steps = w->Document().UndoStack().count();
        // A command that changes the design and then fails half-way.
        RunUserCommand(QStringLiteral("Broken"), [&] {
            w->BusinessCardPanel->Elements()[0]->SetLeft(150);
            AddElement();
            // RunUserCommand catches the exception and reports its text as an information message;
            // the move and the new shape are both undone, and no undo step is added.
            throw Exception(QStringLiteral("Half-way failure"));
        });
        QCOMPARE(messages, QStringList{"information: Half-way failure"});
        QCOMPARE(w->Document().DesignBytes(), before);
        QCOMPARE(w->Document().UndoStack().count(), steps);
    }

    void openLoadsTheDesignAndItsCompanion()
    {
        const QString folder = home.filePath(QStringLiteral("My.Cards"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/card.pnr");
        // Only the file's extension is replaced by PNE: the dot in the folder name My.Cards is
        // left alone, so card.pnr becomes card.PNE.
        QCOMPARE(CompanionFileName(path), folder + QStringLiteral("/card.PNE"));
        WriteDesign(path, 2);
        QFile companion(CompanionFileName(path));
        QVERIFY(companion.open(QIODevice::WriteOnly));
        companion.write("/no/such/art.bmp\n");
        companion.close();
        dialogPaths << path;
        w->Open1Click();
        QCOMPARE(w->BusinessCardPanel->Controls().size(), std::size_t(2));
        // Painting what was opened is no change.
        w->BusinessCardPanel->grab();
        QCoreApplication::processEvents();
        QVERIFY(!w->ChangesMade());
        QCOMPARE(w->CurrentFileName(), path);
        QCOMPARE(w->BackgroundFileName(), QStringLiteral("/no/such/art.bmp"));
        QVERIFY(messages.isEmpty()); // a missing picture is not reported
        // Saving without background art removes the companion file.
        w->Document().SetBackgroundFileName(QString());
        w->SaveBCFile(path);
        QVERIFY(!companion.exists());
    }

    void unsavedChangesAreGuarded()
    {
        AddElement();
        // No: New goes on and drops the changes.
        answers << false;
        w->New1Click();
        // The question carries the caption Save.
        QCOMPARE(messages, QStringList{"yesno: Save changes? [Save]"});
        QVERIFY(w->BusinessCardPanel->Controls().empty());
        QVERIFY(!w->ChangesMade());

        // Yes, then Cancel in the Save As dialog: New stops and the changes stay.
        AddElement();
        // Yes, but with no queued path the Save As dialog returns empty, which counts as Cancel,
        // so New stops.
        answers << true;
        w->New1Click();
        QCOMPARE(w->BusinessCardPanel->Controls().size(), std::size_t(1));
        QVERIFY(w->ChangesMade());

        // Yes with a name given: saved, then New.
        answers << true;
        // Yes together with a path: the design is saved under that name and then New clears the
        // panel and the name.
        dialogPaths << Saved(QStringLiteral("kept.pnr"));
        w->New1Click();
        QVERIFY(QFile::exists(Saved(QStringLiteral("kept.pnr"))));
        QVERIFY(w->BusinessCardPanel->Controls().empty());
        QVERIFY(w->CurrentFileName().isEmpty());
    }

    void exitAsksOnce()
    {
        AddElement();
        answers << false;
        // Answering No lets close() succeed, and closing asks only that one question.
        QVERIFY(w->close());
        QCOMPARE(messages.size(), 1);
    }

    void deleteAndCancel()
    {
        const QString path = Saved(QStringLiteral("mine.pnr"));
        QDir().mkpath(w->SavedFolder());
        WriteDesign(path, 1);
        w->OpenBCFile(path);
        AddElement();
        QCOMPARE(w->BusinessCardPanel->Controls().size(), std::size_t(2));
        // Cancel all changes reopens the file.
        answers << true;
        // Yes reloads the file from disk, dropping the shape that was added.
        w->CancelbuttonClick();
        QCOMPARE(messages.last(), QStringLiteral("yesno: Cancel all changes? [CANCEL]"));
        QCOMPARE(w->BusinessCardPanel->Controls().size(), std::size_t(1));
        QVERIFY(!w->ChangesMade());
        // Deleting the open design's own file leaves it open and named.
        answers << true;
        // The dialog picks the file to delete, and a yes/no question with caption CONFIRM follows.
        dialogPaths << path;
        w->Delete1Click();
        QCOMPARE(messages.last(), "yesno: Delete " + path + "? [CONFIRM]");
        QVERIFY(!QFile::exists(path));
        // The file is gone, but the window still shows the design under the same name.
        QCOMPARE(w->CurrentFileName(), path);
        QCOMPARE(w->BusinessCardPanel->Controls().size(), std::size_t(1));
    }

    void recentFiles()
    {
        QDir().mkpath(w->SavedFolder());
        QStringList paths;
        // Six designs are opened one after another; the list keeps the five newest, newest first.
        for (int i = 1; i <= 6; ++i) {
            paths << Saved(QStringLiteral("r%1.pnr").arg(i));
            WriteDesign(paths.last(), 1);
            w->OpenBCFile(paths.last());
        }
        QCOMPARE(w->RecentFiles, (QStringList{paths[5], paths[4], paths[3], paths[2], paths[1]}));
        QAction* first = w->findChild<QAction*>(QStringLiteral("RecentFile1"));
        QVERIFY(first != nullptr);
        // The menu text is an accelerator number followed by the full path.
        QCOMPARE(first->text(), "&1 " + paths[5]);
        // A file that is gone: removed from the menu and reported.
        QFile::remove(paths[3]);
        // RecentFile3 is the third entry, paths[3] (r4.pnr), in the order paths[5], paths[4],
        // paths[3], and so on.
        w->findChild<QAction*>(QStringLiteral("RecentFile3"))->trigger();
        QCOMPARE(messages.last(), "information: " + paths[3] + " no longer exists");
        // The entry that is gone is dropped, leaving 4.
        QCOMPARE(w->RecentFiles.size(), 4);
        // The list survives into the next window.
        w.reset();
        w = std::make_unique<TMainScreen>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->RecentFiles.first(), paths[5]);
        QCOMPARE(w->CurrentFileName(), paths[5]); // the most recent design reopens
    }

    void reopeningAtStartUpIsNoChange_data()
    {
        QTest::addColumn<QString>("kind");
        // A label turned 90 degrees and a symbol label; the symbol keeps its default caption.
        QTest::newRow("label turned 90 degrees") << "turned";
        QTest::newRow("symbol") << "symbol";
    }
    void reopeningAtStartUpIsNoChange()
    {
        // Start-up opens the most recent design as File > Open does: shown
        // and painted, it is unchanged, and closing asks nothing.
        QFETCH(QString, kind);
        QDir().mkpath(w->SavedFolder());
        const QString path = Saved(kind + QStringLiteral(".pnr"));
        {
            TMainScreen other;
            TComponent* owner = other.BusinessCardPanel->ElementOwner();
            TGBaseLabel* e = nullptr;
            if (kind == QLatin1String("symbol")) {
                e = new TGSymbolLabel(owner);
            } else {
                e = new TGBusinessCardLabel(owner);
                e->SetCaption(QStringLiteral("Turned text"));
                e->SetAngle(90);
            }
            e->Loaded();
            // Saved before it was ever drawn: the box is not yet fitted to
            // the text, as in a design written elsewhere.
            other.BusinessCardPanel->AddNewElement(e, QRect(30, 20, 40, 300));
            other.SaveBCFile(path);
            other.SetChangesMade(false);
        }
        // Opening and painting must not mark the design as changed.
        w->OpenBCFile(path); // as File > Open does
        w->BusinessCardPanel->grab();
        // The short wait lets events queued by painting run before the check.
        QTest::qWait(50);
        QVERIFY(!w->ChangesMade());
        w.reset();
        // The restart reopens the same design, which again must be unchanged after painting.
        w = std::make_unique<TMainScreen>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->CurrentFileName(), path);
        w->BusinessCardPanel->grab();
        QTest::qWait(50);
        QVERIFY(!w->ChangesMade());
        QVERIFY(!ButtonShown("Savebutton"));
    }

    void defaultFontCaption()
    {
        SetFontDialogHandler([](TFont& f) {
            f.SetName(QStringLiteral("Times New Roman"));
            f.SetSize(12);
            // The style is a bit set: one bit per style value, here bold and underline.
            f.SetStyle((1u << fsBold) | (1u << fsUnderline));
            return true;
        });
        w->mnuDefaultFontClick();
        // The handler is removed so later font dialogs are not answered by this test.
        SetFontDialogHandler({});
        QCOMPARE(w->Action(QStringLiteral("mnuDefaultFont"))->text(),
                 QStringLiteral("Default Font: Times New Roman, 12 pt , bold, underline"));
        // Choosing a font is followed by a note that it applies to new objects only.
        QVERIFY(messages.last().startsWith(QStringLiteral("information: Note: the default font is used for NEW objects only.")));
        // The new default is saved to the settings straight away.
        QCOMPARE(LoadPreferences().DefaultFont.Size, 12);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
