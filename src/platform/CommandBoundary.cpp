#include "CommandBoundary.h"

#include "Exception.h"

#include <cstdio>
#include <new>

namespace pennaro {

namespace {

std::function<void(const QString&)>& Reporter()
{
    static std::function<void(const QString&)> reporter;
    return reporter;
}

void Report(const QString& message)
{
    if (Reporter())
        Reporter()(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

bool RunUserCommand(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const Exception& e) {
        Report(e.Message());
    } catch (const std::bad_alloc&) {
        Report(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        Report(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void SetCommandErrorReporter(std::function<void(const QString& message)> reporter)
{
    Reporter() = std::move(reporter);
}

} // namespace pennaro
