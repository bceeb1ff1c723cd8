/*
 * Keeps each run's face name and half-point size as properties of its own on the character format,
 * and turns them into what Qt draws: the resolved families and a whole pixel size at the screen's
 * pixels per inch. A format that lacks those properties is read back from Qt's family list and its
 * point or pixel size. NormalizeRichFonts rewrites every paragraph format and every run through
 * SetRichFont. The file also builds the plain text, honouring the open-end flag kept on the root
 * frame, and converts between twips and pixels.
 */
#include "RichFormat.h"

#include "platform/FontFaces.h"
#include "platform/Numeric.h"
#include "platform/Screen.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>

namespace pennaro {

QString RichFontName(const QTextCharFormat& f)
{
    const QVariant own = f.property(kRichFontNameProperty);
    // The stored name wins over the family list. An empty result means no face is known, and
    // callers then substitute a default.
    if (own.isValid())
        return own.toString();
    const QVariant families = f.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty())
            return list.first();
    }
    return QString();
}

int RichHalfPoints(const QTextCharFormat& f)
{
    const QVariant own = f.property(kRichHalfPointsProperty);
    // A stored size is returned as it is; only sizes taken from Qt's own format are rounded and
    // clamped. For example, 10.5 points gives 21, and 16 pixels at 96 pixels per inch gives 16 ×
    // 144 / 96 = 24. Zero means no size is known.
    if (own.isValid())
        return own.toInt();
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return std::clamp(Round(f.fontPointSize() * 2), kMinHalfPoints, kMaxHalfPoints);
    if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        return std::clamp(MulDiv(f.intProperty(QTextFormat::FontPixelSize), 144, PixelsPerInch()), kMinHalfPoints,
                          kMaxHalfPoints);
    return 0;
}

void SetRichFont(QTextCharFormat& f, const QString& name, int halfPoints)
{
    // Clamped first, so the stored size and the drawn size agree.
    halfPoints = std::clamp(halfPoints, kMinHalfPoints, kMaxHalfPoints);
    f.setProperty(kRichFontNameProperty, name);
    f.setProperty(kRichHalfPointsProperty, halfPoints);
    f.setFontFamilies(ResolveFace(name).families);
    // The point size is cleared so the pixel size alone sets the drawn size. For example, 24 half
    // points at 96 pixels per inch gives 24 × 96 / 144 = 16 pixels, and a size too small to reach
    // one pixel still gets 1.
    f.clearProperty(QTextFormat::FontPointSize);
    f.setProperty(QTextFormat::FontPixelSize, std::max(1, MulDiv(halfPoints, PixelsPerInch(), 144)));
    f.setFontKerning(false);
    f.setFontStyleStrategy(QFont::PreferOutline);
    f.setFontHintingPreference(QFont::PreferFullHinting);
}

namespace {

void Normalize(QTextCharFormat& f, const QString& defaultName, int defaultHalfPoints)
{
    QString name = RichFontName(f);
    if (name.isEmpty())
        name = defaultName;
    int halfPoints = RichHalfPoints(f);
    // An empty name or a size of zero or less takes the default. Formats that are already complete
    // are rewritten too, so their drawing properties match the stored face and size.
    if (halfPoints <= 0)
        halfPoints = defaultHalfPoints;
    SetRichFont(f, name, halfPoints);
}

} // namespace

void NormalizeRichFonts(QTextDocument& doc, const QString& defaultName, int defaultHalfPoints)
{
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        // The paragraph's own character format is normalized separately from its runs.
        QTextCharFormat blockChar = block.charFormat();
        Normalize(blockChar, defaultName, defaultHalfPoints);
        cursor.setBlockCharFormat(blockChar);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QTextCharFormat f = frag.charFormat();
            Normalize(f, defaultName, defaultHalfPoints);
            cursor.setPosition(frag.position());
            // Each fragment is selected and given its normalized format. setCharFormat replaces
            // the whole format, so the point size that SetRichFont cleared stays cleared.
            cursor.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(f);
        }
    }
}

QString RichPlainText(const QTextDocument& doc)
{
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        // Soft line breaks become newlines, and tabs pass through unchanged. Paragraphs "a" and
        // "b" give "a\nb\n", or "a\nb" when the end is open.
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        out += text;
        if (block.next().isValid() || !RichOpenEnd(doc))
            out += QLatin1Char('\n');
    }
    return out;
}

bool RichOpenEnd(const QTextDocument& doc)
{
    return doc.rootFrame()->frameFormat().boolProperty(kRichOpenEndProperty);
}

void SetRichOpenEnd(QTextDocument& doc, bool open)
{
    QTextFrameFormat f = doc.rootFrame()->frameFormat();
    // Returns early when the flag is unchanged. Setting it to false clears the property instead of
    // storing false; an absent property reads back as false all the same.
    if (f.boolProperty(kRichOpenEndProperty) == open)
        return;
    if (open)
        f.setProperty(kRichOpenEndProperty, true);
    else
        f.clearProperty(kRichOpenEndProperty);
    doc.rootFrame()->setFrameFormat(f);
}

double TwipsToPixels(double twips)
{
    // There are 1440 twips to the inch, so 1440 twips at 96 pixels per inch is 96 pixels, and 10
    // pixels converts back to 150 twips.
    return twips * PixelsPerInch() / 1440.0;
}

int PixelsToTwips(double pixels)
{
    return Round(pixels * 1440.0 / PixelsPerInch());
}

} // namespace pennaro
