// The six filer operations on real files, and saves that never damage the
// previous file.

#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "design/OffscreenPanel.h"
#include "files/FilerError.h"
#include "files/LabelObjectFiler.h"
#include "support/StreamBytes.h"
#include "support/DesignFixture.h"
#include "support/TestElements.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// A file that cannot be opened reads as "<missing>", so a later comparison fails rather than
// matching empty content.
QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns the message of any `Exception` the call throws, or "<no error>" when it returns
// normally.
QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

class FilerTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;
    // `QTemporaryDir` creates the directory once for the test object and deletes it with its
    // contents on destruction. Tests share it, so each one uses its own file names.
    QTemporaryDir dir;

    TGLineShape* AddLine(int left, int top) { return f.Add<TGLineShape>(QRect(left, top, 50, 10)); }

private slots:
    void initTestCase() { RegisterTestClasses(); }
    void init() { f.Start(); }
    void cleanup() { f.Finish(); }

    // The originals are already named Component0 and Component1, the names the load assigns. The
    // design read into the second panel therefore saves to the same bytes.
    void saveAndLoadADesign()
    {
        auto* first = AddLine(10, 20);
        first->Pen()->SetWidth(4);
        first->SetName(QStringLiteral("Component0"));
        auto* shape = new TBCShapes(&owner);
        shape->SetName(QStringLiteral("Component1"));
        shape->SetBounds(30, 40, 60, 30);
        shape->SetShape(stEllipse);
        shape->SetParent(panel.get());
        const QString file = dir.filePath(QStringLiteral("card.pnr"));
        TGLabelObjectFiler().SaveDesign(*panel, file);
        const QByteArray saved = ReadFile(file);

        OffscreenPanel other(336, 192);
        TComponent otherOwner(nullptr);
        TGLabelObjectFiler().LoadDesign(&otherOwner, &other, file);
        QCOMPARE(other.Controls().size(), std::size_t(2));
        auto* line = dynamic_cast<TGLineShape*>(other.Controls()[0]);
        auto* ellipse = dynamic_cast<TBCShapes*>(other.Controls()[1]);
        QVERIFY(line && ellipse);
        QCOMPARE(line->Pen()->Width(), 4);
        QCOMPARE(ellipse->Shape(), stEllipse);
        QCOMPARE(ellipse->BoundsRect(), QRect(30, 40, 60, 30));
        // Saving what was read gives the same file.
        const QString again = dir.filePath(QStringLiteral("again.pnr"));
        TGLabelObjectFiler().SaveDesign(other, again);
        QCOMPARE(ReadFile(again), saved);
    }

    // A missing file is neither an error nor a change: both loading and pasting return normally
    // and add nothing.
    void loadingAMissingFileDoesNothing()
    {
        TGLabelObjectFiler().LoadDesign(&owner, panel.get(), dir.filePath(QStringLiteral("nope.pnr")));
        TGLabelObjectFiler().PasteFromFile(&owner, panel.get(), dir.filePath(QStringLiteral("nope.pnr")));
        QVERIFY(panel->Controls().empty());
    }

    // A directory where a file is expected and a path under missing folders give distinct
    // messages. The second carries the system text for `ENOENT`.
    void fileErrors()
    {
        const QString folder = dir.filePath(QStringLiteral("folder.pnr"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(ErrorOf([&] { TGLabelObjectFiler().LoadDesign(&owner, panel.get(), folder); }),
                 QStringLiteral("Cannot open file %1: Not a regular file").arg(folder));
        const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/card.pnr"));
        QCOMPARE(ErrorOf([&] { TGLabelObjectFiler().SaveDesign(*panel, nowhere); }),
                 QStringLiteral("Cannot create file %1: %2").arg(nowhere, QString::fromLocal8Bit(std::strerror(ENOENT))));
    }

    void saveSelectionInSelectionOrder()
    {
        auto* a = AddLine(1, 1);
        auto* b = AddLine(2, 2);
        AddLine(3, 3);
        const QString file = dir.filePath(QStringLiteral("sel.tmp"));
        // An empty selection writes no file at all, rather than an empty design.
        TGLabelObjectFiler().SaveSelection({}, file);
        QVERIFY(!QFile::exists(file));
        // The selection lists `b` before `a`. The loaded lefts, 2 then 1, show that the file keeps
        // selection order, not panel order.
        TControl* const selection[] = {b, a};
        TGLabelObjectFiler().SaveSelection(selection, file);
        OffscreenPanel other(336, 192);
        TComponent otherOwner(nullptr);
        TGLabelObjectFiler().LoadDesign(&otherOwner, &other, file);
        QCOMPARE(other.Controls().size(), std::size_t(2));
        QCOMPARE(other.Controls()[0]->Left(), 2);
        QCOMPARE(other.Controls()[1]->Left(), 1);
    }

    // Each paste lands 15 pixels from the stored place (10, 20), giving (25, 35) both times.
    // Component0 is taken, so the copies become Component1 and Component2.
    void pasteTheElementClipboardTwice()
    {
        auto* line = AddLine(10, 20);
        line->SetName(QStringLiteral("Component0"));
        const QString clip = dir.filePath(QStringLiteral("Clipbrd.tmp"));
        TGLabelObjectFiler().SaveElement(line, clip);
        TGLabelObjectFiler().PasteFromFile(&owner, panel.get(), clip);
        TGLabelObjectFiler().PasteFromFile(&owner, panel.get(), clip);
        QCOMPARE(panel->Controls().size(), std::size_t(3));
        QCOMPARE(panel->Controls()[1]->BoundsRect(), QRect(25, 35, 50, 10));
        QCOMPARE(panel->Controls()[2]->BoundsRect(), QRect(25, 35, 50, 10));
        QCOMPARE(panel->Controls()[1]->Name(), QStringLiteral("Component1"));
        QCOMPARE(panel->Controls()[2]->Name(), QStringLiteral("Component2"));
    }

    // Unlike a paste, a clone keeps the original's bounds and its line style.
    void cloneElementReadsBackWithoutOffset()
    {
        auto* line = AddLine(10, 20);
        line->SetLineStyle(stVertical);
        TGLabelObjectFiler().CloneElement(line, &owner, panel.get());
        QCOMPARE(panel->Controls().size(), std::size_t(2));
        auto* copy = static_cast<TGLineShape*>(panel->Controls()[1]);
        QCOMPARE(copy->BoundsRect(), line->BoundsRect());
        QCOMPARE(copy->LineStyle(), stVertical);
    }

    void aFailedSaveLeavesThePreviousFileIntact()
    {
        // A separate directory makes the final listing contain only this test's files.
        QTemporaryDir own;
        const QString file = own.filePath(QStringLiteral("keep.pnr"));
        AddLine(1, 1);
        TGLabelObjectFiler().SaveDesign(*panel, file);
        const QByteArray before = ReadFile(file);

        // A design larger than the file-size limit: the write fails halfway.
        AddLine(5, 5)->SetHint(QString(20000, QLatin1Char('h')));
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        // With `SIGXFSZ` ignored, a write past `RLIMIT_FSIZE` fails with `EFBIG` instead of ending
        // the process.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString error = ErrorOf([&] { TGLabelObjectFiler().SaveDesign(*panel, file); });
        // Both the limit and the signal handler are restored before any comparison, so a failing
        // check cannot leave the limit in force for later tests.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(error, QStringLiteral("Cannot create file %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(EFBIG))));
        QCOMPARE(ReadFile(file), before);
        // No temporary file is left behind.
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.pnr")});
        // Once writing works again, the save replaces the file.
        TGLabelObjectFiler().SaveDesign(*panel, file);
        // Once the limit is lifted, the save must succeed and the file must hold the hint, so it
        // is larger than 20000 bytes.
        QVERIFY(ReadFile(file).size() > 20000);
    }
};

QTEST_MAIN(FilerTest)
#include "FilerTest.moc"
