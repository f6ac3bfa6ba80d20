/*
 * Carries out the window menu's commands on a QMdiArea: cascade, tile in a row or a column,
 * minimise all, close all, and rebuild the menu's list of open windows. Tiling uses only the
 * visible windows that are not minimised. Minimising and closing walk the windows in creation
 * order, last to first. fillWindowList owns the actions it adds through `listed` and deletes the
 * previous ones before each rebuild.
 */
#include "MdiWindowCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

// Lays the visible child windows out in one row or one column, each spanning the other way.
void tileInLine(QMdiArea *area, Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (!sub->isMinimized() && sub->isVisible())
            windows << sub;
    }
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // A maximised window is restored to normal before its geometry is set.
        windows[i]->showNormal();
        if (orientation == Qt::Vertical) {
            // Integer division leaves a remainder, and the last window takes it so the windows
            // fill the viewport: a height of 100 shared by 3 windows gives 33, 33 and 34.
            const int h = space.height() / n;
            windows[i]->setGeometry(0, i * h, space.width(), i == n - 1 ? space.height() - i * h : h);
        } else {
            const int w = space.width() / n;
            windows[i]->setGeometry(i * w, 0, i == n - 1 ? space.width() - i * w : w, space.height());
        }
    }
}

} // namespace

void MdiWindowCommands::cascade(QMdiArea *area)
{
    area->cascadeSubWindows();
}

void MdiWindowCommands::tileOneAboveTheOther(QMdiArea *area)
{
    tileInLine(area, Qt::Vertical);
}

void MdiWindowCommands::tileSideBySide(QMdiArea *area)
{
    tileInLine(area, Qt::Horizontal);
}

void MdiWindowCommands::minimiseAll(QMdiArea *area)
{
    const auto windows = area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->showMinimized();
}

bool MdiWindowCommands::closeAll(QMdiArea *area)
{
    const auto windows = area->subWindowList(QMdiArea::CreationOrder);
    bool all = true;
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        all = (*it)->close() && all;
    return all;
}

void MdiWindowCommands::fillWindowList(QMenu *menu, QMdiArea *area, QList<QAction *> &listed)
{
    qDeleteAll(listed);
    listed.clear();
    const auto windows = area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    listed << menu->addSeparator();
    int number = 0;
    for (QMdiSubWindow *sub : windows) {
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(sub->windowTitle()));
        action->setCheckable(true);
        action->setChecked(sub == area->activeSubWindow());
        // The QPointer guards against a window closed after the menu was built; choosing its entry
        // then does nothing.
        QObject::connect(action, &QAction::triggered, area, [area, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                area->setActiveSubWindow(sub);
        });
        listed << action;
    }
}
