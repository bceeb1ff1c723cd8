#pragma once
// Pictogram faces that designs name (Wingdings, Wingdings 2 and 3, Webdings,
// Symbol) exist on no free desktop. Each code of such a face is drawn as the
// Unicode character that stands for the same symbol, in a font that has it.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

namespace pennaro {

class SymbolMap {
public:
    // Code 0x20..0xFF (or its private-use form U+F020..U+F0FF) to a Unicode
    // character; 0 for a code without a symbol.
    char32_t Lookup(char32_t code) const;
    // The text as it is drawn: mapped characters; codes without a symbol and
    // characters outside the face's range are left out.
    QString Map(QStringView text) const;
    const QString& FaceName() const { return face_; }

    // The fonts that draw the mapped characters, in order of preference.
    const QStringList& Families() const { return families_; }

private:
    friend const SymbolMap* SymbolMapForFace(QStringView face);
    QString face_;
    QStringList families_;
    std::array<char32_t, 224> table_{};
};

// The table of a face name (letter case ignored), or null for a letter face.
const SymbolMap* SymbolMapForFace(QStringView face);

} // namespace pennaro
