/*
 * Keeps a colour combo box whose rows carry their colour as int item data. The list has sixteen
 * basic rows, at most one custom row at index kBasicColors, and "Other..." always last. SetColor
 * finds or writes the row for a colour and selects it. A row the user picks reaches RowChosen,
 * which either opens the colour dialog or goes through SetColor. selecting_ is raised around each
 * change the code makes, so currentIndexChanged from those changes is ignored.
 */
#include "ColorCombo.h"

#include "platform/CommonDialogs.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace pennaro {

namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

constexpr NamedColor kBasicColorRows[TColorCombo::kBasicColors] = {
    {clBlack, "Black"},   {clMaroon, "Maroon"},   {clGreen, "Green"}, {clOlive, "Olive"},
    {clNavy, "Navy"},     {clPurple, "Purple"},   {clTeal, "Teal"},   {clGray, "Gray"},
    {clSilver, "Silver"}, {clRed, "Red"},         {clLime, "Lime"},   {clYellow, "Yellow"},
    {clBlue, "Blue"},     {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},   {clWhite, "White"},
};

constexpr QSize kSwatchSize(24, 12);

QIcon Swatch(TColor color)
{
    QPixmap pixmap(kSwatchSize);
    pixmap.fill(ToQColor(color));
    // An outline keeps White (and colours close to the list's background)
    // visible as a swatch.
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kSwatchSize.width() - 1, kSwatchSize.height() - 1);
    return QIcon(pixmap);
}

// System colours and clNone go by their identifier without the "cl" prefix
// ("WindowText"), any other colour by its value as #RRGGBB.
QString CustomName(TColor color)
{
    if (const std::optional<QString> ident = ColorIdents().ToIdent(color))
        return ident->mid(2);
    return ToQColor(color).name(QColor::HexRgb).toUpper();
}

} // namespace

TColorCombo::TColorCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // Every basic colour, the custom row and "Other..." without scrolling.
    setMaxVisibleItems(18);
    setIconSize(kSwatchSize);
    for (const NamedColor& c : kBasicColorRows)
        addItem(Swatch(c.color), QString::fromLatin1(c.name), QVariant(static_cast<int>(c.color)));
    addItem(QStringLiteral("Other..."));
    // The row is selected before the signal is connected, so construction raises no RowChosen.
    SelectRow(RowOf(color_));
    connect(this, &QComboBox::currentIndexChanged, this, &TColorCombo::RowChosen);
}

void TColorCombo::SetColor(TColor color)
{
    int row = RowOf(color);
    if (row < 0) {
        // The custom row sits just above "Other...".
        row = kBasicColors;
        const QVariant value(static_cast<int>(color));
        // Inserting a row can move the current index and emit currentIndexChanged, so that signal
        // is muted here.
        selecting_ = true;
        if (HasCustomRow()) {
            setItemIcon(row, Swatch(color));
            setItemText(row, CustomName(color));
            setItemData(row, value);
        } else {
            insertItem(row, Swatch(color), CustomName(color), value);
        }
        selecting_ = false;
    }
    SelectRow(row);
    // The row is selected before this test, so a combo left on "Other..." returns to the colour
    // even when the colour is unchanged.
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged(color);
}

void TColorCombo::RowChosen(int index)
{
    if (selecting_ || index < 0)
        return;
    if (index == OtherRow()) {
        ChooseOther();
        return;
    }
    SetColor(static_cast<TColor>(itemData(index).toInt()));
}

void TColorCombo::ChooseOther()
{
    TColor chosen = color_;
    if (ExecuteColorDialog(chosen))
        SetColor(chosen);
    else
        SelectRow(RowOf(color_)); // back from "Other..." to the colour in force
}

void TColorCombo::SelectRow(int index)
{
    selecting_ = true;
    setCurrentIndex(index);
    selecting_ = false;
}

int TColorCombo::RowOf(TColor color) const
{
    // The search stops before "Other...", which has no colour data. The custom row, when present,
    // is searched.
    for (int i = 0; i < OtherRow(); ++i)
        if (itemData(i).toInt() == static_cast<int>(color))
            return i;
    return -1;
}

} // namespace pennaro
