#pragma once
// The texture bitmap of the styled elements, as a design stores it: a
// persistent object whose one stored value is the custom binary "Data", a
// 4-byte length and a complete bitmap file. The bytes read from a design are
// kept and written back as they came until the user gives the element
// another picture, so a design's textures survive any number of saves.

#include "platform/Persistent.h"

#include <QByteArray>
#include <QImage>
#include <functional>

namespace pennaro {

class TTextureBitmap : public TPersistent {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    // Empty: nothing to draw and nothing stored.
    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // The picture, opaque (RGB32); null when empty. The same QImage is
    // handed out until the texture changes, so a device that keeps what it
    // was given (a PDF) stores it once.
    const QImage& Image() const { return image_; }

    // The stored form: empty when the texture is empty.
    const QByteArray& Data() const { return data_; }
    // Takes the stored form. Throws the design reader's "Invalid property
    // value" when the bytes are no sound bitmap: a length that does not
    // match, a header that claims more pixels than follow, sizes beyond
    // what any card needs. Before decoding, every size in the header is
    // checked against the bytes there are, so a hostile header cannot make
    // the program allocate more than the bitmap's own bytes justify.
    void SetData(const QByteArray& data);

    // A new picture (the user chose one): stored as a bitmap file of its own.
    void SetImage(const QImage& image);
    void Clear();
    void Assign(const TTextureBitmap& other);
    bool operator==(const TTextureBitmap& o) const { return data_ == o.data_; }

    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }

    QByteArray data_;
    QImage image_;
};

// Decodes the stored form of a texture; a null image when the bytes are no
// sound bitmap (see SetData). Exposed for tests and the fuzz target.
QImage DecodeTextureData(const QByteArray& data);

} // namespace pennaro
