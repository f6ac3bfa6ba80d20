/*
 * Shows the school's registered pupils one class at a time in a ListWindow grid fed by the
 * GETListPartRegion statement. The class is picked from eleven radio buttons whose ids are the
 * class numbers. Each newly checked button re-reads the list, and bindFilters binds the chosen
 * class for that read. Row actions either flip a pupil's active flag or delete the pupil after
 * confirmation, and each ends in refreshKeepingRow. The export builds a SheetLayout for the
 * current class and passes it to exportSheet, with a row count from a separate counting statement.
 */
#include "UnitListPartRegion.h"

#include "data/AUnitDataSC.h"
#include "core/AppError.h"
#include "ui/ActionGuard.h"
#include "export/SheetLayout.h"
#include "ui/GridModel.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


TFormListPartRegion::TFormListPartRegion(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETListPartRegion"), parent)
{
    setObjectName(QStringLiteral("FormListPartRegion"));
    setWindowTitle(QStringLiteral("Просмотр списков зарегистрированных в БД участников Вашей ОО по классам обучения"));
    setListName(QStringLiteral("Список участников"));
    Widgets::setClientSize(this, 932, 649);

    auto *group = new QGroupBox(QStringLiteral("Класс обучения:"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *row = new QHBoxLayout(group);
    m_classes = new QButtonGroup(this);
    for (int classStudy = 1; classStudy <= 11; ++classStudy) {
        auto *item = new QRadioButton(QString::number(classStudy), group);
        // Object names count from zero while ids count from one, so class 1 is RadioGroup1Item0
        // and class 11 is RadioGroup1Item10.
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(classStudy - 1));
        m_classes->addButton(item, classStudy);
        row->addWidget(item);
    }
    // Class 11 is checked before the toggle handler is connected, so this triggers no read. The
    // explicit readData at the end of the constructor loads the first list.
    m_classes->button(11)->setChecked(true);
    filterArea()->addWidget(group);

    Widgets::setHint(closeButton(), QStringLiteral("Закрыть режим просмотра списка ШК"));
    addRowButton(addButton(QStringLiteral("BitBtn2"), QStringLiteral("(Де)Активировать"),
                           QStringLiteral("Изменить активность участника на противоположенную"),
                           [this] { changeActive(); }));
    addButton(QStringLiteral("BitBtn3"), QStringLiteral("Удалить"), QStringLiteral("Удалить выбранного пользователя"),
              [this] { deletePupil(); });
    addExportButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт списка в MS Excel"),
                    [this] { exportList(); });

    setColumns({
        {.field = QStringLiteral("id"), .visible = false},
        {.field = QStringLiteral("FIO"), .title = QStringLiteral("ФИО участника"), .width = 350},
        {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("ovz"), .title = QStringLiteral("ОВЗ")},
        {.field = QStringLiteral("dateCreate"), .title = QStringLiteral("Дата рег."), .width = 90, .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("dateLastEnter"), .title = QStringLiteral("Посл. Вх."), .width = 90, .alignment = Qt::AlignCenter},
        {.field = QStringLiteral("isActive"), .visible = false},
        {.field = QStringLiteral("ActiveCRT"), .title = QStringLiteral("Активн."), .alignment = Qt::AlignCenter},
    });

    // Any way of choosing a class re-reads the list: a click, the arrow keys, assistive technology.
    connect(m_classes, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // Switching classes toggles two buttons, the old one off and the new one on. Acting only
        // on the checked one keeps each switch to a single read.
        if (checked)
            ActionGuard::run([this] { readData(); });
    });
    readData();
}

int TFormListPartRegion::selectedClass() const
{
    return m_classes->checkedId();
}

void TFormListPartRegion::setSelectedClass(int classStudy)
{
    // button() returns null for an id outside 1..11, and that leaves both the selection and the
    // list untouched.
    QAbstractButton *item = m_classes->button(classStudy);
    if (!item)
        return;
    // Checking an already checked button emits no toggle, so this path re-reads directly and the
    // call refreshes the list in both cases.
    if (item->isChecked())
        readData();
    else
        item->setChecked(true); // re-reads through the toggle
}

void TFormListPartRegion::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("CLASSSTUDY"), selectedClass());
}

void TFormListPartRegion::rowActivated(int)
{
    changeActive();
}

void TFormListPartRegion::changeActive()
{
    // With no current row, nothing is sent to the database.
    if (currentRow() < 0)
        return;
    Statement toggle(dataModule(), QStringLiteral("changeActiveUser"));
    toggle.bind(QStringLiteral("ID"), currentValue(QStringLiteral("id")));
    toggle.exec();
    refreshKeepingRow();
}

void TFormListPartRegion::deletePupil()
{
    if (currentRow() < 0)
        return;
    const QString question = QStringLiteral("Пользователь\n\r") + currentValue(QStringLiteral("FIO")).toString()
        + QStringLiteral("\n\rБудет удален из БД. Восстановление будет не возможным.\n\rПродолжить?");
    if (!Messages::warningYesCancel(question))
        return;
    Statement remove(dataModule(), QStringLiteral("DeleteUser"));
    remove.bind(QStringLiteral("ROLEID"), 4);
    remove.bind(QStringLiteral("IDRECORD"), currentValue(QStringLiteral("id")));
    try {
        remove.exec();
    } catch (const AppError &) {
        Messages::error(QStringLiteral("При удалении возникла ошибка."));
    }
    refreshKeepingRow();
}

int TFormListPartRegion::GETcountRecord()
{
    // Binds the school id and the selected class itself, not through bindFilters, and reads the
    // result from the kol column of the opened statement.
    Statement count(dataModule(), QStringLiteral("countListPartRegion"));
    count.bind(QStringLiteral("SCHOOLID"), dataModule().schoolID);
    count.bind(QStringLiteral("CLASSSTUDY"), selectedClass());
    count.open();
    return count.intValue(QStringLiteral("kol"));
}

void TFormListPartRegion::exportList()
{
    // The class number becomes part of the title, which also serves as the caption and the file
    // prefix. For class 9 this gives "Зарегистрированные в БД 9 класс".
    const QString title = QStringLiteral("Зарегистрированные в БД %1 класс").arg(selectedClass());
    SheetLayout layout;
    layout.folder = QStringLiteral("Списки");
    layout.caption = title;
    layout.filePrefix = title;
    layout.titleRows = SheetLayout::standardTitle(dataModule(), title);
    const HAlign centre = HAlign::Centre;
    // The first column has no field and is marked running, under the "№ п/п" heading. Only the
    // class column is marked as a number.
    layout.columns = {
        {.heading = QStringLiteral("№ п/п"), .width = 6, .running = true},
        {.heading = QStringLiteral("ФИО участника"), .width = 40, .field = QStringLiteral("FIO")},
        {.heading = QStringLiteral("Класс обучения"), .width = 10, .field = QStringLiteral("classStudy"), .alignment = centre,
         .number = true},
        {.heading = QStringLiteral("Наличие ОВЗ"), .width = 10, .field = QStringLiteral("ovz"), .alignment = centre},
        {.heading = QStringLiteral("Дата регистрации"), .width = 12, .field = QStringLiteral("dateCreate"), .alignment = centre},
        {.heading = QStringLiteral("Дата последнего входа в АИС"), .width = 12, .field = QStringLiteral("dateLastEnter"),
         .alignment = centre},
        {.heading = QStringLiteral("Активн. в АИС"), .width = 8, .field = QStringLiteral("ActiveCRT"), .alignment = centre},
    };
    // The layout goes out together with the record count for the class currently selected.
    exportSheet(layout, GETcountRecord());
}
