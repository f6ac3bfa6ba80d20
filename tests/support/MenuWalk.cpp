/*
 * Drives the main window the way a person would. whileModalsAnswered polls for the active modal
 * window every 10 ms while run() runs. onModal sees each such window once, and the window is then
 * dismissed. signInDemoCoordinator builds on it: it triggers the sign-in item and fills the demo
 * credentials into whichever modal has the three fields. windowItems walks the menu table and
 * pairs each entry with its action in the window.
 */
#include "MenuWalk.h"

#include "app/MainMenuTable.h"
#include "app/UnitMainSC.h"
#include "ui/Widgets.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

void MenuWalk::whileModalsAnswered(const std::function<void()> &run, const std::function<void(QWidget *)> &onModal)
{
    QList<QPointer<QWidget>> handled;
    QTimer watch;
    watch.setInterval(10);
    // The timer can fire during run() only while run() spins an event loop, such as the nested
    // loop of a dialog opened with exec().
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // onModal runs once per window, but dismissModal is called on every tick while the window
        // stays the active modal, so a window that stays open is tried again every 10 ms.
        if (!handled.contains(QPointer<QWidget>(modal))) {
            handled << modal;
            onModal(modal);
        }
        Widgets::dismissModal(modal);
    });
    watch.start();
    run();
    watch.stop();
}

void MenuWalk::signInDemoCoordinator(TFormMainSC *window, const std::function<void(QWidget *)> &onModal)
{
    whileModalsAnswered([&] { window->findChild<QAction *>(QStringLiteral("N2"))->trigger(); },
                        [&](QWidget *modal) {
                            onModal(modal);
                            // Only a modal that has all three fields gets the credentials and the
                            // click. Any other modal, such as the announcement, is only shown to
                            // onModal and then dismissed.
                            auto *login = modal->findChild<QLineEdit *>(QStringLiteral("Edit1"));
                            auto *password = modal->findChild<QLineEdit *>(QStringLiteral("Edit2"));
                            auto *enter = modal->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
                            if (login && password && enter) {
                                login->setText(QStringLiteral("koordinator@school1.demo"));
                                password->setText(QStringLiteral("Demo2026!"));
                                enter->click();
                            }
                        });
}

QList<QAction *> MenuWalk::windowItems(TFormMainSC *window, QStringList *missing)
{
    static const QStringList opensNothing = {QStringLiteral("N2"),   QStringLiteral("N3"),   QStringLiteral("N132"),
                                             QStringLiteral("N133"), QStringLiteral("N134"), QStringLiteral("N135"),
                                             QStringLiteral("N136")};
    QList<QAction *> items;
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        const QString id = QString::fromLatin1(entry.id);
        // Top-level entries and entries without a caption are not items, so they are neither
        // returned nor reported missing.
        if (entry.level == 0 || !entry.caption || opensNothing.contains(id))
            continue;
        QAction *action = window->findChild<QAction *>(id);
        // A disabled action is reported as missing, just like one the window lacks.
        if (action && action->isEnabled())
            items << action;
        else
            *missing << id;
    }
    return items;
}
