#pragma once
// The one place where a user command's failure ends: the command stops, its
// message is shown, and nothing reaches the event loop (which would end the
// program with the user's work). The application installs the reporter that
// shows the message; without one it goes to standard error.

#include <QString>
#include <functional>

namespace pennaro {

// Runs the command; false when it failed and its failure was reported.
// What names the command (for "Undo <what>").
bool RunUserCommand(const QString& what, const std::function<void()>& command);

void SetCommandErrorReporter(std::function<void(const QString& message)> reporter);
// Told after every command whether it ended well: the document makes an
// undo step of what a finished command changed and takes a failed one back.
// The newest observer still installed is told; owner removes its own.
void AddCommandObserver(const void* owner, std::function<void(const QString& what, bool ok)> observer);
void RemoveCommandObserver(const void* owner);

} // namespace pennaro
