/*
 * Lists the school's pupils with their class and changes that class for one pupil, a selected
 * group, or the whole school at once. BitBtn2Click, also reached by row activation and the N1
 * action, asks for a class through TFormEditClassStudy and passes the pupils' userIDs to
 * ClassTransfer::setClass. BitBtn3Click, also reached by N2, checks whether this year's transfer
 * is already done, counts the pupils, asks for confirmation and runs ClassTransfer::transferSchool
 * with the progress bar. After a change, or after a failed one, the list is read again.
 */
#include "UnitChangeClassStudy.h"

#include "data/Transaction.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/UnitEditClassStudy.h"
#include "ui/Widgets.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace {

// Each hint is shared by a button and its context-menu action.
const char *const changeHint = "Редактировать класс обучения в личных данных и в заявках на текущий учебный год";
const char *const transferHint = "Перевод в личных данных и в заявках всех учеников в следующий класс обучения "
                                 "(1-ый -> 2-ой, 2-ой -> 3-ий и т.д.). 11 класс - деактивация (блокировка)";

}

TFormChangeClassStudy::TFormChangeClassStudy(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETusersChangeClass"), parent), m_transfer(*dataModule)
{
    setObjectName(QStringLiteral("FormChangeClassStudy"));
    setWindowTitle(QStringLiteral("Изменение класса обучения участника"));
    setListName(QStringLiteral("Обучающиеся по классам"));
    // Wide enough for the name column beside the class at any font.
    Widgets::setClientSize(this, 681, 693);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно изменения класса обучения"));
    setColumns({{.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО участника"), .width = 500},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 90, .alignment = Qt::AlignCenter}});
    // Several rows can be selected, and BitBtn2Click treats them as a group.
    allowMultipleSelection();
    // A click on a column title does nothing in this list.
    disconnect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, nullptr);

    QPushButton *change = addButton(QStringLiteral("BitBtn2"), QStringLiteral("Изменить"), QString::fromUtf8(changeHint),
                                    [this] { BitBtn2Click(); });
    addRowButton(change);
    addButton(QStringLiteral("BitBtn3"), QStringLiteral("Перевод"), QString::fromUtf8(transferHint),
              [this] { BitBtn3Click(); });
    auto *note = new QLabel(QStringLiteral("Выделение группы: Ctrl+Left Mouse Key"), this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setStyleSheet(QStringLiteral("color: blue;"));
    // The note sits at the right of the button row, the progress bar along the bottom edge.
    if (auto *buttons = qobject_cast<QBoxLayout *>(layout()->itemAt(layout()->count() - 1)->layout())) {
        buttons->removeWidget(progressBar());
        buttons->addWidget(note);
    }
    layout()->addWidget(progressBar());
    progressBar()->show();
    progressBar()->setValue(0);

    auto *changeAction = new QAction(QStringLiteral("Изменить"), this);
    changeAction->setObjectName(QStringLiteral("N1"));
    changeAction->setStatusTip(QString::fromUtf8(changeHint));
    connect(changeAction, &QAction::triggered, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    auto *transferAction = new QAction(QStringLiteral("Перевести"), this);
    transferAction->setObjectName(QStringLiteral("N2"));
    transferAction->setStatusTip(QString::fromUtf8(transferHint));
    connect(transferAction, &QAction::triggered, this, [this] { ActionGuard::run([this] { BitBtn3Click(); }); });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    auto *closeAction = new QAction(QStringLiteral("Закрыть"), this);
    closeAction->setObjectName(QStringLiteral("N4"));
    closeAction->setStatusTip(QStringLiteral("Закрыть окно изменения класса обучения"));
    connect(closeAction, &QAction::triggered, this, [this] { closeWindow(); });
    addActions({changeAction, transferAction, separator, closeAction});
    // The grid has no menu of its own, so a right click anywhere shows the window's actions:
    // Изменить, Перевести, a separator and Закрыть.
    grid()->setContextMenuPolicy(Qt::NoContextMenu);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    readData();
}

void TFormChangeClassStudy::rowActivated(int)
{
    // Activating a row changes the class of the whole current selection, not only of the activated
    // row.
    BitBtn2Click();
}

void TFormChangeClassStudy::BitBtn2Click()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        Messages::information(QStringLiteral("Выберите участника в списке (группу: Ctrl+щелчок мышью)."));
        return;
    }
    TFormEditClassStudy::Texts texts;
    // A group starts the dialog at 11; a single pupil starts it at the class shown in the grid.
    int current = 11;
    if (rows.size() == 1) {
        texts.heading = model()->fieldValue(rows.first(), QStringLiteral("FIO")).toString();
        current = model()->fieldValue(rows.first(), QStringLiteral("classStudy")).toInt();
    } else {
        // Example: three selected rows give the heading "Групповое изменение - 3 чел.".
        texts.heading = QStringLiteral("Групповое изменение - %1 чел.").arg(rows.size());
    }
    const std::optional<int> chosen = TFormEditClassStudy::choose(this, texts, current);
    if (!chosen)
        return;
    QList<int> ids;
    // The userIDs follow the order of selectedRows().
    for (const int row : rows)
        ids << model()->fieldValue(row, QStringLiteral("userID")).toInt();
    try {
        m_transfer.setClass(ids, *chosen);
    } catch (const AppError &e) {
        // setClass runs as one transaction, so nothing of the change was kept; any failure of the
        // reread is left to ActionGuard.
        Messages::error(QStringLiteral("Класс обучения не изменен, все изменения отменены.\n\r") + e.message());
        ActionGuard::run([this] { refreshKeepingRow(); });
        return;
    }
    refreshKeepingRow();
}

void TFormChangeClassStudy::BitBtn3Click()
{
    // Once a school year: a transfer made already (here or by another coordinator) is not repeated.
    if (const std::optional<QDateTime> done = m_transfer.doneThisYear(dataModule().schoolID)) {
        Messages::error(ClassTransfer::alreadyDoneMessage(*done));
        return;
    }
    // The check above only saves the dialog; transferSchool still refuses a repeat through the
    // year's record if another coordinator transfers in between.
    const ClassTransfer::Pupils pupils = m_transfer.countPupils(dataModule().schoolID);
    if (pupils.total == 0) {
        Messages::information(QStringLiteral("В ОО нет обучающихся для перевода."));
        return;
    }
    // Example: 120 pupils with 15 graduates shows 105 to move up and 15 to block; Cancel leaves
    // everything as it was.
    if (!Messages::warningYesCancel(
            QStringLiteral("Внесенные изменения будут произведены без возможности восстановления.\n\r"
                           "Всего обучающихся: %1 чел., из них:\n\r"
                           "будет переведено в следующий класс: %2 чел.;\n\r"
                           "выпускников 11 класса (будут заблокированы): %3 чел.\n\rПродолжить?")
                .arg(pupils.total)
                .arg(pupils.total - pupils.graduates)
                .arg(pupils.graduates)))
        return;
    QProgressBar *bar = progressBar();
    try {
        m_transfer.transferSchool(dataModule().schoolID, [bar](int value, int maximum) {
            // A maximum of 0 would give a 0..0 range, which QProgressBar draws as a busy
            // indicator, so the range is at least 0..1.
            bar->setRange(0, std::max(1, maximum));
            bar->setValue(value);
        });
    } catch (const CommitOutcomeUnknown &e) {
        // Perhaps made: the record of the year refuses a repetition if it was.
        bar->setValue(0);
        Messages::error(e.message() + QStringLiteral("\n\rЕсли перевод сохранён, повторный перевод программа не выполнит."));
        ActionGuard::run([this] { readData(); });
        return;
    } catch (const AppError &e) {
        bar->setValue(0);
        Messages::error(QStringLiteral("Перевод не выполнен, все изменения отменены.\n\r") + e.message());
        ActionGuard::run([this] { readData(); });
        return;
    }
    // On success the bar is reset, the list is read again to show the new classes, and only then
    // is the message shown.
    bar->setValue(0);
    readData();
    Messages::information(QStringLiteral("Перевод выполнен."));
}
