/*
 * Builds the Printer Fine-Tuning dialog and turns each correction into readable text. Each of the
 * four framed boxes ties its arrow pair to one field of values_ through a pointer. A click changes
 * that field in place, keeps it in range with StepUp or StepDown, and redraws all four texts
 * through ShowValues. SetValues replaces values_ and Values reads them back. OK and Cancel only
 * close the dialog, so the caller decides whether to keep what was edited.
 */
#include "Printft.h"

#include "controls/DialogButtons.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <utility>

namespace pennaro {

// Worked examples: 0 gives None, 5 gives Increase by 5/32", and -3 gives Decrease by 3/32".
QString NudgeText(int value)
{
    if (value == 0)
        return QStringLiteral("None");
    // The magnitude as a 64-bit number: the most negative int has no
    // positive counterpart.
    const long long amount = std::llabs(static_cast<long long>(value));
    return QStringLiteral("%1 by %2/32\"")
        .arg(value > 0 ? QStringLiteral("Increase") : QStringLiteral("Decrease"))
        .arg(amount);
}

// FormCreate must run first, because ShowValues writes into the four labels it creates. values_
// starts at its defaults, so every box reads None until SetValues is called.
TPrintFineTune::TPrintFineTune(QWidget* parent) : QDialog(parent)
{
    FormCreate();
    ShowValues();
}

void TPrintFineTune::FormCreate()
{
    setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
    // Only the title bar is requested, so the frame has no close, minimize or maximize button; the
    // dialog closes through its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto* outer = new QVBoxLayout(this);
    // SetFixedSize makes the dialog take its layout's size hint and stops the user from resizing
    // it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* boxes = new QGridLayout;
    outer->addLayout(boxes);

    // One framed box: heading, an up/down arrow pair, the value text and
    // the explanation.
    auto addBox = [this, boxes](int index, const QString& heading, const char* spinnerName, const char* textName,
                                const QString& explanation, int* value) {
        // value points into the member values_, which lives as long as the dialog. SetValues and
        // Default assign to that member and never replace it, so the pointer captured by the arrow
        // handlers stays valid.
        auto* box = new QGroupBox(heading, this);
        auto* row = new QHBoxLayout(box);

        auto* spinner = new QWidget(box);
        spinner->setObjectName(QString::fromLatin1(spinnerName));
        auto* arrows = new QVBoxLayout(spinner);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        auto* up = new QToolButton(spinner);
        up->setObjectName(QStringLiteral("Up"));
        up->setArrowType(Qt::UpArrow);
        // Auto-repeat lets a held arrow keep stepping. Each repeat arrives as a click and goes
        // through the same range check.
        up->setAutoRepeat(true);
        auto* down = new QToolButton(spinner);
        down->setObjectName(QStringLiteral("Down"));
        down->setArrowType(Qt::DownArrow);
        down->setAutoRepeat(true);
        arrows->addWidget(up);
        arrows->addWidget(down);
        row->addWidget(spinner);

        auto* text = new QLabel(box);
        text->setObjectName(QString::fromLatin1(textName));
        // The label is sized for a full-range text, so the box does not change width as the value
        // steps between None and eight steps.
        text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("Decrease by 8/32\"  ")));
        row->addWidget(text);

        auto* note = new QLabel(explanation, box);
        note->setWordWrap(true);
        note->setFixedWidth(190);
        row->addWidget(note);

        // The up arrow subtracts a step, so a negative top-margin value moves the cards up, in the
        // arrow's direction.
        connect(up, &QToolButton::clicked, this, [this, value] {
            StepUp(*value);
            ShowValues();
        });
        connect(down, &QToolButton::clicked, this, [this, value] {
            StepDown(*value);
            ShowValues();
        });
        // Index 0 to 3 fills a two-by-two grid row by row: 0 is top left, 1 top right, 2 bottom
        // left and 3 bottom right.
        boxes->addWidget(box, index / 2, index % 2);
        return text;
    };

    topMarginText_ =
        addBox(0, QStringLiteral("Top Margin nudge"), "TopMarginSpinner", "lTopMarginNudge",
               QStringLiteral("Increase or decrease to adjust where vertical printing starts. "), &values_.TopMarginNudge);
    leftMarginText_ = addBox(1, QStringLiteral("Left Margin nudge"), "LeftMarginSpinner", "LLeftMarginNudge",
                             QStringLiteral("Increase or decrease to adjust where horizontal printing starts. "),
                             &values_.LeftMarginNudge);
    verticalSpacingText_ =
        addBox(2, QStringLiteral("Vertical Spacing"), "VerticalSpacingSpinner", "LVerticalSpacing",
               QStringLiteral("Increase or decrease to adjust vertical spacing between cards.( You may need to "
                              "adjust this if printing \"creeps\" between the top and bottom cards.)"),
               &values_.VerticalSpacing);
    horizontalSpacingText_ =
        addBox(3, QStringLiteral("Horizontal Spacing"), "HorizontalSpacingSpinner", "LHorizontalSpacing",
               QStringLiteral("Increase or decrease to adjust horizontal spacing between cards "),
               &values_.HorizontalSpacing);

    const DialogButtons buttons = MakeDialogButtons(this, QStringLiteral("Cancelbutton"));
    buttons.Ok->setObjectName(QStringLiteral("OKButton"));
    auto* defaultButton = new QPushButton(QStringLiteral("Default"), this);
    defaultButton->setObjectName(QStringLiteral("DefaultButton"));
    defaultButton->setAutoDefault(false);
    // Default goes at position 1 of the button row. With autoDefault off, it does not become the
    // Enter button when it takes focus.
    buttons.Row->insertWidget(1, defaultButton);
    outer->addLayout(buttons.Row);

    // OK and Cancel only close the dialog; neither copies values_ anywhere. The caller reads
    // Values() after an accepted result.
    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    connect(defaultButton, &QPushButton::clicked, this, [this] { DefaultButtonClick(); });

    // The texts of the "What's this?" popups, by control.
    static constexpr std::pair<const char*, const char*> kWhatsThis[] = {
        {"TopMarginSpinner", "Down moves every card further down the sheet, up moves them further up, in steps "
                             "of 1/32 inch (at most 1/4 inch)."},
        {"LeftMarginSpinner", "Down moves every card further right, up moves them further left, in steps of "
                              "1/32 inch (at most 1/4 inch)."},
        {"VerticalSpacingSpinner", "Down widens the distance between rows of cards, up narrows it, in steps of "
                                   "1/32 inch. Each row moves by one step more than the row above it."},
        {"HorizontalSpacingSpinner", "Down widens the distance between columns of cards, up narrows it, in steps "
                                     "of 1/32 inch. Each column moves by one step more than the column left of "
                                     "it."},
        {"lTopMarginNudge", "How far every card is moved down or up."},
        {"LLeftMarginNudge", "How far every card is moved right or left."},
        {"LVerticalSpacing", "How much the distance between rows is widened or narrowed."},
        {"LHorizontalSpacing", "How much the distance between columns is widened or narrowed."},
        {"DefaultButton", "Sets all four corrections back to none."},
        {"OKButton", "Keeps the corrections for every printing run."},
        {"Cancelbutton", "Closes the dialog without changing the corrections."},
    };
    // A name with no matching child is skipped, because findChild then returns null.
    for (const auto& [name, text] : kWhatsThis)
        if (QWidget* control = findChild<QWidget*>(QString::fromLatin1(name)))
            control->setWhatsThis(QString::fromLatin1(text));
}

void TPrintFineTune::SetValues(const FineTuneValues& values)
{
    // All four values are replaced at once and redrawn. Values outside kMinNudge to kMaxNudge are
    // kept and shown as they are.
    values_ = values;
    ShowValues();
}

void TPrintFineTune::ShowValues()
{
    topMarginText_->setText(NudgeText(values_.TopMarginNudge));
    leftMarginText_->setText(NudgeText(values_.LeftMarginNudge));
    verticalSpacingText_->setText(NudgeText(values_.VerticalSpacing));
    horizontalSpacingText_->setText(NudgeText(values_.HorizontalSpacing));
}

void TPrintFineTune::StepDown(int& value)
{
    // Example with kMaxNudge 8: 7 becomes 8 and 8 stays 8. A stored 11 stays 11 here, while StepUp
    // would take it to 10.
    if (value < kMaxNudge)
        ++value;
}

void TPrintFineTune::StepUp(int& value)
{
    if (value > kMinNudge)
        --value;
}

void TPrintFineTune::DefaultButtonClick()
{
    // A value-initialized FineTuneValues has all four fields at zero, which NudgeText shows as
    // None.
    values_ = FineTuneValues{};
    ShowValues();
}

void TPrintFineTune::HelpButtonClick()
{
    if (ShowHelpTopic)
        ShowHelpTopic(kHelpContext);
}

} // namespace pennaro
