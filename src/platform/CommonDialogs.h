#pragma once
// The common dialogs the elements open. Each can be replaced by a handler,
// which is how tests answer them.

#include "Color.h"

#include <functional>

namespace pennaro {

// Shows the colour dialog preset with color; true and the choice on OK.
bool ExecuteColorDialog(TColor& color);

using ColorDialogHandler = std::function<bool(TColor&)>;
void SetColorDialogHandler(ColorDialogHandler handler);

} // namespace pennaro
