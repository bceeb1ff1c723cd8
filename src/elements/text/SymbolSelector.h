#pragma once
// "Symbol Selector": the characters 32 to 255 of a face in a multi-column
// grid, a font button, and the font the symbol element will receive.

#include "platform/Font.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace pennaro {

class TGetSymbol : public QDialog {
    Q_OBJECT
public:
    explicit TGetSymbol(QWidget* parent = nullptr);

    // Presets the dialog from the element: its font, and the row of the
    // caption's first character.
    void Open(const TFont& elementFont, const QString& caption);

    // The font the element receives on OK (the hidden "SelectedChar" label's).
    const TFont& SelectedFont() const { return selectedFont_; }
    // The font the grid is shown in; it keeps its own size.
    const TFont& ListFont() const { return listFont_; }
    // The character of the selected row; empty without a selection.
    QString SelectedCharacter() const;
    int Columns() const { return columns_; }

    QListWidget* SymbolList() const { return list_; }
    QPushButton* FontButton() const { return fontButton_; }

    // Columns of the grid for a list font size in points.
    static int ColumnsForSize(int points);
    // "<face>, <size>pt " and "Bold " or "Italic " (italic wins).
    static QString FontCaption(const TFont& font);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ChooseFont();
    void ApplyListFont();
    void UpdateGrid();

    TFont selectedFont_;
    TFont listFont_;
    int columns_ = 10;
    QListWidget* list_ = nullptr;
    QPushButton* fontButton_ = nullptr;
};

} // namespace pennaro
