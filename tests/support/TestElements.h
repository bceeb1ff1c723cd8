#pragma once
// An element class with a property of every kind the design format stores,
// for tests of the reader and writer.

#include "elements/GGraphc.h"
#include "platform/Font.h"

#include <QByteArray>
#include <QStringList>

namespace pennaro::test {

enum TTestKind { tkAlpha, tkBeta, tkGamma };

// A sub-object with its own published and custom properties.
class TTestPayload : public TPersistent {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    int Level() const { return level_; }
    void SetLevel(int v) { level_ = v; }
    QByteArray Data() const { return data_; }
    void SetData(const QByteArray& v) { data_ = v; }
    QStringList Lines() const { return lines_; }
    void SetLines(const QStringList& v) { lines_ = v; }

private:
    int level_ = 0;
    QByteArray data_;
    QStringList lines_;
};

class TTestAllKinds : public TGGraphicControl {
public:
    explicit TTestAllKinds(TComponent* owner);

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    int Count() const { return count_; }          // default 7
    void SetCount(int v) { count_ = v; }
    int Anything() const { return anything_; }    // no default
    void SetAnything(int v) { anything_ = v; }
    TColor Color() const { return color_; }       // default clWhite, identifiers
    void SetColor(TColor v) { color_ = v; }
    char16_t Letter() const { return letter_; }   // default 'A'
    void SetLetter(char16_t v) { letter_ = v; }
    TTestKind Kind() const { return kind_; }      // default tkAlpha
    void SetKind(TTestKind v) { kind_ = v; }
    bool Flag() const { return flag_; }           // default true
    void SetFlag(bool v) { flag_ = v; }
    unsigned Styles() const { return styles_; }   // set, no default
    void SetStyles(unsigned v) { styles_ = v; }
    unsigned Options() const { return options_; } // set, default {tkBeta}
    void SetOptions(unsigned v) { options_ = v; }
    long double Ratio() const { return ratio_; }
    void SetRatio(long double v) { ratio_ = v; }
    QString Caption() const { return caption_; }  // constructor value "Caption"
    void SetCaption(const QString& v) { caption_ = v; }
    QString Note() const { return note_; }
    void SetNote(const QString& v) { note_ = v; }
    TTestPayload* Payload() const { return payload_.get(); }
    bool StorePayload() const { return storePayload_; }
    void SetStorePayload(bool v) { storePayload_ = v; }

    // The face name of the last font the panel's Font command applied.
    void ApplyFont(const TFont& font) override { appliedFont = font.Name(); }
    QString appliedFont;

private:
    int count_ = 7;
    int anything_ = 0;
    TColor color_ = clWhite;
    char16_t letter_ = u'A';
    TTestKind kind_ = tkAlpha;
    bool flag_ = true;
    unsigned styles_ = 0;
    unsigned options_ = 1u << tkBeta;
    long double ratio_ = 0;
    QString caption_ = QStringLiteral("Caption");
    QString note_;
    std::unique_ptr<TTestPayload> payload_;
    bool storePayload_ = true;
};

// Registers the test classes and the plain lines and shapes with the element
// registry. Tests of other element kinds register their own classes, so the
// tests of the lower layers do not link every element kind; the card panel
// registers them all.
void RegisterTestClasses();

} // namespace pennaro::test
