#include "UnitSchoolSubject.h"

#include "ChartPanel.h"

#include <QSplitter>
#include "SchoolLookups.h"
#include "ui/ActionGuard.h"
#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormSchoolSubject::TFormSchoolSubject(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("SchoolSubject"), parent)
{
    setObjectName(QStringLiteral("FormSchoolSubject"));
    setWindowTitle(QStringLiteral("Количество поступивших заявок по классам и учебным годам от школьников для участия "
                                  "в общеобразовательных мероприятиях"));
    setListName(QStringLiteral("Заявки по классам"));
    resize(875, 521);
    m_years = SchoolLookups::makeYearList(*dataModule, this);
    m_years->setMinimumWidth(Widgets::scaled(m_years, 145));
    connect(m_years, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_years);
    top->addStretch();
    filterArea()->addLayout(top);

    setColumns({{QStringLiteral("classStudy"), QStringLiteral("Класс"), 60, true, Qt::AlignCenter},
                {QStringLiteral("kol"), QStringLiteral("Кол-во"), 60, true, Qt::AlignCenter}});
    m_chart = new ChartPanel(QStringLiteral("Kоличество заявок "), this);
    m_chart->placeBesideGrid(this, grid());
    m_chart->bindModel(model(), QStringLiteral("classStudy"), {{QStringLiteral("Кол-во"), QStringLiteral("kol")}});
    readData();
    m_chart->fitGrid(grid());
    m_chart->applyControls();
}

bool TFormSchoolSubject::canRead(QString *note)
{
    if (m_years->hasChoice())
        return true;
    if (note)
        *note = QString::fromUtf8(SchoolLookups::noYearNote);
    return false;
}

void TFormSchoolSubject::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("PERIODID"), m_years->currentKeyInt());
}

void TFormSchoolSubject::afterRead()
{
    if (m_years->hasChoice())
        m_chart->setTitleLines({QStringLiteral("Количество поданных заявок в ") + m_years->currentText() + QStringLiteral(" у/г")});
    else
        m_chart->setTitleLines({QStringLiteral("Количество поданных заявок"), QStringLiteral("(учебный год не выбран)")});
}
