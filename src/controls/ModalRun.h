#pragma once
// Runs a dialog modally. A test installs a handler that plays the user's part
// on the real dialog (fills its controls, then accepts or rejects it) instead
// of entering a modal loop.

#include <functional>

class QDialog;

namespace pennaro {

// Returns QDialog::Accepted or QDialog::Rejected.
int ExecModal(QDialog& dialog);

using ModalHandler = std::function<int(QDialog& dialog)>;
void SetModalHandler(ModalHandler handler);

} // namespace pennaro
