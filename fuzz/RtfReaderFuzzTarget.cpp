// Feeds arbitrary bytes to the RTF reader. Whatever it is given, the reader
// either reads a document or says why not; a document it read writes out as
// RTF that reads back to the same text, writes the same bytes again, and
// paints.

#include "richtext/RichFormat.h"
#include "richtext/RichTextEngine.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pennaro;
    // Laying out text needs the desktop's fonts, which need the application.
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "rtf_reader_fuzzer";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    const RtfReadResult read = ReadRtf(bytes, doc);
    if (!read.ok) {
        if (read.error.isEmpty() || !doc.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = WriteRtf(doc);
    QTextDocument back;
    if (!ReadRtf(written, back).ok)
        std::abort();
    if (RichPlainText(back) != RichPlainText(doc))
        std::abort();
    if (WriteRtf(back) != written)
        std::abort();

    static QImage image(120, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    TRichPage page;
    page.Width = PixelsToTwips(120);
    page.Height = PixelsToTwips(60);
    LayOutForPage(doc, page, true);
    PaintFirstPage(painter, doc, page, 150, image.rect());
    return 0;
}
