/*
 * This window lists the regional-stage pupils of the current school for one event and lets the
 * coordinator mark them in an editable grid. It then hands the list to DiplomaRun. Each item of
 * the event box carries the event id and the elementary flag, and changing the item reloads the
 * grid. While a run goes on, setRunning() disables the inputs, and the fetcher's event loop keeps
 * the window painting. A close request during the run stops the transfer and is carried out after
 * the run's messages.
 */
#include "UnitCreateDiplom.h"

#include "app/WebAddresses.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/ExportProgress.h"
#include "export/WriteErrors.h"
#include "ui/ActionGuard.h"
#include "ui/Desktop.h"
#include "ui/Messages.h"
#include "ui/WidgetProgress.h"
#include "ui/Widgets.h"
#include "ui/ProgressWithStatus.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The "Выбор" cell offers the two answers only.
class ChoiceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems({QStringLiteral("Да"), QStringLiteral("Нет")});
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // With a non-editable box, a text that is not one of the two answers leaves the first
        // item, "Да", current.
        static_cast<QComboBox *>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The model receives only "Да" or "Нет" from this editor, as text; what that text means is
        // up to the model.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }
};

}

// The file server address is read once here, so a change to it shows in windows opened afterwards.
// dataModule must not be null, because it is dereferenced at once.
TFormCreateDiplom::TFormCreateDiplom(TDataSC *dataModule, QWidget *parent)
    : QWidget(parent), m_dataModule(*dataModule), m_fileServer(WebAddresses::fileServer(*dataModule))
{
    setObjectName(QStringLiteral("FormCreateDiplom"));
    setWindowTitle(QStringLiteral("Формирование дипломов (сертификатов)"));
    Widgets::setPixelFont(this, QStringLiteral("Tahoma"), 16);
    Widgets::setClientSize(this, 1100, 480);

    m_events = new QComboBox(this);
    m_events->setObjectName(QStringLiteral("DBLookupComboBox1"));
    Widgets::setHint(m_events, QStringLiteral("Выбор общеобразовательного мероприятия"));

    m_model = new DiplomaListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setAccessibleName(QStringLiteral("Участники регионального этапа"));
    m_grid->setModel(m_model);
    // The delegate has the grid as its parent and is deleted with it.
    m_grid->setItemDelegateForColumn(DiplomaListModel::CheckOUT, new ChoiceDelegate(m_grid));
    // A double click toggles the choice, so editing starts from the keyboard or a second click.
    m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                            | QAbstractItemView::SelectedClicked);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    // The key columns stay in the model, where the run reads them, but are not shown.
    for (const int hidden : {DiplomaListModel::AppID, DiplomaListModel::UserID, DiplomaListModel::StatusID})
        m_grid->setColumnHidden(hidden, true);
    const QList<QPair<int, int>> widths = {{DiplomaListModel::NameStatus, 250}, {DiplomaListModel::Surname, 180},
                                           {DiplomaListModel::Name, 180},       {DiplomaListModel::Patronymic, 180},
                                           {DiplomaListModel::ClassStudy, 60},  {DiplomaListModel::NameArea, 200}};
    // The widths were set for a smaller font: scaled, the status and municipality texts fit.
    for (const auto &[column, width] : widths)
        m_grid->setColumnWidth(column, Widgets::scaled(m_grid, width));
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The grid is disabled during a run, so this test is a second guard against changing the
        // marks mid-run.
        if (!m_running)
            m_model->toggle(index.row());
    });

    m_close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"), QStringLiteral("Закрыть окно"));
    m_selectAll = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Выбрать все"), QString());
    m_selectNone = Widgets::makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Отменить выбор всех"), QString());
    m_create = Widgets::makeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("Создать"),
                                   QStringLiteral("Создать дипломы (сертификаты) выбранным участникам"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(m_selectNone, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(m_create, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn4Click(); }); });

    m_progressBar = ProgressWithStatus::make(this, m_status);
    m_progressBar->setMinimumWidth(420);
    m_status->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_close, m_selectAll, m_selectNone, m_create})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(m_progressBar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие:"), this));
    layout->addWidget(m_events);
    Widgets::labelOf(m_events);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // Each item's data is the pair [id, ElementarySchool]; currentEvent() reads it back.
    Statement events(m_dataModule, QStringLiteral("EDUdiplom"));
    events.open();
    for (; !events.eof(); events.next()) {
        m_events->addItem(events.textValue(QStringLiteral("nameEdu")),
                          QVariantList{events.intValue(QStringLiteral("id")), events.intValue(QStringLiteral("ElementarySchool"))});
    }
    events.close();
    m_events->setCurrentIndex(m_events->count() > 0 ? 0 : -1);
    // Connected only after the box is filled, so adding the items triggers no reload; the first
    // load is the explicit call below.
    connect(m_events, &QComboBox::currentIndexChanged, this, [this] { ActionGuard::run([this] { readData(); }); });
    readData();
}

// When the box is empty or the data is not a pair, the event stays id 0, not elementary, with no
// name. readData() then asks for event 0.
DiplomaEvent TFormCreateDiplom::currentEvent() const
{
    DiplomaEvent event;
    const QVariantList key = m_events->currentData().toList();
    if (key.size() == 2) {
        event.id = key.at(0).toInt();
        event.elementary = key.at(1).toInt() == 1;
        event.nameEdu = m_events->currentText();
    }
    return event;
}

void TFormCreateDiplom::readData()
{
    Statement pupils(m_dataModule, QStringLiteral("GETdiplom"));
    pupils.bind(QStringLiteral("EDUID"), currentEvent().id);
    pupils.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
    pupils.open();
    // Each row starts unmarked (selected stays false). A reload therefore drops the marks and any
    // texts typed over in the grid.
    QList<DiplomaPupil> rows;
    for (; !pupils.eof(); pupils.next()) {
        DiplomaPupil p;
        p.appID = pupils.intValue(QStringLiteral("appID"));
        p.userID = pupils.intValue(QStringLiteral("userID"));
        p.surname = pupils.textValue(QStringLiteral("surname"));
        p.name = pupils.textValue(QStringLiteral("name"));
        p.patronymic = pupils.textValue(QStringLiteral("patronymic"));
        p.nameArea = pupils.textValue(QStringLiteral("nameArea"));
        p.statusparticipantID = pupils.intValue(QStringLiteral("statusparticipantID"));
        p.nameStatus = pupils.textValue(QStringLiteral("nameStatus"));
        p.classStudy = pupils.textValue(QStringLiteral("classStudy"));
        rows << p;
    }
    pupils.close();
    m_model->setPupils(rows);
    // Puts the cursor on the choice column of the first row, so keyboard editing starts there.
    if (!rows.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, DiplomaListModel::CheckOUT));
}

void TFormCreateDiplom::BitBtn2Click()
{
    m_model->setAllSelected(true);
}

void TFormCreateDiplom::BitBtn3Click()
{
    m_model->setAllSelected(false);
}

void TFormCreateDiplom::setRunning(bool running)
{
    m_running = running;
    // The close button is left enabled, so the window can be closed mid-run; closeEvent() defers
    // that close.
    for (QWidget *w : {static_cast<QWidget *>(m_events), static_cast<QWidget *>(m_grid), static_cast<QWidget *>(m_selectAll),
                       static_cast<QWidget *>(m_selectNone), static_cast<QWidget *>(m_create)})
        w->setEnabled(!running);
}

void TFormCreateDiplom::BitBtn4Click()
{
    // The run spins the event loop while it fetches templates, so a second call can arrive before
    // the first returns. m_running turns it away.
    if (m_running)
        return;
    // This check spares setting up the progress bar for nothing; run() reports the same case as
    // NothingSelected.
    if (m_model->countSelected() == 0) {
        Messages::information(QString::fromUtf8(DiplomaRun::nothingSelectedText));
        return;
    }
    // Remembered so that the cursor goes back to the same cell after the run.
    const QModelIndex current = m_grid->currentIndex();
    WidgetProgress progress(m_progressBar, m_status, 50);
    DiplomaRun run(m_dataModule, m_fetcher, m_fileServer, &progress);
    setRunning(true);
    // Re-enables the window on every way out of this method, an exception included. Done is
    // destroyed before run and progress.
    struct Done { TFormCreateDiplom *w; ~Done() { w->setRunning(false); } } done{this};
    // Kept in a member, so the last result outlives this call.
    m_lastResult = run.run(currentEvent(), m_model->pupils());
    progress.hide();
    if (current.isValid())
        m_grid->setCurrentIndex(current);
    const DiplomaRun::Result &result = m_lastResult;

    switch (result.outcome) {
    case DiplomaRun::Outcome::NothingSelected:
        Messages::information(QString::fromUtf8(DiplomaRun::nothingSelectedText));
        break;
    case DiplomaRun::Outcome::FolderFailed:
        Messages::error(WriteErrors::folderNotMade(result.folder));
        break;
    case DiplomaRun::Outcome::TemplateFailed:
    case DiplomaRun::Outcome::SaveFailed:
    case DiplomaRun::Outcome::Completed: {
        // A run cut short says what it made and what it did not, instead of the completion text.
        const QString closing = DiplomaRun::closingText(result);
        // An empty closing text means the run stopped before its first document, with nobody left
        // out, so the reason is the whole message. Every outcome other than SaveFailed is worded
        // as a template error.
        if (closing.isEmpty()) {
            Messages::error(result.outcome == DiplomaRun::Outcome::SaveFailed
                                ? QStringLiteral("Дипломы (сертификаты) не сохранены: ") + result.error
                                : QString::fromUtf8(DiplomaRun::templateErrorText) + result.error);
            break;
        }
        // The lists of pupils without work and without a document come before the closing message.
        if (!result.noWork.isEmpty())
            Messages::information(QString::fromUtf8(DiplomaRun::noWorkText) + result.noWork.join(QStringLiteral("\n\r")));
        if (!result.noDocument.isEmpty())
            Messages::information(QString::fromUtf8(DiplomaRun::noDocumentText)
                                  + result.noDocument.join(QStringLiteral("\n\r")));
        if (DiplomaRun::complete(result))
            Messages::information(closing);
        else
            Messages::error(closing);
        // A run that was cut short still opens the folder when it made something, so the
        // coordinator can see the partial output.
        if (DiplomaRun::complete(result) || !result.made.isEmpty())
            Desktop::openDocument(result.folder);
        break;
    }
    }
    if (m_closeRequested)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFormCreateDiplom::closeEvent(QCloseEvent *event)
{
    // The close is ignored for now and the transfer is stopped. The fetch fails, the run returns,
    // and BitBtn4Click() queues the close after its messages.
    if (m_running) {
        // The run ends first (a transfer in progress is stopped); the window closes after it.
        m_closeRequested = true;
        m_fetcher.abort();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
