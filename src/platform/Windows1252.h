#pragma once
// The single-byte code page the original program wrote its text in.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pennaro {

// Every byte has a character (the five unassigned bytes map to the control
// characters of the same number, as the platform did).
QString DecodeWindows1252(const QByteArray& bytes);

// The bytes of s, or nothing when some character has no byte.
std::optional<QByteArray> EncodeWindows1252(QStringView s);

} // namespace pennaro
