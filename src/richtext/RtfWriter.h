#pragma once
// Writes a QTextDocument as a Rich Text Format document that word
// processors read back with the same text, fonts, sizes, styles, colours and
// paragraph formatting: 7-bit text, each other character as \uN with its
// Windows-1252 byte (or a question mark) for readers without Unicode.

#include <QByteArray>

class QTextDocument;

namespace pennaro {

QByteArray WriteRtf(const QTextDocument& doc);

} // namespace pennaro
