// Feeds arbitrary bytes to the design-file reader. Whatever it is given, the
// reader either builds elements or fails with its message; whatever it builds
// writes out, reads back and draws.

#include "design/ElementClasses.h"
#include "design/OffscreenPanel.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "files/FilerError.h"
#include "files/StreamDump.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pennaro;
    static const bool registered = (RegisterElementClasses(), true);
    (void)registered;
    // Text elements measure with the desktop's fonts, which need the
    // application object.
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "design_reader_fuzzer";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        (void)DumpDesignStream(bytes);
    } catch (const Exception&) {
    }

    TComponent owner(nullptr);
    OffscreenPanel panel(336, 192);
    try {
        ReadDesignStream(bytes, &owner, &panel);
    } catch (const Exception&) {
        return 0;
    }
    // What we write reads back; from the second generation on it is stable.
    // (The first may differ: an integer without default that holds exactly
    // -2147483648 is not written, and reads back as the constructor's value.)
    const QByteArray first = WriteDesignStream(panel.Controls());
    QByteArray second, third;
    try {
        TComponent owner2(nullptr);
        OffscreenPanel panel2(336, 192);
        ReadDesignStream(first, &owner2, &panel2);
        second = WriteDesignStream(panel2.Controls());
        TComponent owner3(nullptr);
        OffscreenPanel panel3(336, 192);
        ReadDesignStream(second, &owner3, &panel3);
        third = WriteDesignStream(panel3.Controls());
    } catch (const Exception&) {
        std::abort();
    }
    if (second != third)
        std::abort();
    // Whatever was read can be drawn.
    (void)panel.RenderCard(QSize(64, 40));
    return 0;
}
