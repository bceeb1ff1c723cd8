/*
 * Builds a colour picker on a tool button. The constructor fills a menu with a grid of swatch
 * buttons, one for each palette entry, followed by an "Other..." action. A swatch click, or a
 * colour accepted in the colour dialog, goes through SetColor. SetColor stores the colour,
 * repaints the button's swatch icon and emits colorChanged, and it does nothing when the colour is
 * unchanged.
 */
#include "ColorButton.h"

#include "platform/CommonDialogs.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace pennaro {

namespace {

// The sixteen basic colours, then four that suit printed cards: orange,
// pink, sky blue and dark grey (stored as 0x00BBGGRR).
constexpr std::array<TColor, 20> kPalette = {
    clBlack, clMaroon, clGreen, clOlive,   clNavy,
    clPurple, clTeal,  clGray,  clSilver,  clRed,
    clLime,  clYellow, clBlue,  clFuchsia, clAqua,
    clWhite, 0x0080FF, 0xCBC0FF, 0xEBCE87, 0x404040,
};

QIcon SwatchIcon(TColor color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    // A frame keeps white and pale colours visible against the button face.
    painter.setPen(QColor(64, 64, 64));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

} // namespace

const std::array<TColor, 20>& TColorButton::PaletteColors()
{
    return kPalette;
}

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // InstantPopup makes a click anywhere on the button open the palette; there is no separate
    // default action.
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(32, 14));

    palette_ = new QMenu(this);
    auto* grid = new QWidget(palette_);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
        const TColor color = kPalette[static_cast<std::size_t>(i)];
        auto* swatch = new QToolButton(grid);
        swatch->setObjectName(QStringLiteral("ColorSwatch%1").arg(i));
        swatch->setAutoRaise(true);
        swatch->setIconSize(QSize(18, 18));
        swatch->setIcon(SwatchIcon(color, QSize(18, 18)));
        swatch->setToolTip(ToQColor(color).name());
        connect(swatch, &QToolButton::clicked, this, [this, color] {
            // A click inside the embedded grid is not a menu action, so the menu is closed here.
            palette_->close();
            SetColor(color);
        });
        // Rows are filled five at a time. Index 7, for example, goes to row 1, column 2.
        layout->addWidget(swatch, i / kPaletteColumns, i % kPaletteColumns);
        swatches_[static_cast<std::size_t>(i)] = swatch;
    }
    auto* swatches = new QWidgetAction(palette_);
    swatches->setDefaultWidget(grid);
    palette_->addAction(swatches);
    palette_->addSeparator();
    QAction* other = palette_->addAction(QStringLiteral("Other..."));
    other->setObjectName(QStringLiteral("OtherColor"));
    connect(other, &QAction::triggered, this, [this] { ChooseOther(); });
    setMenu(palette_);
    // SetColor(clBlack) would return early for the default colour, so the first icon is painted
    // directly.
    UpdateSwatch();
}

void TColorButton::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    UpdateSwatch();
    emit colorChanged(color_);
}

void TColorButton::ChooseOther()
{
    // The dialog opens on the current colour. Cancelling it leaves the colour as it was.
    TColor chosen = color_;
    if (ExecuteColorDialog(chosen))
        SetColor(chosen);
}

void TColorButton::UpdateSwatch()
{
    // The swatch fills the whole 32 by 14 icon.
    setIcon(SwatchIcon(color_, iconSize()));
}

} // namespace pennaro
