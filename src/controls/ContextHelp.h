#pragma once
// "What's this?" help on a control: its popup text, and a context menu with
// the single entry "What's this?" that shows it.

#include <QString>

class QWidget;

namespace pennaro {

void AddWhatsThis(QWidget* control, const QString& text);

} // namespace pennaro
