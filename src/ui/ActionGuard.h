#pragma once

#include <functional>

// The general handler: an error escaping a user action shows its text in an error box and
// the action ends there. Every menu command and button handler runs through it.
namespace ActionGuard {
// Returns false when the action ended with an error.
bool run(const std::function<void()> &action);
// Called before every outermost action, never inside one (an action inside another, such as
// the events of a question box it shows, does not call it): the point between two user actions
// at which the data module may go back to the first server of its profile. Errors are ignored.
void setBeforeAction(std::function<void()> hook);
}
