#pragma once
// The "Help" buttons of dialogs that elements open ask for their topic here;
// the application connects the help window once at start-up.

#include <functional>

namespace pennaro {

void RequestHelpTopic(int topic);
void SetHelpTopicShower(std::function<void(int)> shower);

} // namespace pennaro
