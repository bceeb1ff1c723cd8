#pragma once
// The common dialogs the elements open. Each can be replaced by a handler,
// which is how tests answer them.

#include "Color.h"
#include "Font.h"

#include <functional>

namespace pennaro {

// Shows the colour dialog preset with color; true and the choice on OK.
bool ExecuteColorDialog(TColor& color);

using ColorDialogHandler = std::function<bool(TColor&)>;
void SetColorDialogHandler(ColorDialogHandler handler);

// Shows the font dialog preset with font; true and the choice on OK.
bool ExecuteFontDialog(TFont& font);

using FontDialogHandler = std::function<bool(TFont&)>;
void SetFontDialogHandler(FontDialogHandler handler);

} // namespace pennaro
