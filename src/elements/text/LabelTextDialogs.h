#pragma once
// The two "Text" dialogs of text labels: a plain one-line entry, and the card
// label's entry with a list of the user's personal information.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace pennaro {

class TGetLabelText : public QDialog {
    Q_OBJECT
public:
    explicit TGetLabelText(QWidget* parent = nullptr);
    QLineEdit* LabelText() const { return labelText_; }

private:
    QLineEdit* labelText_ = nullptr;
};

class TGetBCLabelText : public QDialog {
    Q_OBJECT
public:
    explicit TGetBCLabelText(QWidget* parent = nullptr);
    QLineEdit* LabelText() const { return labelText_; }
    QComboBox* PersonalInfoCombo() const { return combo_; }
    // Lists the texts that are not empty, in order; an empty list is disabled.
    void SetPersonalInfo(const QStringList& texts);

private:
    QLineEdit* labelText_ = nullptr;
    QComboBox* combo_ = nullptr;
};

} // namespace pennaro
