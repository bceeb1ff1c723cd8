#pragma once
// Choosing which card positions of a sheet to print: the "Print Cards"
// dialog with a small picture of the sheet, the number of sheets and the
// printer, and the geometry of that picture.

#include "CardSheetLayout.h"

#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace pennaro {

// The largest grid a layout can have.
inline constexpr int kMaxAcross = 10;
inline constexpr int kMaxDown = 30;

// The layout's grid limited to 0 ... kMaxAcross and 0 ... kMaxDown, so that
// a damaged preferences file cannot ask for a huge selection.
int PositionsAcross(const CardSheetLayout& layout);
int PositionsDown(const CardSheetLayout& layout);
inline int PositionCount(const CardSheetLayout& layout)
{
    return PositionsAcross(layout) * PositionsDown(layout);
}

// flags resized to one per position of the layout, row-major (index = row x
// Across + column). Existing flags keep their index; positions beyond the old
// size start selected, as every position does at start-up.
std::vector<bool> FitSelection(std::vector<bool> flags, const CardSheetLayout& layout);

// The sheet picture draws the sheet at one fifth of its size, 10 pixels in
// from the top-left corner of the drawing area. pixelsPerInch: the screen's.
//
// The paper outline: 8.5 x 11 inches for paper code 1, otherwise 8.268 x
// 11.69.
QRect SheetPictureRect(int paperCode, int pixelsPerInch);
// One rectangle per position, row-major. Every length of the layout is
// scaled and truncated to whole pixels on its own, then they are added up.
std::vector<QRect> PositionPictureRects(const CardSheetLayout& layout, int pixelsPerInch);

class TSelectSpecificLabels : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2020;
    static constexpr int kMaxPages = 99;

    explicit TSelectSpecificLabels(QWidget* parent = nullptr);

    // The sheet layout (without the fine-tuning corrections) with its paper
    // code. Hand it over before the selection.
    void SetLayout(const CardSheetLayout& layout);
    // The selection to start from; fitted to the layout by FitSelection.
    void SetSelectedPositions(const std::vector<bool>& flags);
    // The working selection, one flag per position (PositionCount of the
    // layout). The caller takes it only when the dialog closed with OK.
    const std::vector<bool>& SelectedPositions() const { return selected_; }

    // The system's printer names and the current printer.
    void SetPrinters(const std::vector<QString>& names, const QString& current);
    // The printer shown, possibly changed through "Print Setup".
    QString PrinterName() const { return printer_; }
    // How many sheets to print ("Number of pages:", 1 to 99). The printing
    // run prints portrait, with this many copies.
    int SheetCount() const;

    // The position rectangles of the picture, in the drawing area's pixels.
    const std::vector<QRect>& PositionRects() const { return rects_; }

    // The system printer setup dialog: gets the printer names and the current
    // printer, returns the printer chosen or nothing when cancelled. Unset:
    // a plain list of the printer names.
    std::function<std::optional<QString>(const std::vector<QString>&, const QString&)> ShowPrinterSetup;
    // Shows a message; the dialog stays open. Unset: an information box.
    std::function<void(const QString&)> ShowMessage;
    // Opens a help topic; the dialog passes kHelpContext. Unset: nothing.
    std::function<void(int)> ShowHelpTopic;

    // Used by the drawing area.
    void PaintBox1Paint(QPainter& painter) const;
    void PaintBox1MouseDown(const QPoint& point);

private:
    void FormCreate();
    void DetermineRectangles();
    void SelectAllClick();
    void SelectnoneClick();
    void SetAll(bool selected);
    void OKbuttonClick();
    void PrinterSetupButtonClick();
    void HelpButtonClick();
    static void FillLabelRect(QPainter& painter, const QRect& rect, bool selected);

    CardSheetLayout layout_;
    int pixelsPerInch_ = 96;
    std::vector<QRect> rects_;
    QRect sheet_;
    std::vector<bool> selected_;
    std::vector<QString> printers_;
    QString printer_;

    QWidget* paintBox_ = nullptr;
    QScrollArea* pictureScroller_ = nullptr;
    QLabel* printerLabel_ = nullptr;
    QSpinBox* pages_ = nullptr;
};

} // namespace pennaro
