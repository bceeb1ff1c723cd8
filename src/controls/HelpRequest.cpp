/*
 * Keeps one handler in a function-local static. RequestHelpTopic passes the topic to it, or does
 * nothing when none is set.
 */
#include "HelpRequest.h"

namespace pennaro {

namespace {
std::function<void(int)>& Shower()
{
    static std::function<void(int)> shower;
    return shower;
}
} // namespace

void RequestHelpTopic(int topic)
{
    if (Shower())
        Shower()(topic);
}

void SetHelpTopicShower(std::function<void(int)> shower)
{
    Shower() = std::move(shower);
}

} // namespace pennaro
