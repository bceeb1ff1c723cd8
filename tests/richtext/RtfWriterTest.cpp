// Our RTF writer against our reader: a document formatted as the editor
// formats it comes back with the same text and formatting, and writing what
// was read gives the same bytes again.

#include "richtext/RichFormat.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace pennaro;

namespace {

// Everything the writer promises to keep, one line per run and paragraph.
QStringList Describe(const QTextDocument& doc)
{
    // Walks every block, then every fragment within it. Lengths go through PixelsToTwips, so both
    // documents are compared in twips.
    QStringList out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        // The mask keeps only the horizontal bits and drops AlignAbsolute, so AlignRight prints
        // the same with or without it. A proportional line height prints as its rounded percent
        // (150 for the justified paragraph); other types print in twips.
        out << QStringLiteral("paragraph align=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 line=%7/%8")
                   .arg(int(b.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute))
                   .arg(PixelsToTwips(b.leftMargin()))
                   .arg(PixelsToTwips(b.rightMargin()))
                   .arg(PixelsToTwips(b.textIndent()))
                   .arg(PixelsToTwips(b.topMargin()))
                   .arg(PixelsToTwips(b.bottomMargin()))
                   .arg(b.lineHeightType())
                   .arg(b.lineHeightType() == QTextBlockFormat::ProportionalHeight ? qRound(b.lineHeight())
                                                                                   : PixelsToTwips(b.lineHeight()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Bold means any weight from DemiBold up. A colour that isn't set prints "auto" or
            // "none", which is distinct from an explicit black or transparent.
            out << QStringLiteral("  [%1] %2 %3 b%4 i%5 u%6 s%7 v%8 fg=%9 bg=%10")
                       .arg(it.fragment().text(), RichFontName(f))
                       .arg(RichHalfPoints(f))
                       .arg(f.fontWeight() >= QFont::DemiBold)
                       .arg(f.fontItalic())
                       .arg(int(f.underlineStyle()))
                       .arg(f.fontStrikeOut())
                       .arg(int(f.verticalAlignment()))
                       .arg(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                                       : QStringLiteral("auto"))
                       .arg(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name()
                                                                       : QStringLiteral("none"));
        }
    }
    return out;
}

// Sizes are in half-points: 20 is 10 pt, 36 is 18 pt.
QTextCharFormat Format(const QString& font, int halfPoints)
{
    QTextCharFormat f;
    SetRichFont(f, font, halfPoints);
    return f;
}

// A document as the editor makes one: fonts and sizes from its lists, the
// style buttons, colours and the four alignments.
void EditorDocument(QTextDocument& doc)
{
    // The first paragraph is centred, with plain as its own char format. Its text holds a
    // backslash and braces, which RTF must escape, plus Cyrillic, CJK, accented Latin, the euro
    // sign and an emoji outside the BMP, which QString stores as a surrogate pair.
    QTextCursor c(&doc);
    QTextCharFormat plain = Format(QStringLiteral("Arial"), 20);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    c.setBlockCharFormat(plain);
    QTextCharFormat bold = Format(QStringLiteral("Times New Roman"), 36);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Anna Kowalska"), bold);
    c.insertText(QStringLiteral(" \\ {braces} "), plain);
    QTextCharFormat italic = Format(QStringLiteral("Courier New"), 12);
    italic.setFontItalic(true);
    italic.setFontUnderline(true);
    italic.setForeground(QColor(0x12, 0x34, 0x56));
    c.insertText(QStringLiteral("Привет, 日本, café €, 😀"), italic);

    // A hanging indent: left margin 720 twips with the first line pulled back 360.
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setLeftMargin(TwipsToPixels(720));
    right.setTextIndent(TwipsToPixels(-360));
    right.setBottomMargin(TwipsToPixels(120));
    c.insertBlock(right, plain);
    QTextCharFormat marked = plain;
    marked.setBackground(QColor(Qt::yellow));
    marked.setFontStrikeOut(true);
    c.insertText(QStringLiteral("a\tb"), marked);
    // A line separator breaks the line inside the paragraph without starting a new block.
    c.insertText(QString(QChar(QChar::LineSeparator)) + QStringLiteral("next line"), plain);
    QTextCharFormat super = plain;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), super);

    QTextBlockFormat justify;
    justify.setAlignment(Qt::AlignJustify);
    justify.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    // The justified block gets no text. The next insertBlock makes block 3, whose block char
    // format is 48 half-points (24 pt), and "end" is then inserted in it as plain.
    c.insertBlock(justify, plain);
    c.insertBlock(QTextBlockFormat(), Format(QStringLiteral("Arial"), 48)); // an empty paragraph keeps its size
    c.insertText(QStringLiteral("end"), plain);
}

} // namespace

class RtfWriterTest : public QObject {
    Q_OBJECT
private slots:
    void editorDocumentRoundTrips();
    void writtenBytesAreStable();
    void openEndStaysOpen();
    void rtfForOtherReaders();
};

// Describe does not show a block's own char format, so block 3's is checked on its own after the
// run-by-run comparison.
void RtfWriterTest::editorDocumentRoundTrips()
{
    QTextDocument doc;
    EditorDocument(doc);
    const QByteArray rtf = WriteRtf(doc);
    QTextDocument back;
    const RtfReadResult r = ReadRtf(rtf, back);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(Describe(back), Describe(doc));
    QCOMPARE(RichPlainText(back), RichPlainText(doc));
    // The empty paragraph's own size survives, so its height does.
    QCOMPARE(RichHalfPoints(back.findBlockByNumber(3).charFormat()), 48);
}

// Reading must keep all that the writer emits, since the second write has to match the first byte
// for byte.
void RtfWriterTest::writtenBytesAreStable()
{
    QTextDocument doc;
    EditorDocument(doc);
    const QByteArray first = WriteRtf(doc);
    QTextDocument back;
    QVERIFY(ReadRtf(first, back).ok);
    QCOMPARE(WriteRtf(back), first);
}

void RtfWriterTest::openEndStaysOpen()
{
    // Covers text with and without a closing \par, a doubled \par and an empty document. Writing
    // what was read and reading it again must keep the plain text, so no trailing paragraph is
    // added or lost.
    for (const QByteArray& in : {QByteArray("{\\rtf1 one\\par two}"), QByteArray("{\\rtf1 one\\par two\\par}"),
                                 QByteArray("{\\rtf1 one\\par\\par}"), QByteArray("{\\rtf1}")}) {
        QTextDocument doc;
        QVERIFY(ReadRtf(in, doc).ok);
        QTextDocument back;
        QVERIFY(ReadRtf(WriteRtf(doc), back).ok);
        QCOMPARE(RichPlainText(back), RichPlainText(doc));
    }
}

void RtfWriterTest::rtfForOtherReaders()
{
    QTextDocument doc;
    EditorDocument(doc);
    const QByteArray rtf = WriteRtf(doc);
    // 7-bit only, a version in the header, every group closed.
    for (const char ch : rtf)
        QVERIFY(static_cast<unsigned char>(ch) < 0x80);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // Escaped braces are literal text, so they are subtracted before the open and close counts are
    // compared.
    QCOMPARE(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    // Characters beyond Windows-1252 carry a fallback for readers without
    // Unicode; those in it carry their byte.
    QVERIFY(rtf.contains("\\u1055?"));
    // é is 233 and carries its Windows-1252 byte e9 as the fallback.
    QVERIFY(rtf.contains("caf\\u233\\'e9"));
    // Values above 32767 are written as signed 16-bit. The emoji U+1F600 is the surrogate pair
    // D83D DE00, which is 55357 and 56832, written as -10179 and -8704.
    QVERIFY(rtf.contains("\\u-10179?\\u-8704?"));
    // Times New Roman is expected as font 1 in the table, with family \fnil and charset 0.
    QVERIFY(rtf.contains("{\\f1\\fnil\\fcharset0 Times New Roman;}"));
}

QTEST_MAIN(RtfWriterTest)
#include "RtfWriterTest.moc"
