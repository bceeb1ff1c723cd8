/*
 * Builds the card layout dialog and moves one CardSheetLayout between its controls. SetLayout
 * hands in the record. On the first show, FormActivate selects the predefined entry and fills the
 * edits. Only after that do the unit buttons and the predefined list react. LengthEdits and
 * LengthFields pair the six length edits with six float fields of layout_ index by index, and
 * every unit switch, fill and OK goes through that pairing. OK reads all controls back into
 * layout_ in inches, runs ValidCard, and accepts only when no rule is broken.
 */
#include "Editlo.h"

#include "controls/DialogButtons.h"
#include "controls/NumericEdit.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <utility>

namespace pennaro {

namespace {

// These are the paper codes of the layout record. The paper list's index 0 maps to kLetter and
// index 1 to kA4.
constexpr int kLetter = 1;
constexpr int kA4 = 9;

// Inch mode shows up to three decimals; six digits are plenty for a sheet.
const QString kInchPattern = QStringLiteral("#0.###");
constexpr int kInchDecimals = 3;
constexpr int kDigits = 6;
// Millimetre mode shows two decimals and keeps the digit count that inch mode set.
constexpr int kMillimetreDecimals = 2;

} // namespace

TEditCardLayout::TEditCardLayout(QWidget* parent) : QDialog(parent)
{
    FormCreate();
}

void TEditCardLayout::FormCreate()
{
    setWindowTitle(QStringLiteral("Business Card Layout"));
    // A fixed border and no title-bar buttons: the dialog closes through its
    // own buttons (or Esc).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The dialog-wide font passes to every child that does not set its own.
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto* grid = new QGridLayout(this);
    // The fixed size constraint sizes the dialog to its layout and stops the user from resizing
    // it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Each field takes two grid columns, with the label at column * 2 and the field next to it, so
    // field column 1 lands in grid columns 2 and 3. The object name is what the What's This loop
    // below looks controls up by.
    auto addField = [this, grid](QWidget* field, const char* name, const QString& caption, int row, int column) {
        field->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    auto makeEdit = [this] {
        auto* e = new NumericEdit(this);
        e->setAlignment(Qt::AlignRight);
        return e;
    };

    heightEdit_ = makeEdit();
    widthEdit_ = makeEdit();
    hPitchEdit_ = makeEdit();
    vPitchEdit_ = makeEdit();
    topMarginEdit_ = makeEdit();
    leftMarginEdit_ = makeEdit();
    addField(heightEdit_, "eCardHeight", QStringLiteral("Card Height"), 0, 0);
    addField(widthEdit_, "eCardwidth", QStringLiteral("Card Width"), 0, 1);
    addField(hPitchEdit_, "eHorizPitch", QStringLiteral("Horizontal Pitch"), 1, 0);
    addField(vPitchEdit_, "eVertPitch", QStringLiteral("Vertical Pitch"), 1, 1);
    addField(topMarginEdit_, "etopmarg", QStringLiteral("Top Margin"), 2, 0);
    addField(leftMarginEdit_, "eleftmarg", QStringLiteral("Left Margin"), 2, 1);
    // SetInchFormat walks all six edits, so it must run after they are all created.
    SetInchFormat();

    acrossSpin_ = new QSpinBox(this);
    // QSpinBox clamps setValue to these ranges, so an Across of 12 in a layout shows, and is saved
    // on OK, as 10.
    acrossSpin_->setRange(1, 10);
    downSpin_ = new QSpinBox(this);
    downSpin_->setRange(1, 30);
    addField(acrossSpin_, "enbracross", QStringLiteral("# across"), 3, 0);
    addField(downSpin_, "enbrdown", QStringLiteral("# down"), 3, 1);

    paperList_ = new QComboBox(this);
    paperList_->addItems({QStringLiteral("Letter (8.5 x 11\")"), QStringLiteral("A4 (210 x 297mm)"), QString()});
    // No entry until the layout's paper code names one: an unknown code then
    // survives OK.
    paperList_->setCurrentIndex(-1);
    // The paper list shares row 4 with the unit buttons, which fill grid columns 2 and 3.
    addField(paperList_, "epapersize", QStringLiteral("Paper size"), 4, 0);

    inchesButton_ = new QRadioButton(QStringLiteral("Use &Inches"), this);
    inchesButton_->setObjectName(QStringLiteral("Inchesbutton"));
    // Inches is the default unit; SetLayout switches to millimetres when the layout asks for it.
    inchesButton_->setChecked(true);
    mmButton_ = new QRadioButton(QStringLiteral("Use &Millimeters"), this);
    mmButton_->setObjectName(QStringLiteral("MMButton"));
    auto* units = new QHBoxLayout;
    units->addWidget(inchesButton_);
    units->addWidget(mmButton_);
    grid->addLayout(units, 4, 2, 1, 2);

    auto* predefinedLabel = new QLabel(QStringLiteral("Predefined Layouts"), this);
    predefinedList_ = new QComboBox(this);
    predefinedList_->setObjectName(QStringLiteral("PredefinedLayouts"));
    predefinedList_->setMaxVisibleItems(13);
    // The list holds the entries in table order, so a list index is also a table index.
    // PredefinedLayoutsChange and PredefLayout both depend on that.
    for (const PredefinedCardLayout& p : PredefinedLayoutTable())
        predefinedList_->addItem(QString::fromLatin1(p.Text));
    predefinedLabel->setBuddy(predefinedList_);
    grid->addWidget(predefinedLabel, 5, 0, 1, 4);
    grid->addWidget(predefinedList_, 6, 0, 1, 4);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("Cancelbutton"));
    QPushButton* okButton = buttons.Ok;
    QPushButton* cancelButton = buttons.Cancel;
    QPushButton* helpButton = buttons.Help;
    grid->addLayout(buttons.Row, 7, 0, 1, 4);

    // Leaving the width or height edit raises the matching pitch; it never lowers it.
    widthEdit_->OnExit = [this] { eCardwidthExit(); };
    heightEdit_->OnExit = [this] { eCardHeightExit(); };
    // Before the first activation the check mark is only being set up;
    // FillEditsFromValues then shows the right unit.
    connect(mmButton_, &QRadioButton::toggled, this, [this](bool checked) {
        // The handler is connected only to MMButton. Because the two buttons are exclusive,
        // switching either way fires it, with checked false meaning inches.
        if (!activated_)
            return;
        if (checked)
            MMButtonClick();
        else
            InchesbuttonClick();
    });
    connect(predefinedList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // FormActivate's setCurrentIndex fires before activated_ is set, so the stored entry is
        // selected without overwriting the record.
        if (activated_)
            PredefinedLayoutsChange(index);
    });
    connect(okButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });

    // The texts of the "What's this?" popups, by control.
    static constexpr std::pair<const char*, const char*> kWhatsThis[] = {
        {"eCardHeight", "The height of one card. At least 0.3 inch (7 mm)."},
        {"eCardwidth", "The width of one card. At least 0.5 inch (13 mm). A width above the horizontal pitch "
                       "raises the pitch with it."},
        {"eHorizPitch", "From the left edge of one card to the left edge of the next card in the row. At least "
                        "the card width when there is more than one card across."},
        {"eVertPitch", "From the top edge of one row to the top edge of the next row. At least the card height "
                       "when there is more than one row."},
        {"etopmarg", "From the top edge of the paper to the top edge of the first row of cards."},
        {"eleftmarg", "From the left edge of the paper to the left edge of the first column of cards."},
        {"enbracross", "How many cards sit side by side in a row (1 to 10)."},
        {"enbrdown", "How many rows of cards the sheet holds (1 to 30)."},
        {"epapersize", "The paper the card sheets are printed on."},
        {"Inchesbutton", "Shows and enters the lengths in inches."},
        {"MMButton", "Shows and enters the lengths in millimetres; they are still kept in inches."},
        {"PredefinedLayouts", "Card stock sold ready to print: choosing one fills in every field."},
        {"OkButton", "Checks the layout and keeps it."},
        {"Cancelbutton", "Closes the dialog without changing the layout."},
        {"HelpButton", "Shows the help page of this dialog."},
        {"MouseHelpButton", "Click this button, then a control, to learn what the control does."},
    };
    // A name with no matching child is skipped.
    for (const auto& [name, text] : kWhatsThis)
        if (QWidget* control = findChild<QWidget*>(QString::fromLatin1(name)))
            control->setWhatsThis(QString::fromLatin1(text));
}

// The radio button is set before the record, so FillEditsFromValues, now or at the first show,
// reads the unit that goes with it. After activation, the toggle first copies the edits into the
// old record, which the assignment then replaces.
void TEditCardLayout::SetLayout(const CardSheetLayout& layout)
{
    (layout.UseMM ? mmButton_ : inchesButton_)->setChecked(true);
    layout_ = layout;
    // Before the first show, the fill waits for FormActivate.
    if (activated_)
        FillEditsFromValues();
}

CardSheetLayout TEditCardLayout::Layout() const
{
    CardSheetLayout result = layout_;
    // UseMM comes from the button, so a unit switched in the dialog is kept.
    result.UseMM = mmButton_->isChecked();
    return result;
}

void TEditCardLayout::showEvent(QShowEvent* event)
{
    // Activation runs only once; later shows keep whatever the fields hold.
    if (!activated_)
        FormActivate();
    QDialog::showEvent(event);
}

void TEditCardLayout::FormActivate()
{
    // The list shows the entry last chosen, but its values may have been
    // edited since: select it without applying it.
    predefinedList_->setCurrentIndex(layout_.PredefLayout);
    FillEditsFromValues();
    // The flag is set after the fill, so no signal raised while filling converts units or applies
    // an entry.
    activated_ = true;
}

std::array<NumericEdit*, 6> TEditCardLayout::LengthEdits() const
{
    // The order here (height, width, horizontal pitch, vertical pitch, top, left) must match
    // LengthFields, which pairs them by index.
    return {heightEdit_, widthEdit_, hPitchEdit_, vPitchEdit_, topMarginEdit_, leftMarginEdit_};
}

std::array<float*, 6> TEditCardLayout::LengthFields()
{
    // The pointers point into layout_, so writes through them change the record itself.
    return {&layout_.Height, &layout_.Width, &layout_.HPitch, &layout_.VPitch, &layout_.TopMargin,
            &layout_.LeftMargin};
}

void TEditCardLayout::SetInchFormat()
{
    for (NumericEdit* e : LengthEdits()) {
        e->SetDisplayFormat(kInchPattern);
        e->SetDecimals(kInchDecimals);
        e->SetDigits(kDigits);
    }
}

void TEditCardLayout::SetMillimetreFormat()
{
    for (NumericEdit* e : LengthEdits()) {
        e->SetDisplayFormat(QString());
        e->SetDecimals(kMillimetreDecimals);
    }
}

// A factor of 1.0 shows inches and 25.4 shows millimetres: a Width of 3.5 appears as 88.9.
void TEditCardLayout::ShowLengths(double factor)
{
    const auto edits = LengthEdits();
    const auto fields = LengthFields();
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->SetValue(static_cast<double>(*fields[i]) * factor);
}

void TEditCardLayout::FillEditsFromValues()
{
    // The record is in inches; it goes straight into the unit shown, so that
    // opening in millimetre mode loses nothing to a rounded inch display.
    showingMM_ = mmButton_->isChecked();
    if (showingMM_)
        SetMillimetreFormat();
    else
        SetInchFormat();
    // The float inch values are multiplied directly, not read back from a rounded inch display.
    ShowLengths(showingMM_ ? kMillimetresPerInch : 1.0);
    acrossSpin_->setValue(layout_.Across);
    downSpin_->setValue(layout_.Down);
    // Any other code leaves the list as it was, unselected at first, so OK keeps that code
    // unchanged.
    if (layout_.Papersize == kLetter)
        paperList_->setCurrentIndex(0);
    else if (layout_.Papersize == kA4)
        paperList_->setCurrentIndex(1);
}

// The edits are read in inches into layout_ first, so values typed but not yet saved survive the
// switch. They are then shown times 25.4: 2.0 inches becomes 50.8.
void TEditCardLayout::MMButtonClick()
{
    // Only a change of unit converts; the fields already in millimetres
    // must not be multiplied again.
    if (showingMM_)
        return;
    const auto edits = LengthEdits();
    const auto fields = LengthFields();
    for (std::size_t i = 0; i < edits.size(); ++i)
        *fields[i] = static_cast<float>(edits[i]->Value());
    SetMillimetreFormat();
    ShowLengths(kMillimetresPerInch);
    showingMM_ = true;
}

void TEditCardLayout::InchesbuttonClick()
{
    if (!showingMM_)
        return;
    const auto edits = LengthEdits();
    const auto fields = LengthFields();
    for (std::size_t i = 0; i < edits.size(); ++i)
        *fields[i] = static_cast<float>(edits[i]->Value() * (1.0 / kMillimetresPerInch));
    SetInchFormat();
    ShowLengths(1.0);
    showingMM_ = false;
}

void TEditCardLayout::eCardwidthExit()
{
    // Both edits show the same unit, so they compare directly. A width of 3.6 against a pitch of
    // 3.5 raises the pitch to 3.6.
    if (widthEdit_->Value() > hPitchEdit_->Value())
        hPitchEdit_->SetValue(widthEdit_->Value());
}

void TEditCardLayout::eCardHeightExit()
{
    if (heightEdit_->Value() > vPitchEdit_->Value())
        vPitchEdit_->SetValue(heightEdit_->Value());
}

void TEditCardLayout::PredefinedLayoutsChange(int index)
{
    // This guards against the -1 a cleared list reports.
    if (index < 0 || index >= kPredefinedLayoutCount)
        return;
    // The entry's inch values overwrite the current fields, and the fill then shows them in the
    // current unit. PredefLayout is recorded only by OK, from the list.
    ApplyPredefinedLayout(layout_, index);
    FillEditsFromValues();
}

void TEditCardLayout::OkButtonClick()
{
    // All controls are read into layout_ before the check, so a refused OK still leaves these
    // values in the record.
    layout_.Down = downSpin_->value();
    layout_.Across = acrossSpin_->value();
    layout_.PredefLayout = predefinedList_->currentIndex();

    const auto edits = LengthEdits();
    const auto fields = LengthFields();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        double v = edits[i]->Value();
        // Millimetres become inches with three decimals, as inch mode shows
        // them, so that 7.62 mm is exactly the 0.3 inch minimum.
        if (showingMM_)
            v = QString::number(v * (1.0 / kMillimetresPerInch), 'f', 3).toDouble();
        *fields[i] = static_cast<float>(v);
    }

    // An index of -1 or 2 leaves Papersize unchanged.
    if (paperList_->currentIndex() == 0)
        layout_.Papersize = kLetter;
    else if (paperList_->currentIndex() == 1)
        layout_.Papersize = kA4;

    try {
        ValidCard(layout_);
    } catch (const EValid& e) {
        if (ShowMessage)
            ShowMessage(e.Message());
        else
            QMessageBox::information(this, QStringLiteral("Information"), e.Message());
        // The dialog stays open with the refused values still in the fields.
        return;
    }
    accept();
}

void TEditCardLayout::HelpButtonClick()
{
    // Without a handler, Help does nothing.
    if (ShowHelpTopic)
        ShowHelpTopic(kHelpContext);
}

} // namespace pennaro
