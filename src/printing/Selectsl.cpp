/*
 * Lays out the Print Cards dialog, where a reduced picture of the card sheet lets the user choose
 * which positions to print, along with the printer and the number of sheets. The free functions
 * turn a sheet layout into picture rectangles at one fifth of real size. DetermineRectangles
 * stores those rectangles in rects_ and sizes the drawing area and its scroller. selected_ holds
 * one flag per position in the same row-major order, and SheetPicture routes painting and left
 * clicks back to PaintBox1Paint and PaintBox1MouseDown, which index both lists together. Call
 * SetLayout before SetSelectedPositions, since flags are fitted to the layout already set.
 */
#include "Selectsl.h"

#include "controls/DialogButtons.h"
#include "platform/Numeric.h"
#include "platform/Screen.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace pennaro {

namespace {

// Paper code for Letter; SheetPictureRect treats any other code as A4. The sizes below are in
// inches.
constexpr int kLetter = 1;
constexpr float kLetterWidth = 8.5f;
constexpr float kLetterHeight = 11.0f;
constexpr float kA4Width = 8.268f;
constexpr float kA4Height = 11.69f;
// The sheet's offset within the drawing area.
constexpr int kSheetOffset = 10;
// The picture is one fifth of the real size.
constexpr int kReduction = 5;
// The drawing area at 96 pixels per inch; it grows with the resolution and
// with a layout that reaches beyond the sheet.
constexpr int kPaintBoxWidth = 204;
constexpr int kPaintBoxHeight = 237;

// inches x pixelsPerInch / 5, truncated. Dividing by 5 instead of
// multiplying by a rounded 0.2 keeps whole results whole (0.625 inch at 96
// pixels per inch is exactly 12 pixels).
int PicturePixels(float inches, int pixelsPerInch)
{
    // Example: a Letter width of 8.5 inches at 96 pixels per inch gives 8.5 x 96 / 5 = 163.2,
    // which truncates to 163 pixels. The product is formed in long double rather than float.
    return Trunc(static_cast<long double>(inches) * pixelsPerInch / kReduction);
}

// The drawing area: paints the sheet and passes clicks on to the dialog.
class SheetPicture : public QWidget {
public:
    explicit SheetPicture(TSelectSpecificLabels* dialog) : QWidget(dialog), dialog_(dialog) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        dialog_->PaintBox1Paint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button toggles a card, but every press still goes on to QWidget's handler.
        if (event->button() == Qt::LeftButton)
            dialog_->PaintBox1MouseDown(event->position().toPoint());
        QWidget::mousePressEvent(event);
    }

private:
    TSelectSpecificLabels* dialog_;
};

} // namespace

int PositionsAcross(const CardSheetLayout& layout)
{
    // The count is clamped to 0 to kMaxAcross. A negative count gives no columns and an oversized
    // one stops at the limit, so the picture's loops stay bounded.
    return std::clamp(layout.Across, 0, kMaxAcross);
}

int PositionsDown(const CardSheetLayout& layout)
{
    return std::clamp(layout.Down, 0, kMaxDown);
}

std::vector<bool> FitSelection(std::vector<bool> flags, const CardSheetLayout& layout)
{
    // Positions the list lacks are added as selected, and flags beyond PositionCount are dropped.
    // A three-entry list for a layout whose PositionCount is 10 keeps its three flags and gains
    // seven true ones.
    flags.resize(static_cast<std::size_t>(PositionCount(layout)), true);
    return flags;
}

QRect SheetPictureRect(int paperCode, int pixelsPerInch)
{
    const bool letter = paperCode == kLetter;
    const int width = PicturePixels(letter ? kLetterWidth : kA4Width, pixelsPerInch);
    const int height = PicturePixels(letter ? kLetterHeight : kA4Height, pixelsPerInch);
    // The sheet sits kSheetOffset pixels in from the drawing area's top left corner. At 96 pixels
    // per inch, a Letter sheet is 163 by 211 pixels.
    return QRect(kSheetOffset, kSheetOffset, width, height);
}

std::vector<QRect> PositionPictureRects(const CardSheetLayout& layout, int pixelsPerInch)
{
    const int left = PicturePixels(layout.LeftMargin, pixelsPerInch);
    const int top = PicturePixels(layout.TopMargin, pixelsPerInch);
    const int hPitch = PicturePixels(layout.HPitch, pixelsPerInch);
    const int vPitch = PicturePixels(layout.VPitch, pixelsPerInch);
    const int width = PicturePixels(layout.Width, pixelsPerInch);
    const int height = PicturePixels(layout.Height, pixelsPerInch);
    std::vector<QRect> rects;
    rects.reserve(static_cast<std::size_t>(PositionCount(layout)));
    // Positions are stored row by row, so the card in row r and column c lands at index r x
    // columns + c, the same index selected_ uses. Each pitch is truncated once and then
    // multiplied, so card c starts at c times the truncated pitch.
    for (int r = 0; r < PositionsDown(layout); ++r)
        for (int c = 0; c < PositionsAcross(layout); ++c)
            rects.emplace_back(left + c * hPitch + kSheetOffset, top + r * vPitch + kSheetOffset, width, height);
    return rects;
}

TSelectSpecificLabels::TSelectSpecificLabels(QWidget* parent) : QDialog(parent)
{
    FormCreate();
}

void TSelectSpecificLabels::FormCreate()
{
    setWindowTitle(QStringLiteral("Print Cards"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    // Read once here; DetermineRectangles scales the sheet, positions and drawing area by it.
    pixelsPerInch_ = PixelsPerInch();

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Left: the sheet picture under a highlighted heading, All and None.
    auto* cardsBox = new QFrame(this);
    cardsBox->setFrameShape(QFrame::StyledPanel);
    auto* cardsColumn = new QVBoxLayout(cardsBox);
    auto* cardsHeading = new QLabel(QStringLiteral(" Select Cards To Print"), cardsBox);
    cardsHeading->setAutoFillBackground(true);
    cardsHeading->setBackgroundRole(QPalette::Highlight);
    cardsHeading->setForegroundRole(QPalette::HighlightedText);
    cardsColumn->addWidget(cardsHeading);
    paintBox_ = new SheetPicture(this);
    paintBox_->setObjectName(QStringLiteral("PaintBox1"));
    paintBox_->setCursor(Qt::PointingHandCursor);
    // A layout that reaches beyond the sheet makes the picture larger than
    // its place; it then scrolls.
    pictureScroller_ = new QScrollArea(cardsBox);
    pictureScroller_->setFrameShape(QFrame::NoFrame);
    pictureScroller_->setWidget(paintBox_);
    cardsColumn->addWidget(pictureScroller_, 0, Qt::AlignHCenter);
    auto* allNone = new QHBoxLayout;
    auto* allButton = new QPushButton(QStringLiteral("&All"), cardsBox);
    allButton->setObjectName(QStringLiteral("SelectAll"));
    allButton->setAutoDefault(false);
    auto* noneButton = new QPushButton(QStringLiteral("&None"), cardsBox);
    noneButton->setObjectName(QStringLiteral("Selectnone"));
    noneButton->setAutoDefault(false);
    allNone->addWidget(allButton);
    allNone->addWidget(noneButton);
    cardsColumn->addLayout(allNone);
    grid->addWidget(cardsBox, 0, 0);
    auto* rightColumn = new QVBoxLayout;
    grid->addLayout(rightColumn, 0, 1);

    // Right: the printer, then the number of sheets.
    auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    auto* printerColumn = new QVBoxLayout(printerBox);
    printerLabel_ = new QLabel(printerBox);
    printerLabel_->setObjectName(QStringLiteral("PrinterLabel"));
    printerLabel_->setWordWrap(true);
    printerLabel_->setMinimumWidth(160);
    printerColumn->addWidget(printerLabel_);
    auto* setupButton = new QPushButton(QStringLiteral("Print &Setup"), printerBox);
    setupButton->setObjectName(QStringLiteral("PrinterSetupButton"));
    setupButton->setAutoDefault(false);
    printerColumn->addWidget(setupButton, 0, Qt::AlignLeft);
    rightColumn->addWidget(printerBox);

    auto* pagesBox = new QGroupBox(QStringLiteral("Pages"), this);
    auto* pagesRow = new QHBoxLayout(pagesBox);
    auto* pagesLabel = new QLabel(QStringLiteral("Number of &pages:"), pagesBox);
    pages_ = new QSpinBox(pagesBox);
    pages_->setObjectName(QStringLiteral("pages"));
    // The spin box keeps the sheet count between 1 and kMaxPages, so SheetCount never returns 0.
    pages_->setRange(1, kMaxPages);
    pages_->setValue(1);
    pagesLabel->setBuddy(pages_);
    pagesRow->addWidget(pagesLabel);
    pagesRow->addWidget(pages_);
    rightColumn->addWidget(pagesBox);
    rightColumn->addStretch();

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("CancelButton"));
    buttons.Ok->setObjectName(QStringLiteral("OKbutton"));
    grid->addLayout(buttons.Row, 1, 0, 1, 2);

    connect(allButton, &QPushButton::clicked, this, [this] { SelectAllClick(); });
    connect(noneButton, &QPushButton::clicked, this, [this] { SelectnoneClick(); });
    connect(setupButton, &QPushButton::clicked, this, [this] { PrinterSetupButtonClick(); });
    // OK goes through OKbuttonClick, which closes the dialog only when a card is chosen; Cancel
    // closes it at once.
    connect(buttons.Ok, &QPushButton::clicked, this, [this] { OKbuttonClick(); });
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [this] { HelpButtonClick(); });

    // The texts of the "What's this?" popups, by control.
    static constexpr std::pair<const char*, const char*> kWhatsThis[] = {
        {"PaintBox1", "The sheet of card stock. Click a card to print it (red) or to leave it out (white), for "
                      "instance where a card has already been used."},
        {"SelectAll", "Prints every card of the sheet."},
        {"Selectnone", "Leaves every card out; then click the cards to print."},
        {"PrinterLabel", "The printer the cards go to."},
        {"PrinterSetupButton", "Chooses another printer or changes its settings."},
        {"pages", "How many sheets to print (1 to 99). Each sheet gets the chosen cards."},
        {"OKbutton", "Prints the chosen cards. At least one card must be chosen."},
        {"CancelButton", "Closes the dialog without printing."},
    };
    for (const auto& [name, text] : kWhatsThis)
        if (QWidget* control = findChild<QWidget*>(QString::fromLatin1(name)))
            control->setWhatsThis(QString::fromLatin1(text));

    // This call needs paintBox_ and pictureScroller_, both built above, and sizes them for
    // whatever layout_ holds at this point.
    DetermineRectangles();
}

void TSelectSpecificLabels::SetLayout(const CardSheetLayout& layout)
{
    layout_ = layout;
    // selected_ is refitted before the rectangles are rebuilt, because painting and clicks index
    // it in the rectangles' order. Flags of positions that remain are kept.
    selected_ = FitSelection(std::move(selected_), layout_);
    DetermineRectangles();
}

void TSelectSpecificLabels::SetSelectedPositions(const std::vector<bool>& flags)
{
    // The flags are fitted to the layout already set: a list made for a larger sheet is cut, and a
    // shorter one is padded with selected positions.
    selected_ = FitSelection(flags, layout_);
    paintBox_->update();
}

void TSelectSpecificLabels::SetPrinters(const std::vector<QString>& names, const QString& current)
{
    // printers_ feeds the built-in printer choice, and the label shows the current name.
    printers_ = names;
    printer_ = current;
    printerLabel_->setText(printer_);
}

int TSelectSpecificLabels::SheetCount() const
{
    return pages_->value();
}

void TSelectSpecificLabels::DetermineRectangles()
{
    sheet_ = SheetPictureRect(layout_.Papersize, pixelsPerInch_);
    rects_ = PositionPictureRects(layout_, pixelsPerInch_);
    // Every position must be visible and clickable, also one that a layout
    // puts beyond the sheet.
    QRect extent = sheet_;
    for (const QRect& r : rects_)
        extent |= r;
    // The nominal place scales with resolution; at 192 pixels per inch it is 408 by 474 pixels.
    // The picture takes the larger of that size and the extent plus a kSheetOffset margin on the
    // right and bottom. Adding 1 to right() turns QRect's last pixel into a width.
    const QSize place(MulDiv(kPaintBoxWidth, pixelsPerInch_, 96), MulDiv(kPaintBoxHeight, pixelsPerInch_, 96));
    const QSize picture(std::max(place.width(), extent.right() + 1 + kSheetOffset),
                        std::max(place.height(), extent.bottom() + 1 + kSheetOffset));
    paintBox_->setFixedSize(picture);
    // A picture taller than the place needs a vertical bar, which takes width; a wider one needs a
    // horizontal bar, which takes height. The scroller grows by the bar's extent so the whole
    // place stays visible.
    const int bar = pictureScroller_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    pictureScroller_->setFixedSize(place.width() + (picture.height() > place.height() ? bar : 0),
                                   place.height() + (picture.width() > place.width() ? bar : 0));
    paintBox_->update();
}

void TSelectSpecificLabels::PaintBox1Paint(QPainter& painter) const
{
    // A pen width of 0 draws a one-pixel cosmetic line at any scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    // A rectangle covers its left and top edge but not its right and
    // bottom one; the outline runs along the inside.
    painter.drawRect(sheet_.adjusted(0, 0, -1, -1));
    // Where positions overlap, later rectangles paint over earlier ones.
    for (std::size_t i = 0; i < rects_.size(); ++i)
        FillLabelRect(painter, rects_[i], selected_[i]);
}

void TSelectSpecificLabels::FillLabelRect(QPainter& painter, const QRect& rect, bool selected)
{
    painter.setBrush(selected ? Qt::red : Qt::white);
    // A selected position is red and an unselected one white, each outlined along its inside like
    // the sheet.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TSelectSpecificLabels::PaintBox1MouseDown(const QPoint& point)
{
    // The first rectangle containing the point wins. A click where positions overlap toggles only
    // the lower-indexed one, and only that rectangle's area is repainted.
    for (std::size_t i = 0; i < rects_.size(); ++i)
        if (rects_[i].contains(point)) {
            selected_[i] = !selected_[i];
            paintBox_->update(rects_[i]);
            return;
        }
}

void TSelectSpecificLabels::SelectAllClick()
{
    SetAll(true);
}

void TSelectSpecificLabels::SelectnoneClick()
{
    SetAll(false);
}

void TSelectSpecificLabels::SetAll(bool selected)
{
    std::fill(selected_.begin(), selected_.end(), selected);
    paintBox_->update();
}

void TSelectSpecificLabels::OKbuttonClick()
{
    // At least one chosen position is required; otherwise the message shows and the dialog stays
    // open.
    if (std::find(selected_.begin(), selected_.end(), true) != selected_.end()) {
        accept();
        return;
    }
    const QString message = QStringLiteral("You must select at least one card to print");
    // A ShowMessage hook replaces the built-in message box.
    if (ShowMessage)
        ShowMessage(message);
    else
        QMessageBox::information(this, QStringLiteral("Information"), message);
}

void TSelectSpecificLabels::PrinterSetupButtonClick()
{
    std::optional<QString> chosen;
    // A ShowPrinterSetup hook takes precedence. Without one, a list of printers_ is offered; with
    // no hook and no printers, the button does nothing.
    if (ShowPrinterSetup) {
        chosen = ShowPrinterSetup(printers_, printer_);
    } else if (!printers_.empty()) {
        QStringList names;
        for (const QString& n : printers_)
            names << n;
        // indexOf gives -1 when the current name is not in the list, and the max then preselects
        // the first printer.
        const int current = std::max<qsizetype>(0, names.indexOf(printer_));
        bool ok = false;
        const QString name =
            QInputDialog::getItem(this, QStringLiteral("Print Setup"), QStringLiteral("Printer:"), names, current,
                                  false, &ok);
        if (ok)
            chosen = name;
    }
    // A cancelled choice, which leaves chosen empty, or an empty name keeps the printer as it was.
    if (chosen && !chosen->isEmpty()) {
        printer_ = *chosen;
        printerLabel_->setText(printer_);
    }
}

void TSelectSpecificLabels::HelpButtonClick()
{
    // With no ShowHelpTopic hook set, the Help button does nothing.
    if (ShowHelpTopic)
        ShowHelpTopic(kHelpContext);
}

} // namespace pennaro
