/*
 * Creates the four standard dialog buttons as children of the dialog and lines them up, after a
 * stretch, in a new horizontal layout. Only the mouse-help button is connected here: it enters
 * "What's this?" mode, in which the next control clicked shows its help text.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QWhatsThis>

namespace pennaro {

DialogButtons MakeDialogButtons(QDialog* dialog, const QString& cancelName)
{
    DialogButtons b;
    b.Ok = new QPushButton(QStringLiteral("Ok"), dialog);
    b.Ok->setObjectName(QStringLiteral("OkButton"));
    // Being the default button, Ok is pressed by the Enter key.
    b.Ok->setDefault(true);
    b.Cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    b.Cancel->setObjectName(cancelName);
    b.Cancel->setWhatsThis(QStringLiteral("Closes the dialog without changing anything."));
    b.Help = new QPushButton(QStringLiteral("Help"), dialog);
    b.Help->setObjectName(QStringLiteral("HelpButton"));
    b.Help->setWhatsThis(QStringLiteral("Shows the help page of this dialog."));
    b.MouseHelp = new QToolButton(dialog);
    b.MouseHelp->setObjectName(QStringLiteral("MouseHelpButton"));
    b.MouseHelp->setText(QStringLiteral("?"));
    b.MouseHelp->setWhatsThis(QStringLiteral("Click this button, then a control, to learn what the control does."));
    QObject::connect(b.MouseHelp, &QToolButton::clicked, dialog, [] { QWhatsThis::enterWhatsThisMode(); });
    // The layout has no parent; the caller adds it to a layout of its own.
    b.Row = new QHBoxLayout;
    b.Row->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(b.Ok), static_cast<QWidget*>(b.Cancel), static_cast<QWidget*>(b.Help),
                       static_cast<QWidget*>(b.MouseHelp)})
        b.Row->addWidget(w);
    return b;
}

} // namespace pennaro
