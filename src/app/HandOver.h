#pragma once
// What the running window does with a design that a later start handed to
// it: come to the front, settle unsaved changes, then open the design.

#include <QString>

namespace pennaro {

class TMainScreen;

// file: an absolute path, or empty to only bring the window to the front.
void OpenHandedFile(TMainScreen& window, const QString& file);

} // namespace pennaro
