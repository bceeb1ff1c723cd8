#pragma once
// Where the running copy's socket lives and who may talk through it: a
// socket in a folder only this user can enter ($XDG_RUNTIME_DIR, or a 0700
// folder of our own in the temporary folder), named after a hash of the
// user id, the display and the program folder, so that copies of other
// users, other sessions or other program folders never meet.

#include <QString>

namespace pennaro {

// The socket's full path, or empty when no safe folder could be had (then
// every copy runs on its own).
QString InstanceSocketPath();

// True when the process at the other end of a connected local socket runs
// with this process's user id.
bool SocketPeerIsSameUser(qintptr socketDescriptor);

} // namespace pennaro
