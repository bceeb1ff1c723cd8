/*
 * Builds and runs the modal dialog that edits the ten personal texts kept in the preferences.
 * Three tables share one index: kFieldTexts gives each row's caption and help text, FieldNames
 * gives each edit's object name, and edits_ holds the edits. So the constructor and Texts map
 * index i to element i of PersonalInfoTexts. EditPersonalInformation loads the preferences and
 * fills the dialog from them. It runs the dialog through the given runner or modally, and on Ok
 * writes the texts back along with the other settings as loaded.
 */
#include "Persinfo.h"

#include "controls/DialogButtons.h"

#include "controls/ShellDialogs.h"

#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennaro {

namespace {

// Client size in pixels. setFixedSize keeps the dialog from being resized, so all ten rows and the
// button row must fit in it.
constexpr int kClientWidth = 404;
constexpr int kClientHeight = 355;

struct FieldText {
    const char* Caption;
    const char* WhatsThis;
};

// Must keep the same order and length as FieldNames and PersonalInfoTexts: row i pairs caption i
// with the edit named names[i].
const std::array<FieldText, 10> kFieldTexts = {{
    {"Name", "Your name as it should appear on your cards."},
    {"Company", "The name of your company or organisation."},
    {"Title", "Your job title or position."},
    {"Address 1", "The first line of your address, usually the street."},
    {"Address 2", "The second line of your address, for example the town and postcode."},
    {"Address 3", "A third address line, for example the country."},
    {"Phone 1", "Your main telephone number."},
    {"Phone 2", "A second telephone number, for example a mobile."},
    {"E-mail", "Your e-mail address."},
    {"Fax", "Your fax number."},
}};

} // namespace

const std::array<const char*, 10>& TPersonalInformation::FieldNames()
{
    static const std::array<const char*, 10> names = {
        "pPersonalName",     "pPersonalCompany",  "pPersonalTitle",  "pPersonalAddress1", "pPersonalAddress2",
        "pPersonalAddress3", "pPersonalPhone1",   "pPersonalPhone2", "pPersonalEmail",    "pPersonalFax",
    };
    return names;
}

TPersonalInformation::TPersonalInformation(const PersonalInfoTexts& texts, QWidget* parent) : QDialog(parent)
{
    // The edits exist only after FormCreate, so it must run before the texts are copied into them.
    FormCreate();
    for (std::size_t i = 0; i < edits_.size(); ++i)
        edits_[i]->setText(texts[i]);
}

void TPersonalInformation::FormCreate()
{
    setWindowTitle(QStringLiteral("Personal Information"));
    // A fixed border and no title-bar buttons: the dialog closes through its
    // own buttons (or Esc).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kClientWidth, kClientHeight);

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Column 1 takes the spare width, so the edits widen while the captions keep their size.
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch();

    const auto& names = FieldNames();
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(names[i]));
        edit->setWhatsThis(QString::fromLatin1(kFieldTexts[i].WhatsThis));
        auto* label = new QLabel(QString::fromLatin1(kFieldTexts[i].Caption), this);
        label->setBuddy(edit);
        grid->addWidget(label, int(i), 0);
        grid->addWidget(edit, int(i), 1);
        edits_[i] = edit;
    }

    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.Ok->setWhatsThis(QStringLiteral("Keeps the information and stores it for the next start."));
    outer->addLayout(buttons.Row);
    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
}

PersonalInfoTexts TPersonalInformation::Texts() const
{
    PersonalInfoTexts texts;
    for (std::size_t i = 0; i < edits_.size(); ++i)
        texts[i] = edits_[i]->text();
    return texts;
}

void TPersonalInformation::HelpButtonClick()
{
    if (HelpHook)
        HelpHook(kHelpContext);
}

std::optional<PersonalInfoTexts> EditPersonalInformation(const PersonalInformationRunner& run)
{
    Preferences prefs = LoadPreferences();
    TPersonalInformation dialog(prefs.PersonalInfo, MainWindow());
    // Starts as Rejected, so any result other than Accepted, whether from the runner or the
    // dialog, leaves the preferences unwritten.
    int result = QDialog::Rejected;
    if (run) {
        result = run(dialog);
    } else {
        CenterForm(&dialog);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted)
        return std::nullopt;

    prefs.PersonalInfo = dialog.Texts();
    if (!SavePreferences(prefs))
        ShowInformation(QStringLiteral("Unable to save ") + QDir::toNativeSeparators(PreferencesFilePath()));
    return prefs.PersonalInfo;
}

} // namespace pennaro
