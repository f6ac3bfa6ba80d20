/*
 * Shows a table and chart of application counts per class of study for one chosen school year. It
 * is built on ClassChartWindow with the query name "SchoolSubject". The constructor adds the year
 * chooser to the filter area and defines the classStudy and kol columns. It binds a single chart
 * series "Кол-во" to kol and then calls firstRead. afterRead retitles the chart after each read.
 */
#include "UnitSchoolSubject.h"

#include "ChartPanel.h"
#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>

TFormSchoolSubject::TFormSchoolSubject(TDataSC *dataModule, QWidget *parent)
    : ClassChartWindow(dataModule, QStringLiteral("SchoolSubject"), parent)
{
    setObjectName(QStringLiteral("FormSchoolSubject"));
    setWindowTitle(QStringLiteral("Количество поступивших заявок по классам и учебным годам от школьников для участия "
                                  "в общеобразовательных мероприятиях"));
    setListName(QStringLiteral("Заявки по классам"));
    Widgets::setClientSize(this, 875, 521);
    makeChoiceLists(false);
    m_years->setMinimumWidth(Widgets::scaled(m_years, 145));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_years);
    top->addStretch();
    filterArea()->addLayout(top);

    setColumns({{.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("kol"), .title = QStringLiteral("Кол-во"), .width = 60, .alignment = Qt::AlignCenter}});
    placeChart(new ChartPanel(QStringLiteral("Kоличество заявок "), this), {{QStringLiteral("Кол-во"), QStringLiteral("kol")}});
    firstRead();
}

// With a year chosen, the title is one line naming that year. Otherwise it is two lines saying
// that no year is chosen.
void TFormSchoolSubject::afterRead()
{
    if (m_years->hasChoice())
        m_chart->setTitleLines({QStringLiteral("Количество поданных заявок в ") + m_years->currentText() + QStringLiteral(" у/г")});
    else
        m_chart->setTitleLines({QStringLiteral("Количество поданных заявок"), QStringLiteral("(учебный год не выбран)")});
}
