#pragma once
// The button row every dialog ends with: "Ok" (default), "Cancel", "Help"
// and the mouse-help button that starts "What's this?" mode.

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace pennaro {

struct DialogButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;
    QToolButton* MouseHelp = nullptr;
    QHBoxLayout* Row = nullptr; // right-aligned; the caller places it
};

// The dialog connects Ok, Cancel and Help itself; the mouse-help button is
// connected here. cancelName: the Cancel button's object name.
DialogButtons MakeDialogButtons(QDialog* dialog, const QString& cancelName = QStringLiteral("CancelButton"));

} // namespace pennaro
