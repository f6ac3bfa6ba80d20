#include "MenuWalk.h"
#include "TestMode.h"
#include "TestServer.h"
#include "app/About.h"
#include "app/Application.h"
#include "app/Pictures.h"
#include "app/UnitMainSC.h"
#include "applications/UnitAppCreateEditReg.h"
#include "applications/UnitMaintainer.h"
#include "data/AUnitDataSC.h"
#include "data/SignIn.h"
#include "participants/UnitMentorEdit.h"
#include "participants/UnitPasswordEdit.h"
#include "participants/UnitPinEdit.h"
#include "participants/UnitSetNewRole.h"
#include "schoolstage/UnitCreateRatingFinalEdit.h"
#include "ui/UnitEditClassStudy.h"
#include "ui/UnitSchoolMO.h"
#include "ui/Widgets.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QtMath>
#include <QStyle>
#include <QToolButton>

#include <functional>

// Every window the menu opens is usable on a small screen: the screen of the run is set by the
// test command (an offscreen screen of 1280 x 720 or 1024 x 768 logical pixels). No window is
// larger than the screen's available area or the main window's client area, and no control
// that shows is squeezed below the least size it needs to show its text.
class SmallScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void checkFindsASqueezedControl();
    void aSmallAreaScrollsInsteadOfSqueezing();
    void everyMenuWindowFitsTheScreen();
    void dialogsOfTheWindowsFitTheScreen();
    void picturesAtThePixelDensity_data();
    void picturesAtThePixelDensity();

private:

    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<ProgramSession> m_program;
};

// One database per screen size: the two runs may go side by side.
static QString database()
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    return QStringLiteral("olimp_smallscreens_%1x%2").arg(screen.width()).arg(screen.height());
}

namespace {

// A control whose text or value must show: buttons, fields, drop-downs, labels on one line.
// Parts of another control (the line of a combo box, a tab bar's arrows) and scroll bars do not
// count, nor do labels that wrap or cut their text on purpose.
bool mustShowWhole(const QWidget *widget)
{
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QHeaderView *>(widget))
        return false;
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up) || qobject_cast<const QAbstractSpinBox *>(up)
            || qobject_cast<const QTabBar *>(up) || qobject_cast<const QAbstractItemView *>(up))
            return false;
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull()
               && !label->property("elided").toBool() && !label->hasScaledContents();
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

// "window / objectName (class): 40x20 < 56x20" for every control of the window that shows
// smaller than it needs.
QStringList squeezedControls(QWidget *window, const QString &title)
{
    QStringList squeezed;
    if (QLayout *layout = window->layout())
        layout->activate();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window) || !mustShowWhole(widget))
            continue;
        QSize need = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        // A button needs its caption, not the width the style gives captioned buttons by
        // default ("X" and "..." buttons are narrow on purpose).
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
            button && (qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget))) {
            const QString caption = QString(button->text()).remove(u'&');
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            need.setWidth(std::max(widget->minimumSize().width(), button->fontMetrics().horizontalAdvance(caption) + icon + 4));
        }
        // A control whose text wraps needs the height its width gives it.
        if (widget->hasHeightForWidth() && widget->width() >= need.width())
            need.setHeight(widget->heightForWidth(widget->width()));
        if (widget->width() + 1 >= need.width() && widget->height() + 1 >= need.height())
            continue;
        squeezed << QStringLiteral("%1 / %2 (%3): %4x%5 < %6x%7")
                        .arg(title, widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
                        .arg(widget->width()).arg(widget->height()).arg(need.width()).arg(need.height());
    }
    // A grid with room for its columns shows each column's title whole.
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (!grid->isVisibleTo(window) || !grid->model() || grid->property("columnsAtStatedWidths").toBool())
            continue;
        QHeaderView *header = grid->horizontalHeader();
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int used = 0;
        for (int section = 0; section < header->count(); ++section)
            used += grid->isColumnHidden(section) ? 0 : header->sectionSize(section);
        if (used > grid->viewport()->width())
            continue; // the grid scrolls sideways: its widths are the stated ones
        for (int section = 0; section < header->count(); ++section) {
            if (grid->isColumnHidden(section))
                continue;
            const QString text = grid->model()->headerData(section, Qt::Horizontal).toString();
            const int need = metrics.horizontalAdvance(text) + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            if (!text.contains(u'\n') && header->sectionSize(section) < need)
                squeezed << QStringLiteral("%1 / %2 column \"%3\": %4 < %5").arg(title, grid->objectName(), text)
                                .arg(header->sectionSize(section)).arg(need);
        }
    }
    return squeezed;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

void SmallScreensTest::initTestCase()
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    qInfo("available area of the screen: %s", qPrintable(sizeText(screen)));
    QVERIFY2(screen.width() <= 1280 && screen.height() <= 768, "run with a small screen (see tests/ui.cmake)");
    TestServer::createDatabase(database());
}

void SmallScreensTest::init()
{
    m_testMode = std::make_unique<TestMode>();
    m_program = std::make_unique<ProgramSession>(TestServer::profiles(database()));
    QVERIFY(QTest::qWaitForWindowExposed(m_program->mainWindow()));
}

void SmallScreensTest::cleanup()
{
    m_program.reset();
    m_testMode.reset();
}

void SmallScreensTest::checkFindsASqueezedControl()
{
    // What the check catches: a drop-down held narrower than its "11", a button cut; what it
    // lets be: a label that wraps, a control at its size.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *classBox = new QComboBox(&window);
    classBox->setObjectName(QStringLiteral("ComboBox1"));
    classBox->addItems({QStringLiteral("10"), QStringLiteral("11")});
    classBox->setMaximumWidth(20);
    auto *button = new QPushButton(QStringLiteral("Сформировать рейтинг"), &window);
    button->setObjectName(QStringLiteral("BitBtn1"));
    auto *wrapping = new QLabel(QStringLiteral("Длинная подсказка, которая переносится на следующую строку"), &window);
    wrapping->setWordWrap(true);
    auto *fine = new QLineEdit(&window);
    layout->addWidget(classBox);
    layout->addWidget(button);
    layout->addWidget(wrapping);
    layout->addWidget(fine);
    window.show();
    button->setMaximumWidth(40);
    layout->activate();
    const QStringList found = squeezedControls(&window, QStringLiteral("Окно"));
    QCOMPARE(found.size(), 2);
    QVERIFY(found.at(0).startsWith(QStringLiteral("Окно / ComboBox1 (QComboBox)")) || found.at(1).startsWith(QStringLiteral("Окно / ComboBox1 (QComboBox)")));
    QVERIFY(found.join(u' ').contains(QStringLiteral("Окно / BitBtn1 (QPushButton)")));
}

void SmallScreensTest::aSmallAreaScrollsInsteadOfSqueezing()
{
    // A window whose controls need more than the room: it takes the room, and its contents keep
    // their least size inside a scroll area; the window is still the widget its callers hold.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QList<QPushButton *> buttons;
    for (int i = 0; i < 30; ++i)
        layout->addWidget(buttons.emplace_back(new QPushButton(QStringLiteral("Кнопка %1").arg(i), &window)));
    const QSize least = window.minimumSizeHint();
    const QSize room(2000, least.height() / 2);
    const QSize size = Widgets::fitInto(&window, QSize(900, 2000), room);
    QCOMPARE(size, QSize(900, room.height()));
    QScrollArea *area = Widgets::scrollAreaOf(&window);
    QVERIFY(area);
    QCOMPARE(buttons.first()->window(), &window);
    window.resize(size);
    window.show();
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(squeezedControls(&window, QString()).isEmpty());
    // The focus brings a control out of sight into view.
    buttons.last()->setFocus();
    QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
    // Room enough: the window's own size, no scroll area.
    QWidget roomy;
    new QPushButton(QStringLiteral("Закрыть"), &roomy);
    auto *roomyLayout = new QVBoxLayout(&roomy);
    roomyLayout->addWidget(new QLineEdit(&roomy));
    QCOMPARE(Widgets::fitInto(&roomy, QSize(400, 300), QSize(1000, 700)), QSize(400, 300));
    QVERIFY(!Widgets::scrollAreaOf(&roomy));
}

void SmallScreensTest::everyMenuWindowFitsTheScreen()
{
    TFormMainSC *window = m_program->mainWindow();
    const QRect available = window->screen()->availableGeometry();
    // The main window opens maximised: the whole available area (a pixel less where a
    // fractional scale rounds).
    QTRY_VERIFY2(std::abs(window->frameGeometry().width() - available.width()) <= 1
                     && std::abs(window->frameGeometry().height() - available.height()) <= 1,
                 qPrintable(sizeText(window->frameGeometry().size())));
    QStringList faults;
    QStringList walked;
    // KEVRAN_SHOTS=<folder> keeps a picture of every window for a look by eye (at the pixel
    // density of the run: QT_SCALE_FACTOR=2 on a screen of 2560 x 1440 gives 1280 x 720).
    const QString shots = qEnvironmentVariable("KEVRAN_SHOTS");
    QString currentId = QStringLiteral("N2");
    const auto keepShot = [&](QWidget *w) {
        if (!shots.isEmpty())
            w->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(shots).arg(walked.size(), 2, 10, QLatin1Char('0'))
                               .arg(currentId, QString::fromLatin1(w->metaObject()->className())));
    };
    const auto checkWindowOfItsOwn = [&](QWidget *w) {
        keepShot(w);
        walked << w->windowTitle();
        if (w->frameGeometry().width() > available.width() || w->frameGeometry().height() > available.height())
            faults << QStringLiteral("%1: %2 larger than the screen's %3").arg(w->windowTitle(), sizeText(w->frameGeometry().size()), sizeText(available.size()));
        faults << squeezedControls(w, w->windowTitle());
    };

    MenuWalk::signInDemoCoordinator(window, checkWindowOfItsOwn);
    QVERIFY2(m_program->dataModule()->userID > 0, "the demo coordinator did not sign in");

    QWidget *area = window->mdiArea()->viewport();
    int windows = 0;
    QStringList missing;
    const QList<QAction *> items = MenuWalk::windowItems(window, &missing);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u',')));
    for (QAction *action : items) {
        currentId = action->objectName();
        const int before = walked.size();
        MenuWalk::whileModalsAnswered([&] { action->trigger(); }, checkWindowOfItsOwn);
        QCoreApplication::processEvents();
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList()) {
            if (!shots.isEmpty()) {
                // The window inside the main window, as the coordinator sees it.
                sub->widget()->setFocus();
                QCoreApplication::processEvents();
                keepShot(window);
            }
            walked << sub->windowTitle();
            if (!area->rect().contains(sub->geometry()))
                faults << QStringLiteral("%1: %2 at %3,%4 outside the client area %5").arg(sub->windowTitle(), sizeText(sub->size()))
                              .arg(sub->x()).arg(sub->y()).arg(sizeText(area->size()));
            faults << squeezedControls(sub->widget(), sub->windowTitle());
        }
        // Windows of their own beside the main window (the success report).
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != window && top->isVisible() && !qobject_cast<QDialog *>(top) && top->parentWidget() == window) {
                checkWindowOfItsOwn(top);
                top->close();
            }
        }
        windows += walked.size() - before;
        m_testMode->messages.answers.clear();
        window->mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(window->mdiArea()->subWindowList().isEmpty());
    }
    qInfo("%d windows walked on %s", windows, qPrintable(sizeText(available.size())));
    QVERIFY2(windows >= 40, qPrintable(QStringLiteral("only %1 windows walked: ").arg(windows) + walked.join(u',')));
    faults.removeDuplicates();
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults on %2:\n").arg(faults.size()).arg(sizeText(available.size()))
                                          + faults.join(u'\n')));
}

void SmallScreensTest::dialogsOfTheWindowsFitTheScreen()
{
    // The dialogs the menu windows open over a row, built as their windows build them.
    TDataSC &data = *m_program->dataModule();
    QVERIFY(SignIn::attempt(data, QStringLiteral("koordinator@school1.demo"), QStringLiteral("Demo2026!"))
            == SignIn::Result::Success);
    MunicipalApplications applications(data);
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(new TFormMaintainerEdit(applications, QStringLiteral("Новый сопровождающий")));
    dialogs.emplace_back(new TFormAppCreateEditRegEdit(data));
    dialogs.emplace_back(new TFormMentorEdit(data));
    dialogs.emplace_back(new TFormPasswordEdit(TFormPasswordEdit::Mode::Set, QStringLiteral("Иванов")));
    dialogs.emplace_back(new TFormPinEdit(QStringLiteral("Иванов"), QStringLiteral("1234")));
    dialogs.emplace_back(new TFormSetNewRole(data, 1, QStringLiteral("Иванов Иван")));
    dialogs.emplace_back(new TFormCreateRatingFinalEdit(data, QStringLiteral("Участник"), QStringLiteral("Иванов Иван"), 1, 10));
    dialogs.emplace_back(new TFormEditClassStudy);
    dialogs.emplace_back(new TFormSchoolMO);
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    QStringList faults;
    for (const auto &dialog : dialogs) {
        dialog->show();
        if (dialog->width() > available.width() || dialog->height() > available.height())
            faults << QStringLiteral("%1: %2 larger than the screen's %3").arg(dialog->windowTitle(), sizeText(dialog->size()), sizeText(available));
        faults << squeezedControls(dialog.get(), dialog->windowTitle());
        dialog->hide();
    }
    for (const QString &fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
}

void SmallScreensTest::picturesAtThePixelDensity_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

// The logo, the lamps and the program's icon have as many pixels as the screen shows them with,
// at the sizes the windows give them; the icon is square (the About box showed a wide logo
// squashed into its square).
void SmallScreensTest::picturesAtThePixelDensity()
{
    QFETCH(qreal, ratio);
    const auto check = [ratio](const QPixmap &picture, QSize logical, const char *what) {
        QVERIFY2(!picture.isNull(), what);
        QCOMPARE(picture.deviceIndependentSize().toSize(), logical);
        QCOMPARE(picture.size(), QSize(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio)));
        // Drawn, not blank: its middle has ink.
        const QImage image = picture.toImage();
        QVERIFY2(qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0, what);
    };
    check(Pictures::logo(ratio), QSize(560, 464), "logo");
    check(Pictures::lamp(true, ratio), QSize(16, 16), "green lamp");
    check(Pictures::lamp(false, ratio), QSize(16, 16), "red lamp");
    check(Pictures::programIcon(89, ratio), QSize(89, 89), "icon");
    // The windows' icon is the packaged drawing at whatever size is asked of it.
    const QPixmap small = Pictures::windowIcon().pixmap(QSize(32, 32), ratio);
    QCOMPARE(small.size(), QSize(qCeil(32 * ratio), qCeil(32 * ratio)));
    QCOMPARE(Pictures::windowIcon().pixmap(QSize(256, 256)).toImage().pixel(128, 40),
             Pictures::programIcon(256).toImage().pixel(128, 40));
    QFile packaged(QStringLiteral(KEVRAN_SOURCE_DIR "/packaging/kevran-arm.svg"));
    QVERIFY(packaged.open(QIODevice::ReadOnly));
    QFile resource(QStringLiteral(":/icons/kevran-arm.svg"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    QCOMPARE(resource.readAll(), packaged.readAll());

    // The About box: the square icon at 89 x 89, drawn for the box's own density.
    TAboutBox about;
    auto *icon = about.findChild<QLabel *>(QStringLiteral("ProgramIcon"));
    QCOMPARE(icon->size(), QSize(89, 89));
    QCOMPARE(icon->pixmap().deviceIndependentSize().toSize(), QSize(89, 89));
    QCOMPARE(icon->pixmap().devicePixelRatio(), about.devicePixelRatioF());
}

QTEST_MAIN(SmallScreensTest)
#include "tst_smallscreens.moc"
