#pragma once
// How a face name of a design becomes a font of this desktop. Designs name
// the faces of another platform: the common letter faces resolve to their
// metric-compatible free faces so that text keeps its width, pictogram faces
// draw their symbols through the symbol tables, and a face that is not
// installed at all falls back to a default. The stored name never changes.

#include <QFont>
#include <QString>
#include <QStringList>

namespace pennaro {

class SymbolMap;
class TFont;

struct TFontFace {
    QStringList families;              // in order of preference
    const SymbolMap* symbols = nullptr; // set for pictogram faces
};

TFontFace ResolveFace(const QString& name);

// Whether a family name is among the families the font database lists. The
// database lists a family that several foundries make once per foundry, as
// "Family [Foundry]"; a name without a foundry matches any of them, as a
// font asking for that family gets one of them. Letter case is ignored.
bool FamilyListed(const QString& name, const QStringList& families);

// The drawing font of a font with the given height (negative: character
// height, positive: cell height) in pixels and no rotation.
QFont DrawingFont(const TFont& font, int height);

// The text as it is drawn in the face (symbol faces map their codes).
QString TextForFace(const TFontFace& face, const QString& text);

} // namespace pennaro
