#pragma once

#include <QList>

class QAction;
class QMdiArea;
class QMenu;

// The commands of the "Окна" menu over the main window's child windows.
namespace MdiWindowCommands {

void cascade(QMdiArea *area);
void tileOneAboveTheOther(QMdiArea *area); // each the full width
void tileSideBySide(QMdiArea *area);       // each the full height
void minimiseAll(QMdiArea *area);          // last to first
// Last to first, each through its own closing; false when a window refused (unsaved changes).
bool closeAll(QMdiArea *area);

// Rebuilds the list of open child windows at the end of the menu; choosing one activates it.
// `listed` holds the entries of the previous build.
void fillWindowList(QMenu *menu, QMdiArea *area, QList<QAction *> &listed);

}
