// A design handed over by a later start opens like one chosen in the window;
// a name that names no design file leaves the open design, its name and the
// recent files as they were.

#include "app/HandOver.h"
#include "app/Main.h"
#include "controls/ShellDialogs.h"
#include "elements/graphics/Gbcshape.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

class HandOverTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    QStringList messages;

private slots:
    void initTestCase()
    {
        // Points the program's home into the temporary dir, where PNR.INI is removed before each
        // row.
        qputenv("PENNARO_HOME", home.path().toLocal8Bit());
        SetMessageHandler([this](const QString& kind, const QString& text, const QString&) {
            messages << kind + QStringLiteral(": ") + text;
            // Every question gets No, so the save question discards the changes and the handed
            // design can open.
            return false; // "Save changes?": No
        });
    }

    void handedFileOpensOnlyWhenItIsADesign_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("a design") << QStringLiteral("design") << true << QString();
        // %1 is filled with the handed path at the compare.
        QTest::newRow("missing") << QStringLiteral("missing") << false << QStringLiteral("information: %1 does not exist");
        QTest::newRow("a folder") << QStringLiteral("folder") << false
                                  << QStringLiteral("information: Unable to open %1. Possibly corrupted, possibly not a PNR file");
    }
    void handedFileOpensOnlyWhenItIsADesign()
    {
        QFETCH(QString, what);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        // Removing the settings file starts the recent files fresh for each row.
        QFile::remove(home.filePath(QStringLiteral("PNR.INI")));
        TMainScreen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString before = home.filePath(QStringLiteral("before.pnr"));
        const QString design = home.filePath(QStringLiteral("handed.pnr"));
        // Shapes accumulate in one window, so before.pnr holds one shape and handed.pnr holds two.
        for (const QString& path : {before, design}) {
            auto* e = new TBCShapes(w.BusinessCardPanel->ElementOwner());
            e->Loaded();
            w.BusinessCardPanel->AddNewElement(e, QRect(20, 20, 40, 30));
            w.SaveBCFile(path);
        }
        w.OpenBCFile(before);
        // Marked unsaved, so opening asks "Save changes?", and a refused name must leave the mark
        // set.
        w.SetChangesMade(true);
        // The count before the hand-over, to show a refused name changes nothing.
        const std::size_t elements = w.BusinessCardPanel->Controls().size();
        messages.clear();

        QString handed = design;
        if (what == QLatin1String("missing"))
            handed = home.filePath(QStringLiteral("nothing here.pnr"));
        else if (what == QLatin1String("folder"))
            handed = home.filePath(QStringLiteral("saved"));
        OpenHandedFile(w, handed);

        if (opens) {
            QCOMPARE(w.CurrentFileName(), design);
            QCOMPARE(w.RecentFiles.first(), design);
            QCOMPARE(messages, QStringList{QStringLiteral("yesno: Save changes?")});
        } else {
            QCOMPARE(messages, QStringList{message.arg(handed)});
            QCOMPARE(w.CurrentFileName(), before);
            QVERIFY(w.ChangesMade());
            QCOMPARE(w.BusinessCardPanel->Controls().size(), elements);
            QVERIFY(!w.RecentFiles.contains(handed));
        }
        // Cleared so the window's destruction asks nothing.
        w.SetChangesMade(false);
    }
};

QTEST_MAIN(HandOverTest)
#include "HandOverTest.moc"
