#pragma once
// The commands of pennaro-batch, the window-less tool for scripting designs.

#include <QStringList>
#include <QTextStream>

namespace pennaro {

// Runs one command line (without the program name); returns the exit status:
// 0 done, 1 wrong usage, 2 a file that cannot be read or written.
int RunBatchCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace pennaro
