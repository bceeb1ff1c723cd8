/*
 * Shows a face's characters 32 to 255 as a grid of list items and tracks two fonts. selectedFont_
 * is what the element receives on OK; listFont_ only draws the grid and keeps its own height. Open
 * copies the element's font into both and selects the caption's row. ChooseFont updates both and
 * redraws the cells through ApplyListFont. Cell width follows columns_ and the viewport width, and
 * is recomputed on showing and resizing.
 */
#include "SymbolSelector.h"

#include "controls/ContextHelp.h"
#include "controls/DialogButtons.h"
#include "controls/HelpRequest.h"
#include "controls/ShellDialogs.h"
#include "platform/Color.h"
#include "platform/CommonDialogs.h"
#include "platform/FontFaces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennaro {

namespace {
constexpr int kHelpContext = 40005;
constexpr int kFirstCode = 32;
constexpr int kCodes = 224;
constexpr int kRowHeight = 30;
} // namespace

TGetSymbol::TGetSymbol(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GetSymbol"));
    setWindowTitle(QStringLiteral("Symbol Selector"));
    // The grid's own font: the classic pictogram face, 27-pixel characters
    // (20 points at 96 pixels per inch).
    listFont_.SetName(QStringLiteral("Wingdings"));
    listFont_.SetHeight(-27);
    listFont_.SetColor(clBlack);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* fontLabel = new QLabel(QStringLiteral("&Font"), this);
    fontButton_ = new QPushButton(this);
    fontButton_->setObjectName(QStringLiteral("Fontbutton"));
    fontLabel->setBuddy(fontButton_);
    AddWhatsThis(fontButton_, QStringLiteral("Choose the face, size and style of the symbol."));
    top->addWidget(fontLabel);
    top->addWidget(fontButton_);
    top->addStretch(1);
    layout->addLayout(top);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("SymbolList"));
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Items are created in code order, so row i stands for code 32 + i; Open and SelectedCharacter
    // convert between rows and codes on this basis alone.
    for (int code = kFirstCode; code < kFirstCode + kCodes; ++code) {
        auto* item = new QListWidgetItem(list_);
        item->setTextAlignment(Qt::AlignCenter);
        item->setToolTip(QStringLiteral("Character %1").arg(code));
    }
    AddWhatsThis(list_, QStringLiteral("Click the symbol to place on the card."));
    layout->addWidget(list_, 1);

    DialogButtons buttons = MakeDialogButtons(this);
    layout->addLayout(buttons.Row);
    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [] { RequestHelpTopic(kHelpContext); });
    connect(fontButton_, &QPushButton::clicked, this, &TGetSymbol::ChooseFont);
    // A double-click accepts with the clicked item current, so it acts like selecting a cell and
    // pressing OK.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    // A dialog frame: the grid is laid out for this client area only.
    setFixedSize(474, 327);
    ApplyListFont();
    CenterForm(this);
}

int TGetSymbol::ColumnsForSize(int points)
{
    struct Band {
        int from, to, columns;
    };
    // The list font's point size picks a band: 15 points lies in 11 to 20 and gives 10 columns, 72
    // gives 2, and any size outside 6 to 72 gives 1.
    static constexpr Band kBands[] = {{6, 10, 14},  {11, 20, 10}, {21, 30, 8}, {31, 40, 6},
                                      {41, 50, 4}, {51, 60, 3},  {61, 72, 2}};
    for (const Band& b : kBands)
        if (points >= b.from && points <= b.to)
            return b.columns;
    return 1;
}

QString TGetSymbol::FontCaption(const TFont& font)
{
    QString caption = font.Name() + QStringLiteral(", ") + QString::number(font.Size()) + QStringLiteral("pt ");
    // With both italic and bold set, only "Italic " is added.
    if (font.Style() & (1u << fsItalic))
        caption += QStringLiteral("Italic ");
    else if (font.Style() & (1u << fsBold))
        caption += QStringLiteral("Bold ");
    return caption;
}

void TGetSymbol::Open(const TFont& elementFont, const QString& caption)
{
    selectedFont_.Assign(elementFont);
    listFont_.SetName(elementFont.Name());
    listFont_.SetStyle(elementFont.Style());
    ApplyListFont();
    // The caption's first character picks the row. "J" (code 74) selects row 42. An empty caption,
    // a code below 32 (negative row) or a code above 255 (row 224 or more) clears the selection.
    const int row = caption.isEmpty() ? -1 : caption.at(0).unicode() - kFirstCode;
    if (row >= 0 && row < kCodes)
        list_->setCurrentRow(row);
    else
        list_->setCurrentRow(-1);
}

QString TGetSymbol::SelectedCharacter() const
{
    const int row = list_->currentRow();
    if (row < 0)
        return {};
    // The inverse of Open: row 42 gives code 74.
    return QString(QChar(static_cast<char16_t>(row + kFirstCode)));
}

void TGetSymbol::ApplyListFont()
{
    // Each cell shows the character as the element would draw it: pictogram
    // faces through their symbol table.
    const TFontFace face = ResolveFace(listFont_.Name());
    list_->setFont(DrawingFont(listFont_, listFont_.Height()));
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Text, ToQColor(listFont_.Color()));
    list_->setPalette(pal);
    // Cell texts pass through TextForFace for the resolved face, so a cell may display something
    // other than its code; selection still returns the row's code.
    for (int i = 0; i < kCodes; ++i)
        list_->item(i)->setText(TextForFace(face, QString(QChar(static_cast<char16_t>(i + kFirstCode)))));
    UpdateGrid();
}

void TGetSymbol::UpdateGrid()
{
    // The grid shows Columns columns across the list's width; rows are
    // 30 pixels high and run top to bottom, column after column.
    const int width = std::max(1, list_->viewport()->width() / std::max(1, columns_));
    list_->setGridSize(QSize(width, kRowHeight));
}

void TGetSymbol::showEvent(QShowEvent* event)
{
    // Columns are chosen only here, on showing. ChooseFont never changes the list font's size, so
    // the column count stays fixed while the dialog is open.
    columns_ = ColumnsForSize(listFont_.Size());
    fontButton_->setText(FontCaption(listFont_));
    UpdateGrid();
    QDialog::showEvent(event);
}

void TGetSymbol::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateGrid();
}

void TGetSymbol::ChooseFont()
{
    // The font dialog works on a copy, so Cancel leaves selectedFont_ as it was.
    TFont chosen;
    chosen.Assign(selectedFont_);
    if (ExecuteFontDialog(chosen)) {
        selectedFont_.Assign(chosen);
        // The size is not copied: the grid keeps its own height while face, colour and style
        // follow the choice.
        listFont_.SetName(chosen.Name());
        listFont_.SetColor(chosen.Color());
        listFont_.SetStyle(chosen.Style());
        ApplyListFont();
    }
    // This also runs after Cancel, when the caption shows the unchanged list font.
    fontButton_->setText(FontCaption(listFont_));
}

} // namespace pennaro
