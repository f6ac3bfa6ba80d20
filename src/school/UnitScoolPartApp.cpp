#include "UnitScoolPartApp.h"

#include "ChartPanel.h"

#include <QSplitter>
#include "SchoolLookups.h"
#include "ui/ActionGuard.h"
#include "ui/LookupCombo.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormScoolPartApp::TFormScoolPartApp(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("SchoolPartApp"), parent)
{
    setObjectName(QStringLiteral("FormScoolPartApp"));
    setWindowTitle(QStringLiteral("Количество участников в олимпиадах по классам и, годам и этапам"));
    setListName(QStringLiteral("Участники олимпиад по классам"));
    resize(892, 544);
    m_years = SchoolLookups::makeYearList(*dataModule, this);
    m_years->setMinimumWidth(Widgets::scaled(m_years, 145));
    m_stages = SchoolLookups::makeStageList(*dataModule, this);
    m_stages->setCurrentKey(1);
    m_stages->setMinimumWidth(Widgets::scaled(m_stages, 145));
    Widgets::setHint(m_stages, QStringLiteral("Выбор этапа общеобразовательного мероприятия"));
    for (LookupCombo *list : {m_years, m_stages})
        connect(list, &LookupCombo::chosen, this, [this] { ActionGuard::run([this] { readData(); }); });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_years);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Этап:"), this));
    top->addWidget(m_stages);
    top->addStretch();
    filterArea()->addLayout(top);

    setColumns({{QStringLiteral("classStudy"), QStringLiteral("Класс"), 60, true, Qt::AlignCenter},
                {QStringLiteral("kol"), QStringLiteral("Кол-во"), 60, true, Qt::AlignCenter}});
    m_chart = new ChartPanel(QStringLiteral("Kоличество участников "), this);
    m_chart->placeBesideGrid(this, grid());
    m_chart->bindModel(model(), QStringLiteral("classStudy"), {{QStringLiteral("Кол-во"), QStringLiteral("kol")}});
    readData();
    m_chart->fitGrid(grid());
    m_chart->applyControls();
}

bool TFormScoolPartApp::canRead(QString *note)
{
    if (!m_years->hasChoice()) {
        if (note)
            *note = QString::fromUtf8(SchoolLookups::noYearNote);
        return false;
    }
    if (!m_stages->hasChoice()) {
        if (note)
            *note = QString::fromUtf8(SchoolLookups::noStageNote);
        return false;
    }
    return true;
}

void TFormScoolPartApp::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("PERIODID"), m_years->currentKeyInt());
    statement.bind(QStringLiteral("LEVELOLIMPID"), m_stages->currentKeyInt());
}

void TFormScoolPartApp::afterRead()
{
    const QString year = m_years->hasChoice() ? m_years->currentText() : QStringLiteral("(учебный год не выбран)");
    m_chart->setTitleLines({QStringLiteral("Количество участников в ") + year + QStringLiteral(" у/г"),
                            QStringLiteral("Этап - ") + m_stages->currentText()});
}
