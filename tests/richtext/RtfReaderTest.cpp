// The RTF reader on what real writers produce and on hostile bytes: the text
// exactly, the runs with their formatting, and a clean refusal where the
// bytes are no document.

#include "richtext/RichFormat.h"
#include "richtext/RtfReader.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace pennaro;

namespace {

// Flattens one stretch of text to the attributes the tests compare, so a run is checked without
// reaching into QTextCharFormat.
struct Run {
    QString text;
    QString font;
    int halfPoints = 0;
    bool bold = false, italic = false, underline = false;
    QColor color; // invalid: automatic
    bool operator==(const Run&) const = default;
};

// Walks every block and fragment in order. Merging also crosses block ends and adds no separator,
// so two paragraphs in the same format run together in one text.
QList<Run> Runs(const QTextDocument& doc)
{
    QList<Run> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            // Foreground is taken only where the format sets it, so an explicit colour and no
            // colour stay apart.
            Run r{frag.text(),
                  RichFontName(f),
                  RichHalfPoints(f),
                  f.fontWeight() >= QFont::DemiBold,
                  f.fontItalic(),
                  f.underlineStyle() != QTextCharFormat::NoUnderline,
                  f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor()};
            // Neighbours of the same format are one run to the reader of a document.
            if (!runs.isEmpty() && runs.last().font == r.font && runs.last().halfPoints == r.halfPoints &&
                runs.last().bold == r.bold && runs.last().italic == r.italic && runs.last().underline == r.underline &&
                runs.last().color == r.color)
                runs.last().text += r.text;
            else
                runs.append(r);
        }
    }
    return runs;
}

// Returns the first run whose text contains the piece, or null; the pointer points into runs and
// is valid only while that list lives.
const Run* RunWith(const QList<Run>& runs, const QString& text)
{
    for (const Run& r : runs)
        if (r.text.contains(text))
            return &r;
    return nullptr;
}

// Uses the first block containing the text and keeps only the horizontal alignment without
// AlignAbsolute, so a left alignment compares equal to Qt::AlignLeft in either form. No match
// gives empty flags.
Qt::Alignment AlignmentOf(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.text().contains(text))
            return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    return {};
}

QByteArray Fixture(const QString& name)
{
    // A missing file yields an empty array rather than an error, which writersText checks for.
    QFile f(qEnvironmentVariable("PENNARO_TEST_DATA") + QStringLiteral("/rtf/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString Read(const QByteArray& rtf, QTextDocument& doc)
{
    // A failed read becomes a marker holding the error, so a QCOMPARE against the expected text
    // prints why the read failed.
    const RtfReadResult r = ReadRtf(rtf, doc);
    if (!r.ok)
        return QStringLiteral("<failed: ") + r.error + QLatin1Char('>');
    return RichPlainText(doc);
}

} // namespace

class RtfReaderTest : public QObject {
    Q_OBJECT
private slots:
    // Each data function feeds the slot of the same name.
    void writersText_data();
    void writersText();
    void pandocFormatting();
    void abiwordFormatting();
    void latexAndPerlFormatting();
    void codePagesAndUnicode_data();
    void codePagesAndUnicode();
    void hostileInput_data();
    void hostileInput();
    void notRtf();
};

void RtfReaderTest::writersText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    // Both pandoc fixtures must give this same text; each paragraph, list items included, ends in
    // a line end, and each bullet is followed by a tab.
    const QString pandoc = QStringLiteral(
        "Anna Kowalska\n"
        "Bold and italic and both, café à la crème for 5 €.\n"
        "Привет, мир. Ελληνικά. 日本語のテキスト.\n"
        "•\tfirst point\n"
        "•\tsecond point\n"
        "Call our office today.\n");
    QTest::newRow("pandoc from Markdown") << "pandoc-markdown.rtf" << pandoc;
    QTest::newRow("pandoc from ODT") << "pandoc-odt.rtf" << pandoc;
    // The AbiWord file ends with two empty paragraphs, hence three line ends in a row.
    QTest::newRow("AbiWord") << "abiword.rtf"
                             << QStringLiteral("Centred bold\nRed right\n"
                                               "Underlined and italic text in a justified paragraph, café, Привет.\n"
                                               "Times eighteen\n\n\n");
    // latex2rtf leaves a space before two of the paragraph ends, and the text must keep it.
    QTest::newRow("latex2rtf") << "latex2rtf.rtf"
                               << QStringLiteral("Anna Kowalska \nSome emphasised text and bold text.\n"
                                                 "A second paragraph with café and naïve. \n");
    QTest::newRow("enscript, no version in the header")
        << "enscript.rtf" << QStringLiteral("Plain text line one\n\tindented after a tab\nlast line\n");
    QTest::newRow("Perl RTF::Writer") << "perl-rtf-writer.rtf"
                                      << QStringLiteral("Perl heading\nBlue courier, café, Привет\n");
}

void RtfReaderTest::writersText()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    const QByteArray rtf = Fixture(file);
    // Fails with the file name when the fixture could not be read.
    QVERIFY2(!rtf.isEmpty(), qPrintable(file));
    QTextDocument doc;
    QCOMPARE(Read(rtf, doc), text);
}

void RtfReaderTest::pandocFormatting()
{
    QTextDocument doc;
    // The read's result is not checked; a failed read leaves an empty document, and the QVERIFY on
    // the first lookup fails.
    Read(Fixture(QStringLiteral("pandoc-markdown.rtf")), doc);
    const QList<Run> runs = Runs(doc);
    const Run* heading = RunWith(runs, QStringLiteral("Anna Kowalska"));
    QVERIFY(heading);
    QCOMPARE(heading->font, QStringLiteral("Helvetica"));
    // 36 half-points is 18 points for the heading, against 24, or 12 points, for the body below.
    QCOMPARE(heading->halfPoints, 36);
    QVERIFY(heading->bold);
    const Run* bold = RunWith(runs, QStringLiteral("Bold"));
    QVERIFY(bold && bold->bold && !bold->italic);
    QCOMPARE(bold->halfPoints, 24);
    const Run* italic = RunWith(runs, QStringLiteral("italic"));
    QVERIFY(italic && italic->italic && !italic->bold);
    const Run* both = RunWith(runs, QStringLiteral("both"));
    QVERIFY(both && both->bold && both->italic);
    const Run* link = RunWith(runs, QStringLiteral("our office"));
    QVERIFY(link && link->underline);
    // The underline must end with the link text: the run holding today. is plain.
    const Run* after = RunWith(runs, QStringLiteral(" today."));
    QVERIFY(after && !after->underline);
}

void RtfReaderTest::abiwordFormatting()
{
    QTextDocument doc;
    Read(Fixture(QStringLiteral("abiword.rtf")), doc);
    QCOMPARE(AlignmentOf(doc, QStringLiteral("Centred bold")), Qt::AlignHCenter);
    QCOMPARE(AlignmentOf(doc, QStringLiteral("Red right")), Qt::AlignRight);
    QCOMPARE(AlignmentOf(doc, QStringLiteral("Underlined")), Qt::AlignJustify);
    QCOMPARE(AlignmentOf(doc, QStringLiteral("Times eighteen")), Qt::AlignLeft);
    const QList<Run> runs = Runs(doc);
    const Run* red = RunWith(runs, QStringLiteral("Red right"));
    QVERIFY(red);
    QCOMPARE(red->color, QColor(255, 0, 0));
    const Run* times = RunWith(runs, QStringLiteral("Times eighteen"));
    QVERIFY(times);
    QCOMPARE(times->font, QStringLiteral("Times New Roman"));
    // Eighteen points, stored as 36 half-points.
    QCOMPARE(times->halfPoints, 36);
    const Run* underlined = RunWith(runs, QStringLiteral("Underlined"));
    QVERIFY(underlined && underlined->underline);
    // The words between the underlined and the italic text are plain, so the underline does not
    // carry into the next run.
    QVERIFY(!RunWith(runs, QStringLiteral(" and "))->underline);
}

void RtfReaderTest::latexAndPerlFormatting()
{
    QTextDocument latex;
    Read(Fixture(QStringLiteral("latex2rtf.rtf")), latex);
    QCOMPARE(AlignmentOf(latex, QStringLiteral("Anna Kowalska")), Qt::AlignHCenter);
    QCOMPARE(AlignmentOf(latex, QStringLiteral("Some")), Qt::AlignJustify);
    const QList<Run> l = Runs(latex);
    QVERIFY(RunWith(l, QStringLiteral("Anna"))->bold);
    QVERIFY(RunWith(l, QStringLiteral("emphasised"))->italic);
    // 20 half-points, a 10-point body.
    QCOMPARE(RunWith(l, QStringLiteral("Some"))->halfPoints, 20);
    QCOMPARE(RunWith(l, QStringLiteral("Some"))->font, QStringLiteral("Times New Roman"));
    // \fi300: a first-line indent of 300 twips.
    for (QTextBlock b = latex.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(QLatin1String("A second")))
            QCOMPARE(PixelsToTwips(b.blockFormat().textIndent()), 300);

    QTextDocument perl;
    Read(Fixture(QStringLiteral("perl-rtf-writer.rtf")), perl);
    QCOMPARE(AlignmentOf(perl, QStringLiteral("Perl heading")), Qt::AlignHCenter);
    const QList<Run> p = Runs(perl);
    QVERIFY(RunWith(p, QStringLiteral("Perl heading"))->bold);
    const Run* blue = RunWith(p, QStringLiteral("Blue courier"));
    QVERIFY(blue && !blue->bold);
    QCOMPARE(blue->font, QStringLiteral("Courier New"));
    QCOMPARE(blue->color, QColor(0, 0, 255));
}

void RtfReaderTest::codePagesAndUnicode_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // With \ansi and no \ansicpg, hex escapes are read as Windows-1252: \'80 becomes the euro
    // sign, \'93 and \'94 curly quotes.
    QTest::newRow("Windows-1252 escapes") << QByteArray(R"({\rtf1\ansi caf\'e9 \'80 \'93q\'94})")
                                          << QStringLiteral("café € “q”");
    // Each font's \fcharset decides how its hex escapes are read: the bytes under \f1 come out
    // Cyrillic, \f0 goes back to the document's code page for é, and \f2 gives Greek.
    QTest::newRow("the font's charset") << QByteArray(
        R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}{\f2\fcharset161 Arial Greek;}})"
        R"(\f1 \'cf\'f0\'e8\f0  \'e9 \f2 \'e1\'e2})")
        << QStringLiteral("При é αβ");
    // A charset 128 font takes two escaped bytes per character, so four escapes make two
    // characters.
    QTest::newRow("double-byte charset") << QByteArray(
        R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0 \'93\'fa\'96\'7b})")
        << QStringLiteral("日本");
    // Bytes above 127 without escapes are read in the code page that \ansicpg names.
    QTest::newRow("raw 8-bit bytes in the document's code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8\xe2\xe5\xf2}") << QStringLiteral("Привет");
    QTest::newRow("Unicode with its fallback skipped")
        << QByteArray(R"({\rtf1\ansi\uc1 \u1055?\u1088\'3f {\uc2\u26085\'93\'fa}\u8364\'80})")
        << QStringLiteral("Пр 日€");
    QTest::newRow("negative code units and surrogate pairs")
        << QByteArray(R"({\rtf1\uc0 \u-257\u-10179\u-8704})") << QString(QChar(0xFEFF)) + QString::fromUtf8("\xf0\x9f\x98\x80");
    // The Symbol font, charset 2, maps \'b7 to a bullet, so list text written in it reads as a
    // bullet and a tab.
    QTest::newRow("a pictogram face's codes") << QByteArray(
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f3\fcharset2 Symbol;}}{\listtext\f3 \'b7\tab}\f0 item\par})")
        << QStringLiteral("•\titem\n");
    QTest::newRow("symbol words") << QByteArray(
        R"({\rtf1 \bullet\endash\emdash\lquote\rquote\ldblquote\rdblquote a\~b\_c\{\}\\})")
        << QStringLiteral("•–—‘’“”a\u00a0b\u2011c{}\\");
    // Starred destinations, the info, stylesheet and header groups, pictures, field instructions
    // and hidden text under \v vanish, and an unknown word with its number is ignored; of the
    // field only its result, 7, is kept.
    QTest::newRow("destinations, unknown words and fields") << QByteArray(
        R"({\rtf1{\*\generator Word;}{\info{\title T}}{\stylesheet{\s0 Normal;}}\frobnicate42 A{\*\unknown hidden})"
        R"({\field{\*\fldinst PAGE}{\fldrslt 7}}{\pict\pngblip 89504e47}B{\v secret}C{\header H}\par})")
        << QStringLiteral("A7BC\n");
    // \bin4 and its space delimiter are followed by four raw bytes, }}{ and a space, which are
    // skipped as data; read as syntax they would close the groups early. The next brace then ends
    // the picture group, leaving X and Y.
    QTest::newRow("binary data is no text") << QByteArray("{\\rtf1 X{\\pict\\bin4 }}{ }Y}") << QStringLiteral("XY");
    // A backslash before a newline ends a paragraph like \par; the final paragraph, with no end
    // mark, has no line end after it.
    QTest::newRow("line, tab and paragraph ends")
        << QByteArray("{\\rtf1 a\\line b\\tab c\\par\\par d\\\n e}") << QStringLiteral("a\nb\tc\n\nd\n e");
    QTest::newRow("control characters and objects show nothing")
        << QByteArray(R"({\rtf1\uc0 a\u1\u8233 c\u65532 d\'07})") << QStringLiteral("a\ncd");
    // Cells in a row are joined by a tab and \row ends the line, with no tab after the last cell.
    QTest::newRow("table cells") << QByteArray(R"({\rtf1\trowd\cellx1000\cellx2000 \intbl A\cell B\cell\row C\par})")
                                 << QStringLiteral("A\tB\nC\n");
}

void RtfReaderTest::codePagesAndUnicode()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    QCOMPARE(Read(rtf, doc), text);
}

void RtfReaderTest::hostileInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    // 100000 groups opened and never closed must be refused outright, leaving nothing in the
    // document.
    QByteArray deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        deep += '{';
    deep += "x";
    QTest::newRow("groups nested without end") << deep << false << QString();
    // 200 groups inside the document's own, 201 levels in all, still read, so the depth limit lies
    // between this row and the one above.
    QByteArray nested = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i)
        nested += '{';
    nested += "deep";
    for (int i = 0; i < 200; ++i)
        nested += '}';
    nested += "}";
    QTest::newRow("nesting within the limit") << nested << true << QStringLiteral("deep");
    QTest::newRow("huge numbers") << QByteArray(R"({\rtf1\fs99999999999999999999 a\f-99999999999999 b\uc999999 \u99999999c})")
                                  << true << QStringLiteral("ab");
    // A control word of 100000 letters is dropped whole, together with its space delimiter.
    QTest::newRow("a word longer than any") << QByteArray("{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}") << true
                                            << QStringLiteral("ab");
    // A \' without valid hex digits is dropped and its characters stay as text; the trailing
    // backslash and the missing closing brace are both tolerated.
    QTest::newRow("broken escapes and a bare backslash")
        << QByteArray("{\\rtf1 a\\'zz\\'4 b\\") << true << QStringLiteral("azz4 b");
    // 20000 fonts and 20000 colours; selecting font and colour 19999 must still leave the text
    // readable.
    QByteArray fonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 20000; ++i)
        fonts += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    fonts += "}{\\colortbl";
    for (int i = 0; i < 20000; ++i)
        fonts += "\\red1;";
    fonts += "}\\f19999\\cf19999 z}";
    QTest::newRow("tables beyond their limits") << fonts << true << QStringLiteral("z");
    // A \bin length near the int maximum runs past the input; the bytes after it are not text, and
    // the read still succeeds with a.
    QTest::newRow("binary data running past the end") << QByteArray("{\\rtf1 a\\bin2147483647 xyz}") << true
                                                      << QStringLiteral("a");
    // Text after the document's closing brace is ignored, however many extra braces come first.
    QTest::newRow("closing more groups than were opened") << QByteArray("{\\rtf1 a}}}}b") << true
                                                          << QStringLiteral("a");
}

void RtfReaderTest::hostileInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QTextDocument doc;
    const RtfReadResult r = ReadRtf(rtf, doc);
    QCOMPARE(r.ok, ok);
    // A refused read must give an error and leave the document empty.
    if (ok)
        QCOMPARE(RichPlainText(doc), text);
    else
        QVERIFY(!r.error.isEmpty() && doc.isEmpty());
}

void RtfReaderTest::notRtf()
{
    // One document is reused for empty input, plain text, a header cut short and PNG bytes; each
    // must be refused with an error naming RTF.
    QTextDocument doc;
    for (const QByteArray& bytes : {QByteArray(), QByteArray("plain text"), QByteArray("{\\rt"),
                                    QByteArray("\x89PNG\r\n\x1a\n")}) {
        const RtfReadResult r = ReadRtf(bytes, doc);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains(QLatin1String("RTF")));
    }
    // Spaces and line ends before {\rtf still count as RTF.
    QVERIFY(LooksLikeRtf("  \r\n{\\rtf"));
}

QTEST_MAIN(RtfReaderTest)
#include "RtfReaderTest.moc"
