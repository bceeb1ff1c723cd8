#pragma once
// Text elements measure and draw with their font at the display zoom: the
// point size times the zoom, truncated.

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Numeric.h"

namespace pennaro {

inline void ApplyZoomedFont(TCanvas& canvas, const TFont& font, float zoom)
{
    canvas.Font().Assign(font);
    if (zoom != 1.0f)
        canvas.Font().SetSize(Trunc(static_cast<double>(font.Size()) * zoom));
}

} // namespace pennaro
