/*
 * Builds the two text dialogs from shared helpers. AddTextEntry adds a captioned, fixed-width line
 * edit, and FinishDialog adds a stretch, the OK/Cancel/Help row, the title, the size and centring.
 * Each constructor adds the entry first, then its extras, then calls FinishDialog, then focuses
 * the entry. In the card label's dialog, picking a personal-information entry copies its text into
 * the line edit, so callers read the result from LabelText alone.
 */
#include "LabelTextDialogs.h"

#include "controls/ContextHelp.h"
#include "controls/DialogButtons.h"
#include "controls/HelpRequest.h"
#include "controls/ShellDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennaro {

namespace {
constexpr int kHelpContext = 40004;

QLineEdit* AddTextEntry(QDialog* dialog, QVBoxLayout* layout)
{
    auto* label = new QLabel(QStringLiteral("Enter Text"), dialog);
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("LabelText"));
    edit->setFixedWidth(321);
    label->setBuddy(edit);
    AddWhatsThis(edit, QStringLiteral("Type the text the element shows."));
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

void FinishDialog(QDialog* dialog, QVBoxLayout* layout, QSize clientSize)
{
    // The entry box is 321 pixels wide in a client area of 334 (the card
    // label's dialog): narrow side margins keep it from widening the dialog.
    layout->setContentsMargins(6, 8, 6, 8);
    // The stretch takes whatever height the widgets do not need, which keeps the buttons at the
    // bottom.
    layout->addStretch(1);
    DialogButtons buttons = MakeDialogButtons(dialog);
    layout->addLayout(buttons.Row);
    QObject::connect(buttons.Ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(buttons.Help, &QPushButton::clicked, dialog, [] { RequestHelpTopic(kHelpContext); });
    dialog->setWindowTitle(QStringLiteral("Text"));
    // The size is the client area each caller passes: 356 by 133 for the plain dialog, 334 by 164
    // for the card label's.
    dialog->resize(clientSize);
    CenterForm(dialog);
}
} // namespace

TGetLabelText::TGetLabelText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetLabelText"));
    auto* layout = new QVBoxLayout(this);
    labelText_ = AddTextEntry(this, layout);
    FinishDialog(this, layout, QSize(356, 133));
    labelText_->setFocus();
}

TGetBCLabelText::TGetBCLabelText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetBCLabelText"));
    auto* layout = new QVBoxLayout(this);
    labelText_ = AddTextEntry(this, layout);
    auto* label = new QLabel(QStringLiteral("or select personal information"), this);
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("PersonalInfoCombo"));
    combo_->setEditable(false);
    combo_->setFixedWidth(204);
    label->setBuddy(combo_);
    AddWhatsThis(combo_, QStringLiteral("Pick one of your personal information entries as the text."));
    layout->addWidget(label);
    layout->addWidget(combo_, 0, Qt::AlignLeft);
    // activated is emitted only when the user makes a choice, so resetting the selection in
    // SetPersonalInfo leaves the typed text alone.
    connect(combo_, &QComboBox::activated, this, [this](int index) { labelText_->setText(combo_->itemText(index)); });
    FinishDialog(this, layout, QSize(334, 164));
    labelText_->setFocus();
}

void TGetBCLabelText::SetPersonalInfo(const QStringList& texts)
{
    combo_->clear();
    for (const QString& t : texts)
        if (!t.isEmpty())
            combo_->addItem(t);
    // After refilling, no entry shows as chosen, and when every given text was empty the combo is
    // disabled.
    combo_->setCurrentIndex(-1);
    combo_->setEnabled(combo_->count() > 0);
}

} // namespace pennaro
