#pragma once
// The font of elements and panels: colour, height in pixels (negative: the
// character height without internal leading), face name, pitch and styles.
// The point size follows from the height and the screen's resolution.

#include "Color.h"
#include "Persistent.h"

#include <QFont>
#include <QString>
#include <functional>

namespace pennaro {

enum TFontPitch { fpDefault, fpVariable, fpFixed };

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = unsigned; // bit per TFontStyle

NameList FontPitchNames();
NameList FontStyleNames();

class TFont : public TPersistent {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TColor Color() const { return color_; }
    void SetColor(TColor v);
    int Height() const { return height_; }
    void SetHeight(int v);
    QString Name() const { return name_; }
    void SetName(const QString& v);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch v);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles v);

    // Points: -Height x 72 / PixelsPerInch, rounded.
    int Size() const;
    void SetSize(int points);

    void Assign(const TFont& other);
    bool operator==(const TFont& o) const
    {
        return color_ == o.color_ && height_ == o.height_ && name_ == o.name_ && pitch_ == o.pitch_ &&
               style_ == o.style_;
    }

    QFont ToQFont() const;
    void AssignQFont(const QFont& f);

    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }

    TColor color_ = clWindowText;
    int height_ = -11; // 8 points at 96 pixels per inch
    QString name_ = QStringLiteral("Arial");
    TFontPitch pitch_ = fpDefault;
    TFontStyles style_ = 0;
};

} // namespace pennaro
