#pragma once
// The program's exception: a message meant for the user, carried up to the
// command that reports it.

#include <QString>
#include <exception>
#include <string>

namespace pennaro {

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

    const QString& Message() const { return message_; }
    void SetMessage(QString message)
    {
        message_ = std::move(message);
        utf8_ = message_.toStdString();
    }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

} // namespace pennaro
