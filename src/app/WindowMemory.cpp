#include "WindowMemory.h"

#include "data/ConnectionProfile.h"

#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

WindowMemory *s_active = nullptr;

const QString netKey = QStringLiteral("Network/last");
const QString mainKey = QStringLiteral("MainWindow/geometry");

// Anything outside these is a damaged entry, not a size somebody chose.
constexpr int minColumnWidth = 8;
constexpr int maxColumnWidth = 4000;
constexpr int minWindowSide = 50;
constexpr int maxWindowSide = 20000;

// Window classes and grid names are identifiers, but a key must never name another group.
QString keyPart(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

QString childKey(const QString &windowClass)
{
    return QStringLiteral("ChildWindows/%1").arg(keyPart(windowClass));
}

QString columnTitle(const QTableView *grid, int section)
{
    const QString title = grid->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    return title.isEmpty() ? QStringLiteral("#%1").arg(section) : title;
}

} // namespace

struct WindowMemory::Grid
{
    QPointer<QTableView> view;
    QString key;
    QHash<QString, int> widths; // by column title: what the user chose, this session or before
    bool applying = false;      // the widths being set are ours
    bool readPending = false;   // the list was read again; its window sets its own widths first
};

QString WindowMemory::defaultFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kevran-arm/kevran-arm.conf"));
}

WindowMemory::WindowMemory(const QString &settingsFile, QObject *parent)
    : QObject(parent), m_settings(settingsFile, QSettings::IniFormat)
{
}

WindowMemory::~WindowMemory()
{
    if (s_active == this)
        s_active = nullptr;
    qDeleteAll(m_grids);
}

WindowMemory *WindowMemory::active()
{
    return s_active;
}

void WindowMemory::setActive(WindowMemory *memory)
{
    s_active = memory;
}

int WindowMemory::lastNet() const
{
    bool ok = false;
    const int net = m_settings.value(netKey).toInt(&ok);
    return ok && net == NetIntranet ? NetIntranet : NetInternet;
}

void WindowMemory::rememberNet(int idNET)
{
    if (idNET != NetInternet && idNET != NetIntranet)
        return;
    m_settings.setValue(netKey, idNET);
    m_settings.sync();
}

void WindowMemory::showMainWindow(QMainWindow *window)
{
    m_mainWindow = window;
    window->installEventFilter(this);
    const QByteArray geometry = m_settings.value(mainKey).toByteArray();
    // restoreGeometry() refuses a damaged entry and moves a window left on a screen that is
    // gone back onto one that is there.
    if (!geometry.isEmpty() && window->restoreGeometry(geometry))
        window->show();
    else
        window->showMaximized();
}

void WindowMemory::attachChild(QMdiSubWindow *sub, const QString &windowClass)
{
    m_children.insert(sub, windowClass);
    sub->installEventFilter(this);
    connect(sub, &QObject::destroyed, this, [this, sub] { m_children.remove(sub); });

    const QRect remembered = m_settings.value(childKey(windowClass)).toRect();
    if (remembered.width() >= minWindowSide && remembered.height() >= minWindowSide
        && remembered.width() <= maxWindowSide && remembered.height() <= maxWindowSide) {
        QRect place(remembered.topLeft(), remembered.size().expandedTo(sub->minimumSize()));
        // Wholly inside the client area as it is now, which may be smaller than it was.
        const QSize area = sub->mdiArea() ? sub->mdiArea()->viewport()->size() : QSize();
        if (area.width() >= minWindowSide && area.height() >= minWindowSide) {
            place.setSize(place.size().boundedTo(area));
            place.moveLeft(std::clamp(place.left(), 0, area.width() - place.width()));
            place.moveTop(std::clamp(place.top(), 0, area.height() - place.height()));
        }
        sub->setGeometry(place);
    }

    if (QWidget *window = sub->widget()) {
        for (QTableView *grid : window->findChildren<QTableView *>()) {
            const QString name = grid->objectName().isEmpty() ? QStringLiteral("grid") : grid->objectName();
            watchGrid(grid, QStringLiteral("Grids/%1/%2").arg(keyPart(windowClass), keyPart(name)));
        }
    }
}

void WindowMemory::watchGrid(QTableView *view, const QString &key)
{
    if (!view->model())
        return;
    auto *grid = new Grid;
    grid->view = view;
    grid->key = key;
    const QVariantMap stored = m_settings.value(key).toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        bool ok = false;
        const int width = it.value().toInt(&ok);
        if (ok && width >= minColumnWidth && width <= maxColumnWidth)
            grid->widths.insert(it.key(), width);
    }
    m_grids << grid;
    connect(view, &QObject::destroyed, this, [this, grid] {
        m_grids.removeOne(grid);
        delete grid;
    });

    // A window reads its list again and then sets its own widths: ours go on top of them once
    // it is done, in the next turn of the event loop.
    connect(view->model(), &QAbstractItemModel::modelReset, view, [this, grid] {
        grid->readPending = true;
        QTimer::singleShot(0, grid->view, [this, grid] {
            grid->readPending = false;
            applyWidths(*grid);
        });
    });
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, view, [this, grid](int section, int, int width) {
        if (grid->applying || grid->readPending || !grid->view || width <= 0)
            return;
        grid->widths.insert(columnTitle(grid->view, section), std::clamp(width, minColumnWidth, maxColumnWidth));
        rememberGrid(*grid);
    });
    applyWidths(*grid);
}

void WindowMemory::applyWidths(Grid &grid)
{
    if (!grid.view || grid.widths.isEmpty())
        return;
    grid.applying = true;
    const int columns = grid.view->model()->columnCount();
    for (int section = 0; section < columns; ++section) {
        const auto it = grid.widths.constFind(columnTitle(grid.view, section));
        if (it != grid.widths.cend() && !grid.view->isColumnHidden(section))
            grid.view->setColumnWidth(section, *it);
    }
    grid.applying = false;
}

void WindowMemory::rememberGrid(const Grid &grid)
{
    QVariantMap widths;
    for (auto it = grid.widths.cbegin(); it != grid.widths.cend(); ++it)
        widths.insert(it.key(), it.value());
    m_settings.setValue(grid.key, widths);
}

void WindowMemory::rememberChild(QMdiSubWindow *sub)
{
    const auto it = m_children.constFind(sub);
    if (it == m_children.cend())
        return;
    // A minimised or maximised window keeps the place it had as a normal one.
    if (sub->isMinimized() || sub->isMaximized())
        return;
    m_settings.setValue(childKey(*it), sub->geometry());
}

void WindowMemory::save()
{
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
        rememberChild(it.key());
    if (m_mainWindow)
        m_settings.setValue(mainKey, m_mainWindow->saveGeometry());
    m_settings.sync();
}

bool WindowMemory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        if (watched == m_mainWindow)
            save();
        else if (auto *sub = qobject_cast<QMdiSubWindow *>(watched))
            rememberChild(sub);
    }
    return QObject::eventFilter(watched, event);
}
