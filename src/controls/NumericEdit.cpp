#include "NumericEdit.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>
#include <cmath>

namespace pennaro {

namespace {

// Keeps keystrokes and pastes to what can become a number within the edit's
// digit and decimal limits; partial input ("", "-", ".") is let through.
class NumberValidator : public QValidator {
public:
    explicit NumberValidator(NumericEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int&) const override
    {
        int intDigits = 0;
        int fracDigits = 0;
        bool point = false;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c == u'-' && i == 0)
                continue;
            if (c == u'.' && !point) {
                point = true;
                continue;
            }
            if (c < u'0' || c > u'9')
                return Invalid;
            ++(point ? fracDigits : intDigits);
        }
        if (edit_->Digits() > 0 && intDigits + fracDigits > edit_->Digits())
            return Invalid;
        if (fracDigits > edit_->Decimals())
            return Invalid;
        double v;
        return NumericEdit::ParseNumber(input, v) ? Acceptable : Intermediate;
    }

private:
    NumericEdit* edit_;
};

// "-0.00" and the like become "0.00": a value that rounds to zero has no sign.
QString DropSignOfZero(QString s)
{
    if (s.startsWith(u'-') && !s.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        s.remove(0, 1);
    return s;
}

} // namespace

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new NumberValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        double v;
        if (ParseNumber(text, v))
            value_ = v;
    });
    SetValue(0.0);
}

bool NumericEdit::ParseNumber(const QString& text, double& v)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double parsed = text.toDouble(&ok); // C locale: '.' is the point
    if (!ok || !std::isfinite(parsed))
        return false;
    v = parsed;
    return true;
}

QString NumericEdit::FormatValue(double v) const
{
    if (displayFormat_.isEmpty())
        return DropSignOfZero(QString::number(v, 'f', decimals_));

    const qsizetype pointAt = displayFormat_.indexOf(u'.');
    const QString intPattern = pointAt < 0 ? displayFormat_ : displayFormat_.left(pointAt);
    const QString fracPattern = pointAt < 0 ? QString() : displayFormat_.mid(pointAt + 1);
    const int minInt = int(intPattern.count(u'0'));
    const int minDec = int(fracPattern.count(u'0'));
    const int maxDec = minDec + int(fracPattern.count(u'#'));

    QString digits = QString::number(std::fabs(v), 'f', maxDec);
    QString intPart = digits;
    QString fracPart;
    if (const qsizetype p = digits.indexOf(u'.'); p >= 0) {
        intPart = digits.left(p);
        fracPart = digits.mid(p + 1);
    }
    while (fracPart.size() > minDec && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    while (!intPart.isEmpty() && intPart.front() == u'0')
        intPart.remove(0, 1);
    while (intPart.size() < minInt)
        intPart.prepend(u'0');

    QString s = intPart;
    if (!fracPart.isEmpty())
        s += u'.' + fracPart;
    if (s.isEmpty())
        s = QStringLiteral("0"); // a pattern with no digit always shown
    if (v < 0)
        s.prepend(u'-');
    return DropSignOfZero(s);
}

void NumericEdit::SetValue(double v)
{
    if (!std::isfinite(v))
        return;
    const QString text = FormatValue(v);
    setText(text);
    // The value is what is shown, also when the text did not change.
    ParseNumber(text, value_);
}

void NumericEdit::SetDecimals(int n)
{
    n = std::clamp(n, 0, 15);
    if (n == decimals_)
        return;
    decimals_ = n;
    Reformat();
}

void NumericEdit::SetDisplayFormat(const QString& pattern)
{
    if (pattern == displayFormat_)
        return;
    displayFormat_ = pattern;
    Reformat();
}

void NumericEdit::SetDigits(int n)
{
    digits_ = std::max(n, 0);
}

void NumericEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup or another window taking the focus is no exit: the user comes
    // back to the field as it was.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    Reformat();
    if (OnExit)
        OnExit();
}

} // namespace pennaro
