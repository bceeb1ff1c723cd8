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

std::function<void(const QString&, bool)>& Observer()
{
    static std::function<void(const QString&, bool)> observer;
    return observer;
}

// Commands run inside commands (a menu entry that opens a dialog whose
// buttons are commands too): only the outermost one makes a step.
int depth = 0;

void Report(const QString& message)
{
    if (Reporter())
        Reporter()(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

bool RunUserCommand(const QString& what, const std::function<void()>& command)
{
    bool ok = false;
    ++depth;
    try {
        command();
        ok = true;
    } catch (const Exception& e) {
        Report(e.Message());
    } catch (const std::bad_alloc&) {
        Report(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        Report(QString::fromLocal8Bit(e.what()));
    }
    --depth;
    if (depth == 0 && Observer()) {
        try {
            Observer()(what, ok);
        } catch (const Exception& e) {
            Report(e.Message());
            return false;
        } catch (const std::exception& e) {
            Report(QString::fromLocal8Bit(e.what()));
            return false;
        }
    }
    return ok;
}

void SetCommandErrorReporter(std::function<void(const QString& message)> reporter)
{
    Reporter() = std::move(reporter);
}

void SetCommandObserver(std::function<void(const QString& what, bool ok)> observer)
{
    Observer() = std::move(observer);
}

} // namespace pennaro
