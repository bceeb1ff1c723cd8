#pragma once
// A drop-down list of colours: each row shows a swatch and the colour's name.
// It offers the sixteen basic colours and, last, "Other..." for the colour
// dialog. A colour that is none of the basic ones gets a row of its own (one
// at a time: the next such colour takes that row over).

#include "platform/Color.h"

#include <QComboBox>

namespace pennaro {

class TColorCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TColorCombo(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    // Selects the colour's row, adding the custom row when no row has it.
    // Raises colorChanged when the colour differs from the current one.
    void SetColor(TColor color);

    // The number of basic colours at the top of the list.
    static constexpr int kBasicColors = 16;

signals:
    void colorChanged(TColor color);

private:
    void RowChosen(int index);
    void ChooseOther();
    // Selects the row without running the row's action.
    void SelectRow(int index);
    int RowOf(TColor color) const;
    int OtherRow() const { return count() - 1; }
    bool HasCustomRow() const { return count() > kBasicColors + 1; }

    TColor color_ = clBlack;
    bool selecting_ = false;
};

} // namespace pennaro
