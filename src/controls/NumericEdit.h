#pragma once
// A one-line edit for a real number. It shows its value either with a fixed
// number of decimals or through a display pattern such as "#0.###", and takes
// only what can become a number: an optional minus sign, digits and one
// decimal point, with at most Digits digits in all and Decimals after the
// point. The point is always '.', whatever the locale.
//
// Text that is no number (an empty field, a lone sign or point, or text put
// in by the program) does not change the value: Value() keeps the last number
// the field held, and leaving the field shows that number again. An empty
// field therefore never turns a length into 0 behind the user's back.

#include <QLineEdit>
#include <QString>
#include <functional>

namespace pennaro {

class NumericEdit : public QLineEdit {
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    // The number shown, or the last number the field held when its text is
    // no number.
    double Value() const { return value_; }
    // Shows v in the current format.
    void SetValue(double v);

    // Decimals shown when there is no display pattern, and the most decimals
    // that can be typed.
    int Decimals() const { return decimals_; }
    void SetDecimals(int n);

    // A pattern of '#' and '0' with an optional '.': a '0' before the point
    // is an integer digit always shown, a '0' after it a decimal always
    // shown, a '#' after it a decimal shown when not a trailing zero. The
    // same pattern serves positive, negative and zero values. Empty: fixed
    // Decimals.
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& pattern);

    // The most digits that can be typed, before and after the point
    // together; 0 for no limit.
    int Digits() const { return digits_; }
    void SetDigits(int n);

    // How a value looks in the current format.
    QString FormatValue(double v) const;
    // The number in text, if it is one (finite, '.' as the point).
    static bool ParseNumber(const QString& text, double& v);

    // Raised when the focus moves on to another control of the window (not
    // when the window itself loses the focus), after the field has shown its
    // value in the current format again.
    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Reformat() { SetValue(value_); }

    double value_ = 0.0;
    int decimals_ = 2;
    int digits_ = 0;
    QString displayFormat_;
};

} // namespace pennaro
