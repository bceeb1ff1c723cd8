// Decoding a 2000 x 1500 picture from memory in each of the formats the
// program decodes itself, and a JPEG through the toolkit's reader for
// comparison. The files are made here: a smooth picture with noise, which
// the run-length codings compress somewhat, as they do photographs.

#include "platform/PictureFiles.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>
#include <benchmark/benchmark.h>

using namespace pennaro;

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

QImage Source()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Red steps every 8 columns, green every 6 rows and blue every 16 along the diagonal. Noise of
    // 0..3 flips the low two bits of blue: at x 20, y 12, red and green are 2 and blue is 2 XOR
    // the noise. The seed fixes the noise.
    QRandomGenerator rng(7);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, qRgb(x / 8 % 256, y / 6 % 256, (x + y) / 16 % 256 ^ (rng.bounded(4))));
    return image;
}

QByteArray Written(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// A top-left TGA of 24 bits, raw or with every run of equal pixels packed.
QByteArray Tga(const QImage& image, bool rle)
{
    QByteArray b(18, '\0');
    // Byte 2 is the image type, 10 for run-length and 2 for raw true colour. Byte 16 gives 24 bits
    // per pixel, and 0x20 in byte 17 puts the origin at the top left.
    b[2] = rle ? 10 : 2;
    qToLittleEndian(quint16(kWidth), b.data() + 12);
    qToLittleEndian(quint16(kHeight), b.data() + 14);
    b[16] = 24, b[17] = 0x20;
    for (int y = 0; y < kHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < kWidth;) {
            int n = 1;
            // Runs stop at 128 pixels, the most the seven count bits of a packet header hold.
            // Without rle, n stays 1 and no header is written.
            while (rle && x + n < kWidth && n < 128 && line[x + n] == line[x])
                ++n;
            if (rle)
                b.append(char(n > 1 ? 0x80 | (n - 1) : 0));
            const QRgb p = line[x];
            b.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
            x += n;
        }
    }
    return b;
}

// A PCX of 8 bits in three planes, run-length coded.
QByteArray Pcx(const QImage& image)
{
    QByteArray b(128, '\0');
    // Manufacturer 0x0A, version 5, encoding 1, 8 bits per plane, and three planes at byte 65. The
    // x and y limits are last indices, 1999 and 1499, and bytes per line is 2000.
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8, b[65] = 3;
    qToLittleEndian(quint16(kWidth - 1), b.data() + 8);
    qToLittleEndian(quint16(kHeight - 1), b.data() + 10);
    qToLittleEndian(quint16(kWidth), b.data() + 66);
    for (int y = 0; y < kHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int plane = 0; plane < 3; ++plane) {
            auto channel = [&](int x) { return plane == 0 ? qRed(line[x]) : plane == 1 ? qGreen(line[x]) : qBlue(line[x]); };
            for (int x = 0; x < kWidth;) {
                int n = 1;
                // Counts stop at 63, the most the low six bits of a run byte hold.
                while (x + n < kWidth && n < 63 && channel(x + n) == channel(x))
                    ++n;
                // A lone byte with both top bits set would read as a count, so it is written as a
                // run of one: 0xC5 becomes 0xC1, 0xC5.
                if (n > 1 || (channel(x) & 0xC0) == 0xC0)
                    b.append(char(0xC0 | n));
                b.append(char(channel(x)));
                x += n;
            }
        }
    }
    return b;
}

void Decode(benchmark::State& state, const char* name, const QByteArray& bytes)
{
    for (auto _ : state) {
        const DecodedPicture got = DecodePictureFile(QLatin1String(name), bytes);
        if (!got.ok())
            state.SkipWithError(qPrintable(got.error));
        benchmark::DoNotOptimize(got.image.constBits());
    }
    // MB is the size of the encoded input. Mpixel/s counts 3 megapixels per iteration and divides
    // by the elapsed time.
    state.counters["MB"] = double(bytes.size()) / (1 << 20);
    state.counters["Mpixel/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Every input is encoded once here, before any benchmark runs, so only decoding is timed.
    const QImage source = Source();
    const QByteArray bmp = Written(source, "BMP"), jpg = Written(source, "JPEG");
    const QByteArray tgaRaw = Tga(source, false), tgaRle = Tga(source, true), pcx = Pcx(source);
    benchmark::RegisterBenchmark("DecodeBmp24", Decode, "a.bmp", bmp)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeTgaRaw24", Decode, "a.tga", tgaRaw)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeTgaRle24", Decode, "a.tga", tgaRle)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodePcx24", Decode, "a.pcx", pcx)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DecodeJpegByToolkit", Decode, "a.jpg", jpg)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
