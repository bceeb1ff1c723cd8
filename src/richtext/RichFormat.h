#pragma once
// How rich text keeps its fonts in a QTextDocument. A run remembers the face
// name and the size in half points that the document gave it, so that writing
// it back names the same font and size; what is drawn uses the face the label
// elements resolve the name to, at the whole-pixel size they use, without
// kerning and with full hinting, so that a rich text line breaks where the
// same words would break in a label.

#include <QColor>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

namespace pennaro {

// Properties of our own on each character format.
inline constexpr int kRichFontNameProperty = QTextFormat::UserProperty + 1; // QString
inline constexpr int kRichHalfPointsProperty = QTextFormat::UserProperty + 2; // int
// On the root frame: the last paragraph has no paragraph mark (the document
// ended in the middle of it).
inline constexpr int kRichOpenEndProperty = QTextFormat::UserProperty + 3; // bool

bool RichOpenEnd(const QTextDocument& doc);
void SetRichOpenEnd(QTextDocument& doc, bool open);

// Sizes a document may ask for, in half points (1 to 1638 points).
inline constexpr int kMinHalfPoints = 2;
inline constexpr int kMaxHalfPoints = 3276;

// The face and size a format was given, or what Qt's own format says when it
// came from elsewhere (pasted HTML).
QString RichFontName(const QTextCharFormat& f);
int RichHalfPoints(const QTextCharFormat& f);

// Gives the format this face and size, drawn as described above.
void SetRichFont(QTextCharFormat& f, const QString& name, int halfPoints);

// Gives every run of the document (and every paragraph's own format) a face
// and size of its own, drawn as described above; runs that came without one
// (pasted HTML) get the nearest we can tell, or the defaults given.
void NormalizeRichFonts(QTextDocument& doc, const QString& defaultName = QStringLiteral("Arial"),
                        int defaultHalfPoints = 24);

// The text as plain UTF-16: each paragraph end and line break a newline,
// each tab a tab (an open last paragraph ends without one).
QString RichPlainText(const QTextDocument& doc);

// Twips (1/1440 inch) and pixels of the screen at zoom 1.
double TwipsToPixels(double twips);
int PixelsToTwips(double pixels);

} // namespace pennaro
