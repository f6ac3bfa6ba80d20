/*
 * Runs user actions so that an AppError or std::exception becomes an error box and a false result.
 * A registered hook runs only before outermost actions, which a nesting counter tracks.
 */
#include "ActionGuard.h"

#include "Messages.h"
#include "core/AppError.h"

#include <exception>

namespace {

std::function<void()> &beforeAction()
{
    static std::function<void()> hook;
    return hook;
}

int depth = 0;

struct Depth
{
    Depth() { ++depth; }
    ~Depth() { --depth; }
};

} // namespace

void ActionGuard::setBeforeAction(std::function<void()> hook)
{
    beforeAction() = std::move(hook);
}

bool ActionGuard::run(const std::function<void()> &action)
{
    // Depth raises the counter for the whole call and lowers it on every exit, including
    // unwinding, so depth == 1 means no other run is active.
    const Depth nested;
    if (depth == 1 && beforeAction()) {
        try {
            beforeAction()();
        } catch (const std::exception &) {
        }
    }
    try {
        action();
        return true;
    } catch (const AppError &e) {
        Messages::error(e.message());
    } catch (const std::exception &e) {
        Messages::error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
