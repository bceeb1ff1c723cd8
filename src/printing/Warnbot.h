#pragma once
// The warning shown before printing when the printer cannot reach the bottom
// half inch of the sheet, where the last row of cards ends.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;

namespace pennaro {

// True when the printer's unprintable bottom margin b (inches) exceeds half
// an inch, positions 9 and 10 are both selected and the warning is switched
// on.
bool NeedsBottomMarginWarning(double b, const std::vector<bool>& selected, bool showWarning);

class TWarnBottomMargin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2105;

    // b: the printer's unprintable bottom margin in inches.
    explicit TWarnBottomMargin(double b, QWidget* parent = nullptr);

    static QString MarginText(double b);
    static QString CutOffText(double b);

    // "Don't show this warning again" ticked.
    bool DontShowAgain() const;

    // Opens a help topic; the dialog passes kHelpContext. Unset: nothing.
    std::function<void(int)> ShowHelpTopic;

private:
    QCheckBox* dontShowCheck_ = nullptr;
};

} // namespace pennaro
