/*
 * Gives a control a "What's this?" text and a context menu with one entry. Choosing that entry
 * shows the control's current whatsThis text at the point where the menu was opened.
 */
#include "ContextHelp.h"

#include <QMenu>
#include <QWhatsThis>
#include <QWidget>

namespace pennaro {

void AddWhatsThis(QWidget* control, const QString& text)
{
    control->setWhatsThis(text);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control, [control](const QPoint& pos) {
        QMenu menu(control);
        QAction* whatsThis = menu.addAction(QStringLiteral("What's this?"));
        if (menu.exec(control->mapToGlobal(pos)) == whatsThis)
            QWhatsThis::showText(control->mapToGlobal(pos), control->whatsThis(), control);
    });
}

} // namespace pennaro
