#pragma once
// Printer fine-tuning: small program-wide corrections, in steps of 1/32 inch,
// that every printing run adds to the layout's margins and pitches, and the
// "Printer Fine-Tuning" dialog that edits them.

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;

namespace pennaro {

// The four corrections, each in 1/32 inch. The main window converts them
// to and from its preferences.
struct FineTuneValues {
    int TopMarginNudge = 0;    // positive moves every card down
    int LeftMarginNudge = 0;   // positive moves every card right
    int VerticalSpacing = 0;   // added to the vertical pitch
    int HorizontalSpacing = 0; // added to the horizontal pitch

    bool operator==(const FineTuneValues&) const = default;
};

// One step in inches.
inline constexpr double kNudgeStep = 0.03125;

// "None" for 0, otherwise "Increase by n/32"" or "Decrease by n/32"" with the
// amount unsigned. Values beyond the dialog's range read the same way.
QString NudgeText(int value);

class TPrintFineTune : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2103;
    // The arrows keep a value within these bounds; a value already beyond
    // one (from an edited preferences file) only moves back toward it.
    static constexpr int kMinNudge = -8;
    static constexpr int kMaxNudge = 8;

    explicit TPrintFineTune(QWidget* parent = nullptr);

    // The values to edit; hand them over before the dialog is shown.
    void SetValues(const FineTuneValues& values);
    // The edited values. The caller takes them only when the dialog closed
    // with OK; Cancel leaves its own copy as it was.
    FineTuneValues Values() const { return values_; }

    // Opens a help topic; the dialog passes kHelpContext. Unset: nothing.
    std::function<void(int)> ShowHelpTopic;

private:
    void FormCreate();
    void ShowValues();
    void DefaultButtonClick();
    void HelpButtonClick();
    // The down arrow adds a step, the up arrow takes one away.
    static void StepDown(int& value);
    static void StepUp(int& value);

    FineTuneValues values_;
    QLabel* topMarginText_ = nullptr;
    QLabel* leftMarginText_ = nullptr;
    QLabel* verticalSpacingText_ = nullptr;
    QLabel* horizontalSpacingText_ = nullptr;
};

} // namespace pennaro
