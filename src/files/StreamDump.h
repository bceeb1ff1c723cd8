#pragma once
// A readable listing of a design stream: one line per element with its class
// and stored name, then one indented line per stored property in stream
// order. Used by the command-line tool to show what a file holds.

#include <QByteArray>
#include <QString>

namespace pennaro {

// Throws EFilerError on a damaged stream.
QString DumpDesignStream(const QByteArray& data);

} // namespace pennaro
