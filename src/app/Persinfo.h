#pragma once
// The "Personal Information" dialog: the owner's ten facts that text
// elements offer for entry, and the Edit menu command that edits them in
// PNR.INI.

#include "app/Preferences.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QLineEdit;

namespace pennaro {

class TPersonalInformation : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2102;

    // The edit fields in the order of PersonalInfoTexts; the context help is
    // keyed by these names.
    static const std::array<const char*, 10>& FieldNames();

    explicit TPersonalInformation(const PersonalInfoTexts& texts, QWidget* parent = nullptr);

    // What the ten fields hold now, in the order of PersonalInfoTexts.
    PersonalInfoTexts Texts() const;

    // Opens a help topic; the dialog passes kHelpContext. Shared by every
    // instance, so that the main window sets it once. Unset: nothing.
    static inline std::function<void(int)> HelpHook;

private:
    void FormCreate();
    void HelpButtonClick();

    std::array<QLineEdit*, 10> edits_{};
};

// Runs the dialog and gives its result (QDialog::Accepted or Rejected).
// Unset: centred over the main window and shown modally.
using PersonalInformationRunner = std::function<int(TPersonalInformation&)>;

// The command without the main window: re-reads PNR.INI, so that the dialog
// starts from the stored texts, runs the dialog and, on Ok, writes PNR.INI
// with the edited texts and every other setting as it was read. Gives the
// edited texts after Ok, for the caller to hand to the design panel;
// nothing after Cancel, when nothing is written.
//
// When PNR.INI cannot be written the user is told (the texts would
// otherwise vanish at the next start, or when the dialog is opened again);
// the edited texts are still given back, so they serve for this run.
std::optional<PersonalInfoTexts> EditPersonalInformation(const PersonalInformationRunner& run = {});

} // namespace pennaro
