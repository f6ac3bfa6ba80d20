#pragma once

#include <functional>

// The general handler: an error escaping a user action shows its text in an error box and
// the action ends there. Every menu command and button handler runs through it.
namespace ActionGuard {
// Returns false when the action ended with an error.
bool run(const std::function<void()> &action);
}
