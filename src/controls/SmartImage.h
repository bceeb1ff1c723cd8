#pragma once
// The picture control of the dialogs: shows a picture (natural size,
// centred, stretched with or without its proportions, with the colour of
// its bottom-left pixel see-through), loads it from any picture file the
// program reads and saves it as a JPEG file.

#include <QImage>
#include <QString>
#include <QWidget>

namespace pennaro {

class TSmartImage : public QWidget {
    Q_OBJECT
public:
    explicit TSmartImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    // The control takes the picture's size.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    // An unstretched picture sits in the middle rather than at the top left.
    bool Center() const { return center_; }
    void SetCenter(bool on);
    // The picture fills the control.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    // A stretched picture keeps its proportions, centred in the control.
    bool MaintainAspect() const { return maintainAspect_; }
    void SetMaintainAspect(bool on);
    // The colour of the bottom-left pixel shows what lies behind.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    // Decodes a picture file into the picture, the decoder chosen by the file
    // name. On failure the picture is empty, the result false and
    // LastError() says why.
    bool LoadFromFile(const QString& path);
    // Writes the picture as a JPEG file (quality 0 to 100) in one atomic
    // write; false, with LastError(), when there is no picture or the file
    // cannot be written; a file already there then stays as it was.
    bool SaveAsJpeg(const QString& path, int quality = 80);
    const QString& LastError() const { return lastError_; }

    // Where the picture is drawn in the control.
    QRect PictureRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    QImage picture_;
    QImage shown_; // the picture with its see-through colour applied
    QString lastError_;
    bool autoSize_ = false, center_ = false, stretch_ = false, maintainAspect_ = false, transparent_ = false;
};

} // namespace pennaro
