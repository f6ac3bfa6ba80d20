/*
 * Shows a table and chart of participant counts per class for a chosen school year and stage. It
 * is built on ClassChartWindow with the query name "SchoolPartApp". The constructor creates both
 * choosers and sets the stage key to 1 before firstRead, so the first read already uses that
 * stage. The columns are classStudy and kol, with one chart series bound to kol. afterRead
 * rewrites the two-line chart title.
 */
#include "UnitScoolPartApp.h"

#include "ChartPanel.h"
#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>

TFormScoolPartApp::TFormScoolPartApp(TDataSC *dataModule, QWidget *parent)
    : ClassChartWindow(dataModule, QStringLiteral("SchoolPartApp"), parent)
{
    setObjectName(QStringLiteral("FormScoolPartApp"));
    setWindowTitle(QStringLiteral("Количество участников в олимпиадах по классам и, годам и этапам"));
    setListName(QStringLiteral("Участники олимпиад по классам"));
    Widgets::setClientSize(this, 892, 544);
    makeChoiceLists(true);
    m_years->setMinimumWidth(Widgets::scaled(m_years, 145));
    m_stages->setCurrentKey(1);
    m_stages->setMinimumWidth(Widgets::scaled(m_stages, 145));
    Widgets::setHint(m_stages, QStringLiteral("Выбор этапа общеобразовательного мероприятия"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_years);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Этап:"), this));
    top->addWidget(m_stages);
    top->addStretch();
    filterArea()->addLayout(top);

    setColumns({{.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("kol"), .title = QStringLiteral("Кол-во"), .width = 60, .alignment = Qt::AlignCenter}});
    placeChart(new ChartPanel(QStringLiteral("Kоличество участников "), this), {{QStringLiteral("Кол-во"), QStringLiteral("kol")}});
    firstRead();
}

void TFormScoolPartApp::afterRead()
{
    // Without a chosen year, the placeholder text goes into the middle of the first line, still
    // followed by " у/г". The second line always names the current stage text.
    const QString year = m_years->hasChoice() ? m_years->currentText() : QStringLiteral("(учебный год не выбран)");
    m_chart->setTitleLines({QStringLiteral("Количество участников в ") + year + QStringLiteral(" у/г"),
                            QStringLiteral("Этап - ") + m_stages->currentText()});
}
