#pragma once
// A button that shows a colour as a swatch and drops down a palette of twenty
// colours to pick from, with "Other..." for any colour through the colour
// dialog.

#include "platform/Color.h"

#include <QToolButton>
#include <array>

class QMenu;

namespace pennaro {

class TColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    // Shows the colour; colorChanged follows when it differs from the last.
    void SetColor(TColor color);

    // The palette in the order it is shown, five to a row.
    static const std::array<TColor, 20>& PaletteColors();
    static constexpr int kPaletteColumns = 5;

    // The drop-down: a grid of swatches, then "Other..." (an action named
    // "OtherColor").
    QMenu* Palette() const { return palette_; }
    // The swatch of PaletteColors()[index].
    QToolButton* Swatch(int index) const { return swatches_.at(static_cast<std::size_t>(index)); }

signals:
    void colorChanged(pennaro::TColor color);

private:
    void ChooseOther();
    void UpdateSwatch();

    TColor color_ = clBlack;
    QMenu* palette_ = nullptr;
    std::array<QToolButton*, 20> swatches_{};
};

} // namespace pennaro
