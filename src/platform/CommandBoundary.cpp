/*
 * Runs each user command inside a catch boundary. Exception, std::bad_alloc and other
 * std::exception failures become a message for the installed reporter, or for standard error when
 * no reporter is set. A shared depth counter tracks nesting, so only the outermost RunUserCommand
 * tells an observer. The reporter and the observer list are function-local statics shared by every
 * caller.
 */
#include "CommandBoundary.h"

#include "Exception.h"

#include <cstdio>
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace pennaro {

namespace {

std::function<void(const QString&)>& Reporter()
{
    static std::function<void(const QString&)> reporter;
    return reporter;
}

using Observer = std::pair<const void*, std::function<void(const QString&, bool)>>;

std::vector<Observer>& Observers()
{
    static std::vector<Observer> observers;
    return observers;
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
    // A nested command's outcome reaches no observer; the outer command's ok stands for the whole
    // step, and only the newest observer is told.
    if (depth == 0 && !Observers().empty()) {
        try {
            // A copy: the observer may remove itself.
            const auto observer = Observers().back().second;
            observer(what, ok);
        } catch (const Exception& e) {
            Report(e.Message());
            // A failing observer is reported too, and the call returns false even when the command
            // itself succeeded.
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

void AddCommandObserver(const void* owner, std::function<void(const QString& what, bool ok)> observer)
{
    // Removing first keeps one observer per owner and moves a re-added one to the back, where it
    // becomes the one that is told.
    RemoveCommandObserver(owner);
    Observers().emplace_back(owner, std::move(observer));
}

void RemoveCommandObserver(const void* owner)
{
    auto& all = Observers();
    all.erase(std::remove_if(all.begin(), all.end(), [owner](const Observer& o) { return o.first == owner; }),
              all.end());
}

} // namespace pennaro
