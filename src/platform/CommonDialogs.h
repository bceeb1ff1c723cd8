#pragma once
// The common dialogs the elements open. Each can be replaced by a handler,
// which is how tests answer them.

#include "Color.h"
#include "Font.h"

#include <QString>
#include <functional>

namespace pennaro {

// Shows the colour dialog preset with color; true and the choice on OK.
bool ExecuteColorDialog(TColor& color);

using ColorDialogHandler = std::function<bool(TColor&)>;
void SetColorDialogHandler(ColorDialogHandler handler);

// Open and save dialogs: the chosen path, or empty on Cancel.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString folder;        // where the dialog starts
    QString filter;        // "Description|*.ext"
    QString defaultSuffix; // save: added when the name has none
    QString proposedName;  // save: the file name offered
};
QString ExecuteFileDialog(const FileDialogRequest& request);
using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;
void SetFileDialogHandler(FileDialogHandler handler);

// The system beep.
void Beep();
void SetBeepHandler(std::function<void()> handler);

// Shows the font dialog preset with font; true and the choice on OK with a
// change, false on Cancel and on OK without one.
// OutlineFaces offers only faces with glyph outlines (scalable faces).
enum class TFontChoice { AnyFace, OutlineFaces };
bool ExecuteFontDialog(TFont& font, TFontChoice choice = TFontChoice::AnyFace);
// The faces the font dialog being shown offers (for a handler to check).
TFontChoice FontDialogChoice();

using FontDialogHandler = std::function<bool(TFont&)>;
void SetFontDialogHandler(FontDialogHandler handler);

} // namespace pennaro
