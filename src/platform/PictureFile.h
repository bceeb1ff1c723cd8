#pragma once
// Reads a picture file from disk through the file guard (regular files of a
// bounded size only, never blocking) and decodes it from memory, refusing
// pictures whose dimensions would need an absurd allocation.

#include <QImage>
#include <QString>

namespace pennaro {

// Largest picture side the program decodes.
inline constexpr int kMaxPictureSide = 20000;

// A null image when the file cannot be read or decoded; error (when given)
// then says why.
QImage ReadPictureFile(const QString& path, QString* error = nullptr);

} // namespace pennaro
