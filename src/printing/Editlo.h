#pragma once
// The "Business Card Layout" dialog: edits a card sheet layout, offers the
// predefined card stocks and refuses a layout that breaks the rules.

#include "PredefinedLayouts.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace pennaro {

class NumericEdit;

class TEditCardLayout : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 3101;
    static constexpr double kMillimetresPerInch = 25.4;

    explicit TEditCardLayout(QWidget* parent = nullptr);

    // The layout to edit, including the unit mode (UseMM checks MMButton).
    // Hand it over before the dialog is first shown.
    void SetLayout(const CardSheetLayout& layout);
    // The layout with UseMM taken from MMButton. OK reads the fields into it
    // before it checks them, so after a refused OK it holds what was
    // refused; the caller takes it only when the dialog closed with OK.
    CardSheetLayout Layout() const;

    // Shows a message of ValidCard; the dialog stays open. Unset: an
    // information box.
    std::function<void(const QString&)> ShowMessage;
    // Opens a help topic; the dialog passes kHelpContext. Unset: nothing.
    std::function<void(int)> ShowHelpTopic;

    // Puts the layout's values into the fields, in millimetres when MMButton
    // is checked.
    void FillEditsFromValues();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void InchesbuttonClick();
    void MMButtonClick();
    void eCardwidthExit();
    void eCardHeightExit();
    void PredefinedLayoutsChange(int index);
    void OkButtonClick();
    void HelpButtonClick();

    std::array<NumericEdit*, 6> LengthEdits() const;
    std::array<float*, 6> LengthFields();
    void SetInchFormat();
    void SetMillimetreFormat();
    void ShowLengths(double factor);

    CardSheetLayout layout_;
    bool activated_ = false;
    // The unit the length fields show now; follows MMButton.
    bool showingMM_ = false;

    // The controls keep the object names of the form (eCardHeight, ...),
    // which the context help is keyed by.
    NumericEdit* heightEdit_ = nullptr;
    NumericEdit* widthEdit_ = nullptr;
    NumericEdit* hPitchEdit_ = nullptr;
    NumericEdit* vPitchEdit_ = nullptr;
    NumericEdit* topMarginEdit_ = nullptr;
    NumericEdit* leftMarginEdit_ = nullptr;
    QSpinBox* acrossSpin_ = nullptr;
    QSpinBox* downSpin_ = nullptr;
    QComboBox* paperList_ = nullptr;
    QRadioButton* inchesButton_ = nullptr;
    QRadioButton* mmButton_ = nullptr;
    QComboBox* predefinedList_ = nullptr;
};

} // namespace pennaro
