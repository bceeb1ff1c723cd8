/*
 * Writes a QTextDocument as RTF in two passes over its own state. Run first turns every block into
 * body text, and CharProps fills the font and colour tables as runs name them. Only then are the
 * header, the font table, the colour table and the saved body joined, because RTF needs the tables
 * before the text that refers to them by number. A Writer is built for one call of WriteRtf: its
 * tables and body only grow, so running it twice on one object would append the document again.
 */
#include "RtfWriter.h"

#include "RichFormat.h"
#include "platform/Windows1252.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <vector>

namespace pennaro {

namespace {

class Writer {
public:
    explicit Writer(const QTextDocument& doc) : doc_(doc) {}

    QByteArray Run()
    {
        // The tables come first in the file, so the body is written first.
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
            // An empty paragraph without a mark after the last mark is no
            // paragraph at all: the document simply ends there.
            if (!block.next().isValid() && block != doc_.begin() && block.length() <= 1 && RichOpenEnd(doc_))
                break;
            Block(block);
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        // Every \fN in the body points into this table, and the header's \deff0 names entry 0, so
        // the table is never written empty.
        if (fonts_.empty())
            FontIndex(QStringLiteral("Arial"));
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset0 ";
            AppendText(out, fonts_[i], false);
            out += ";}";
        }
        // The lone ';' is entry 0, the automatic colour, so the first real colour is \cf1 or
        // \highlight1.
        out += "}\n{\\colortbl;";
        for (const QColor& c : colors_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ';';
        out += "}\n";
        out += body_;
        out += "}\n";
        return out;
    }

private:
    // Fonts are numbered in the order runs first use them. A name seen again gets its old number,
    // so each name appears once in \fonttbl.
    int FontIndex(const QString& name)
    {
        const auto it = fontIndex_.constFind(name);
        if (it != fontIndex_.constEnd())
            return *it;
        const int i = static_cast<int>(fonts_.size());
        fonts_.push_back(name);
        fontIndex_.insert(name, i);
        return i;
    }

    int ColorIndex(const QColor& c)
    {
        // Alpha is masked off, so colours that differ only in transparency share one entry. A
        // half-transparent red and an opaque red both become one red entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        const auto it = colorIndex_.constFind(rgb);
        if (it != colorIndex_.constEnd())
            return *it;
        colors_.push_back(QColor::fromRgb(rgb));
        // The index is taken after push_back, so it is one past the vector position. For example,
        // the first colour pushed gets index 1, matching its place after the automatic entry in
        // \colortbl.
        const int i = static_cast<int>(colors_.size()); // entry 0 is the automatic colour
        colorIndex_.insert(rgb, i);
        return i;
    }

    // The character formatting of a run, after \plain.
    QByteArray CharProps(const QTextCharFormat& f)
    {
        // A format without a font or size still writes one: Arial at 24 half-points, which is 12
        // pt, so a reader never falls back to a default of its own.
        QString name = RichFontName(f);
        if (name.isEmpty())
            name = QStringLiteral("Arial");
        int halfPoints = RichHalfPoints(f);
        if (halfPoints <= 0)
            halfPoints = 24;
        QByteArray p = "\\f" + QByteArray::number(FontIndex(name)) + "\\fs" + QByteArray::number(halfPoints);
        // Any weight from DemiBold up is written as \b. RTF only has on or off here, so a weight
        // of 600 and one of 900 both come out bold.
        if (f.fontWeight() >= QFont::DemiBold)
            p += "\\b";
        if (f.fontItalic())
            p += "\\i";
        if (f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline) {
            switch (f.underlineStyle()) {
            case QTextCharFormat::DashUnderline: p += "\\uldash"; break;
            case QTextCharFormat::DotLine: p += "\\uld"; break;
            case QTextCharFormat::DashDotLine: p += "\\uldashd"; break;
            case QTextCharFormat::DashDotDotLine: p += "\\uldashdd"; break;
            case QTextCharFormat::WaveUnderline: p += "\\ulwave"; break;
            default: p += "\\ul"; break;
            }
        }
        if (f.fontStrikeOut())
            p += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            p += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            p += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            p += "\\cf" + QByteArray::number(ColorIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            p += "\\highlight" + QByteArray::number(ColorIndex(f.background().color()));
        return p;
    }

    // Emits nothing when the value rounds to zero twips, so paragraphs without an indent or
    // spacing stay free of words like \li0.
    static QByteArray Twips(const char* word, double pixels)
    {
        const int twips = PixelsToTwips(pixels);
        return twips == 0 ? QByteArray() : QByteArray(word) + QByteArray::number(twips);
    }

    void Block(const QTextBlock& block)
    {
        const QTextBlockFormat bf = block.blockFormat();
        // \pard resets the paragraph properties, so nothing carries over from the previous
        // paragraph.
        body_ += "\\pard";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignJustify)
            body_ += "\\qj";
        else if (a & Qt::AlignHCenter)
            body_ += "\\qc";
        else if (a & Qt::AlignRight)
            body_ += "\\qr";
        body_ += Twips("\\li", bf.leftMargin());
        body_ += Twips("\\ri", bf.rightMargin());
        body_ += Twips("\\fi", bf.textIndent());
        body_ += Twips("\\sb", bf.topMargin());
        body_ += Twips("\\sa", bf.bottomMargin());
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // 100 % is RTF's default and is omitted. Otherwise the percentage is scaled to 240ths:
            // 150 % gives \sl360\slmult1, a multiple of single spacing.
            if (bf.lineHeight() != 100)
                body_ += "\\sl" + QByteArray::number(qRound(bf.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            body_ += "\\sl" + QByteArray::number(PixelsToTwips(bf.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            // A negative \sl means exactly this height. The positive \sl above means at least this
            // height.
            body_ += "\\sl-" + QByteArray::number(PixelsToTwips(bf.lineHeight())) + "\\slmult0";
            break;
        default: break;
        }
        // The paragraph mark carries the paragraph's own font, which sets the
        // height of an empty paragraph.
        body_ += "\\plain" + CharProps(block.charFormat()) + ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || frag.length() == 0)
                continue;
            // Each fragment sits in its own group and starts from \plain, so its formatting ends
            // at the closing brace and never leaks into the next run. The space ends the last
            // control word before the text.
            body_ += "{\\plain" + CharProps(frag.charFormat()) + ' ';
            AppendText(body_, frag.text(), true);
            body_ += '}';
        }
        // Only the final paragraph of an open-ended document goes without \par, matching the block
        // Run stops before.
        if (block.next().isValid() || !RichOpenEnd(doc_))
            body_ += "\\par";
        body_ += '\n';
    }

    // Text as RTF: 7-bit characters as they are, the rest as Unicode with a
    // Windows-1252 byte or a question mark for readers without Unicode.
    static void AppendText(QByteArray& out, const QString& text, bool body)
    {
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            // These three characters are RTF syntax and must be escaped even inside font names.
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += static_cast<char>(u);
            } else if (u >= 0x20 && u < 0x7F) {
                out += static_cast<char>(u);
            } else if (body && u == '\t') {
                out += "\\tab ";
            } else if (body && (u == QChar::LineSeparator || u == '\n' || u == '\r' || u == QChar::ParagraphSeparator)) {
                out += "\\line ";
            } else if (body && u == 0x00A0) {
                out += "\\~";
            } else if (body && u == 0x00AD) {
                out += "\\-";
            } else if (body && u == 0x2011) {
                out += "\\_";
            } else if (u < 0x20 || u == 0x7F || u == QChar::ObjectReplacementCharacter) {
                // control characters and embedded objects have no text
            } else {
                out += "\\u" + QByteArray::number(static_cast<int>(static_cast<std::int16_t>(u)));
                const auto byte = EncodeWindows1252(QStringView(&ch, 1));
                if (byte && !byte->isEmpty() && static_cast<unsigned char>(byte->at(0)) >= 0x80) {
                    static const char kHex[] = "0123456789abcdef";
                    const unsigned char b = static_cast<unsigned char>(byte->at(0));
                    out += "\\'";
                    out += kHex[b >> 4];
                    out += kHex[b & 15];
                } else {
                    out += '?';
                }
            }
        }
    }

    // Only a reference is held: the document must outlive the Writer.
    const QTextDocument& doc_;
    QByteArray body_;
    // The position in fonts_ is the \fN number, and fontIndex_ maps a name back to it.
    std::vector<QString> fonts_;
    QHash<QString, int> fontIndex_;
    // colors_[i] is written as \colortbl entry i + 1. colorIndex_ maps a masked RGB value to that
    // entry number.
    std::vector<QColor> colors_;
    QHash<QRgb, int> colorIndex_;
};

} // namespace

QByteArray WriteRtf(const QTextDocument& doc)
{
    return Writer(doc).Run();
}

} // namespace pennaro
