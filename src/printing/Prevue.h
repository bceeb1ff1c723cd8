#pragma once
// The preview window: plays back the page a preview run recorded, with zoom
// buttons, mouse zoom (left button in, any other out) and the arrow keys for
// scrolling. The window only reads the recording; its owner keeps it.

#include <QBuffer>
#include <QDialog>
#include <QString>
#include <functional>

class QIODevice;
class QPushButton;
class QToolButton;

namespace pennaro {

class TFilePreview;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2039;
    static constexpr double kStartZoom = 100.0;

    explicit TPreviewForm(QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // The recorded stream (not owned; open for reading and seekable), or a
    // copy of a recording held in memory. Hand it over before the window is
    // shown: playback starts on the first showing.
    void SetStream(QIODevice* stream);
    void SetRecording(const QByteArray& recording);

    TFilePreview* Preview() const { return filePreview_; }

    // The main window keeps the window's size and position in the
    // preferences file: RestorePlacement runs when the window first shows,
    // SavePlacement when it closes. Unset: nothing.
    std::function<void(QWidget&)> RestorePlacement;
    std::function<void(QWidget&)> SavePlacement;
    // Opens a help topic; the window passes kHelpContext. Unset: nothing.
    std::function<void(int)> ShowHelpTopic;

    void SBZoomInClick();
    void SBZoomOutClick();
    void SBZoomPageWidthClick();
    void SBZoomPageClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormClose();
    // True when the key was one of the scrolling keys.
    bool FormKeyDown(int key);
    void FilePreview1PageChange();
    void ScrollBox1MouseDown(Qt::MouseButton button);
    void HelpButtonClick();

    TFilePreview* filePreview_ = nullptr;
    QBuffer ownedRecording_;
    bool firstActivation_ = true;
    QPushButton* closeButton_ = nullptr;
};

} // namespace pennaro
