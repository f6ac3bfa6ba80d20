#include "UnitCreateDiplomJournal.h"

#include "data/AUnitDataSC.h"
#include "export/SheetLayout.h"
#include "export/Workbook.h"
#include "ui/ActionGuard.h"
#include "ui/GridModel.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

QColor fromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Paints the status colour of a row behind its cells.
class StatusRowDelegate : public QStyledItemDelegate
{
public:
    StatusRowDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int status = m_model->fieldValue(index.row(), QStringLiteral("statusparticipantID")).toInt();
        if (const auto colour = TFormCreateDiplomJournal::rowColourBgr(status))
            option->backgroundBrush = fromBgr(*colour);
    }

private:
    GridModel *m_model;
};

}

TFormCreateDiplomJournal::TFormCreateDiplomJournal(TDataSC *dataModule, QWidget *parent)
    : ListWindow(dataModule, QStringLiteral("GETjournal"), parent)
{
    setObjectName(QStringLiteral("FormCreateDiplomJournal"));
    setWindowTitle(QStringLiteral("Электронный журнал выдачи дипломов (сертификатов) участникам регионального этапа олимпиад"));
    resize(1420, 560);
    Widgets::setHint(closeButton(), QStringLiteral("Закрыть окно электронного журнала"));

    m_events = new QComboBox(this);
    m_events->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_events, QStringLiteral("Выбор общеобразовательного мероприятия"));
    m_periods = new QComboBox(this);
    m_periods->setObjectName(QStringLiteral("DBLookupComboBox2"));
    Widgets::setHint(m_periods, QStringLiteral("Выбор учебного года"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие:"), this));
    top->addWidget(m_events, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Учебный год:"), this));
    top->addWidget(m_periods);
    filterArea()->addLayout(top);

    m_export = addButton(QStringLiteral("BitBtn4"), QStringLiteral("Экспорт"), QStringLiteral("Экспорт списка в MS Excel"),
                         [this] { BitBtn4Click(); });
    addRowButton(m_export);

    setColumns({
        // Widths scaled from those set for a smaller font.
        {QStringLiteral("nameStatus"), QStringLiteral("Статус"), 300},
        {QStringLiteral("fio"), QStringLiteral("ФИО участника"), 375},
        {QStringLiteral("classStudy"), QStringLiteral("Класс"), 75, true, Qt::AlignCenter},
        {QStringLiteral("fullname"), QStringLiteral("Образовательная организация"), 375},
        {QStringLiteral("numberDiplom"), QStringLiteral("№ диплома (сертификата)"), 250},
        {QStringLiteral("statusparticipantID"), QString(), 0, false},
    });
    grid()->setItemDelegate(new StatusRowDelegate(model(), grid()));
    grid()->horizontalHeader()->setFixedHeight(grid()->fontMetrics().height() + 12);

    Statement events(*dataModule, QStringLiteral("EDUdiplom"));
    events.open();
    for (; !events.eof(); events.next())
        m_events->addItem(events.textValue(QStringLiteral("nameEdu")), events.intValue(QStringLiteral("id")));
    events.close();
    Statement periods(*dataModule, QStringLiteral("GETperiod"));
    periods.open();
    int active = -1;
    for (; !periods.eof(); periods.next()) {
        m_periods->addItem(periods.textValue(QStringLiteral("name")), periods.intValue(QStringLiteral("id")));
        if (periods.intValue(QStringLiteral("active")) == 1)
            active = m_periods->count() - 1;
    }
    periods.close();
    m_events->setCurrentIndex(m_events->count() > 0 ? 0 : -1);
    m_periods->setCurrentIndex(active);

    const auto reread = [this] { ActionGuard::run([this] { readData(); }); };
    connect(m_events, &QComboBox::currentIndexChanged, this, reread);
    connect(m_periods, &QComboBox::currentIndexChanged, this, reread);
    readData();
}

std::optional<quint32> TFormCreateDiplomJournal::rowColourBgr(int status)
{
    if (status == 7)
        return winnerBgr;
    if (status == 10)
        return prizeWinnerBgr;
    return std::nullopt;
}

void TFormCreateDiplomJournal::bindFilters(Statement &statement)
{
    statement.bind(QStringLiteral("EDUID"), m_events->currentIndex() >= 0 ? m_events->currentData().toInt() : 0);
    statement.bind(QStringLiteral("PERIODID"), m_periods->currentIndex() >= 0 ? m_periods->currentData().toInt() : 0);
}

void TFormCreateDiplomJournal::BitBtn4Click()
{
    const QString event = m_events->currentText();
    SheetLayout layout;
    layout.folder = QStringLiteral("Журнал");
    layout.folderErrorMessage = false;
    layout.caption = QStringLiteral("Журнал выдачи дипломов");
    layout.filePrefix = QStringLiteral("Журнал_(") + event + QStringLiteral(")_");
    layout.titleRows = {QStringLiteral("Министерство образования Зарьянской области"),
                        QStringLiteral("Образовательный центр \"Кевран\""),
                        event + QStringLiteral(". Журнал выдачи дипломов (сертификатов)"),
                        QStringLiteral("Учебный год: ") + m_periods->currentText()};
    layout.headingRows = {{QStringLiteral("№ п/п"), QStringLiteral("Статус участника"), QStringLiteral("ФИО участника"),
                           QStringLiteral("Класс"), QStringLiteral("Образовательная организация"),
                           QStringLiteral("№ Диплома (сертификата)")}};
    layout.columnWidths = {6, 30, 35, 5, 40, 15};
    layout.centredColumns = {4};
    layout.selectRow = 5;
    layout.extraFormatting = [](Workbook &workbook, int firstDataRow, int lastRow) {
        if (lastRow >= firstDataRow)
            workbook.setFontSize(SheetRange(firstDataRow, 5, lastRow, 5), 8);
    };
    exportSheet(layout, sheetRows({QStringLiteral("nameStatus"), QStringLiteral("fio"), QStringLiteral("classStudy"),
                                   QStringLiteral("fullname"), QStringLiteral("numberDiplom")}));
}
