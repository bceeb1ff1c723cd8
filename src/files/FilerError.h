/*
 * Each factory returns an EFilerError whose message is fixed text, with the file name and reason
 * filled in where given. Callers throw the returned value, so every filer failure is caught as one
 * exception type and told apart only by its message.
 */
#pragma once
// The failures of reading and writing design streams, with their messages.

#include "platform/Exception.h"

namespace pennaro {

class EFilerError : public Exception {
public:
    using Exception::Exception;
};

namespace filer_errors {
inline EFilerError CreateError(const QString& file) { return EFilerError(QStringLiteral("Cannot create file %1").arg(file)); }
// With the system's reason after the name.
inline EFilerError CreateError(const QString& file, const QString& reason)
{
    return EFilerError(QStringLiteral("Cannot create file %1: %2").arg(file, reason));
}
inline EFilerError OpenError(const QString& file) { return EFilerError(QStringLiteral("Cannot open file %1").arg(file)); }
// The file name fills %1 and the reason %2, as in Cannot open file x: reason.
inline EFilerError OpenError(const QString& file, const QString& reason)
{
    return EFilerError(QStringLiteral("Cannot open file %1: %2").arg(file, reason));
}
// Thrown by ValueReader whenever fewer bytes remain than a read needs.
inline EFilerError ReadError() { return EFilerError(QStringLiteral("Stream read error")); }
inline EFilerError InvalidFormat() { return EFilerError(QStringLiteral("Invalid stream format")); }
inline EFilerError ClassNotFound(const QString& name) { return EFilerError(QStringLiteral("Class %1 not found").arg(name)); }
inline EFilerError InvalidValue() { return EFilerError(QStringLiteral("Invalid property value")); }
inline EFilerError UnknownProperty() { return EFilerError(QStringLiteral("Property does not exist")); }
inline EFilerError InvalidPath() { return EFilerError(QStringLiteral("Invalid property path")); }
} // namespace filer_errors

} // namespace pennaro
