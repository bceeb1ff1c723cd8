// The card document: loading all or nothing, saving with the companion file,
// and undo and redo of every kind of change from the elements' own bytes.

#include "design/CardDocument.h"
#include "design/ElementClasses.h"
#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "design/OffscreenPanel.h"
#include "elements/text/Glabel.h"
#include "files/CompanionFile.h"
#include "platform/Exception.h"
#include "platform/FileAccess.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// Builds the path of a test data file directly under the PENNARO_TEST_DATA directory.
QString Data(const char* name)
{
    return qEnvironmentVariable("PENNARO_TEST_DATA") + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// Each test starts from textcard.pnr loaded into a new document on an off-screen 336 by 192 panel.
// The owner, panel and document are built in init and destroyed in cleanup.
class CardDocumentTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Owns the elements the tests create and those the document loads.
    std::unique_ptr<TComponent> owner;
    std::unique_ptr<OffscreenPanel> panel;
    std::unique_ptr<TCardDocument> doc;

    // Reaches an element by its index in the panel's control list, with an unchecked cast. The
    // tests use indexes 0 to 2, so the loaded design must hold at least three controls.
    TGGraphicControl* Element(int i) const { return static_cast<TGGraphicControl*>(panel->Controls().at(i)); }

    // Makes a shape named after the current control count; with three controls on the panel, for
    // example, it is named Added3. Bounds and parent are set before Loaded is called.
    TGGraphicControl* AddShape(QRect r)
    {
        auto* e = new TBCShapes(owner.get());
        e->SetName(QStringLiteral("Added%1").arg(panel->Controls().size()));
        e->SetBounds(r.x(), r.y(), r.width(), r.height());
        e->SetParent(panel.get());
        e->Loaded();
        return e;
    }

private slots:
    // Element classes are registered once, before any test loads a design.
    void initTestCase() { RegisterElementClasses(); }
    void init()
    {
        owner = std::make_unique<TComponent>(nullptr);
        panel = std::make_unique<OffscreenPanel>(336, 192);
        doc = std::make_unique<TCardDocument>(owner.get(), panel.get());
        // Element names stored in the file are kept, and the name comparisons after undo below
        // compare against them.
        doc->SetKeepStoredNames(true);
        doc->Load(Data("textcard.pnr"));
    }
    // The document goes first, then the panel, then the owner: the reverse of the order they were
    // built in, since the document was given the other two.
    void cleanup()
    {
        doc.reset();
        panel.reset();
        owner.reset();
    }

    // Saving an unchanged design writes exactly the bytes that were loaded, and FileName moves to
    // the new path.
    void loadAndSaveKeepTheBytes()
    {
        // Reading is capped at 1 << 20 = 1,048,576 bytes.
        const QByteArray original = ReadRegularFile(Data("textcard.pnr"), 1 << 20).bytes;
        QCOMPARE(doc->DesignBytes(), original);
        QVERIFY(!doc->Changed());
        QCOMPARE(doc->FileName(), Data("textcard.pnr"));
        const QString copy = dir.filePath(QStringLiteral("copy.PNR"));
        doc->Save(copy);
        QCOMPARE(ReadRegularFile(copy, 1 << 20).bytes, original);
        QCOMPARE(doc->FileName(), copy);
    }

    // A load that throws must leave the design, the file name and the unsaved state as they were.
    void failedLoadChangesNothing()
    {
        // The move is noted first so that Changed is true, which shows the failed load did not
        // clear it.
        Element(0)->SetLeft(Element(0)->Left() + 7);
        doc->NoteChange();
        const QByteArray before = doc->DesignBytes();
        const QString broken = dir.filePath(QStringLiteral("broken.PNR"));
        // The broken file is the first 100 bytes of card.pnr.
        QVERIFY(WriteFileAtomically(broken, ReadRegularFile(Data("card.pnr"), 1 << 20).bytes.left(100)).ok);
        QVERIFY_THROWS_EXCEPTION(Exception, doc->Load(broken));
        QCOMPARE(doc->DesignBytes(), before);
        QCOMPARE(doc->FileName(), Data("textcard.pnr"));
        QVERIFY(doc->Changed());
    }

    // Kept bytes come back under their old names and stay changed until
    // saved, whatever commands, undo or redo follow; damaged bytes change
    // nothing.
    void restoredDesignStaysChangedUntilSaved()
    {
        const QByteArray kept = ReadRegularFile(Data("card.pnr"), 1 << 20).bytes;
        const QByteArray before = doc->DesignBytes();
        // A restore of truncated bytes throws, and the file name and unchanged state stay as
        // loaded.
        QVERIFY_THROWS_EXCEPTION(Exception, doc->Restore(kept.left(100), QStringLiteral("/x.pnr"), QString()));
        QCOMPARE(doc->DesignBytes(), before);
        QCOMPARE(doc->FileName(), Data("textcard.pnr"));
        QVERIFY(!doc->Changed());

        const QString name = dir.filePath(QStringLiteral("old name.PNR"));
        doc->Restore(kept, name, QStringLiteral("/art/sea.bmp"));
        QCOMPARE(doc->DesignBytes(), kept);
        QCOMPARE(doc->FileName(), name);
        QCOMPARE(doc->BackgroundFileName(), QStringLiteral("/art/sea.bmp"));
        QVERIFY(doc->Changed());
        // A commit with nothing changed must not clear the changed state of restored bytes.
        doc->Commit(QStringLiteral("Select"));
        QVERIFY(doc->Changed());
        Element(0)->SetLeft(Element(0)->Left() + 5);
        doc->Commit(QStringLiteral("Move"));
        // Undoing the move returns to the restored bytes, yet Changed stays true because those
        // bytes were never saved. Only the Save below clears it.
        doc->UndoStack().undo();
        QCOMPARE(doc->DesignBytes(), kept);
        QVERIFY(doc->Changed());
        doc->Save(name);
        QVERIFY(!doc->Changed());
        // The restored background art path is written to the companion file beside the saved
        // design.
        QCOMPARE(ReadCompanionFile(name), QStringLiteral("/art/sea.bmp"));
    }

    // Each kind of change is one step: undo gives the bytes before, redo the
    // bytes after, and the changed state follows the stack.
    void everyChangeUndoesAndRedoes_data()
    {
        // Each row's number picks the case of the same number in the switch below.
        QTest::addColumn<int>("kind");
        QTest::newRow("move") << 0;
        QTest::newRow("resize") << 1;
        QTest::newRow("delete") << 2;
        QTest::newRow("create") << 3;
        QTest::newRow("to front") << 4;
        QTest::newRow("to back") << 5;
        QTest::newRow("lock") << 6;
        QTest::newRow("unselectable") << 7;
        QTest::newRow("font") << 8;
        QTest::newRow("delete two and create one") << 9;
    }
    void everyChangeUndoesAndRedoes()
    {
        QFETCH(int, kind);
        const QByteArray before = doc->DesignBytes();
        // The names, in control order, before the change. After undo they show the elements back
        // under the same names and in the same order.
        const QStringList namesBefore = [&] {
            QStringList n;
            for (TControl* c : panel->Controls())
                n << c->Name();
            return n;
        }();
        panel->AddToSelection(Element(1));
        // Element(1) is selected before the change, so that undo can be checked for bringing the
        // selection back.
        doc->Commit(QStringLiteral("Select")); // a selection is no step
        QCOMPARE(doc->UndoStack().count(), 0);
        switch (kind) {
        case 0: Element(1)->SetBounds(Element(1)->Left() + 12, Element(1)->Top() + 3, Element(1)->Width(), Element(1)->Height()); break;
        case 1: Element(1)->SetBounds(Element(1)->Left(), Element(1)->Top(), Element(1)->Width() + 20, Element(1)->Height() + 4); break;
        case 2: panel->DestroyElement(Element(1)); break;
        case 3: AddShape(QRect(5, 5, 40, 30)); break;
        case 4: panel->BringToFront(Element(0)); break;
        // The last control in the panel's list is sent to the back.
        case 5: panel->SendToBack(panel->Controls().back()); break;
        case 6: Element(1)->SetLocked(true); break;
        case 7: Element(2)->SetUnselectable(true); break;
        case 8: {
            TGBaseLabel* label = nullptr;
            // Takes the first control that is a TGBaseLabel. If the design has none, the failing
            // check ends the test.
            for (TControl* c : panel->Controls())
                if (!label)
                    label = dynamic_cast<TGBaseLabel*>(c);
            QVERIFY(label != nullptr);
            TFont f;
            f.Assign(*label->Font());
            f.SetSize(f.Size() + 6);
            label->ApplyFont(f);
            break;
        }
        case 9:
            panel->DestroyElement(Element(2));
            panel->DestroyElement(Element(0));
            AddShape(QRect(50, 50, 20, 20));
            break;
        }
        // NoteChange marks the design changed, and Commit then records the whole change as one
        // step named "Change".
        doc->NoteChange();
        QVERIFY(doc->Changed());
        doc->Commit(QStringLiteral("Change"));
        const QByteArray after = doc->DesignBytes();
        QVERIFY(after != before);
        QCOMPARE(doc->UndoStack().count(), 1);
        QCOMPARE(doc->UndoStack().undoText(), QStringLiteral("Change"));

        doc->UndoStack().undo();
        QCOMPARE(doc->DesignBytes(), before);
        QVERIFY(!doc->Changed());
        QStringList names;
        for (TControl* c : panel->Controls())
            names << c->Name();
        QCOMPARE(names, namesBefore);
        // The selection comes back with the design.
        if (kind != 3)
            QCOMPARE(panel->Selection().size(), std::size_t(1));

        // Redo gives back the bytes after the change and the changed state with them.
        doc->UndoStack().redo();
        QCOMPARE(doc->DesignBytes(), after);
        QVERIFY(doc->Changed());
    }

    // Revert takes back edits that were never committed, here a move, a delete and a create,
    // restoring the committed bytes without adding a step.
    void aFailedCommandIsTakenBack()
    {
        const QByteArray before = doc->DesignBytes();
        Element(0)->SetLeft(99);
        panel->DestroyElement(Element(1));
        AddShape(QRect(1, 1, 10, 10));
        doc->Revert();
        QCOMPARE(doc->DesignBytes(), before);
        QCOMPARE(doc->UndoStack().count(), 0);
        QVERIFY(!doc->Changed());
    }

    void nudgesOfOneSelectionMergeAndTheStackIsBounded()
    {
        const QByteArray before = doc->DesignBytes();
        for (int i = 0; i < 5; ++i) {
            Element(1)->SetLeft(Element(1)->Left() + 1);
            // Five nudges of Element(1) committed with kMergeNudge merge into a single step.
            doc->Commit(QStringLiteral("Move"), TCardDocument::kMergeNudge);
        }
        QCOMPARE(doc->UndoStack().count(), 1);
        // Another element's nudge is a step of its own.
        Element(2)->SetTop(Element(2)->Top() + 1);
        // A nudge of a different element, even with kMergeNudge, starts a new step.
        doc->Commit(QStringLiteral("Move"), TCardDocument::kMergeNudge);
        QCOMPARE(doc->UndoStack().count(), 2);
        doc->UndoStack().undo();
        doc->UndoStack().undo();
        // Two undos are enough to reach the starting bytes, so the merged step holds all five
        // nudges.
        QCOMPARE(doc->DesignBytes(), before);

        // Left alternates between 3 and 4, so each commit after the first differs from the one
        // before it. After kUndoLimit + 20 commits, the stack holds only kUndoLimit steps.
        for (int i = 0; i < TCardDocument::kUndoLimit + 20; ++i) {
            Element(0)->SetLeft(i % 2 == 0 ? 3 : 4);
            doc->Commit(QStringLiteral("Move"));
        }
        QCOMPARE(doc->UndoStack().count(), TCardDocument::kUndoLimit);
    }

    // Setting background art is an undo step named "Background Art", and saving writes it to the
    // companion file. Undoing after the save clears the name and marks the document changed again,
    // because the saved state had the art.
    void backgroundArtIsAStepAndSavedBeside()
    {
        doc->SetBackgroundFileName(QStringLiteral("/art/sky.png"));
        QVERIFY(doc->Changed());
        QCOMPARE(doc->UndoStack().undoText(), QStringLiteral("Background Art"));
        const QString path = dir.filePath(QStringLiteral("bg.PNR"));
        doc->Save(path);
        QVERIFY(!doc->Changed());
        QCOMPARE(ReadCompanionFile(path), QStringLiteral("/art/sky.png"));
        doc->UndoStack().undo();
        QCOMPARE(doc->BackgroundFileName(), QString());
        QVERIFY(doc->Changed());
    }
};

QTEST_MAIN(CardDocumentTest)
#include "CardDocumentTest.moc"
