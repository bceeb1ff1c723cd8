/*
 * Builds one SymbolMap per listed face on the first lookup and fills each from a tab-separated
 * resource. Lookup folds the private-use form onto codes 0x20..0xFF and indexes the 224-entry
 * table, and Map applies it to each character. The maps live until exit, so the pointers handed
 * out stay valid.
 */
#include "SymbolMaps.h"

#include <QFile>
#include <QTextStream>
#include <memory>
#include <vector>

namespace pennaro {

namespace {

struct FaceTable {
    const char* face;
    const char* resource;
    bool symbolFallback; // the mathematical Symbol face prefers other fonts after Symbola
};

constexpr FaceTable kFaces[] = {
    {"Wingdings", ":/symbol-maps/wingdings.tsv", false},
    {"Wingdings 2", ":/symbol-maps/wingdings2.tsv", false},
    {"Wingdings 3", ":/symbol-maps/wingdings3.tsv", false},
    {"Webdings", ":/symbol-maps/webdings.tsv", false},
    {"Symbol", ":/symbol-maps/symbol.tsv", true},
};

// "0x21<TAB>U+1F589<TAB>NAME" lines; '#' starts a comment line.
void LoadTable(const QString& resource, std::array<char32_t, 224>& table)
{
    QFile file(resource);
    // A missing or unreadable resource leaves the table all zeros, so every code of that face maps
    // to nothing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        // Lines with fewer than two columns or without the U+ prefix are skipped; the name column
        // is never read.
        if (cols.size() < 2 || !cols[1].startsWith(QLatin1String("U+")))
            continue;
        bool okCode = false, okChar = false;
        const uint code = cols[0].toUInt(&okCode, 16);
        const uint ch = cols[1].mid(2).toUInt(&okChar, 16);
        // Codes outside 0x20..0xFF are dropped, and a later line for the same code overwrites the
        // earlier one; 0x21 lands in slot 1.
        if (okCode && okChar && code >= 0x20 && code <= 0xFF)
            table[code - 0x20] = ch;
    }
}

} // namespace

char32_t SymbolMap::Lookup(char32_t code) const
{
    // For example, U+F041 becomes 0x41 and reads slot 0x21.
    if (code >= 0xF020 && code <= 0xF0FF)
        code -= 0xF000;
    if (code < 0x20 || code > 0xFF)
        return 0;
    return table_[code - 0x20];
}

QString SymbolMap::Map(QStringView text) const
{
    QString out;
    // Twice the length, because a mapped character above U+FFFF takes two UTF-16 units.
    out.reserve(text.size() * 2);
    for (const char32_t c : text.toUcs4()) {
        const char32_t m = Lookup(c);
        if (m != 0)
            out.append(QString::fromUcs4(&m, 1));
    }
    return out;
}

const SymbolMap* SymbolMapForFace(QStringView face)
{
    // The lambda runs once, on the first call, and loads all five tables then.
    static const std::vector<std::unique_ptr<SymbolMap>> maps = [] {
        std::vector<std::unique_ptr<SymbolMap>> v;
        for (const FaceTable& f : kFaces) {
            auto m = std::make_unique<SymbolMap>();
            m->face_ = QString::fromLatin1(f.face);
            // Symbola alone has every symbol of every table, so a face's
            // symbols come from one design; the rest only matter without it.
            // No colour font is ever on the list.
            m->families_ = f.symbolFallback
                               ? QStringList{QStringLiteral("Symbola"), QStringLiteral("DejaVu Sans"),
                                             QStringLiteral("Noto Sans Math"), QStringLiteral("Noto Sans Symbols2")}
                               : QStringList{QStringLiteral("Symbola"), QStringLiteral("Noto Sans Symbols2"),
                                             QStringLiteral("Noto Sans Symbols"), QStringLiteral("DejaVu Sans")};
            LoadTable(QString::fromLatin1(f.resource), m->table_);
            v.push_back(std::move(m));
        }
        return v;
    }();
    // Surrounding whitespace is ignored, so " symbol " finds the Symbol map; an unknown name gives
    // null.
    const QStringView trimmed = face.trimmed();
    for (const auto& m : maps)
        if (trimmed.compare(m->FaceName(), Qt::CaseInsensitive) == 0)
            return m.get();
    return nullptr;
}

} // namespace pennaro
