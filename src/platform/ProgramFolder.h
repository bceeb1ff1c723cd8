#pragma once
// Where the program keeps its files (preferences, the element clipboard,
// the "bmbrush", "saved" and "bg" folders): the folder of the program file
// when it already holds a PNR.INI and is writable (a portable copy),
// otherwise the user's data folder ~/.local/share/pennaro. PENNARO_HOME
// overrides both, which is how tests keep away from the user's files.

#include <QString>

namespace pennaro {

// With a trailing separator; the folder exists after the call.
QString ProgramFolder();

} // namespace pennaro
