#pragma once
// The tool palette's pictures, drawn in code so their origin is plain.

#include "design/Gbcpanel32.h"

#include <QIcon>

namespace pennaro {

QIcon ToolIcon(TLPanelState tool);
// "grid", "snap", "tips", "background".
QIcon PaletteIcon(const char* name);

} // namespace pennaro
