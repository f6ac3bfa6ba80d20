/*
 * A read-only list of active registered pupils per class, read through the query name
 * "studentSizeReg" into the classStudy and kol columns. The chart is placed beside the grid and
 * bound to the list's model before readData runs, with its categories from classStudy and its one
 * series from kol. After the read, fitGrid sizes the grid to its data and applyControls runs.
 */
#include "UnitStudentSizeReg.h"

#include "ChartPanel.h"

#include <QSplitter>
#include "ui/Widgets.h"

TFormStudentSizeReg::TFormStudentSizeReg(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("studentSizeReg"), parent)
{
    setObjectName(QStringLiteral("FormStudentSizeReg"));
    setWindowTitle(QStringLiteral("Количество зарегистрированных активных участников по классам обучения"));
    setListName(QStringLiteral("Зарегистрированные по классам"));
    Widgets::setClientSize(this, 848, 595);
    setColumns({{.field = QStringLiteral("classStudy"), .title = QStringLiteral("Класс"), .width = 60, .alignment = Qt::AlignCenter},
                {.field = QStringLiteral("kol"), .title = QStringLiteral("Кол-во"), .width = 60}});
    m_chart = new ChartPanel(QStringLiteral("Kоличество зарегистрированных "), this);
    m_chart->setTitleLines({QStringLiteral("Количество зарегистрированных активных участников"),
                            QStringLiteral("по классам обучения")});
    m_chart->placeBesideGrid(this, grid());
    m_chart->bindModel(model(), QStringLiteral("classStudy"), {{QStringLiteral("Числ."), QStringLiteral("kol")}});
    readData();
    m_chart->fitGrid(grid());
    m_chart->applyControls();
}
