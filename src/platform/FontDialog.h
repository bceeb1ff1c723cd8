#pragma once
// The font dialog of the Font commands. Designs name the faces of another
// platform, which this desktop draws in stand-in faces: the dialog lists the
// faces designs name with the face each is drawn in, then the installed
// faces, preselects the face as the design stores it, and offers bold and
// italic for every face. Only what the user touches changes: OK without a
// change gives the font back as it was, name, height and all.

#include "Font.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace pennaro {

class TFontDialog : public QDialog {
    Q_OBJECT
public:
    // outlineOnly: only faces with glyph outlines (scalable faces) are
    // offered, for elements that draw letters as paths.
    explicit TFontDialog(const TFont& font, QWidget* parent = nullptr, bool outlineOnly = false);

    // The font as the controls now say.
    TFont ChosenFont() const;

    // The faces designs name, in the order the list shows them.
    static QStringList DesignFaces();

private:
    void ShowSample();

    TFont font_;
    int storedRow_ = 0; // the row of the face the font names
    QListWidget* faces_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QSpinBox* size_ = nullptr;
    QLabel* drawnIn_ = nullptr;
    QLabel* sample_ = nullptr;
};

} // namespace pennaro
