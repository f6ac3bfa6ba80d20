#include "MenuWalk.h"
#include "TestMode.h"
#include "TestServer.h"
#include "app/Application.h"
#include "app/UnitMainSC.h"
#include "data/AUnitDataSC.h"
#include "applications/UnitMaintainer.h"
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
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>

// Every control a user operates in every window the menu opens says what it is to a screen
// reader: the accessibility layer (the same interface the desktop reads) gives it a name.
class AccessibleNamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void namesOfTheCheckItself();
    void labelBesideAFieldNamesIt();
    void everyMenuWindowNamesEveryControl();
    void dialogsOfTheWindowsNameEveryControl();

private:
    // Handles every modal window that appears while `run` runs: `onModal` gets it, and a modal
    // it leaves open is closed, so a window never waits for a user who is not there.

    std::unique_ptr<TestMode> m_testMode;
    std::unique_ptr<ProgramSession> m_program;
};

static const char *const database = "olimp_accessiblenames";

namespace {

// A control the user operates (typed, clicked, chosen, scrolled through as a list), not the
// inner part of one (the edit line or drop-down list of a combo box, the buttons of a tab bar,
// a grid's titles).
bool isOperable(const QWidget *widget)
{
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QHeaderView *>(widget))
        return false;
    if (!qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const QLineEdit *>(widget)
        && !qobject_cast<const QComboBox *>(widget) && !qobject_cast<const QAbstractSpinBox *>(widget)
        && !qobject_cast<const QTextEdit *>(widget) && !qobject_cast<const QPlainTextEdit *>(widget)
        && !qobject_cast<const QAbstractItemView *>(widget) && !qobject_cast<const QAbstractSlider *>(widget))
        return false;
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up) || qobject_cast<const QAbstractSpinBox *>(up)
            || qobject_cast<const QAbstractItemView *>(up) || qobject_cast<const QTabBar *>(up))
            return false;
    }
    return true;
}

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return QString();
    // On Linux a combo box gives its current text as its name and its label through a
    // relation: what it is comes from its own name or the label, never from the chosen row.
    if (qobject_cast<QComboBox *>(widget)) {
        if (!widget->accessibleName().trimmed().isEmpty())
            return widget->accessibleName().trimmed();
        for (const auto &relation : face->relations(QAccessible::Label)) {
            const QString label = relation.first->text(QAccessible::Name).trimmed();
            if (!label.isEmpty())
                return label;
        }
        return QString();
    }
    return face->text(QAccessible::Name).trimmed();
}

// A name says something: "...", "X", "▲" or ">" on a button says nothing to a screen reader
// (a class number "5" among the classes does).
bool saysSomething(const QString &name)
{
    if (name.size() == 1)
        return name[0].isDigit();
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// "window title / objectName / class" of every operable control of `window` without a name
// that says something.
QStringList unnamedControls(QWidget *window, const QString &title)
{
    QStringList unnamed;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!isOperable(widget) || saysSomething(accessibleName(widget)))
            continue;
        unnamed << title + QStringLiteral(" / ") + widget->objectName() + QStringLiteral(" / ")
                + QString::fromLatin1(widget->metaObject()->className());
    }
    return unnamed;
}

} // namespace

void AccessibleNamesTest::initTestCase()
{
    TestServer::createDatabase(QString::fromLatin1(database));
}

void AccessibleNamesTest::init()
{
    m_testMode = std::make_unique<TestMode>();
    m_program = std::make_unique<ProgramSession>(TestServer::profiles(QString::fromLatin1(database)));
    QVERIFY(QTest::qWaitForWindowExposed(m_program->mainWindow()));
}

void AccessibleNamesTest::cleanup()
{
    m_program.reset();
    m_testMode.reset();
}

void AccessibleNamesTest::namesOfTheCheckItself()
{
    // What counts: a field named by its label, a button by its caption or explicit name; what
    // is missed: a grid, a field without a label, an icon-only button.
    QWidget window;
    auto *label = new QLabel(QStringLiteral("&Фамилия"), &window);
    auto *surname = new QLineEdit(&window);
    label->setBuddy(surname);
    auto *lonely = new QLineEdit(&window);
    lonely->setObjectName(QStringLiteral("Edit2"));
    auto *grid = new QTableView(&window);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    auto *icon = new QPushButton(&window);
    icon->setObjectName(QStringLiteral("SpeedButton1"));
    auto *named = new QPushButton(&window);
    named->setAccessibleName(QStringLiteral("Показать пароль"));
    new QPushButton(QStringLiteral("Закрыть"), &window);
    auto *ellipsis = new QPushButton(QStringLiteral("..."), &window);
    ellipsis->setObjectName(QStringLiteral("SpeedButton2"));
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setAccessibleName(QStringLiteral("Класс"));
    auto *yearLabel = new QLabel(QStringLiteral("Учебный год:"), &window);
    auto *year = new QComboBox(&window);
    year->addItem(QStringLiteral("2026/2027"));
    yearLabel->setBuddy(year);
    auto *unlabelled = new QComboBox(&window);
    unlabelled->setObjectName(QStringLiteral("DBLookupComboBox1"));
    unlabelled->addItem(QStringLiteral("Математика"));

    QCOMPARE(accessibleName(surname), QStringLiteral("Фамилия"));
    QCOMPARE(unnamedControls(&window, QStringLiteral("Окно")),
             (QStringList{QStringLiteral("Окно / Edit2 / QLineEdit"), QStringLiteral("Окно / DBGrid1 / QTableView"),
                          QStringLiteral("Окно / SpeedButton1 / QPushButton"), QStringLiteral("Окно / SpeedButton2 / QPushButton"),
                          QStringLiteral("Окно / DBLookupComboBox1 / QComboBox")}));
    QCOMPARE(accessibleName(year), QStringLiteral("Учебный год:"));
    Q_UNUSED(lonely);
    Q_UNUSED(grid);
    Q_UNUSED(icon);
}

void AccessibleNamesTest::labelBesideAFieldNamesIt()
{
    // The label just before the field in its layout (nested rows too) becomes its buddy; a label
    // that already names another field, one of another parent, or none at all names nothing.
    QWidget window;
    auto *rows = new QVBoxLayout(&window);
    auto *row = new QHBoxLayout;
    rows->addLayout(row);
    auto *yearLabel = new QLabel(QStringLiteral("Учебный год:"), &window);
    auto *year = new QComboBox(&window);
    row->addWidget(yearLabel);
    row->addWidget(year);
    auto *stageLabel = new QLabel(QStringLiteral("Этап:"), &window);
    auto *stage = new QLineEdit(&window);
    auto *other = new QLineEdit(&window);
    stageLabel->setBuddy(other);
    rows->addWidget(stageLabel);
    rows->addWidget(stage);
    auto *first = new QLineEdit(&window);
    rows->addWidget(first);
    auto *form = new QFormLayout;
    rows->addLayout(form);
    auto *score = new QLineEdit(&window);
    form->addRow(QStringLiteral("Проходной балл:"), score);

    QCOMPARE(Widgets::labelOf(year), yearLabel);
    QCOMPARE(yearLabel->buddy(), year);
    QCOMPARE(accessibleName(year), QStringLiteral("Учебный год:"));
    QCOMPARE(Widgets::labelOf(stage), nullptr);
    QCOMPARE(stageLabel->buddy(), other);
    QCOMPARE(Widgets::labelOf(first), nullptr);
    QVERIFY(Widgets::labelOf(score));
    QCOMPARE(accessibleName(score), QStringLiteral("Проходной балл:"));
    QLineEdit alone;
    QCOMPARE(Widgets::labelOf(&alone), nullptr); // no parent, no label
}

void AccessibleNamesTest::everyMenuWindowNamesEveryControl()
{
    TFormMainSC *window = m_program->mainWindow();
    window->resize(1280, 1024);
    QStringList unnamed;
    QStringList walked;
    const auto walk = [&](QWidget *modal) {
        walked << modal->windowTitle();
        unnamed << unnamedControls(modal, modal->windowTitle());
    };

    // The sign-in dialog and the announcement shown after it, on the way in.
    MenuWalk::signInDemoCoordinator(window, walk);
    QVERIFY2(m_program->dataModule()->userID > 0, "the demo coordinator did not sign in");

    // Quitting and arranging windows open nothing; every other item is walked.
    int windows = 0;
    QStringList missing;
    const QList<QAction *> items = MenuWalk::windowItems(window, &missing);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u',')));
    for (QAction *action : items) {
        const int modalsBefore = walked.size();
        MenuWalk::whileModalsAnswered([&] { action->trigger(); }, walk);
        QCoreApplication::processEvents();
        windows += walked.size() - modalsBefore;
        for (QMdiSubWindow *sub : window->mdiArea()->subWindowList()) {
            ++windows;
            walked << sub->windowTitle();
            unnamed << unnamedControls(sub->widget(), sub->windowTitle());
        }
        m_testMode->messages.answers.clear();
        window->mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(window->mdiArea()->subWindowList().isEmpty());
    }
    QVERIFY2(windows >= 40, qPrintable(QStringLiteral("only %1 windows walked: ").arg(windows) + walked.join(u',')));
    unnamed.removeDuplicates();
    for (const QString &control : std::as_const(unnamed))
        qWarning("without a name: %s", qPrintable(control));
    QVERIFY2(unnamed.isEmpty(),
             qPrintable(QStringLiteral("%1 controls without an accessible name:\n").arg(unnamed.size())
                        + unnamed.join(u'\n')));
}

void AccessibleNamesTest::dialogsOfTheWindowsNameEveryControl()
{
    // The dialogs the menu windows open over a row: built as their windows build them.
    TDataSC &data = *m_program->dataModule();
    QVERIFY(SignIn::attempt(data, QStringLiteral("koordinator@school1.demo"), QStringLiteral("Demo2026!"))
            == SignIn::Result::Success);
    MunicipalApplications applications(data);
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(new TFormMaintainerEdit(applications, QStringLiteral("Новый сопровождающий")));
    dialogs.emplace_back(new TFormMentorEdit(data));
    dialogs.emplace_back(new TFormPasswordEdit(TFormPasswordEdit::Mode::Check, QStringLiteral("Иванов")));
    dialogs.emplace_back(new TFormPasswordEdit(TFormPasswordEdit::Mode::Set, QStringLiteral("Иванов")));
    dialogs.emplace_back(new TFormPinEdit(QStringLiteral("Иванов"), QStringLiteral("1234")));
    dialogs.emplace_back(new TFormSetNewRole(data, 1, QStringLiteral("Иванов Иван")));
    dialogs.emplace_back(new TFormCreateRatingFinalEdit(data, QStringLiteral("Участник"), QStringLiteral("Иванов Иван"), 1, 10));
    dialogs.emplace_back(new TFormEditClassStudy);
    dialogs.emplace_back(new TFormSchoolMO);
    QStringList unnamed;
    for (const auto &dialog : dialogs) {
        dialog->show(); // polished as when it opens
        unnamed << unnamedControls(dialog.get(), dialog->windowTitle());
        dialog->hide();
    }
    for (const QString &control : std::as_const(unnamed))
        qWarning("without a name: %s", qPrintable(control));
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1 controls without an accessible name").arg(unnamed.size())));
}

QTEST_MAIN(AccessibleNamesTest)
#include "tst_accessiblenames.moc"
