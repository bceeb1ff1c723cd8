#include "FontFaces.h"

#include "Font.h"
#include "SymbolMaps.h"

#include <QFontDatabase>
#include <algorithm>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <cmath>

namespace pennaro {

namespace {

struct Alias {
    const char* name;
    const char* family;
};

// Faces with a metric-compatible free counterpart.
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

constexpr const char* kDefaultFamily = "Liberation Sans";

// "Family [Foundry]" -> family and foundry; a plain family has no foundry.
void SplitFoundry(const QString& listed, QString& family, QString& foundry)
{
    const QString t = listed.trimmed();
    const qsizetype open = t.lastIndexOf(QLatin1Char('['));
    if (open > 0 && t.endsWith(QLatin1Char(']'))) {
        family = t.left(open).trimmed();
        foundry = t.mid(open + 1, t.size() - open - 2).trimmed();
    } else {
        family = t;
        foundry.clear();
    }
}

bool Installed(const QString& family)
{
    static const QStringList families = QFontDatabase::families();
    return FamilyListed(family, families);
}

TFontFace Resolve(const QString& name)
{
    TFontFace face;
    if (const SymbolMap* map = SymbolMapForFace(name)) {
        face.symbols = map;
        face.families = map->Families();
        return face;
    }
    const QString trimmed = name.trimmed();
    for (const Alias& a : kAliases) {
        if (trimmed.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0) {
            face.families = {QString::fromLatin1(a.family)};
            break;
        }
    }
    if (face.families.isEmpty())
        face.families = {Installed(trimmed) ? trimmed : QString::fromLatin1(kDefaultFamily)};
    if (face.families.first() != QLatin1String(kDefaultFamily))
        face.families.append(QString::fromLatin1(kDefaultFamily));
    return face;
}

} // namespace

bool FamilyListed(const QString& name, const QStringList& families)
{
    QString family, foundry, listedFamily, listedFoundry;
    SplitFoundry(name, family, foundry);
    if (family.isEmpty())
        return false;
    for (const QString& listed : families) {
        SplitFoundry(listed, listedFamily, listedFoundry);
        if (listedFamily.compare(family, Qt::CaseInsensitive) != 0)
            continue;
        // A listed family without a foundry is made by one foundry only,
        // which the font database does not name here.
        if (foundry.isEmpty() || listedFoundry.isEmpty() || listedFoundry.compare(foundry, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TFontFace ResolveFace(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, TFontFace> cache;
    const QMutexLocker lock(&mutex);
    auto it = cache.constFind(name);
    if (it == cache.constEnd()) {
        // Designs use a handful of faces; a damaged one may name thousands.
        constexpr qsizetype kMostFaces = 256;
        if (cache.size() >= kMostFaces)
            cache.clear();
        it = cache.insert(name, Resolve(name));
    }
    return *it;
}

QFont DrawingFont(const TFont& font, int height)
{
    const TFontFace face = ResolveFace(font.Name());
    QFont f;
    f.setFamilies(face.families);
    const TFontStyles st = font.Style();
    f.setBold(st & (1u << fsBold));
    f.setItalic(st & (1u << fsItalic));
    f.setUnderline(st & (1u << fsUnderline));
    f.setStrikeOut(st & (1u << fsStrikeOut));
    if (font.Pitch() == fpFixed)
        f.setFixedPitch(true);
    // Text is laid out from the sum of the glyphs' advances, without pair
    // kerning, so that widths match the faces the designs were made with.
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    // Whole-pixel advances, as the faces were measured on the screens the
    // designs were made on: a text is as wide as its characters together.
    f.setHintingPreference(QFont::PreferFullHinting);
    // A damaged design can ask for any height; no card needs characters
    // larger than this, and rasterising billion-pixel glyphs would exhaust
    // the machine.
    constexpr int kLargest = 8192;
    height = std::clamp(height, -kLargest, kLargest);
    if (height < 0 || height == 0) {
        f.setPixelSize(std::max(1, height == 0 ? 13 : -height));
    } else {
        // A positive height is the whole cell: find the character height
        // whose ascent and descent add up to it.
        f.setPixelSize(std::max(1, height));
        const QFontMetricsF m(f);
        const double cell = m.ascent() + m.descent();
        if (cell > 0)
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / cell))));
    }
    return f;
}

QString TextForFace(const TFontFace& face, const QString& text)
{
    return face.symbols != nullptr ? face.symbols->Map(text) : text;
}

} // namespace pennaro
