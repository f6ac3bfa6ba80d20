#pragma once

#include "data/StatementRunner.h"

// How the windows wait for a statement: the program's windows keep painting; clicks and keys
// wait until it returns; after a moment a dialog says that the server is being asked and offers
// "Отмена", which ends the wait within a second (see StatementRunner).
class StatementWait : public StatementRunner::Waiter
{
public:
    // Milliseconds before the dialog shows; a statement that returns sooner shows nothing.
    static constexpr int dialogDelayMs = 400;
    // After "Отмена": how long the server has to stop the statement before the connection is cut.
    static constexpr int cancelGraceMs = 600;

    void wait(StatementRunner::Pending &pending) override;

    // Makes the program wait this way (KevranApplication does; tests that show the dialog too).
    static void install();
    static void uninstall();
};
