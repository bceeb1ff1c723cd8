/*
 * Runs the batch tool's commands: dumping, resaving, rendering and printing card designs,
 * converting a picture to PNG, and passing RTF through the rich-text engine. RunBatchCommand
 * registers the element classes, checks the command name and argument count, and dispatches. Each
 * command parses its own options from index 3 on, and render, print, picture and rtf refuse an
 * output that is their input. Designs are loaded through BatchDesign, which builds the owner,
 * off-screen panel and document as the window does. Usage errors return 1; refused or unreadable
 * files and caught exceptions print a message and return 2.
 */
#include "BatchCommands.h"

#include "Preferences.h"
#include "design/ElementClasses.h"
#include "design/CardDocument.h"
#include "design/OffscreenPanel.h"
#include "elements/GGraphc.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "files/FilerError.h"
#include "files/LabelObjectFiler.h"
#include "files/StreamDump.h"
#include "platform/FileAccess.h"
#include "platform/Numeric.h"
#include "platform/PictureFiles.h"
#include "printengine/ReportPrinter.h"
#include "printing/CardSheetRun.h"
#include "printing/PredefinedLayouts.h"
#include "richtext/RichFormat.h"
#include "richtext/RichTextEngine.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTextStream>
#include <QImageWriter>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace pennaro {

namespace {

constexpr int kCardWidth = 336;  // 3.5 inches at 96 pixels per inch
constexpr int kCardHeight = 192; // 2 inches
// Upper limit for --sheets.
constexpr int kMaxSheets = 9999;
// What the fine-tuning dialog offers, a quarter inch either way.
constexpr int kMaxNudge = 8;

const char* kUsage =
    "usage: pennaro-batch dump FILE\n"
    "       pennaro-batch resave IN OUT\n"
    "       pennaro-batch render IN OUT.png [--zoom Z] [--size WxH]\n"
    "       pennaro-batch print IN OUT.pdf [--sheets N] [--positions LIST] [--outline]\n"
    "                     [--layout K] [--nudges TOP,LEFT,VSPACE,HSPACE]\n"
    "       pennaro-batch picture IN OUT.png\n"
    "       pennaro-batch rtf IN.rtf OUT.png|OUT.txt|OUT.rtf [--width PIXELS]\n";

QByteArray ReadWholeFile(const QString& fileName)
{
    return ReadDesignFile(fileName);
}

// Writing a picture or a PDF over the design it was made from would lose
// the design.
bool RefuseOutputOverInput(const QStringList& args, QTextStream& err)
{
    // args[1] is the input and args[2] the output. A true result means the caller stops with exit
    // code 2.
    if (!SameFile(args[1], args[2]))
        return false;
    err << "pennaro-batch: the output file " << args[2] << " is the design itself\n";
    return true;
}

// A design opened as the window opens it, as a document on a window-less
// panel.
struct BatchDesign {
    // Members are built in declaration order, so owner and panel exist before doc takes pointers
    // to them; they are destroyed in reverse, with doc first.
    TComponent owner{nullptr};
    OffscreenPanel panel;
    TCardDocument doc{&owner, &panel};

    BatchDesign(const QString& path, bool keepNames, int width = kCardWidth, int height = kCardHeight)
        : panel(width, height)
    {
        // Rich text paints through the master engine, as in the window.
        auto* master = new TRichTextEngine(&owner);
        master->SetName(QString::fromLatin1(kMasterRichTextName));
        // keepNames is true for dump and resave and false for render and print.
        doc.SetKeepStoredNames(keepNames);
        doc.Load(path);
    }
    // Clears the document before its panel and owner are destroyed.
    ~BatchDesign() { doc.Clear(); }
};

int Dump(const QStringList& args, QTextStream& out)
{
    // The raw bytes are read first, then the design is loaded in its own scope and torn down
    // again. An exception from that load reaches RunBatchCommand before any dump is written.
    const QByteArray data = ReadWholeFile(args[1]);
    // Reading it as the panel would reports every fault of the file.
    {
        BatchDesign check(args[1], true);
    }
    out << DumpDesignStream(data);
    return 0;
}

int Resave(const QStringList& args)
{
    BatchDesign design(args[1], true);
    // The design file only: its companion file stays where it is.
    WriteFileOrThrow(args[2], design.doc.DesignBytes());
    return 0;
}

// The PNG is encoded in memory, so an encoding failure throws before the output file is touched.
QByteArray PngBytes(const QImage& image, const QString& fileName)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw filer_errors::CreateError(fileName, writer.errorString());
    return png;
}

// A picture file decoded as the picture browsers decode it, written as PNG;
// prints WIDTHxHEIGHT.
int Picture(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (SameFile(args[1], args[2])) {
        err << "pennaro-batch: the output file " << args[2] << " is the picture itself\n";
        return 2;
    }
    const DecodedPicture picture = LoadPictureFile(args[1]);
    if (!picture.ok()) {
        err << "pennaro-batch: cannot read the picture " << args[1] << ": " << picture.error << "\n";
        return 2;
    }
    WriteFileOrThrow(args[2], PngBytes(picture.image, args[2]));
    out << picture.image.width() << 'x' << picture.image.height() << '\n';
    return 0;
}

// An option without its value, or an unknown option, falls to the else branch and prints the
// usage.
int Render(const QStringList& args, QTextStream& err)
{
    double zoom = 1.0;
    int width = kCardWidth, height = kCardHeight;
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == QLatin1String("--zoom") && i + 1 < args.size()) {
            zoom = args[++i].toDouble(&ok);
            // Zoom must lie in (0, 20]; 0, negative values and text are refused.
            if (!ok || zoom <= 0 || zoom > 20) {
                err << "pennaro-batch: --zoom takes a number above 0 and up to 20\n";
                return 1;
            }
        } else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            // "336x192" splits into two parts. Any other number of parts leaves okw and okh false
            // and is refused.
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            bool okw = false, okh = false;
            if (wh.size() == 2) {
                width = wh[0].toInt(&okw);
                height = wh[1].toInt(&okh);
            }
            if (!okw || !okh || width <= 0 || height <= 0 || width > 10000 || height > 10000) {
                err << "pennaro-batch: --size takes WIDTHxHEIGHT in pixels\n";
                return 1;
            }
        } else {
            err << kUsage;
            return 1;
        }
    }
    if (RefuseOutputOverInput(args, err))
        return 2;
    BatchDesign design(args[1], false, width, height);
    OffscreenPanel& panel = design.panel;
    panel.SetScale(static_cast<float>(zoom));
    // The card is rendered at its size times the zoom; 336x192 at --zoom 1.5 gives 504x288.
    const QImage image = panel.RenderCard(QSize(Round(width * zoom), Round(height * zoom)));
    WriteFileOrThrow(args[2], PngBytes(image, args[2]));
    return 0;
}

// The printing run without windows, into a PDF: the preferences' layout and
// nudges unless options say otherwise, every position unless --positions
// names some, the background art of the design's companion file.
int Print(const QStringList& args, QTextStream& err)
{
    // Preferences are loaded first so that options on the command line override them.
    Preferences prefs = LoadPreferences();
    int sheets = 1;
    bool outline = false;
    QString positions;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--outline")) {
            outline = true;
        } else if (a == QLatin1String("--sheets") && i + 1 < args.size()) {
            sheets = args[++i].toInt(&ok);
            if (!ok || sheets < 1 || sheets > kMaxSheets) {
                err << "pennaro-batch: --sheets takes a number of sheets from 1 to " << kMaxSheets << "\n";
                return 1;
            }
        } else if (a == QLatin1String("--positions") && i + 1 < args.size()) {
            positions = args[++i];
        } else if (a == QLatin1String("--layout") && i + 1 < args.size()) {
            const int k = args[++i].toInt(&ok);
            // An invalid --layout leaves ok false and ends in the usage message below.
            ok = ok && k >= 0 && k < kPredefinedLayoutCount;
            if (ok)
                ApplyPredefinedLayout(prefs.Layout, k);
        } else if (a == QLatin1String("--nudges") && i + 1 < args.size()) {
            const QStringList n = args[++i].split(QLatin1Char(','));
            ok = n.size() == 4;
            int v[4] = {};
            // Example: "2,-1,0,3" gives top 2, left -1, vertical spacing 0 and horizontal spacing
            // 3. The loop stops at the first part that is not a number or lies outside ±8.
            for (int k = 0; ok && k < 4; ++k) {
                v[k] = n[k].trimmed().toInt(&ok);
                ok = ok && v[k] >= -kMaxNudge && v[k] <= kMaxNudge;
            }
            if (!ok) {
                err << "pennaro-batch: --nudges takes four whole numbers from -" << kMaxNudge << " to " << kMaxNudge
                    << " (1/32 inch): TOP,LEFT,VSPACE,HSPACE\n";
                return 1;
            }
            prefs.Nudges = PrintNudges{v[0], v[1], v[2], v[3]};
        } else {
            ok = false;
        }
        if (!ok) {
            err << kUsage;
            return 1;
        }
    }
    if (RefuseOutputOverInput(args, err))
        return 2;
    BatchDesign design(QFileInfo(args[1]).absoluteFilePath(), false);
    OffscreenPanel& panel = design.panel;

    CardRunSettings run = MakeRunSettings(prefs.Layout, prefs.Nudges.TopMarginNudge, prefs.Nudges.LeftMarginNudge,
                                          prefs.Nudges.VerticalSpacing, prefs.Nudges.HorizontalSpacing);
    // Valid card numbers run from 1 to across times down; a 2-across, 5-down layout allows 1 to
    // 10.
    if (!ParsePositionList(positions, run.Across * run.Down, run.Selected)) {
        err << "pennaro-batch: --positions takes card numbers from 1 to " << run.Across * run.Down
            << ", such as 1,2,5-7\n";
        return 1;
    }
    run.OutlineOnly = outline;

    CardRunHooks hooks;
    hooks.Background = LoadRunBackground(design.doc.BackgroundFileName());
    // Every panel control that is a TGGraphicControl prints itself at the card's offset; other
    // controls are skipped.
    hooks.PrintElements = [&panel](TBaseReport& report, double x, double y) {
        for (TControl* c : panel.Controls())
            if (auto* e = dynamic_cast<TGGraphicControl*>(c))
                e->PrintTo(report, x, y);
    };

    TReportPrinter printer;
    printer.SelectPrinter(TReportPrinter::PdfPrinterName());
    printer.SetOutputFileName(args[2]);
    printer.SetTitle(QStringLiteral("Pennaro"));
    printer.SetPaperSize(prefs.Layout.Papersize == 1 ? TReportPrinter::kPaperLetter : TReportPrinter::kPaperA4);
    // The sheet count is set when the report is ready, before OnPrint runs the sheets.
    printer.OnBeforePrint = [&](TBaseReport& report) { run.SheetCount = PrepareCopies(report, sheets, true); };
    printer.OnPrint = [&](TBaseReport& report) {
        // The panel is in printing mode only while the sheets are printed.
        panel.SetPrinting(true);
        PrintCardSheets(report, run, hooks);
        panel.SetPrinting(false);
    };
    if (!printer.Execute())
        throw printer.FailureReason().isEmpty() ? filer_errors::CreateError(args[2])
                                                : filer_errors::CreateError(args[2], printer.FailureReason());
    return 0;
}

// What the rich text engine makes of an RTF document: its rendering at a
// width, its text, or our writer's RTF of it.
int Rtf(const QStringList& args, QTextStream& err)
{
    // Input is capped at 64 << 20 = 67108864 bytes.
    constexpr qint64 kMaxRtfBytes = qint64(64) << 20;
    constexpr int kMaxWidth = 10000;
    constexpr int kMaxHeight = 30000;
    int width = 600;
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == QLatin1String("--width") && i + 1 < args.size()) {
            width = args[++i].toInt(&ok);
            if (!ok || width <= 0 || width > kMaxWidth) {
                err << "pennaro-batch: --width takes a number of pixels from 1 to " << kMaxWidth << "\n";
                return 1;
            }
        } else {
            err << kUsage;
            return 1;
        }
    }
    // The output kind comes from the suffix, compared in lower case: OUT.PNG counts as png.
    const QString kind = QFileInfo(args[2]).suffix().toLower();
    if (kind != QLatin1String("png") && kind != QLatin1String("txt") && kind != QLatin1String("rtf")) {
        err << "pennaro-batch: the output of rtf is a .png, .txt or .rtf file\n";
        return 1;
    }
    if (RefuseOutputOverInput(args, err))
        return 2;
    const ReadResult read = ReadRegularFile(args[1], kMaxRtfBytes);
    if (!read.ok) {
        err << "pennaro-batch: cannot read " << args[1] << ": " << read.reason << '\n';
        return 2;
    }
    QTextDocument doc;
    const RtfReadResult rtf = ReadRtf(read.bytes, doc);
    if (!rtf.ok) {
        err << "pennaro-batch: " << args[1] << " cannot be read as RTF: " << rtf.error << '\n';
        return 2;
    }
    QByteArray bytes;
    if (kind == QLatin1String("txt")) {
        // The plain text is written as UTF-8.
        bytes = RichPlainText(doc).toUtf8();
    } else if (kind == QLatin1String("rtf")) {
        bytes = WriteRtf(doc);
    } else {
        TRichPage page;
        page.Width = PixelsToTwips(width);
        // The layout runs at the chosen width before the height is known. The height then comes
        // from the laid-out document, rounded up and clamped to 1..30000: 812.3 pixels gives 813.
        LayOutForPage(doc, page, true);
        const int height = std::clamp(static_cast<int>(std::ceil(doc.size().height())), 1, kMaxHeight);
        page.Height = PixelsToTwips(height);
        QImage image(width, height, QImage::Format_RGB32);
        // A new RGB32 image holds undefined pixels, so it is filled white first.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing);
            PaintFirstPage(painter, doc, page, 100, image.rect());
        }
        bytes = PngBytes(image, args[2]);
    }
    WriteFileOrThrow(args[2], bytes);
    return 0;
}

} // namespace

int RunBatchCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Element classes are registered before any command loads a design.
    RegisterElementClasses();
    const QString command = args.value(0);
    // Counts include the command itself: "dump FILE" is 2 arguments, and render, print and rtf
    // accept extra options.
    const bool usageOk = (command == QLatin1String("dump") && args.size() == 2) ||
                         (command == QLatin1String("resave") && args.size() == 3) ||
                         (command == QLatin1String("render") && args.size() >= 3) ||
                         (command == QLatin1String("print") && args.size() >= 3) ||
                         (command == QLatin1String("picture") && args.size() == 3) ||
                         (command == QLatin1String("rtf") && args.size() >= 3);
    if (!usageOk) {
        err << kUsage;
        return 1;
    }
    try {
        if (command == QLatin1String("dump"))
            return Dump(args, out);
        if (command == QLatin1String("resave"))
            return Resave(args);
        if (command == QLatin1String("print"))
            return Print(args, err);
        if (command == QLatin1String("picture"))
            return Picture(args, out, err);
        if (command == QLatin1String("rtf"))
            return Rtf(args, err);
        // Render is the only command left after the checks above.
        return Render(args, err);
    } catch (const Exception& e) {
        err << e.Message() << '\n';
        return 2;
    } catch (const std::bad_alloc&) {
        err << "Out of memory\n";
        return 2;
    }
}

} // namespace pennaro
