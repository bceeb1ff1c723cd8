/*
 * Converts between the code page and UTF-16 at one unit per byte; only bytes 0x80..0x9F go through
 * the shared table, in both directions.
 */
#include "Windows1252.h"

namespace pennaro {

namespace {
// 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString s;
    // The output is as long as the input, because each byte gives one UTF-16 unit.
    s.resize(bytes.size());
    QChar* out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return s;
}

std::optional<QByteArray> EncodeWindows1252(QStringView s)
{
    QByteArray out;
    out.resize(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t c = s[i].unicode();
        // Units below 0x80 and in 0xA0..0xFF are their own byte; any other unit is looked up in
        // the table, and its position k gives byte 0x80 + k.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == c) {
                found = k;
                break;
            }
        if (found < 0)
            return std::nullopt;
        out[i] = static_cast<char>(0x80 + found);
    }
    return out;
}

} // namespace pennaro
