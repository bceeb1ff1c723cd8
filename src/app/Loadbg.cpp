/*
 * A modal dialog that lists the background pictures of one folder, previews the selected one and
 * closes with mrOk, mrCancel or mrNone. SetOrChangeBackgroundArt opens it on the bg folder under
 * the program folder, preselects the card's current picture and runs it. It then applies the
 * outcome to the panel: a chosen picture is loaded again and set, None clears it, and anything
 * else leaves the card alone. The caller gets the resulting file name and whether the card
 * changed. ArtLibraryFolder finds the art shipped with the program, and InstallArtLibrary copies
 * it into the program folder without overwriting files already there.
 */
#include "Loadbg.h"

#include "controls/ShellDialogs.h"
#include "design/Gbasepnl.h"
#include "platform/CommonDialogs.h"
#include "platform/FileAccess.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QWhatsThis>

#include <algorithm>

namespace pennaro {

namespace {

// Layout sizes in pixels; the dialog is fixed at this client size.
constexpr int kClientWidth = 562;
constexpr int kClientHeight = 301;
constexpr int kListWidth = 187;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 12;

const QString kLoadError = QStringLiteral("Error loading file!");

void ShowLoadError(QWidget* parent)
{
    // When set, the hook receives the message in place of the message box.
    if (TLoadBackGround::ErrorHook) {
        TLoadBackGround::ErrorHook(kLoadError);
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("Error"), kLoadError, QMessageBox::Ok);
}

// The file name part of a path, which may come from an old companion file
// written with backslashes.
QString BareFileName(const QString& path)
{
    // Example: "C:\art\sky.bmp" gives "sky.bmp"; with no separator both searches give -1 and the
    // whole string is kept.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool SameFolder(const QString& a, const QString& b)
{
    // The folders are compared as cleaned absolute paths, so "bg/" and "./bg" count as one folder;
    // links are not followed.
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

} // namespace

TLoadBackGround::TLoadBackGround(QWidget* parent) : QDialog(parent)
{
    FormCreate();
}

void TLoadBackGround::FormCreate()
{
    setWindowTitle(QStringLiteral("Load  Business Card Background Art "));
    // A fixed border and no title-bar buttons: the dialog closes through its
    // own buttons (or Esc).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kClientWidth, kClientHeight);

    const int top = 24;
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is as tall as the preview's inside, so both span the same height.
    FileListBox1->setGeometry(kMargin, top, kListWidth, kPreviewHeight);
    FileListBox1->setWhatsThis(
        QStringLiteral("The background pictures you can choose from. Click one to see it on the right."));

    previewFrame_ = new QFrame(this);
    previewFrame_->setObjectName(QStringLiteral("PreviewFrame"));
    previewFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    previewFrame_->setLineWidth(1);
    const int frame = previewFrame_->frameWidth();
    // The frame's outer size adds its border on every side, so its inside is exactly kPreviewWidth
    // by kPreviewHeight. It is shifted up by the border so that its inside starts level with the
    // list's top, and its right edge sits kMargin from the dialog's right.
    previewFrame_->setGeometry(kClientWidth - kMargin - kPreviewWidth - 2 * frame, top - frame,
                               kPreviewWidth + 2 * frame, kPreviewHeight + 2 * frame);
    previewFrame_->setWhatsThis(QStringLiteral("Shows the picture selected in the list."));

    Image1 = new QLabel(previewFrame_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(frame, frame);
    // The label has zero size until a picture is chosen, so an empty preview shows only the sunken
    // frame.
    Image1->resize(0, 0);
    Image1->setWhatsThis(previewFrame_->whatsThis());

    auto* okButton = new QPushButton(QStringLiteral("Ok"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    okButton->setDefault(true);
    okButton->setWhatsThis(QStringLiteral("Puts the selected picture behind everything on the card."));
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("Cancelbutton"));
    cancelButton->setWhatsThis(QStringLiteral("Closes the dialog and leaves the card's background as it was."));
    auto* noneButton = new QPushButton(QStringLiteral("None"), this);
    noneButton->setObjectName(QStringLiteral("NoneButton"));
    noneButton->setWhatsThis(QStringLiteral("Takes the background picture off the card."));
    auto* helpButton = new QPushButton(QStringLiteral("Help"), this);
    helpButton->setObjectName(QStringLiteral("Helpbutton"));
    helpButton->setWhatsThis(QStringLiteral("Shows the help page of this dialog."));
    auto* mouseHelp = new QToolButton(this);
    mouseHelp->setObjectName(QStringLiteral("MouseHelpButton"));
    mouseHelp->setText(QStringLiteral("?"));
    mouseHelp->setWhatsThis(QStringLiteral("Click this button, then a control, to learn what the control does."));

    // One row under the preview, ending at its right edge.
    const int gap = 8;
    const int rowTop = top + kPreviewHeight + 28;
    // The row spans four buttons, one square help button and four gaps: 4*75 + 25 + 4*8 = 357. It
    // therefore starts at 562 - 12 - 357 = 193 and ends at 550.
    int x = kClientWidth - kMargin - (4 * kButtonWidth + kButtonHeight + 4 * gap);
    for (QPushButton* b : {okButton, cancelButton, noneButton, helpButton}) {
        b->setGeometry(x, rowTop, kButtonWidth, kButtonHeight);
        x += kButtonWidth + gap;
    }
    mouseHelp->setGeometry(x, rowTop, kButtonHeight, kButtonHeight);

    // Every change of selection, including one made by SetFileName, reloads the preview.
    connect(FileListBox1, &QListWidget::itemSelectionChanged, this, [this] { FileListBox1Change(); });
    connect(okButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { CancelbuttonClick(); });
    connect(noneButton, &QPushButton::clicked, this, [this] { NoneButtonClick(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { HelpbuttonClick(); });
    connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
}

void TLoadBackGround::SetDirectory(const QString& folder)
{
    // The folder is stored cleaned and absolute, so SetFileName can compare folders and FileName
    // can join names onto it.
    directory_ = QDir::cleanPath(QDir(folder).absolutePath());
    const QDir dir(directory_);
    // Only files matching BackgroundArtPatterns are listed, sorted by name without regard to
    // letter case.
    const QStringList names =
        dir.entryList(BackgroundArtPatterns(), QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    FileListBox1->clear();
    FileListBox1->addItems(names);
    ClearPreview();
}

void TLoadBackGround::SetFileName(const QString& path)
{
    const QFileInfo info(path);
    // The list is rebuilt only when the path lies in another folder, so the current list and its
    // order are kept.
    if (!SameFolder(info.path(), directory_))
        SetDirectory(info.path());
    const QString name = info.fileName();
    // The exact name first; a name that differs only in letter case (a
    // path written on a system that ignores case) is taken when nothing
    // matches exactly.
    QList<QListWidgetItem*> found = FileListBox1->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        found = FileListBox1->findItems(name, Qt::MatchFixedString);
    // With no match nothing is selected, so FileName returns empty and OK only beeps.
    if (found.isEmpty()) {
        FileListBox1->clearSelection();
        return;
    }
    // Selecting fires itemSelectionChanged, which loads the preview.
    FileListBox1->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
}

QString TLoadBackGround::FileName() const
{
    const QList<QListWidgetItem*> selected = FileListBox1->selectedItems();
    if (selected.isEmpty())
        return QString();
    // The stored folder is joined with the item's text, so the result is an absolute path.
    return QDir(directory_).filePath(selected.first()->text());
}

void TLoadBackGround::ClearPreview()
{
    Image1->clear();
    Image1->resize(0, 0);
}

void TLoadBackGround::FileListBox1Change()
{
    const QString path = FileName();
    // The preview is cleared first, so a picture that fails to load leaves an empty preview rather
    // than the previous one.
    ClearPreview();
    if (path.isEmpty())
        return;
    const QImage picture = LoadBackgroundPicture(path);
    if (picture.isNull()) {
        ShowLoadError(this);
        return;
    }
    // The picture control takes the picture's size; a picture bigger than
    // the preview area (print-quality art) is shown whole, scaled down.
    QPixmap shown = QPixmap::fromImage(picture);
    // The picture is scaled to fit the preview area with its aspect ratio kept; smaller pictures
    // are never enlarged.
    if (shown.width() > kPreviewWidth || shown.height() > kPreviewHeight)
        shown = shown.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(shown);
    Image1->resize(shown.size());
}

void TLoadBackGround::OKButtonClick()
{
    // OK without a selection beeps and leaves the dialog open.
    if (FileListBox1->selectedItems().isEmpty()) {
        Beep();
        return;
    }
    done(mrOk);
}

void TLoadBackGround::CancelbuttonClick()
{
    done(mrCancel);
}

void TLoadBackGround::NoneButtonClick()
{
    done(mrNone);
}

void TLoadBackGround::HelpbuttonClick()
{
    // Nothing happens when no help hook is set.
    if (HelpHook)
        HelpHook(kHelpContext);
}

// Esc and other rejections end with mrCancel, the same code as the Cancel button, so callers see
// one code for both.
void TLoadBackGround::reject()
{
    done(mrCancel);
}

BackgroundArtChoice SetOrChangeBackgroundArt(const QString& backgroundFileName, TGBasePanel& panel,
                                             const BackgroundArtRunner& run)
{
    // This is returned for Cancel, for a failed load and for any unknown result: the same name and
    // no change.
    const BackgroundArtChoice unchanged{backgroundFileName, false};
    TLoadBackGround dialog(MainWindow());
    // The library folder is ProgramFolder() with "bg" appended as plain text.
    const QString library = ProgramFolder() + QStringLiteral("bg");
    dialog.SetDirectory(library);
    CenterForm(&dialog);

    if (!backgroundFileName.isEmpty()) {
        const QFileInfo current(backgroundFileName);
        // An existing file is selected by its full path, which may switch the list to that file's
        // folder.
        if (current.isFile()) {
            dialog.SetFileName(current.absoluteFilePath());
        } else {
            // Otherwise only the bare name is looked up in the library, so a name stored with
            // another folder, even one written with backslashes, can still find a picture of that
            // name there.
            const QString name = BareFileName(backgroundFileName);
            if (!name.isEmpty())
                dialog.SetFileName(QDir(library).filePath(name));
        }
    }

    // A run hook takes the place of exec, so the dialog can be driven without a modal loop.
    const int result = run ? run(dialog) : dialog.exec();
    switch (result) {
    case TLoadBackGround::mrOk: {
        const QString path = dialog.FileName();
        // The picture is loaded again rather than taken from the preview, which may hold a
        // scaled-down copy.
        const QImage picture = LoadBackgroundPicture(path);
        // The file may have changed or vanished since the preview: the
        // card keeps what it had.
        if (picture.isNull()) {
            ShowLoadError(MainWindow());
            return unchanged;
        }
        panel.SetColorPicture(picture);
        panel.update();
        return {path, true};
    }
    case TLoadBackGround::mrNone:
        panel.ClearColorPicture();
        panel.update();
        // The name becomes empty and the change is reported.
        return {QString(), true};
    default:
        return unchanged;
    }
}

QString ArtLibraryFolder()
{
    QStringList candidates;
    if (QCoreApplication::instance() != nullptr)
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pennaro");
#ifdef PENNARO_BUILD_ART_DIR
    candidates << QStringLiteral(PENNARO_BUILD_ART_DIR);
#endif
#ifdef PENNARO_INSTALLED_ART_DIR
    candidates << QStringLiteral(PENNARO_INSTALLED_ART_DIR);
#endif
    // The first folder holding a bg subfolder wins; the result is empty when none does.
    for (const QString& folder : candidates) {
        if (QFileInfo(folder + QStringLiteral("/bg")).isDir())
            return QDir::cleanPath(folder);
    }
    return QString();
}

int InstallArtLibrary(const QString& fromFolder)
{
    if (fromFolder.isEmpty())
        return 0;
    int copied = 0;
    // Both art folders are handled alike; a missing source folder, or one whose target cannot be
    // created, is skipped.
    for (const char* sub : {"bg", "bmbrush"}) {
        const QDir source(QDir(fromFolder).filePath(QLatin1String(sub)));
        if (!source.exists())
            continue;
        const QString target = ProgramFolder() + QLatin1String(sub);
        if (!QDir().mkpath(target))
            continue;
        for (const QFileInfo& file : source.entryInfoList(QDir::Files, QDir::Name)) {
            // Any name already present in the target is left alone, so the user's own files are
            // never overwritten.
            const QFileInfo destination(QDir(target).filePath(file.fileName()));
            // A dangling link is the user's too.
            if (destination.exists() || destination.isSymLink())
                continue;
            // The copy is the user's, made with the user's permissions.
            const ReadResult picture = ReadRegularFile(file.absoluteFilePath(), kMaxPictureFileBytes);
            // Reading is capped at kMaxPictureFileBytes; a file that cannot be read or written is
            // skipped and not counted.
            if (!picture.ok || !WriteFileAtomically(destination.filePath(), picture.bytes).ok)
                continue;
            ++copied;
        }
    }
    // The count covers files copied in this call across both folders; it is 0 when nothing new was
    // copied.
    return copied;
}

} // namespace pennaro
