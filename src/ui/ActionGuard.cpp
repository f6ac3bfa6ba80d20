#include "ActionGuard.h"

#include "Messages.h"
#include "core/AppError.h"

#include <exception>

bool ActionGuard::run(const std::function<void()> &action)
{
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
