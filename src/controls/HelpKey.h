#pragma once
// F1 opens the help of the window or dialog that has the focus: the key
// presses that window's Help button, so both always show the same topic.

class QObject;

namespace pennaro {

// Watches the application's keys for as long as owner lives.
void InstallHelpKey(QObject* owner);

} // namespace pennaro
