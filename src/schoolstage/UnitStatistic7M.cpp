/*
 * Builds a report of olympiad participants filtered by academic year, stage, chosen olympiads and
 * chosen classes, exported to a spreadsheet. Two combos give the year and the stage. Two checkbox
 * lists built by checkList hold the olympiads from "eduID" and classes 1 to 11, and each box
 * carries its id after the "_" in its object name. choice() gathers all of this into a
 * ParticipantListReport::Choice. BitBtn4Click checks that every part is set, then takes the rows
 * and the layout from ParticipantListReport and writes them through ExportRunner.
 */
#include "UnitStatistic7M.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "ui/ActionGuard.h"
#include "ui/ExportRunner.h"
#include "ui/LookupCombo.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"
#include "ui/ProgressWithStatus.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TFormStatistic7M::TFormStatistic7M(TDataSC *dataModule, QWidget *parent) : QWidget(parent), m_dataModule(dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Формирование списка участников всероссийской олимпиады школьников по у/г, этапам "
                                  "проведения, олимпиадам."));
    Widgets::setClientSize(this, 900, 640);
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);

    m_periods = new LookupCombo(*dataModule, QStringLiteral("GETperiod"), QStringLiteral("id"), QStringLiteral("name"), this);
    m_periods->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_periods, QStringLiteral("Выбор учебного года"));
    m_periods->setEmptyNote(QStringLiteral("Нет учебных годов"));
    m_levels = new LookupCombo(*dataModule, QStringLiteral("GETlevel"), QStringLiteral("id"), QStringLiteral("nameLevel"), this);
    m_levels->setObjectName(QStringLiteral("DBLookupComboBox2"));
    Widgets::setHint(m_levels, QStringLiteral("Выбор этапа общеобразовательного мероприятия"));
    m_levels->setEmptyNote(QStringLiteral("Нет этапов"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_periods, 1);
    top->addWidget(new QLabel(QStringLiteral("Этап:"), this));
    top->addWidget(m_levels, 1);

    auto *lists = new QHBoxLayout;
    lists->addWidget(checkList(QStringLiteral("Олимпиада:"), QStringLiteral("олимпиаду"), &m_olympiadLayout, &m_olympiads), 2);
    lists->addWidget(checkList(QStringLiteral("Класс обучения:"), QStringLiteral("класс обучения"), &m_classLayout, &m_classes), 1);
    // All eleven classes start checked. The object name "checkClass_5" gives class 5 in choice().
    for (int cls = 1; cls <= 11; ++cls) {
        auto *box = new QCheckBox(QString::number(cls));
        box->setObjectName(QStringLiteral("checkClass_%1").arg(cls));
        box->setCursor(Qt::PointingHandCursor);
        box->setChecked(true);
        Widgets::setHint(box, QStringLiteral("Выбрать класс обучения ") + QString::number(cls));
        m_classLayout->insertWidget(m_classLayout->count() - 1, box);
        m_classes << box;
    }

    // The bar and m_status are later passed together to ExportRunner, which reports progress and
    // status through them.
    m_progress = ProgressWithStatus::make(this, m_status);
    m_progress->setMinimumWidth(250);

    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                      QStringLiteral("Закрыть режим просмотра списка ШК"));
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    auto *report = Widgets::makeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Сформировать отчет"),
                                       QStringLiteral("Формирование отчета в MS Excel"));
    connect(report, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn4Click(); }); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(close);
    bottom->addWidget(report);
    bottom->addStretch();
    bottom->addWidget(m_progress);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    m_periods->reload();
    // The starting year is the one whose "active" field equals 1, and the starting stage is the
    // entry with key 1.
    m_periods->setCurrentWhere(QStringLiteral("active"), 1);
    m_levels->reload();
    m_levels->setCurrentKey(1);
    CreateCheckOlymp();
}

// Builds a titled group with "select all" and "clear" buttons, above a scroll area for checkboxes.
// The inner layout is returned through listLayout with a trailing stretch, so the caller inserts
// boxes before it.
QWidget *TFormStatistic7M::checkList(const QString &title, const QString &what, QVBoxLayout **listLayout,
                                     QList<QCheckBox *> *boxes)
{
    auto *group = new QGroupBox(title, this);
    auto *all = Widgets::makeButton(group, QString(), QStringLiteral("Выделить все"), QStringLiteral("Выделить все: ") + what);
    auto *none = Widgets::makeButton(group, QString(), QStringLiteral("Снять выделение"), QStringLiteral("Снять выделение: ") + what);
    // The lambdas hold the list's address rather than a copy, so the buttons also act on boxes
    // added later, such as the olympiads filled in by CreateCheckOlymp.
    connect(all, &QPushButton::clicked, this, [boxes] { for (QCheckBox *box : *boxes) box->setChecked(true); });
    connect(none, &QPushButton::clicked, this, [boxes] { for (QCheckBox *box : *boxes) box->setChecked(false); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    auto *scroll = new QScrollArea(group);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget(scroll);
    *listLayout = new QVBoxLayout(inner);
    (*listLayout)->addStretch();
    scroll->setWidget(inner);
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(buttons);
    layout->addWidget(scroll, 1);
    return group;
}

void TFormStatistic7M::CreateCheckOlymp()
{
    // Old boxes are deleted first, so a rebuild does not duplicate the olympiads.
    qDeleteAll(m_olympiads);
    m_olympiads.clear();
    Statement olympiads(*m_dataModule, QStringLiteral("eduID"));
    olympiads.open();
    for (; !olympiads.eof(); olympiads.next()) {
        const QString name = olympiads.textValue(QStringLiteral("nameEdu"));
        auto *box = new QCheckBox(name);
        // For example "checkOlymp_7", which choice() turns back into olympiad 7.
        box->setObjectName(QStringLiteral("checkOlymp_") + QString::number(olympiads.intValue(QStringLiteral("id"))));
        box->setCursor(Qt::PointingHandCursor);
        Widgets::setHint(box, QStringLiteral("Выбрать олимпиаду ") + name);
        m_olympiadLayout->insertWidget(m_olympiadLayout->count() - 1, box);
        m_olympiads << box;
    }
    olympiads.close();
}

ParticipantListReport::Choice TFormStatistic7M::choice() const
{
    ParticipantListReport::Choice c;
    // The year and stage names go into the choice with their keys, so the report can show them as
    // well as filter by them.
    c.periodId = m_periods->currentKeyInt();
    c.levelId = m_levels->currentKeyInt();
    c.periodName = m_periods->currentText();
    c.levelName = m_levels->currentText();
    for (const QCheckBox *box : m_olympiads) {
        if (box->isChecked())
            c.olympiads << box->objectName().section(QLatin1Char('_'), 1).toInt();
    }
    for (const QCheckBox *box : m_classes) {
        if (box->isChecked())
            c.classes << box->objectName().section(QLatin1Char('_'), 1).toInt();
    }
    return c;
}

void TFormStatistic7M::BitBtn4Click()
{
    // The path is cleared first, so any early return or failed run leaves lastExport empty.
    m_lastExport.clear();
    const ParticipantListReport::Choice c = choice();
    // No report is made unless at least one olympiad and one class are checked and both a year and
    // a stage are chosen.
    if (c.olympiads.isEmpty() || c.classes.isEmpty() || !m_periods->hasChoice() || !m_levels->hasChoice()) {
        Messages::information(QStringLiteral("Один из параметров не определен"));
        return;
    }
    // The rows are read from the database before the runner starts, and the same choice then
    // shapes the sheet layout.
    const QList<SheetRow> rows = ParticipantListReport::rows(*m_dataModule, c);
    ExportRunner runner(m_progress, m_status);
    if (runner.run(ParticipantListReport::layout(*m_dataModule, c), rows))
        m_lastExport = runner.savedPath();
}
