/*
 * Checks the identifier tables for colours and cursors in both directions, and TColor conversion
 * to and from QColor, including system colours. Also checks the Windows-1252 codec over all 256
 * bytes and the ten-byte extended float encoding.
 */
#include "files/Extended80.h"
#include "platform/Color.h"
#include "platform/Cursors.h"
#include "platform/Windows1252.h"

#include <QtTest>

using namespace pennaro;

class ColorTextTest : public QObject {
    Q_OBJECT
private slots:
    void colorIdentifiersBothWays()
    {
        const IdentTable& t = ColorIdents();
        // Lookups go both ways, and ToValue ignores case. A value or a name that is not in the
        // table gives an empty optional.
        QCOMPARE(t.Entries().size(), std::size_t(42));
        QCOMPARE(t.ToIdent(0xFFFFFF), std::optional<QString>(QStringLiteral("clWhite")));
        QCOMPARE(t.ToIdent(255), std::optional<QString>(QStringLiteral("clRed")));
        // System colours carry the 0x80000000 bit with an index below it: 0x80000000 is
        // clScrollBar and 0x80000018 is clInfoBk.
        QCOMPARE(t.ToIdent(static_cast<TColor>(0x80000000u)), std::optional<QString>(QStringLiteral("clScrollBar")));
        QCOMPARE(t.ToIdent(static_cast<TColor>(0x80000018u)), std::optional<QString>(QStringLiteral("clInfoBk")));
        QCOMPARE(t.ToIdent(0x1FFFFFFF), std::optional<QString>(QStringLiteral("clNone")));
        QVERIFY(!t.ToIdent(0x123456));
        QCOMPARE(t.ToValue(u"CLNAVY"), std::optional<int>(8388608));
        QCOMPARE(t.ToValue(u"cl3DDkShadow"), std::optional<int>(static_cast<int>(0x80000015u)));
        QVERIFY(!t.ToValue(u"clOrange"));
        // Every entry maps back to itself.
        for (const IdentEntry& e : t.Entries())
            QCOMPARE(t.ToIdent(e.value), std::optional<QString>(QString::fromLatin1(e.name)));
        QCOMPARE(CursorIdents().ToValue(u"crDrag"), std::optional<int>(-12));
        QCOMPARE(CursorIdents().Entries().size(), std::size_t(20));
    }

    void colorsConvertToAndFromQt()
    {
        // TColor keeps red in the low byte, so 0x00332211 is red 0x11, green 0x22 and blue 0x33.
        QCOMPARE(ToQColor(0x00332211), QColor(0x11, 0x22, 0x33));
        QCOMPARE(FromQColor(QColor(0x11, 0x22, 0x33)), 0x00332211);
        // A system colour resolves to a plain colour of the desktop.
        QVERIFY(!IsSystemColor(ColorToRGB(clBtnFace)));
        // clNone passes through ColorToRGB unchanged.
        QCOMPARE(ColorToRGB(clNone), clNone);
    }

    void windows1252RoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = DecodeWindows1252(all);
        QCOMPARE(text[0x80], QChar(0x20AC)); // euro sign
        QCOMPARE(text[0x9F], QChar(0x0178));
        QCOMPARE(text[0xE9], QChar(0x00E9));
        // Every byte decodes and then encodes back to itself. Any character outside the code page
        // makes EncodeWindows1252 return no value.
        QCOMPARE(EncodeWindows1252(text), std::optional<QByteArray>(all));
        QVERIFY(!EncodeWindows1252(u"Grüße \u4E2D"));
        QVERIFY(!EncodeWindows1252(u"\u0100"));
    }

    void extendedFloatIsTenBytes()
    {
        // 1.0 in the x87 format: mantissa 0x8000000000000000, exponent 0x3FFF.
        const auto one = EncodeExtended(1.0L);
        // The ten bytes are little-endian: eight mantissa bytes, then the exponent 0x3FFF, stored
        // as 0xFF, 0x3F.
        const std::uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
        QVERIFY(std::equal(one.begin(), one.end(), expected));
        // Equality is exact, so decoding must give back every bit that was encoded.
        for (long double v : {1.0L, -2.5L, 0.1L, 1e300L, 3.14159265358979323846L})
            QCOMPARE(DecodeExtended(EncodeExtended(v).data()), v);
    }
};

QTEST_GUILESS_MAIN(ColorTextTest)
#include "ColorTextTest.moc"
