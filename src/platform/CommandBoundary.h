#pragma once
// The one place where a user command's failure ends: the command stops, its
// message is shown, and nothing reaches the event loop (which would end the
// program with the user's work). The application installs the reporter that
// shows the message; without one it goes to standard error.

#include <QString>
#include <functional>

namespace pennaro {

// Runs the command; false when it failed and its failure was reported.
bool RunUserCommand(const std::function<void()>& command);

void SetCommandErrorReporter(std::function<void(const QString& message)> reporter);

} // namespace pennaro
