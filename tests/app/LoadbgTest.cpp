// The background art dialog and command: the list of pictures, the preview,
// preselection, OK / Cancel / None, pictures that fail to load, ".dib"
// files, and copying the shipped library without touching the user's files.

#include "app/Loadbg.h"
#include "design/Gbasepnl.h"
#include "platform/CommonDialogs.h"
#include "platform/Component.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// Writes a picture of one colour; the format follows the name, except that
// ".dib" files hold a bitmap.
void WritePicture(const QString& path, QSize size, QColor colour)
{
    // Every pixel gets the same colour, so scaling the picture in the preview cannot change what
    // the centre pixel reads.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The parent folder is created first because init has wiped the temporary home, and the
    // shipped bg and bmbrush folders start out absent.
    QDir().mkpath(QFileInfo(path).path());
    // With a null format Qt chooses the writer from the suffix. For ".dib", in any letter case,
    // the BMP writer is named explicitly.
    const bool dib = path.endsWith(QLatin1String(".dib"), Qt::CaseInsensitive);
    // qFatal ends the whole run, since a test whose picture could not be written would check
    // nothing.
    if (!image.save(path, dib ? "BMP" : nullptr))
        qFatal("cannot write %s", qPrintable(path));
}

// Writes raw bytes. It is used for files that must not be valid pictures, and for pictures
// rewritten after being cut short or patched.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A short write counts as a failure just like a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file yields the marker "<missing>" rather than empty bytes, so a missing file
    // never compares equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList ListEntries(const QListWidget* list)
{
    // The texts are collected in display order, so comparing the lists also checks the sorting.
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

QColor CentreColour(const QImage& image)
{
    // Integer halves pick the middle pixel. For a 96 by 192 preview this reads pixel (48, 96).
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A broken picture: the start of a bitmap file and then nothing useful.
const QByteArray kBrokenBitmap = QByteArray("BM") + QByteArray(40, '\x07');

} // namespace

// initTestCase installs hooks that write into the fields below. init empties the temporary home
// and resets the counters before each test function and each data row. cleanupTestCase removes the
// hooks again.
class LoadbgTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // This is the bg folder below ProgramFolder(), set once in initTestCase. Every test writes its
    // backgrounds here.
    QString library;
    // Texts passed to TLoadBackGround::ErrorHook, in the order reported. Tests check both how many
    // there are and what they say.
    QStringList errors;
    // Counts the calls of the beep handler since the last init.
    int beeps = 0;

    // The name is joined with a single slash; dialog file names are compared against exactly this
    // form.
    QString InLibrary(const QString& name) const { return library + QLatin1Char('/') + name; }

    static QPushButton* Button(QWidget* dlg, const QString& name)
    {
        // Buttons are found by object name, not by caption, so a missing name aborts the run
        // instead of failing later on a null pointer.
        auto* b = dlg->findChild<QPushButton*>(name);
        if (!b)
            qFatal("no button %s", qPrintable(name));
        return b;
    }

    // Clicks the list entry called name, as the user would.
    static void ClickEntry(QListWidget* list, const QString& name)
    {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            qFatal("no entry %s", qPrintable(name));
        // Scrolling first keeps the item's rectangle inside the viewport, where a click at its
        // centre lands on it.
        list->scrollToItem(found.first());
        // The click goes through the viewport's mouse handling, as a user's would, rather than
        // setting the current item directly.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("PENNARO_HOME", home.path().toLocal8Bit());
        // ProgramFolder() is concatenated without a separator, so its result is taken to end with
        // a slash.
        library = ProgramFolder() + QStringLiteral("bg");
        // The lambda captures this, so the hook must be cleared in cleanupTestCase before the test
        // object is gone.
        TLoadBackGround::ErrorHook = [this](const QString& text) { errors << text; };
        SetBeepHandler([this] { ++beeps; });
    }

    void cleanupTestCase()
    {
        TLoadBackGround::ErrorHook = nullptr;
        // HelpHook is cleared here as well. If helpButton fails before resetting its own hook,
        // that hook still refers to the topics list of a finished call.
        TLoadBackGround::HelpHook = nullptr;
        SetBeepHandler(nullptr);
    }

    void init()
    {
        // This runs before every test function and data row, so files written for one row never
        // appear in the list of the next.
        QDir(home.path()).removeRecursively();
        // The library folder must exist even when a row writes no files, as in the empty library
        // row.
        QDir().mkpath(library);
        errors.clear();
        beeps = 0;
    }

    void dialogForm()
    {
        TLoadBackGround dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Load  Business Card Background Art "));
        QCOMPARE(dlg.size(), QSize(562, 301));
        QCOMPARE(dlg.FileListBox1->size(), QSize(187, 192));
        // The area inside the frame's border, 336 by 192, is the same size that the scaled rows of
        // preview_data expect.
        QCOMPARE(dlg.findChild<QFrame*>(QStringLiteral("PreviewFrame"))->contentsRect().size(), QSize(336, 192));
        QStringList captions;
        for (const char* name : {"OKButton", "Cancelbutton", "NoneButton", "Helpbutton"})
            captions << Button(&dlg, QString::fromLatin1(name))->text();
        QCOMPARE(captions, QStringList({"Ok", "Cancel", "None", "Help"}));
        QVERIFY(Button(&dlg, QStringLiteral("OKButton"))->isDefault());
    }

    void listContents_data()
    {
        QTest::addColumn<QStringList>("files"); // a trailing "/" makes a folder
        QTest::addColumn<QStringList>("listed");
        // The .txt and .pnr files are left out, while "c.JPG" with a capital suffix still counts
        // as a picture.
        QTest::newRow("pictures only, sorted regardless of case")
            << QStringList{"b.png", "A.bmp", "c.JPG", "notes.txt", "d.gif", "card.pnr"}
            << QStringList{"A.bmp", "b.png", "c.JPG", "d.gif"};
        QTest::newRow("device-independent bitmaps")
            << QStringList{"x.dib", "Y.DIB"} << QStringList{"x.dib", "Y.DIB"};
        // The trailing slash creates a folder named like a picture, and only regular files may be
        // listed.
        QTest::newRow("a folder with a picture's name is not a picture")
            << QStringList{"folder.png/", "real.png"} << QStringList{"real.png"};
        QTest::newRow("empty library") << QStringList{} << QStringList{};
    }

    // The files hold a single byte "x" each, so the expected lists hold even for files that are
    // not real pictures.
    void listContents()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        for (const QString& f : files) {
            if (f.endsWith(QLatin1Char('/')))
                QDir().mkpath(InLibrary(f));
            else
                WriteBytes(InLibrary(f), "x");
        }
        TLoadBackGround dlg;
        dlg.SetDirectory(library);
        QCOMPARE(ListEntries(dlg.FileListBox1), listed);
        // Filling the list selects nothing, so FileName stays empty until an entry is clicked.
        QVERIFY(dlg.FileName().isEmpty());
    }

    void preview_data()
    {
        QTest::addColumn<QString>("before"); // selected first; empty for none
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("pictureSize"); // empty: a broken file
        QTest::addColumn<QSize>("shown");
        // A 100 by 50 picture fits inside 336 by 192, so it is expected at its own size and not
        // enlarged.
        QTest::newRow("small bitmap at its own size") << "" << "small.bmp" << QSize(100, 50) << QSize(100, 50);
        // Scaling 1050 by 600 into 336 by 192 uses 0.32 on both sides (336/1050 = 192/600), so the
        // area is filled exactly.
        QTest::newRow("print-size picture scaled to the area")
            << "" << "large.png" << QSize(1050, 600) << QSize(336, 192);
        // Scaling 200 by 400 into 336 by 192 is limited by the height: 192/400 = 0.48, giving a
        // width of 200 × 0.48 = 96.
        QTest::newRow("tall picture keeps its proportions")
            << "" << "tall.png" << QSize(200, 400) << QSize(96, 192);
        QTest::newRow("dib read as a bitmap") << "" << "old.dib" << QSize(120, 60) << QSize(120, 60);
        QTest::newRow("upper-case DIB") << "" << "OLD.DIB" << QSize(120, 60) << QSize(120, 60);
        // small.bmp is clicked first, so the empty result shows that the broken file cleared the
        // earlier picture instead of leaving it in place.
        QTest::newRow("broken picture empties the preview")
            << "small.bmp" << "broken.bmp" << QSize() << QSize(0, 0);
        // The suffix names a picture, but the file holds plain text.
        QTest::newRow("not a picture at all") << "" << "text.png" << QSize() << QSize(0, 0);
        // A picture whose file was cut short is no picture with black rows.
        QTest::newRow("truncated bitmap") << "small.bmp" << "cut.bmp" << QSize() << QSize(0, 0);
        QTest::newRow("truncated png") << "small.bmp" << "cut.png" << QSize() << QSize(0, 0);
        QTest::newRow("bitmap promising more rows than any file holds")
            << "small.bmp" << "huge.bmp" << QSize() << QSize(0, 0);
    }

    void preview()
    {
        QFETCH(QString, before);
        QFETCH(QString, file);
        QFETCH(QSize, pictureSize);
        QFETCH(QSize, shown);
        const QColor colour(40, 90, 160);
        // small.bmp is written in red for every row, so the "before" click always has a valid,
        // distinct picture to show.
        WritePicture(InLibrary(QStringLiteral("small.bmp")), QSize(100, 50), Qt::red);
        if (file.startsWith(QLatin1String("cut."))) {
            WritePicture(InLibrary(file), QSize(100, 50), colour);
            const QByteArray whole = FileBytes(InLibrary(file));
            // Keeps three fifths of a valid picture; of 1000 bytes, the first 600 remain. The file
            // starts like a picture but ends early.
            WriteBytes(InLibrary(file), whole.left(whole.size() * 3 / 5));
        } else if (file == QLatin1String("huge.bmp")) {
            WritePicture(InLibrary(file), QSize(100, 50), colour);
            QByteArray bytes = FileBytes(InLibrary(file));
            // The file keeps its length, so only the height claimed in the header disagrees with
            // the pixel data that follow.
            bytes.replace(22, 4, QByteArray("\xff\xff\xff\x7f", 4)); // height 2^31 - 1
            WriteBytes(InLibrary(file), bytes);
        } else if (pictureSize.isEmpty())
            WriteBytes(InLibrary(file), file == QLatin1String("broken.bmp") ? kBrokenBitmap : "plain text\n");
        else
            WritePicture(InLibrary(file), pictureSize, colour);

        TLoadBackGround dlg;
        dlg.SetDirectory(library);
        dlg.show();
        // Clicks at viewport coordinates need the window shown and exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (!before.isEmpty()) {
            ClickEntry(dlg.FileListBox1, before);
            // Confirms that the first picture was really displayed; otherwise an empty preview
            // after the broken file would prove nothing.
            QVERIFY(!dlg.Image1->pixmap().isNull());
        }
        ClickEntry(dlg.FileListBox1, file);

        // FileName reports the clicked file even when loading it fails.
        QCOMPARE(dlg.FileName(), InLibrary(file));
        QCOMPARE(dlg.Image1->size(), shown);
        if (pictureSize.isEmpty()) {
            // A failed picture gives exactly one error with this fixed text.
            QCOMPARE(errors, QStringList{QStringLiteral("Error loading file!")});
            QVERIFY(dlg.Image1->pixmap().isNull());
            // A failed load must leave the dialog open.
            QVERIFY(dlg.isVisible());
        } else {
            QVERIFY(errors.isEmpty());
            QCOMPARE(dlg.Image1->pixmap().size(), shown);
            QCOMPARE(CentreColour(dlg.Image1->pixmap().toImage()), colour);
        }
    }

    void command_data()
    {
        QTest::addColumn<QString>("current"); // in the library; empty: no background
        QTest::addColumn<QString>("select");  // clicked in the list; empty: none
        QTest::addColumn<QString>("button");  // empty: the Esc key
        // The values 1, 2 and 99 are the results the dialog reports for OK, Cancel and None,
        // compared with dlg.result().
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("fileName"); // relative to the library
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QColor>("panel"); // invalid: no picture
        QTest::addColumn<int>("errorCount");

        // A default-constructed QColor is invalid, which marks the rows where the card must end up
        // with no picture.
        const QColor red(Qt::red), blue(Qt::blue), none;
        QTest::newRow("ok takes the selected picture")
            << "" << "blue.png" << "OKButton" << 1 << "blue.png" << true << blue << 0;
        QTest::newRow("ok replaces the current picture")
            << "red.bmp" << "blue.png" << "OKButton" << 1 << "blue.png" << true << blue << 0;
        // Nothing is clicked here, so OK relies on the current picture being preselected.
        QTest::newRow("ok on the current picture is still a change")
            << "red.bmp" << "" << "OKButton" << 1 << "red.bmp" << true << red << 0;
        QTest::newRow("cancel keeps everything")
            << "red.bmp" << "blue.png" << "Cancelbutton" << 2 << "red.bmp" << false << red << 0;
        QTest::newRow("Esc is cancel") << "red.bmp" << "blue.png" << "" << 2 << "red.bmp" << false << red << 0;
        QTest::newRow("none takes the picture away")
            << "red.bmp" << "" << "NoneButton" << 99 << "" << true << none << 0;
        QTest::newRow("none on a card without background is a change")
            << "" << "" << "NoneButton" << 99 << "" << true << none << 0;
        // The preview reports the picture, OK reports it again and the card
        // keeps what it had.
        QTest::newRow("ok on a broken picture keeps the previous background")
            << "red.bmp" << "broken.bmp" << "OKButton" << 1 << "red.bmp" << false << red << 2;
    }

    void command()
    {
        QFETCH(QString, current);
        QFETCH(QString, select);
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(QString, fileName);
        QFETCH(bool, changed);
        QFETCH(QColor, panel);
        QFETCH(int, errorCount);
        WritePicture(InLibrary(QStringLiteral("red.bmp")), QSize(40, 20), Qt::red);
        WritePicture(InLibrary(QStringLiteral("blue.png")), QSize(40, 20), Qt::blue);
        WriteBytes(InLibrary(QStringLiteral("broken.bmp")), kBrokenBitmap);

        // The owner is declared before the panel, so the panel is destroyed first.
        TComponent owner(nullptr);
        TGBasePanel cardPanel(&owner);
        // An empty QString, not an empty file in the library, stands for a card without a
        // background.
        const QString currentPath = current.isEmpty() ? QString() : InLibrary(current);
        if (!current.isEmpty())
            cardPanel.SetColorPicture(LoadBackgroundPicture(currentPath));

        int shownResult = -1;
        // The dialog is run through the callback, whose return value is taken as the dialog's
        // result. This lets the test click inside it instead of blocking in a modal loop.
        const BackgroundArtChoice choice =
            SetOrChangeBackgroundArt(currentPath, cardPanel, [&](TLoadBackGround& dlg) {
                dlg.show();
                if (!QTest::qWaitForWindowExposed(&dlg))
                    return -1;
                if (!select.isEmpty())
                    ClickEntry(dlg.FileListBox1, select);
                if (button.isEmpty())
                    QTest::keyClick(&dlg, Qt::Key_Escape);
                else
                    QTest::mouseClick(Button(&dlg, button), Qt::LeftButton);
                // The result is recorded before the visibility check, so a wrong result is still
                // reported when the dialog stays open.
                shownResult = dlg.result();
                // A dialog still visible after the key or click was not closed by it. It then
                // returns -1, which matches no row.
                return dlg.isVisible() ? -1 : dlg.result();
            });

        QCOMPARE(shownResult, result);
        QCOMPARE(choice.FileName, fileName.isEmpty() ? QString() : InLibrary(fileName));
        QCOMPARE(choice.Changed, changed);
        QCOMPARE(errors.size(), errorCount);
        if (panel.isValid()) {
            QVERIFY(!cardPanel.ColorPicture().isNull());
            QCOMPARE(CentreColour(cardPanel.ColorPicture()), panel);
        } else {
            QVERIFY(cardPanel.ColorPicture().isNull());
        }
    }

    void okWithoutSelectionOnlyBeeps()
    {
        WritePicture(InLibrary(QStringLiteral("red.bmp")), QSize(40, 20), Qt::red);
        TComponent owner(nullptr);
        TGBasePanel cardPanel(&owner);
        bool stayedOpen = false;
        // With no current picture nothing is preselected, so OK has no file to take.
        const BackgroundArtChoice choice = SetOrChangeBackgroundArt(QString(), cardPanel, [&](TLoadBackGround& dlg) {
            dlg.show();
            if (!QTest::qWaitForWindowExposed(&dlg))
                return -1;
            QTest::mouseClick(Button(&dlg, QStringLiteral("OKButton")), Qt::LeftButton);
            // Recorded right after OK. Cancel then closes the dialog, so the callback ends on a
            // closed dialog and the Cancel result.
            stayedOpen = dlg.isVisible();
            QTest::mouseClick(Button(&dlg, QStringLiteral("Cancelbutton")), Qt::LeftButton);
            return dlg.result();
        });
        // Exactly one beep, from the OK click; the Cancel click adds none.
        QCOMPARE(beeps, 1);
        QVERIFY(stayedOpen);
        QVERIFY(!choice.Changed);
        QVERIFY(cardPanel.ColorPicture().isNull());
    }

    void preselection_data()
    {
        QTest::addColumn<QString>("current"); // "<lib>" and "<other>" stand for the folders
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("selected"); // empty: nothing selected

        QTest::newRow("no background") << "" << "<lib>" << "";
        QTest::newRow("picture of the library") << "<lib>/blue.png" << "<lib>" << "blue.png";
        QTest::newRow("picture elsewhere is shown in its own folder")
            << "<other>/green.png" << "<other>" << "green.png";
        QTest::newRow("missing picture found by name in the library")
            << "/nowhere/blue.png" << "<lib>" << "blue.png";
        // A backslash path with a drive letter and capitals must still find blue.png by name. The
        // expected name takes the library's spelling.
        QTest::newRow("old path with backslashes and other letter case")
            << "C:\\CARDS\\BG\\BLUE.PNG" << "<lib>" << "blue.png";
        QTest::newRow("missing picture not in the library") << "/nowhere/gone.png" << "<lib>" << "";
    }

    void preselection()
    {
        QFETCH(QString, current);
        QFETCH(QString, folder);
        QFETCH(QString, selected);
        // This folder lies inside the temporary home, so init removes it with everything else.
        const QString other = home.path() + QStringLiteral("/elsewhere");
        auto expand = [&](QString s) {
            return s.replace(QLatin1String("<lib>"), library).replace(QLatin1String("<other>"), other);
        };
        WritePicture(InLibrary(QStringLiteral("blue.png")), QSize(40, 20), Qt::blue);
        WritePicture(InLibrary(QStringLiteral("red.bmp")), QSize(40, 20), Qt::red);
        WritePicture(other + QStringLiteral("/green.png"), QSize(40, 20), Qt::green);

        TComponent owner(nullptr);
        TGBasePanel cardPanel(&owner);
        QString shownFolder, shownFile;
        bool previewed = false;
        // The callback does not show the dialog. It reads the state prepared before the call and
        // returns Cancel, so the card stays as it was.
        SetOrChangeBackgroundArt(expand(current), cardPanel, [&](TLoadBackGround& dlg) {
            shownFolder = dlg.Directory();
            shownFile = dlg.FileName();
            previewed = !dlg.Image1->pixmap().isNull();
            return int(TLoadBackGround::mrCancel);
        });
        QCOMPARE(shownFolder, expand(folder));
        // The expected path is the shown folder plus the stored spelling of the name; for example,
        // the backslash row expects the library folder plus "/blue.png".
        QCOMPARE(shownFile, selected.isEmpty() ? QString() : expand(folder) + QLatin1Char('/') + selected);
        QCOMPARE(previewed, !selected.isEmpty());
        // Preselecting, or failing to find a missing picture, must not report an error.
        QVERIFY(errors.isEmpty());
    }

    void helpButton()
    {
        QList<int> topics;
        // The lambda captures a local list, so the hook is reset right after the click, before
        // that list goes away.
        TLoadBackGround::HelpHook = [&](int topic) { topics << topic; };
        TLoadBackGround dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(Button(&dlg, QStringLiteral("Helpbutton")), Qt::LeftButton);
        TLoadBackGround::HelpHook = nullptr;
        QCOMPARE(topics, QList<int>{2101});
        // Asking for help leaves the dialog open.
        QVERIFY(dlg.isVisible());
    }

    void installKeepsTheUsersFiles()
    {
        QTemporaryDir shipped;
        QVERIFY(shipped.isValid());
        // The shipped folder mirrors the program folder: bg for backgrounds and bmbrush for
        // textures.
        WritePicture(shipped.path() + QStringLiteral("/bg/Shared.png"), QSize(40, 20), Qt::blue);
        WritePicture(shipped.path() + QStringLiteral("/bg/New.bmp"), QSize(40, 20), Qt::green);
        WritePicture(shipped.path() + QStringLiteral("/bmbrush/Tile.png"), QSize(16, 16), Qt::gray);
        // The shipped New.bmp is read-only, yet its copy is expected to be writable.
        QFile::setPermissions(shipped.path() + QStringLiteral("/bg/New.bmp"), QFile::ReadOwner | QFile::ReadOther);
        // The user changed one shipped picture and added one of their own.
        WritePicture(InLibrary(QStringLiteral("Shared.png")), QSize(40, 20), Qt::red);
        WritePicture(InLibrary(QStringLiteral("Mine.png")), QSize(40, 20), Qt::yellow);
        // The user's version of Shared.png is kept, to prove that installing leaves it untouched.
        const QByteArray users = FileBytes(InLibrary(QStringLiteral("Shared.png")));

        // The count of 2 is New.bmp and Tile.png. Shared.png already exists and is skipped, and
        // Mine.png has no shipped counterpart.
        QCOMPARE(InstallArtLibrary(shipped.path()), 2);
        QCOMPARE(FileBytes(InLibrary(QStringLiteral("Shared.png"))), users);
        QCOMPARE(FileBytes(InLibrary(QStringLiteral("New.bmp"))), FileBytes(shipped.path() + QStringLiteral("/bg/New.bmp")));
        QVERIFY(QFileInfo(InLibrary(QStringLiteral("New.bmp"))).isWritable());
        // Textures land in bmbrush beside bg, below ProgramFolder().
        QCOMPARE(FileBytes(ProgramFolder() + QStringLiteral("bmbrush/Tile.png")),
                 FileBytes(shipped.path() + QStringLiteral("/bmbrush/Tile.png")));
        QVERIFY(QFile::exists(InLibrary(QStringLiteral("Mine.png"))));

        // A second start copies nothing; a picture the user deleted returns.
        QCOMPARE(InstallArtLibrary(shipped.path()), 0);
        // Removing the copy makes the next install copy exactly that one file again.
        QVERIFY(QFile::remove(InLibrary(QStringLiteral("New.bmp"))));
        QCOMPARE(InstallArtLibrary(shipped.path()), 1);
        // An empty or nonexistent shipped folder copies nothing and returns 0.
        QCOMPARE(InstallArtLibrary(QString()), 0);
        QCOMPARE(InstallArtLibrary(home.path() + QStringLiteral("/no-such-folder")), 0);
    }

    void shippedLibrary()
    {
        const QString folder = ArtLibraryFolder();
        // The test is skipped when no art library folder is available.
        if (folder.isEmpty())
            QSKIP("the art library has not been drawn in this build");
        const QDir backgrounds(folder + QStringLiteral("/bg"));
        const QDir textures(folder + QStringLiteral("/bmbrush"));
        // The counts use the same name patterns that filter the dialog's list.
        QVERIFY(backgrounds.entryList(BackgroundArtPatterns(), QDir::Files).size() >= 12);
        QVERIFY(textures.entryList(BackgroundArtPatterns(), QDir::Files).size() >= 5);
        // Every file in bg is checked, not only those with picture names, so a stray file there
        // fails the test.
        for (const QFileInfo& f : backgrounds.entryInfoList(QDir::Files)) {
            // Each background must load and be card-shaped: |4w − 7h| ≤ 7 allows the height to
            // differ by at most one pixel from 4w/7. For example, 336 by 192 gives 1344 − 1344 =
            // 0.
            const QImage image = LoadBackgroundPicture(f.filePath());
            QVERIFY2(!image.isNull(), qPrintable(f.fileName()));
            // Card-shaped, at least the screen size of a card.
            QVERIFY2(image.width() >= 336 && qAbs(image.width() * 4 - image.height() * 7) <= 7,
                     qPrintable(f.fileName()));
        }
        // Textures only need to load; their shape is not checked.
        for (const QFileInfo& f : textures.entryInfoList(QDir::Files))
            QVERIFY2(!LoadBackgroundPicture(f.filePath()).isNull(), qPrintable(f.fileName()));
    }
};

// QTEST_MAIN builds the application object that the widgets need and runs the private slots in
// order.
QTEST_MAIN(LoadbgTest)
#include "LoadbgTest.moc"
