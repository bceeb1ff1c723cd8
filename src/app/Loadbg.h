#pragma once
// Background art: the "Load Business Card Background Art" dialog with its
// file list and preview, the command that sets or clears the card's
// background picture, and the copying of the shipped art library into the
// program folder. Pictures are read by LoadBackgroundPicture.

#include "platform/PictureFiles.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;
class QFrame;

namespace pennaro {

class TGBasePanel;

class TLoadBackGround : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2101;
    // The dialog's results.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrNone = 99;
    // The preview area; a larger picture is shown scaled down to fit it.
    static constexpr int kPreviewWidth = 336;
    static constexpr int kPreviewHeight = 192;

    explicit TLoadBackGround(QWidget* parent = nullptr);

    // The folder the file list shows; the list is filled again.
    void SetDirectory(const QString& folder);
    QString Directory() const { return directory_; }
    // Selects the entry of the list that is the file path names (its folder
    // becomes the list's folder) and previews it. A name the list does not
    // hold leaves nothing selected.
    void SetFileName(const QString& path);
    // The full path of the selected entry, or empty.
    QString FileName() const;

    QListWidget* FileListBox1 = nullptr;
    QLabel* Image1 = nullptr;

    // Opens a help topic; the dialog passes kHelpContext. Shared by every
    // instance, so that the main window sets it once. Unset: nothing.
    static inline std::function<void(int)> HelpHook;
    // Shows an error message (a picture that cannot be loaded). Unset: an
    // error box with an OK button.
    static inline std::function<void(const QString&)> ErrorHook;

    // Esc and closing the window give mrCancel.
    void reject() override;

private:
    void FormCreate();
    void FileListBox1Change();
    void OKButtonClick();
    void CancelbuttonClick();
    void NoneButtonClick();
    void HelpbuttonClick();
    void ClearPreview();

    QString directory_;
    QFrame* previewFrame_ = nullptr;
};

// What the main window stores after the command: the background file name,
// and whether the choice changed the design (then it repaints the panel and
// marks the design changed).
struct BackgroundArtChoice {
    QString FileName;
    bool Changed = false;
};

// Runs the dialog and gives its result (mrOk, mrCancel or mrNone). Unset:
// shown modally.
using BackgroundArtRunner = std::function<int(TLoadBackGround&)>;

// The "Set or Change Background Art" command: offers the pictures of the
// "bg" folder with the current background preselected (in its own folder
// when it lies elsewhere). OK puts the chosen picture on the panel, None
// takes the panel's picture away; both count as a change, even when the
// choice is what the card had. Cancel changes nothing, and neither does a
// picture that fails to load: the error is shown and the card keeps its
// previous background.
BackgroundArtChoice SetOrChangeBackgroundArt(const QString& backgroundFileName, TGBasePanel& panel,
                                             const BackgroundArtRunner& run = {});

// Where the shipped art library is: the folder holding "bg" and "bmbrush"
// in the share folder beside the installed program, in the build tree, or
// in the configured installation prefix. Empty when none is found.
QString ArtLibraryFolder();

// Copies the files of fromFolder's "bg" and "bmbrush" into the same folders
// of the program folder, leaving every file that is already there as it is
// (the user's own pictures, and shipped ones the user changed). Gives the
// number of files copied.
int InstallArtLibrary(const QString& fromFolder);

} // namespace pennaro
