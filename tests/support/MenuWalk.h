#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QWidget;
class TFormMainSC;

// Walking the program's windows the way a coordinator opens them, for the tests that look at
// every window (sizes on small screens, accessible names).
namespace MenuWalk {

// Runs run() and answers every modal window it opens: onModal(modal) sees it once, then it is
// rejected (or closed), so nothing waits for a human.
void whileModalsAnswered(const std::function<void()> &run, const std::function<void(QWidget *)> &onModal);

// Signs the first demo school's coordinator in through "Авторизация" (N2). Every modal window on
// the way (the sign-in dialog, the announcement after it) is shown to onModal first.
void signInDemoCoordinator(TFormMainSC *window, const std::function<void(QWidget *)> &onModal);

// The menu items that open a window, in menu order: all but the sign-in itself, quitting and
// arranging windows. A missing or disabled item is reported in `missing` by its id.
QList<QAction *> windowItems(TFormMainSC *window, QStringList *missing);

} // namespace MenuWalk
