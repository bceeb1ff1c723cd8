#pragma once
// Reading the picture files a user points the program at (background art):
// one loader for the panel, the art dialog, printing and export, so that a
// picture that shows on screen also prints.

#include <QImage>
#include <QString>
#include <QStringList>

namespace pennaro {

// Name patterns ("*.bmp", "*.png", ...) of the picture files the loader can
// read: every format of the image readers present, and ".dib".
QStringList BackgroundArtPatterns();

// Largest picture side the program decodes.
inline constexpr int kMaxPictureSide = 20000;

// Loads a background picture; a null image when the file is missing, is not
// a regular file or a picture, cannot be decoded, or is a bitmap cut short
// (the readers would hand back a picture whose missing rows are left
// black). ".dib" files are read as bitmaps whatever their content looks
// like to the format probe.
QImage LoadBackgroundPicture(const QString& path);

} // namespace pennaro
