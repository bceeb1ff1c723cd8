/*
 * Returns milliseconds since first use: from an injected test source when one is set, otherwise
 * from a timer that starts on its first read.
 */
#include "TickCount.h"

#include <QElapsedTimer>

namespace pennaro {

namespace {
std::function<std::uint32_t()>& Source()
{
    static std::function<std::uint32_t()> source;
    return source;
}
} // namespace

std::uint32_t GetTickCount()
{
    // An empty function tests false, so clearing the source brings back the real clock.
    if (Source())
        return Source()();
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Never 0: 0 means "no tick recorded" to the callers.
    return static_cast<std::uint32_t>(timer.elapsed()) + 1;
}

void SetTickSourceForTesting(std::function<std::uint32_t()> source)
{
    Source() = std::move(source);
}

} // namespace pennaro
