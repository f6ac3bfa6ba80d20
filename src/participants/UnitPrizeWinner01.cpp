/*
 * Provides a window of its own that builds the olympiad-results workbook. The olympiads offered by
 * the "EDUdiplom" query fill a column of check boxes keyed by id. The report button passes the
 * ticked ids to SuccessDynamics, which first reads the frame, then checks the width, and only then
 * reads the pupils. ExportRunner writes the rows using the window's progress bar and status label,
 * and savedPath keeps where the last successful run wrote the workbook.
 */
#include "UnitPrizeWinner01.h"

#include "SearchPanels.h"
#include "SuccessDynamics.h"
#include "data/AUnitDataSC.h"
#include "ui/ActionGuard.h"
#include "ui/ExportRunner.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"
#include "ui/ProgressWithStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>


TFormPrizeWinner01::TFormPrizeWinner01(TDataSC *dataModule, QWidget *parent)
    : QWidget(parent), m_dataModule(*dataModule)
{
    setObjectName(QStringLiteral("FormPrizeWinner01"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Формирование списка победителей (призеров) и их история участия по годам, этапам, олимпиадам ВСОШ"));
    Widgets::setClientSize(this, 903, 678);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Олимпиада:"), this));
    auto *all = Widgets::makeButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("Выделить все"),
                                    QStringLiteral("Выделить все олимпиады"));
    auto *none = Widgets::makeButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("Снять выделение"),
                                     QStringLiteral("Снять выделение со всех олимпиад"));
    top->addWidget(all);
    top->addWidget(none);
    top->addStretch(1);
    layout->addLayout(top);
    m_olympiads = new CheckColumn(QStringLiteral("checkOlymp_"), this);
    m_olympiads->setObjectName(QStringLiteral("ScrollBox1"));
    layout->addWidget(m_olympiads, 1);
    connect(all, &QPushButton::clicked, this, [this] { m_olympiads->setAllTicked(true); });
    connect(none, &QPushButton::clicked, this, [this] { m_olympiads->setAllTicked(false); });

    auto *bottom = new QHBoxLayout;
    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                      QStringLiteral("Закрыть режим просмотра списка ШК"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *report = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Сформировать отчет"),
                                       QStringLiteral("Формирование отчета в MS Excel"));
    connect(report, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { reportClick(); }); });
    // make builds the progress bar and sets m_status through its reference argument, so the label
    // exists before any report runs.
    m_progress = ProgressWithStatus::make(this, m_status);
    m_progress->setFixedWidth(Widgets::scaled(this, 387));
    bottom->addWidget(close);
    bottom->addWidget(report);
    bottom->addStretch(1);
    bottom->addWidget(m_progress);
    layout->addLayout(bottom);

    createCheckOlymp();
}

void TFormPrizeWinner01::createCheckOlymp()
{
    // The old boxes are removed first, so filling again does not add duplicates.
    m_olympiads->clearBoxes();
    Statement edu(m_dataModule, QStringLiteral("EDUdiplom"));
    edu.open();
    for (; !edu.eof(); edu.next()) {
        const QString name = edu.textValue(QStringLiteral("nameEdu"));
        // Each box carries the olympiad's id, and these ids are what tickedIds returns.
        m_olympiads->addBox(edu.intValue(QStringLiteral("id")), name, QStringLiteral("Выбрать олимпиаду ") + name);
    }
}

bool TFormPrizeWinner01::reportClick()
{
    // The path is cleared first, so any run that fails or stops early leaves it empty.
    m_savedPath.clear();
    const QList<int> ids = m_olympiads->tickedIds();
    if (ids.isEmpty()) {
        Messages::information(QStringLiteral("Один из параметров не определен"));
        return false;
    }
    SuccessDynamics report(m_dataModule);
    // The frame is read from the ticked ids alone, and its width is checked before any pupils are
    // read. A frame that is too wide therefore stops the report without the pupil query.
    report.readFrame(ids);
    if (!report.fitsSheet()) {
        Messages::warning(SuccessDynamics::tooWideText(report.lastColumn()));
        return false;
    }
    report.readPupils();
    ExportRunner runner(m_progress, m_status);
    // The number of pupils is passed as the total for the progress bar, together with the rows of
    // the report.
    const bool saved = runner.run(report.layout(), int(report.pupils().size()), report.rows());
    if (saved)
        m_savedPath = runner.savedPath();
    return saved;
}
