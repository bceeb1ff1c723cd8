#pragma once
// Milliseconds from a monotonic clock, as the tick count the drag and paste
// timing rules are written in. Tests inject their own clock.

#include <cstdint>
#include <functional>

namespace pennaro {

std::uint32_t GetTickCount();

// A clock of the test's own (empty: back to the real one).
void SetTickSourceForTesting(std::function<std::uint32_t()> source);

} // namespace pennaro
