/*
 * Finds pupils by surname in the upper grid. A second grid below shows the mentors recorded for
 * the highlighted pupil, one row per olympiad, and one mentor at a time can be edited from there.
 * m_pupilRow remembers which pupil row the lower grid was read for, with -1 meaning none.
 * afterRead, clearClick and an out-of-range row return it to -1, empty the mentor grid and disable
 * the edit button. Only a click on a mentor row enables that button. Edits go through
 * TFormMentorEdit and an UPDmentor statement, after which the mentors are read again.
 */
#include "UnitMentors.h"

#include "UnitMentorEdit.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>


// Shown when a pupil has no mentor rows, both on choosing the pupil and on clicking the empty
// mentor grid.
static const QString noOlympiads = QStringLiteral("Для этого участника необходимо назначить олимпиады");

TFormMentors::TFormMentors(TDataSC *dataModule, QWidget *parent)
    : SurnameSearchWindow(dataModule, QStringLiteral("searchUser4mentors"), false, parent)
{
    setObjectName(QStringLiteral("FormMentors"));
    setWindowTitle(QStringLiteral("Изменение сведений о наставниках участников в соответствии с выбранными олимпиадами"));
    Widgets::setClientSize(this, 1095, 622);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно редактирования сведений о наставниках"));
    setColumns({{.field = QStringLiteral("id"), .visible = false},
                {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 200},
                {.field = QStringLiteral("nameP"), .title = QStringLiteral("Имя"), .width = 200},
                {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 200},
                {.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .alignment = Qt::AlignCenter}});

    QVBoxLayout *panel = splitGrid(
        Qt::Vertical, QStringLiteral("Участники (для получения списка наставников кликните по строке выбранного участника)"),
        QStringLiteral("Наставник(и) (для редактирования сведений о наставнике кликните на выбранной олимпиаде и нажмите \"Изменить\")"),
        213);
    // The parent widget of the layout returned for the lower part of the split becomes the parent
    // of the mentor grid and its button.
    QWidget *lower = panel->parentWidget();
    m_mentors = new GridModel(this);
    m_mentorGrid = GridView::make(lower, m_mentors, QStringLiteral("DBGrid2"));
    m_mentorGrid->setAccessibleName(QStringLiteral("Наставники участника"));
    panel->addWidget(m_mentorGrid, 1);
    // Kept as a member because the columns are applied again after every read or sort of the
    // mentor rows.
    m_mentorColumns = {{.field = QStringLiteral("id"), .visible = false},
                       {.field = QStringLiteral("nameEdu"), .title = QStringLiteral("Олимпиада"), .width = 300},
                       {.field = QStringLiteral("namementor"), .title = QStringLiteral("Тип наставника"), .width = 150},
                       {.field = QStringLiteral("surname"), .title = QStringLiteral("Фамилия"), .width = 150},
                       {.field = QStringLiteral("name"), .title = QStringLiteral("Имя"), .width = 150},
                       {.field = QStringLiteral("patronymic"), .title = QStringLiteral("Отчество"), .width = 150},
                       {.field = QStringLiteral("placeOfwork"), .title = QStringLiteral("Место работы"), .width = 250},
                       {.field = QStringLiteral("postWork"), .title = QStringLiteral("Должность"), .width = 150},
                       {.field = QStringLiteral("usersmentortypeID"), .visible = false},
                       {.field = QStringLiteral("phone"), .title = QStringLiteral("Телефон"), .width = 100},
                       {.field = QStringLiteral("email"), .title = QStringLiteral("E-Mail"), .width = 100}};
    GridView::setColumns(m_mentors, m_mentorColumns);
    m_edit = Widgets::makeButton(lower, QStringLiteral("BitBtn3"), QStringLiteral("Изменить"),
                                 QStringLiteral("Внести изменения в реквизиты выбранного наставника"));
    // Stays disabled until a mentor row is clicked for a chosen pupil.
    m_edit->setEnabled(false);
    auto *editRow = new QHBoxLayout;
    editRow->addWidget(m_edit);
    editRow->addStretch(1);
    panel->addLayout(editRow);

    connect(grid(), &QTableView::clicked, this,
            [this](const QModelIndex &index) { ActionGuard::run([this, index] { selectPupil(index.row()); }); });
    connect(m_mentorGrid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { ActionGuard::run([this, index] { selectMentor(index.row()); }); });
    connect(m_mentorGrid, &QTableView::doubleClicked, this, [this] { ActionGuard::run([this] { editClick(); }); });
    connect(m_mentorGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ActionGuard::run([this, column] { sortMentors(column); }); });
    connect(m_edit, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { editClick(); }); });
}

void TFormMentors::afterRead()
{
    m_edit->setEnabled(false);
    // After a re-read, the row numbers index a different list, so the remembered pupil row is
    // dropped.
    m_pupilRow = -1;
    m_mentors->clearRows();
}

void TFormMentors::clearClick()
{
    SurnameSearchWindow::clearClick();
    m_edit->setEnabled(false);
    m_pupilRow = -1;
    m_mentors->clearRows();
    // Besides the base clear, the pupil rows are emptied too, so neither grid keeps rows from
    // before.
    model()->clearRows();
}

void TFormMentors::readMentors()
{
    Statement list(dataModule(), QStringLiteral("GETmentors"));
    // Requires m_pupilRow to index a row of the pupil model, because the pupil's id is read from
    // that row.
    list.bind(QStringLiteral("USERSID"), model()->fieldValue(m_pupilRow, QStringLiteral("id")).toInt());
    list.open();
    // takeQuery hands the open query's rows to the model, and the stored column settings are then
    // applied to the fresh rows.
    m_mentors->setRows(list.takeQuery());
    GridView::applyColumns(m_mentorGrid, m_mentors, m_mentorColumns);
}

void TFormMentors::sortMentors(int column)
{
    const QString field = m_mentors->fieldName(column);
    // A header with no field name, or no chosen pupil, leaves the order unchanged.
    if (m_pupilRow < 0 || field.isEmpty())
        return;
    Statement list(dataModule(), QStringLiteral("GETmentors"));
    list.bind(QStringLiteral("USERSID"), model()->fieldValue(m_pupilRow, QStringLiteral("id")).toInt());
    dataModule().SortSQL(list, field);
    m_mentors->setRows(list.takeQuery());
    GridView::applyColumns(m_mentorGrid, m_mentors, m_mentorColumns);
    // The rows are reordered, so an earlier mentor selection may now point at another row; the
    // button is disabled until a new click.
    m_edit->setEnabled(false);
}

void TFormMentors::rowChanged(int row)
{
    // The mentors shown are always the highlighted pupil's, whether keys, a sort or a click moved it.
    m_edit->setEnabled(false);
    // A row outside the pupil list, such as -1 after the list was emptied, resets the lower grid.
    if (row < 0 || row >= model()->rowCount()) {
        m_pupilRow = -1;
        m_mentors->clearRows();
        return;
    }
    // The same row is not read again, so a notification that leaves the highlight in place costs
    // no query.
    if (row == m_pupilRow)
        return;
    m_pupilRow = row;
    readMentors();
}

void TFormMentors::selectPupil(int row)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    // Forgetting the row first forces rowChanged to re-read even for the pupil already shown. A
    // second click on the same pupil therefore reloads the mentors and, if there are none, repeats
    // the notice.
    m_pupilRow = -1;
    rowChanged(row);
    if (m_mentors->rowCount() == 0)
        Messages::information(noOlympiads);
}

void TFormMentors::selectMentor(int)
{
    if (m_mentors->rowCount() == 0) {
        Messages::information(noOlympiads);
        return;
    }
    // A click on a mentor row enables editing only while pupils are listed and one of them has
    // been read.
    m_edit->setEnabled(model()->rowCount() > 0 && m_pupilRow >= 0);
}

void TFormMentors::editClick()
{
    // The mentor grid's current row decides which mentor is edited, not the clicked index. With no
    // pupil or no valid row, nothing opens.
    const int row = m_mentorGrid->currentIndex().row();
    if (m_pupilRow < 0 || row < 0 || row >= m_mentors->rowCount())
        return;
    const auto text = [this, row](const char *field) {
        return m_mentors->fieldValue(row, QString::fromLatin1(field)).toString();
    };
    TFormMentorEdit dialog(dataModule(), this);
    dialog.setHeading(QStringLiteral("Участник - ") + model()->fieldValue(m_pupilRow, QStringLiteral("surname")).toString()
                      + QLatin1Char(' ') + model()->fieldValue(m_pupilRow, QStringLiteral("nameP")).toString()
                      + QLatin1Char(' ') + model()->fieldValue(m_pupilRow, QStringLiteral("patronymic")).toString()
                      + QStringLiteral(". Олимпиада - ") + text("nameEdu"));
    TFormMentorEdit::Mentor current;
    // The type id comes from the hidden usersmentortypeID column. setMentor falls back to the
    // first type when that id is not in the list.
    current.typeId = m_mentors->fieldValue(row, QStringLiteral("usersmentortypeID")).toInt();
    current.surname = text("surname");
    current.name = text("name");
    current.patronymic = text("patronymic");
    current.placeOfwork = text("placeOfwork");
    current.postWork = text("postWork");
    current.phone = text("phone");
    current.email = text("email");
    dialog.setMentor(current);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TFormMentorEdit::Mentor m = dialog.mentor();
    Statement update(dataModule(), QStringLiteral("UPDmentor"));
    // The record is addressed by the hidden id of the mentor row, and every other value is the
    // dialog's normalised one.
    update.bind(QStringLiteral("ID"), m_mentors->fieldValue(row, QStringLiteral("id")).toInt());
    update.bind(QStringLiteral("USERSMENTORTYPEID"), m.typeId);
    update.bind(QStringLiteral("SURNAME"), m.surname);
    update.bind(QStringLiteral("NAME"), m.name);
    update.bind(QStringLiteral("PATRONYMIC"), m.patronymic);
    update.bind(QStringLiteral("PLACEOFWORK"), m.placeOfwork);
    update.bind(QStringLiteral("POSTWORK"), m.postWork);
    update.bind(QStringLiteral("PHONE"), m.phone);
    update.bind(QStringLiteral("EMAIL"), m.email);
    update.exec();
    readMentors();
    // After the re-read, the same row is selected again, capped at the new last row. For example,
    // row 3 with only two rows left selects row 1.
    GridView::selectRow(m_mentorGrid, qMin(row, m_mentors->rowCount() - 1));
}
