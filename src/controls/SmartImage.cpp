/*
 * Holds the picture as given, plus a derived copy that paintEvent draws. Changes that affect the
 * copy or the size (the picture, AutoSize, Transparent) go through Changed(), which rebuilds the
 * see-through copy, resizes for AutoSize and schedules a repaint. Placement options only repaint,
 * since PictureRect() reads Stretch, MaintainAspect and Center at paint time. Loading and saving
 * hand off to the picture file helpers and keep their message in lastError_.
 */
#include "SmartImage.h"

#include "platform/PictureFiles.h"

#include <QPainter>

namespace pennaro {

TSmartImage::TSmartImage(QWidget* parent) : QWidget(parent) {}

void TSmartImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    Changed();
}

void TSmartImage::SetAutoSize(bool on)
{
    if (autoSize_ != on) {
        autoSize_ = on;
        Changed();
    }
}

// Placement only: PictureRect() reads the flag when painting, so a repaint is enough and shown_
// stays as it is.
void TSmartImage::SetCenter(bool on)
{
    if (center_ != on) {
        center_ = on;
        update();
    }
}

void TSmartImage::SetStretch(bool on)
{
    if (stretch_ != on) {
        stretch_ = on;
        update();
    }
}

void TSmartImage::SetMaintainAspect(bool on)
{
    if (maintainAspect_ != on) {
        maintainAspect_ = on;
        update();
    }
}

void TSmartImage::SetTransparent(bool on)
{
    if (transparent_ != on) {
        transparent_ = on;
        Changed();
    }
}

void TSmartImage::Changed()
{
    // Without transparency shown_ is the picture itself.
    shown_ = picture_;
    if (transparent_ && !picture_.isNull()) {
        // The key is read from the original picture, before conversion, so it has that picture's
        // pixel value.
        const QRgb key = picture_.pixel(0, picture_.height() - 1);
        shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shown_.height(); ++y) {
            // Setting a pixel to 0 makes it fully transparent black; only pixels exactly equal to
            // the key, alpha included, are cleared.
            auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
            for (int x = 0; x < shown_.width(); ++x)
                if (line[x] == key)
                    line[x] = 0;
        }
    }
    // AutoSize resizes only for a non-empty picture, so clearing the picture keeps the control's
    // last size.
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
    // sizeHint follows the picture, so layouts are told the hint may have changed.
    updateGeometry();
    update();
}

bool TSmartImage::LoadFromFile(const QString& path)
{
    const DecodedPicture loaded = LoadPictureFile(path);
    lastError_ = loaded.error;
    // SetPicture runs whatever the outcome, so the control always shows the decoder's image.
    SetPicture(loaded.image);
    return loaded.ok();
}

bool TSmartImage::SaveAsJpeg(const QString& path, int quality)
{
    if (picture_.isNull()) {
        lastError_ = QStringLiteral("there is no picture to save");
        return false;
    }
    const WriteResult written = SaveJpegFile(picture_, path, quality);
    lastError_ = written.reason;
    return written.ok;
}

QRect TSmartImage::PictureRect() const
{
    if (picture_.isNull())
        return QRect();
    const QSize area = size();
    if (stretch_) {
        // Stretch without MaintainAspect fills the whole client rectangle and distorts the
        // picture.
        if (!maintainAspect_)
            return rect();
        // Example: a 200 by 100 picture in a 150 by 150 control scales to 150 by 75 and sits at
        // (0, 37).
        const QSize fitted = picture_.size().scaled(area, Qt::KeepAspectRatio);
        return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted);
    }
    // A centred picture larger than the control gets negative offsets, so it is cropped equally on
    // both sides.
    if (center_)
        return QRect(QPoint((area.width() - picture_.width()) / 2, (area.height() - picture_.height()) / 2),
                     picture_.size());
    return QRect(QPoint(0, 0), picture_.size());
}

QSize TSmartImage::sizeHint() const { return picture_.isNull() ? QSize(105, 105) : picture_.size(); }

void TSmartImage::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(PictureRect(), shown_);
}

} // namespace pennaro
