#pragma once
// Reads a Rich Text Format document into a QTextDocument: fonts, colours,
// character and paragraph formatting, code pages and Unicode, fields and
// symbol words. What the document holds beyond that (pictures, tables'
// geometry, headers, hidden text, styles) is passed over without losing the
// text around it.
//
// Documents come from outside and may be hostile: nesting, numbers, words
// and tables are bounded, and every loop moves forward through the bytes.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace pennaro {

// Limits on what a document may ask for.
inline constexpr int kRtfMaxDepth = 256;        // nested groups
inline constexpr int kRtfMaxFonts = 4096;       // font table entries
inline constexpr int kRtfMaxColors = 4096;      // colour table entries
inline constexpr int kRtfMaxUnicodeSkip = 16;   // \ucN

struct RtfReadResult {
    bool ok = false;
    QString error; // why the bytes are no document we can read
};

// Replaces the document's content with the RTF document's. On failure the
// document is left empty.
RtfReadResult ReadRtf(const QByteArray& rtf, QTextDocument& doc);

// Whether the bytes begin as an RTF document does ("{\rtf", spaces before it
// allowed).
bool LooksLikeRtf(const QByteArray& bytes);

} // namespace pennaro
