// pennaro-batch from the outside: its output, its files and its exit codes.

#include "design/OffscreenPanel.h"
#include "elements/text/Glabel.h"
#include "files/DesignStreamWriter.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exit code (-1 when the process crashed), standard output and standard error of one run.
struct Run {
    int status = -1;
    QString out, err;
};

// When home is given, PENNARO_HOME is set in a copy of the system environment, so the program
// reads its settings from that folder; layoutCountsFromTheSettingsAreClamped writes PNR.INI there.
Run Batch(const QStringList& args, const QString& home = QString())
{
    QProcess p;
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PENNARO_HOME"), home);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(PENNARO_BATCH_EXE), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Path of a fixture in the folder named by PENNARO_TEST_DATA; when that variable is unset the path
// becomes "/" followed by the name.
QString Data(const char* name)
{
    return qEnvironmentVariable("PENNARO_TEST_DATA") + QLatin1Char('/') + QLatin1String(name);
}

QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first page of a PDF at the given dots per inch; null when pdftoppm
// is missing.
QImage Rasterise(const QString& pdf, int dpi)
{
    QProcess raster;
    // chopped(4) drops ".pdf", and with -singlefile pdftoppm writes base plus ".png", so
    // /tmp/x/wide.pdf gives /tmp/x/wide.png.
    const QString base = pdf.chopped(4);
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, base});
    // A failed or timed-out pdftoppm run gives a null image, which callers treat as the tool being
    // absent.
    if (!raster.waitForFinished(30000) || raster.exitCode() != 0)
        return QImage();
    return QImage(base + QStringLiteral(".png"));
}

} // namespace

// The outputs of every slot go into one temporary folder that lives as long as the test object.
class BatchTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void dumpListsStoredProperties()
    {
        const Run r = Batch({QStringLiteral("dump"), Data("line.pnr")});
        QCOMPARE(r.status, 0);
        // dump prints the class and name on one line, then each stored property on its own line
        // indented by two spaces, with booleans written as False or True.
        QCOMPARE(r.out, QStringLiteral("TGLineShape Special1\n  Left = 10\n  Top = 20\n  Width = 100\n  Height = 10\n"
                                       "  Locked = False\n  Unselectable = False\n"));
        const Run card = Batch({QStringLiteral("dump"), Data("card.pnr")});
        QCOMPARE(card.status, 0);
        QVERIFY(card.out.contains(QStringLiteral("TGLabelShapes Special2\n")));
        QVERIFY(card.out.contains(QStringLiteral("  Pen.Color = clNavy\n")));
        // Colours appear either as a named constant or as a plain decimal number.
        QVERIFY(card.out.contains(QStringLiteral("  Brush.Color = 6737151\n")));
    }

    void resaveIsByteForByte()
    {
        // Resaving each fixture must reproduce it byte for byte, and resaving that output once
        // more must too.
        for (const char* name : {"line.pnr", "card.pnr", "empty.pnr", "textcard.pnr"}) {
            const QString out = dir.filePath(QString::fromLatin1(name));
            const Run r = Batch({QStringLiteral("resave"), Data(name), out});
            QCOMPARE(r.status, 0);
            QCOMPARE(ReadFile(out), ReadFile(Data(name)));
            // And again from our own file.
            const QString again = out + QStringLiteral(".2");
            QCOMPARE(Batch({QStringLiteral("resave"), out, again}).status, 0);
            QCOMPARE(ReadFile(again), ReadFile(out));
        }
    }

    void renderDrawsTheCard()
    {
        const QString png = dir.filePath(QStringLiteral("card.png"));
        QCOMPARE(Batch({QStringLiteral("render"), Data("card.pnr"), png}).status, 0);
        QImage image(png);
        // At the default zoom the card renders at 336 x 192 pixels.
        QCOMPARE(image.size(), QSize(336, 192));
        // Masking with 0xFFFFFF drops the alpha byte, so only the RGB values are compared.
        auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        QCOMPARE(at(90, 20), QRgb(0x000000));  // the line, under the red rounded rectangle up to x = 84
        QCOMPARE(at(109, 20), QRgb(0x000000));
        QCOMPARE(at(110, 20), QRgb(0xFFFFFF));
        // Inside the red rounded rectangle.
        QCOMPARE(at(40, 20), QRgb(0xFF0000));
        QCOMPARE(at(165, 60), QRgb(0xFFCC66)); // the ellipse's fill
        QCOMPARE(at(300, 5), QRgb(0xFFFFFF));

        const QString zoomed = dir.filePath(QStringLiteral("zoomed.png"));
        // With --zoom 2 and --size 200x100 the picture is 400 x 200, so the size is given before
        // zooming and then scaled.
        QCOMPARE(Batch({QStringLiteral("render"), Data("card.pnr"), zoomed, QStringLiteral("--zoom"), QStringLiteral("2"),
                        QStringLiteral("--size"), QStringLiteral("200x100")})
                     .status,
                 0);
        QImage big(zoomed);
        QCOMPARE(big.size(), QSize(400, 200));
        // Rows 40 and 41 are black and row 42 is white: the line is 2 pixels thick at zoom 2.
        QCOMPARE(big.pixel(190, 40) & 0xFFFFFF, QRgb(0x000000)); // 2 pixels thick at zoom 2
        QCOMPARE(big.pixel(190, 41) & 0xFFFFFF, QRgb(0x000000));
        QCOMPARE(big.pixel(190, 42) & 0xFFFFFF, QRgb(0xFFFFFF));
    }

    void hostileGeometryNeitherCrashesNorHangs()
    {
        // Coordinates at the ends of the 32-bit range, negative sizes, huge pens.
        QElapsedTimer timer;
        timer.start();
        // The hostile fixture renders with status 0, and resaving it still reproduces its bytes
        // exactly.
        QCOMPARE(Batch({QStringLiteral("render"), Data("hostile.pnr"), dir.filePath(QStringLiteral("h.png"))}).status, 0);
        const QString out = dir.filePath(QStringLiteral("hostile.pnr"));
        QCOMPARE(Batch({QStringLiteral("resave"), Data("hostile.pnr"), out}).status, 0);
        QCOMPARE(ReadFile(out), ReadFile(Data("hostile.pnr")));
        // Both runs together must finish within 30 seconds, so no step may loop over the huge
        // coordinates.
        QVERIFY(timer.elapsed() < 30000);
    }

    void printsSheetsIntoAPdf()
    {
        const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
        // --sheets 3 gives three pages, and --positions takes single numbers and inclusive ranges
        // such as 5-7.
        QCOMPARE(Batch({QStringLiteral("print"), Data("card.pnr"), pdf, QStringLiteral("--sheets"), QStringLiteral("3"),
                        QStringLiteral("--positions"), QStringLiteral("1,2,5-7")})
                     .status,
                 0);
        const QByteArray bytes = ReadFile(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // Page objects are counted by "/Type /Page" followed by a newline, a carriage return or a
        // space, which leaves out "/Type /Pages".
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
        // Position 11 lies beyond the default layout's ten cards and is a usage fault, status 1.
        QCOMPARE(Batch({QStringLiteral("print"), Data("card.pnr"), pdf, QStringLiteral("--positions"),
                        QStringLiteral("11")})
                     .status,
                 1);
    }

    void printedTextStaysTextWithEachFontEmbeddedOnce()
    {
        // A card of labels, a turned label, 3D effects, a symbol, multi-line
        // and circle text, two sheets of ten.
        const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
        // Two sheets of ten cards put 20 copies of each card's text into the PDF.
        QCOMPARE(Batch({QStringLiteral("print"), Data("textcard.pnr"), pdf, QStringLiteral("--sheets"),
                        QStringLiteral("2")})
                     .status,
                 0);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!text.waitForFinished(30000) || text.exitCode() != 0)
            QSKIP("pdftotext is not installed");
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        // Text with 3D effects is there three times over (its copies are text
        // too); the text extractor may merge copies that overlap.
        QVERIFY(words.count(QStringLiteral("Ann Smith")) >= 20);
        QVERIFY(words.count(QStringLiteral("Effects")) >= 20);
        // Plain text appears exactly once per card.
        QCOMPARE(words.count(QStringLiteral("Springfield")), 20);
        QCOMPARE(words.count(QStringLiteral("Director")), 20);

        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {pdf});
        QVERIFY(fonts.waitForFinished(30000));
        QStringList names;
        // pdffonts prints two header lines and then one font per line, with the name first; a
        // subset prefix up to '+' is stripped, so "ABCDEF+Symbola" becomes "Symbola".
        const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString& line : lines.mid(2))
            if (!line.trimmed().isEmpty())
                names << line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
        QVERIFY2(names.size() >= 4, qPrintable(names.join(QLatin1Char(','))));
        // No name appears twice, so each font is embedded only once.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QVERIFY(names.join(QLatin1Char(',')).contains(QStringLiteral("Symbola")));
    }

    void backgroundArtIsStoredOnceAndLossless()
    {
        // The design's companion file names a picture printed on every card:
        // the PDF holds it once, never re-encoded as JPEG.
        const QString design = dir.filePath(QStringLiteral("logo.pnr"));
        // The design is copied so that a companion file can sit beside it.
        QVERIFY(QFile::copy(Data("textcard.pnr"), design));
        QImage logo(200, 200, QImage::Format_RGB32);
        logo.fill(QColor(10, 120, 200));
        const QString bmp = dir.filePath(QStringLiteral("LOGO.BMP"));
        QVERIFY(logo.save(bmp, "BMP"));
        // The companion takes the design's base name with a .PNE extension and holds the picture's
        // path on one line.
        QFile companion(dir.filePath(QStringLiteral("logo.PNE")));
        QVERIFY(companion.open(QIODevice::WriteOnly | QIODevice::Text));
        companion.write((bmp + QLatin1Char('\n')).toLocal8Bit());
        companion.close();
        const QString pdf = dir.filePath(QStringLiteral("logo.pdf"));
        QCOMPARE(Batch({QStringLiteral("print"), design, pdf, QStringLiteral("--sheets"), QStringLiteral("3")}).status,
                 0);
        const QByteArray bytes = ReadFile(pdf);
        // One image object serves every card on all three sheets, and the absence of DCTDecode
        // shows it was not stored as JPEG.
        QCOMPARE(bytes.count("/Subtype /Image"), 1);
        QCOMPARE(bytes.count("DCTDecode"), 0);
    }

    void cardsKeepTheirDrawingAndPngArt()
    {
        // A label running far past the card's right edge, and background
        // art in PNG, printed on card 1 alone.
        const QString design = dir.filePath(QStringLiteral("wide.pnr"));
        {
            pennaro::TComponent owner(nullptr);
            // The label is placed on a 336 x 192 offscreen panel so that the panel's controls can
            // be written as the design.
            pennaro::OffscreenPanel panel(336, 192);
            auto* label = new pennaro::TGBusinessCardLabel(&owner);
            // 900 units wide, far beyond the card's width of 336.
            label->SetBounds(20, 40, 900, 60);
            label->Font()->SetSize(36);
            label->SetCaption(QString(40, QLatin1Char('M')));
            label->SetParent(&panel);
            QFile file(design);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pennaro::WriteDesignStream(panel.Controls()));
            delete label;
        }
        QImage art(64, 32, QImage::Format_RGB32);
        art.fill(QColor(120, 200, 120));
        const QString png = dir.filePath(QStringLiteral("art.png"));
        QVERIFY(art.save(png, "PNG"));
        QFile companion(dir.filePath(QStringLiteral("wide.PNE")));
        QVERIFY(companion.open(QIODevice::WriteOnly | QIODevice::Text));
        companion.write((png + QLatin1Char('\n')).toLocal8Bit());
        companion.close();
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        QCOMPARE(Batch({QStringLiteral("print"), design, pdf, QStringLiteral("--positions"), QStringLiteral("1")}).status,
                 0);
        // At 50 dots per inch, inches times 50 give pixels.
        const QImage page = Rasterise(pdf, 50);
        if (page.isNull())
            QSKIP("pdftoppm is not installed");
        // Card 1 spans 0.75 to 4.25 inches across and 0.5 to 2.5 down; the
        // text runs from 0.96 inch on along 0.92 to 1.5 inches down.
        auto pixel = [&](double x, double y) { return page.pixelColor(int(x * 50), int(y * 50)); };
        // 1.0 by 2.3 inches lies inside card 1 below the text, where only the art's green shows.
        QCOMPARE(pixel(1.0, 2.3), QColor(120, 200, 120));
        int textInCard = 0, beyond = 0;
        // Rows 25 to 124 cover 0.5 to 2.5 inches, the height of card 1; columns 40 to 209 lie
        // inside its 37.5 to 212.5 pixel span, and columns 37 to 39 and 211 to 213 are left out to
        // allow for the edges.
        for (int y = 25; y < 125; ++y)
            for (int x = 0; x < page.width(); ++x) {
                // A grey level above 100 is not counted as ink.
                if (qGray(page.pixel(x, y)) > 100)
                    continue;
                if (x >= 40 && x < 210)
                    ++textInCard;
                else if (x < 37 || x > 213)
                    ++beyond;
            }
        QVERIFY(textInCard > 100);
        // No ink lies beyond the card's edges, so the long label is cut off at the card.
        QCOMPARE(beyond, 0);
    }

    void outlinesLandOnTheirPositions()
    {
        // Letter paper at 20 dots per inch: the default layout's ten cards
        // at x = 0.75 and 4.25 inches, y = 0.5 to 8.5 inches, 3.5 x 2 inches.
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        QCOMPARE(Batch({QStringLiteral("print"), Data("card.pnr"), pdf, QStringLiteral("--outline")}).status, 0);
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                                  QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("outline"))});
        if (!raster.waitForFinished(30000) || raster.exitCode() != 0)
            QSKIP("pdftoppm is not installed");
        const QImage page(dir.filePath(QStringLiteral("outline.png")));
        // Letter paper of 8.5 x 11 inches at 20 dots per inch is 170 x 220 pixels.
        QCOMPARE(page.size(), QSize(170, 220));
        // A hairline at 20 dpi is a light grey pixel next to where it lies.
        auto ink = [&](double xInches, double yInches) {
            // The 3 x 3 block around the point is searched, and a grey level under 235 is enough
            // to catch a light hairline.
            const int cx = int(xInches * 20), cy = int(yInches * 20);
            for (int y = cy - 1; y <= cy + 1; ++y)
                for (int x = cx - 1; x <= cx + 1; ++x)
                    if (page.valid(x, y) && qGray(page.pixel(x, y)) < 235)
                        return true;
            return false;
        };
        for (double x : {0.75, 4.25})
            for (double y : {0.5, 2.5, 4.5, 6.5, 8.5}) {
                // For a card whose top left corner is at x, y: its left edge is tested halfway
                // down at y + 1, its top edge halfway across at x + 1.75, and its centre must stay
                // blank.
                QVERIFY2(ink(x, y + 1.0), qPrintable(QStringLiteral("left edge at %1, %2").arg(x).arg(y)));
                QVERIFY2(ink(x + 1.75, y), qPrintable(QStringLiteral("top edge at %1, %2").arg(x).arg(y)));
                QVERIFY(!ink(x + 1.75, y + 1.0)); // inside: outlines only
                QVERIFY(!ink(x - 0.25, y + 1.0)); // a quarter inch left of the card's edge
            }
        // 10.75 inches is a quarter inch below the last row, which ends at 8.5 + 2 = 10.5 inches.
        QVERIFY(!ink(4.0, 10.75)); // below the last row
    }

    // A picture decoded as the browsers decode it, written as PNG with its
    // size printed; a damaged or hostile one ends with its reason and status 2.
    void pictureDecodesToPng()
    {
        const QString png = dir.filePath(QStringLiteral("picture.png"));
        // On success the program prints width x height on standard output, and the PNG must equal
        // the reference pixel for pixel once both are converted to ARGB32.
        const Run r = Batch({QStringLiteral("picture"), Data("pictures/pcx-1bit-4planes.pcx"), png});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("21x9\n"));
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_ARGB32),
                 QImage(Data("pictures/pcx-1bit-4planes.pcx.ref.png")).convertToFormat(QImage::Format_ARGB32));

        const QString cut = dir.filePath(QStringLiteral("cut.tga"));
        QFile f(cut);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first 300 bytes of a TGA fixture make a picture that is cut short.
        f.write(ReadFile(Data("pictures/tga-32-rle-bottom.tga")).left(300));
        f.close();
        const QString out = dir.filePath(QStringLiteral("never.png"));
        const Run damaged = Batch({QStringLiteral("picture"), cut, out});
        QCOMPARE(damaged.status, 2);
        QVERIFY2(damaged.err.contains(QLatin1String("cut short")), qPrintable(damaged.err));
        QVERIFY(!QFile::exists(out));
        const Run missing = Batch({QStringLiteral("picture"), dir.filePath(QStringLiteral("none.jpg")), out});
        QCOMPARE(missing.status, 2);
        QVERIFY(!missing.err.isEmpty());
        // Writing the output over the input is refused with status 2, and the input keeps its 300
        // bytes.
        const Run over = Batch({QStringLiteral("picture"), cut, cut});
        QCOMPARE(over.status, 2);
        QCOMPARE(ReadFile(cut).size(), 300);
        // A missing output argument is a usage fault.
        QCOMPARE(Batch({QStringLiteral("picture"), cut}).status, 1);
    }

    void unreadableFilesEndWithTheirMessage()
    {
        const QString missing = dir.filePath(QStringLiteral("missing.pnr"));
        Run r = Batch({QStringLiteral("dump"), missing});
        QCOMPARE(r.status, 2);
        // The message ends with the C library's text for ENOENT, so it is built from strerror
        // rather than written out.
        QCOMPARE(r.err, QStringLiteral("Cannot open file %1: %2\n").arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT))));

        const QString broken = dir.filePath(QStringLiteral("broken.pnr"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first 57 bytes of card.pnr make a stream that ends too early.
        f.write(ReadFile(Data("card.pnr")).left(57));
        f.close();
        for (const char* command : {"dump", "resave", "render"}) {
            r = Batch({QString::fromLatin1(command), broken, dir.filePath(QStringLiteral("out"))});
            // dump takes only the design, so it runs again without the output argument and the
            // first result is discarded.
            if (QLatin1String(command) == QLatin1String("dump"))
                r = Batch({QStringLiteral("dump"), broken});
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.endsWith(QStringLiteral("Stream read error\n")), qPrintable(r.err));
        }

        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length of 16 is given because the literal holds NUL bytes, which would otherwise end
        // it early; the class named in this stream is unknown, and the message names it.
        f.write(QByteArray("\x01TPF0\x06TGBlob\x01X\x00\x00\x00", 16));
        f.close();
        r = Batch({QStringLiteral("dump"), broken});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QStringLiteral("Class TGBlob not found\n"));

        // An unknown command and a zoom that is not a number are usage faults, status 1.
        QCOMPARE(Batch({QStringLiteral("frobnicate")}).status, 1);
        QCOMPARE(Batch({QStringLiteral("render"), Data("card.pnr"), dir.filePath(QStringLiteral("x.png")),
                        QStringLiteral("--zoom"), QStringLiteral("abc")})
                     .status,
                 1);
    }

    void outputThatCannotBeWrittenFailsAndLeavesNothing()
    {
        const QString design = dir.filePath(QStringLiteral("keep.pnr"));
        QVERIFY(QFile::copy(Data("card.pnr"), design));
        const QByteArray before = ReadFile(design);
        for (const char* command : {"print", "render"}) {
            const QString c = QString::fromLatin1(command);
            // A device that takes nothing, and the design itself.
            Run r = Batch({c, design, QStringLiteral("/dev/full")});
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.startsWith(QStringLiteral("Cannot create file /dev/full: ")), qPrintable(r.err));
            // An output path equal to the design is refused, and the design's bytes stay as they
            // were.
            r = Batch({c, design, design});
            QCOMPARE(r.status, 2);
            QVERIFY2(r.err.contains(QStringLiteral("is the design itself")), qPrintable(r.err));
            QCOMPARE(ReadFile(design), before);
            // A folder that cannot be written leaves no file behind.
            const QString closed = dir.filePath(QStringLiteral("closed"));
            QVERIFY(QDir().mkpath(closed));
            // The folder is left readable and searchable only by its owner.
            QFile::setPermissions(closed, QFile::ReadOwner | QFile::ExeOwner);
            // If it is still writable, as it is for root, permissions are restored and this
            // command's check is skipped.
            if (::access(QFile::encodeName(closed).constData(), W_OK) == 0) {
                QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                continue; // root writes anywhere
            }
            r = Batch({c, design, closed + QStringLiteral("/out")});
            // Permissions are restored before the checks, so a failing check does not leave a
            // folder the temporary directory cannot remove.
            QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(r.status, 2);
            // Not even a temporary or partial file remains.
            QVERIFY(QDir(closed).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
    }

    void hostileFilesAndOptionsAreRefused()
    {
        QElapsedTimer timer;
        timer.start();
        // Neither endless nor blocking files are read.
        Run r = Batch({QStringLiteral("dump"), QStringLiteral("/dev/zero")});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Not a regular file")), qPrintable(r.err));
        const QString fifo = dir.filePath(QStringLiteral("art.fifo"));
        // Opening a FIFO with no writer would block, so status 2 shows it is refused before any
        // read.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        r = Batch({QStringLiteral("dump"), fifo});
        QCOMPARE(r.status, 2);
        // A companion file naming a FIFO as background art.
        const QString design = dir.filePath(QStringLiteral("fifoart.pnr"));
        QVERIFY(QFile::copy(Data("card.pnr"), design));
        QFile companion(dir.filePath(QStringLiteral("fifoart.PNE")));
        QVERIFY(companion.open(QIODevice::WriteOnly));
        companion.write(QFile::encodeName(dir.filePath(QStringLiteral("x.BMP.fifo"))) + "\n");
        companion.close();
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("x.BMP.fifo"))).constData(), 0600), 0);
        // A companion naming a FIFO as art does not stop the print, which still ends with status
        // 0.
        QCOMPARE(Batch({QStringLiteral("print"), design, dir.filePath(QStringLiteral("f.pdf"))}).status, 0);

        // Options out of range name the option.
        struct Case {
            // Options appended to a print command; named is the option the error message must
            // mention.
            QStringList options;
            const char* named;
        };
        // Zero sheets, a huge sheet count, a first nudge of 9, a nudge of the smallest 32-bit
        // integer, and three nudges where four are expected.
        const Case cases[] = {
            {{QStringLiteral("--sheets"), QStringLiteral("0")}, "--sheets"},
            {{QStringLiteral("--sheets"), QStringLiteral("99999999")}, "--sheets"},
            {{QStringLiteral("--nudges"), QStringLiteral("9,0,0,0")}, "--nudges"},
            {{QStringLiteral("--nudges"), QStringLiteral("0,0,0,-2147483648")}, "--nudges"},
            {{QStringLiteral("--nudges"), QStringLiteral("1,2,3")}, "--nudges"},
        };
        for (const Case& c : cases) {
            r = Batch(QStringList{QStringLiteral("print"), Data("card.pnr"), dir.filePath(QStringLiteral("o.pdf"))} +
                      c.options);
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(QLatin1String(c.named)), qPrintable(r.err));
        }
        // All these runs together must finish within 60 seconds.
        QVERIFY(timer.elapsed() < 60000);
    }

    void layoutCountsFromTheSettingsAreClamped()
    {
        // 65536 x 65536 cards would never finish and overflow the count.
        QTemporaryDir home;
        QFile ini(home.filePath(QStringLiteral("PNR.INI")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Counts of 65536 across and down, a negative height and a huge width.
        ini.write("[Layout]\nAcross=65536\nDown=65536\nHeight=-5\nWidth=999999999\n");
        ini.close();
        const QString pdf = dir.filePath(QStringLiteral("clamped.pdf"));
        // Position 301 is refused with a message giving the range 1 to 300, while 300 is accepted
        // below, so the settings are clamped to at most 300 positions.
        Run r = Batch({QStringLiteral("print"), Data("line.pnr"), pdf, QStringLiteral("--positions"),
                       QStringLiteral("301")},
                      home.path());
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("from 1 to 300")), qPrintable(r.err));
        r = Batch({QStringLiteral("print"), Data("line.pnr"), pdf, QStringLiteral("--positions"), QStringLiteral("300")},
                  home.path());
        QCOMPARE(r.status, 0);
    }

    void fileNamesThatAreNotUtf8KeepTheirBytes()
    {
        const QByteArray folder = QFile::encodeName(dir.path());
        // The name holds a byte that is not valid UTF-8 on its own.
        const QByteArray in = folder + "/caf\xe9.pnr";
        QVERIFY(QFile::copy(Data("line.pnr"), dir.filePath(QStringLiteral("plain.pnr"))));
        // The file is copied under a plain name and renamed at the byte level, so Qt never has to
        // encode the odd name.
        QCOMPARE(::rename((folder + "/plain.pnr").constData(), in.constData()), 0);
        // The shell hands the bytes over untouched.
        QProcess p;
        // The shell expands the name and hands its bytes to the program; $0 is the executable and
        // $1 the folder.
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("for f in \"$1\"/caf*.pnr; do \"$0\" resave \"$f\" \"$f.2\"; done"),
                 QStringLiteral(PENNARO_BATCH_EXE), dir.path()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // The output exists under the input's exact bytes plus ".2", so the name was not converted
        // on the way.
        QCOMPARE(::access((in + ".2").constData(), F_OK), 0);
        ::unlink(in.constData());
        ::unlink((in + ".2").constData());
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(BatchTest)
#include "BatchTest.moc"
