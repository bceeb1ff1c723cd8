/*
 * Decides whether to warn, before printing, that the printer cannot reach the bottom half inch of
 * the sheet, and builds that warning as a modal dialog. NeedsBottomMarginWarning is the test. The
 * dialog shows four wrapped texts, two of them carrying the figures from MarginText and
 * CutOffText, then a "don't show again" box and Continue, Cancel Printing and Help buttons.
 * Continue accepts, Cancel Printing rejects, and DontShowAgain reads the box.
 */
#include "Warnbot.h"

#include "controls/DialogButtons.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennaro {

namespace {

// The lowest a card may reach: half an inch above the paper's bottom edge.
constexpr double kCardBottomMargin = 0.5;
// Positions 9 and 10: the last row of the sheet.
constexpr std::size_t kLastRowLeft = 8;
constexpr std::size_t kLastRowRight = 9;

QString Inches(double v)
{
    // Three decimals, so 0.66 shows as "0.660".
    return QString::number(v, 'f', 3);
}

} // namespace

bool NeedsBottomMarginWarning(double b, const std::vector<bool>& selected, bool showWarning)
{
    // The size test comes before both lookups, so a selection shorter than ten flags gives false
    // without reading past its end. The margin must exceed 0.5 strictly: b = 0.5 gives false,
    // while b = 0.66 with flags 8 and 9 set and the warning on gives true.
    return showWarning && b > kCardBottomMargin && selected.size() > kLastRowRight && selected[kLastRowLeft] &&
           selected[kLastRowRight];
}

QString TWarnBottomMargin::MarginText(double b)
{
    return QStringLiteral("Business Cards need to print to within 0.5 inches of the bottom, but the current "
                          "printer has a bottom margin setting of : ") +
           Inches(b) + QStringLiteral(" inches");
}

QString TWarnBottomMargin::CutOffText(double b)
{
    // The cut-off is the part of the margin beyond half an inch, so b = 0.66 shows "0.160".
    return QStringLiteral("This could result in the bottom of the last two business cards being cut off by "
                          "approximately: ") +
           Inches(b - kCardBottomMargin) + QStringLiteral(" inches");
}

TWarnBottomMargin::TWarnBottomMargin(double b, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ALERT"));
    // A title bar without the system buttons, so the dialog is ended through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    // With fixed-width wrapped labels the layout has a definite size hint, and SetFixedSize makes
    // that the dialog's only size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString texts[] = {
        MarginText(b),
        CutOffText(b),
        QStringLiteral("If your printer driver supports it, you could change the bottom margin to 0.5 inches. "
                       "Otherwise, you should design your cards so that the bottom portion of the cards is not "
                       "used."),
        QStringLiteral("(Note: some printers, including some of the HP Deskjet series, cannot print beyond a "
                       "0.66 inch bottom margin)"),
    };
    int n = 0;
    for (const QString& text : texts) {
        auto* label = new QLabel(text, this);
        // The names run from Label1 to Label4, in the order of texts.
        label->setObjectName(QStringLiteral("Label%1").arg(++n));
        label->setWordWrap(true);
        label->setFixedWidth(420);
        layout->addWidget(label);
    }

    dontShowCheck_ = new QCheckBox(QStringLiteral("Don't show this warning again"), this);
    dontShowCheck_->setObjectName(QStringLiteral("DontShowCheck"));
    dontShowCheck_->setWhatsThis(QStringLiteral("Tick this box to print without this warning from now on."));
    layout->addWidget(dontShowCheck_);

    const DialogButtons buttons = MakeDialogButtons(this);
    buttons.Ok->setText(QStringLiteral("Continue"));
    buttons.Ok->setWhatsThis(QStringLiteral("Prints the cards as they are."));
    buttons.Cancel->setText(QStringLiteral("Cancel Printing"));
    buttons.Cancel->setWhatsThis(QStringLiteral("Prints nothing."));
    layout->addLayout(buttons.Row);

    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.Help, &QPushButton::clicked, this, [this] {
        // Help does nothing until a caller sets ShowHelpTopic.
        if (ShowHelpTopic)
            ShowHelpTopic(kHelpContext);
    });
}

bool TWarnBottomMargin::DontShowAgain() const
{
    return dontShowCheck_->isChecked();
}

} // namespace pennaro
