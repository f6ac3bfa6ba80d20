/*
 * Builds the window that exports the school's municipal-stage applications: an event drop-down
 * with an all-events entry first and then the rows of the EDUappCopy1 statement, a short/full
 * choice and an Excel/HTML choice. The export button runs BitBtn2Click under ActionGuard::run.
 * BitBtn2Click makes the output folder and picks one of four wrappers from the two radio groups,
 * and each wrapper hands a form to workbook or page. Both paths build an ApplicationReport from
 * the current event, warn when a full report has incomplete personal data, and record the written
 * file in m_savedPath, which is cleared at the start of each run.
 */
#include "UnitAppExport.h"

#include "core/AppEnvironment.h"
#include "core/OutputFiles.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/SheetExporter.h"
#include "export/WriteErrors.h"
#include "ui/ActionGuard.h"
#include "ui/Desktop.h"
#include "ui/ExportRunner.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"
#include "ui/ProgressWithStatus.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace {

// Each radio button is added to the returned group with its position as id, so checkedId() and
// button(i) map straight to the index in items. The group is parented to the window, not to the
// box. chosen must lie in 0..items.size()-1, because button() finds no button for any other id.
QButtonGroup *makeChoice(QWidget *parent, QVBoxLayout *layout, const QString &caption, const char *name,
                         const QStringList &items, int chosen, const QString &hint)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    Widgets::setHint(box, hint);
    auto *row = new QHBoxLayout(box);
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items.at(i), box);
        // For example, name "RadioGroupForm" and i = 1 give "RadioGroupFormItem1".
        item->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item%1").arg(i));
        group->addButton(item, i);
        row->addWidget(item);
    }
    group->button(chosen)->setChecked(true);
    layout->addWidget(box);
    return group;
}

}

TFormAppExport::TFormAppExport(TDataSC *dataModule, QWidget *parent) : QWidget(parent), m_dataModule(*dataModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormAppExport"));
    setWindowTitle(QStringLiteral("Экспорт заявок"));
    Widgets::setClientSize(this, 560, 330);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Общеобразовательное мероприятие"), this));
    m_events = new QComboBox(this);
    m_events->setObjectName(QStringLiteral("ComboBoxEdu"));
    Widgets::setHint(m_events, QStringLiteral("Выбор общеобразовательного мероприятия"));
    layout->addWidget(m_events);
    Widgets::labelOf(m_events);
    // Id 0 is Short and id 1 is Full. BitBtn2Click and setForm both depend on this order.
    m_form = makeChoice(this, layout, QStringLiteral("Форма заявки (отчета):"), "RadioGroupForm",
                        {QStringLiteral("Краткая"), QStringLiteral("Полная")}, 0,
                        QStringLiteral("Назначение формы отчета (заявки)"));
    // Id 0 is Excel and id 1 is HTML, and HTML is checked at start.
    m_format = makeChoice(this, layout, QStringLiteral("Формат файла  отчета:"), "RadioGroupFormat",
                          {QStringLiteral("MS Excel"), QStringLiteral("HTML")}, 1,
                          QStringLiteral("Выбор формата. Обычно MS Excel - для дальнейшей работы, HTML - для публикации в интернете или отладки отчета"));

    // m_status is first assigned by this call, so the style sheet below must come after it.
    m_progressBar = ProgressWithStatus::make(this, m_status);
    m_status->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    layout->addWidget(m_progressBar);
    layout->addStretch(1);

    auto *bottom = new QHBoxLayout;
    auto *close = Widgets::makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Закрыть"),
                                      QStringLiteral("Закрыть окно экспорта"));
    connect(close, &QPushButton::clicked, this, [this] { Widgets::closeChildWindow(this); });
    auto *run = Widgets::makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Экспорт"),
                                    QStringLiteral("Начать экспорт в соответствии с выбранными параметрами выше"));
    connect(run, &QPushButton::clicked, this, [this] { ActionGuard::run([this] { BitBtn2Click(); }); });
    bottom->addWidget(close);
    bottom->addStretch(1);
    bottom->addWidget(run);
    layout->addLayout(bottom);

    // MemEdu: the all-events entry first, then the events.
    m_events->addItem(QString::fromUtf8(ApplicationReport::allEvents), 0);
    // Each item's data is the event id. The all-events entry carries 0, which report() passes on
    // unchanged as the event.
    ActionGuard::run([this] {
        Statement events(m_dataModule, QStringLiteral("EDUappCopy1"));
        events.open();
        for (; !events.eof(); events.next())
            m_events->addItem(events.textValue(QStringLiteral("nameEdu")), events.intValue(QStringLiteral("id")));
    });
    // The window opens with all events selected.
    m_events->setCurrentIndex(0);
}

TFormAppExport::~TFormAppExport() = default;

// Short checks id 0, and any other form checks id 1.
void TFormAppExport::setForm(ApplicationReport::Form form)
{
    m_form->button(form == ApplicationReport::Form::Short ? 0 : 1)->setChecked(true);
}

void TFormAppExport::setHtml(bool html)
{
    m_format->button(html ? 1 : 0)->setChecked(true);
}

// The report is built fresh on each call from the current item's id and shown text, so it follows
// the selection as it stands when the export starts.
ApplicationReport TFormAppExport::report(ApplicationReport::Form form) const
{
    return ApplicationReport(m_dataModule, form, m_events->currentData().toInt(), m_events->currentText());
}

void TFormAppExport::BitBtn2Click()
{
    // Cleared first, so a run that stops before writing leaves savedPath() empty.
    m_savedPath.clear();
    const QString folder = QString::fromUtf8(ApplicationReport::folder);
    // If the folder cannot be made, the error is shown and nothing else runs.
    if (!OutputFiles::DirectoryCreate(folder)) {
        Messages::error(WriteErrors::folderNotMade(folder));
        return;
    }
    const bool html = m_format->checkedId() == 1;
    // The wrappers' results are not used here. The outcome shows only through m_savedPath.
    if (m_form->checkedId() == 0)
        html ? ShortHTML() : ShortXLS();
    else
        html ? FullHTML() : FullXLS();
}

bool TFormAppExport::ShortXLS() { return workbook(ApplicationReport::Form::Short); }
bool TFormAppExport::FullXLS() { return workbook(ApplicationReport::Form::Full); }
bool TFormAppExport::ShortHTML() { return page(ApplicationReport::Form::Short); }
bool TFormAppExport::FullHTML() { return page(ApplicationReport::Form::Full); }

void TFormAppExport::warnIncomplete(const ApplicationReport &report)
{
    if (report.incompleteCount() > 0)
        Messages::information(QStringLiteral("Не у всех участников заполнены дополнительные данные. "
                                             "Их личные данные в отчете останутся незаполненными"));
}

// The row count is taken first. Above 998 the user is asked, and answering yes returns false
// before anything is written: 1200 records prompts, 998 does not. Rows are read only after the
// warnings. ExportRunner then writes them in the report's sheet layout, and its saved path is
// copied whether or not run() succeeded.
bool TFormAppExport::workbook(ApplicationReport::Form form)
{
    const ApplicationReport report = this->report(form);
    const int count = report.count();
    if (count > 998
        && Messages::warningYesNo(QStringLiteral("Отчет будет состоять из %1 записей. Его формирование может занять некоторое время.")
                                          .arg(count)
                                      + QStringLiteral("\n\rПРЕРВАТЬ создание отчета?")))
        return false;
    if (form == ApplicationReport::Form::Full)
        warnIncomplete(report);
    const QList<QStringList> rows = report.rows();
    ExportRunner runner(m_progressBar, m_status);
    const bool saved = runner.run(report.sheetLayout(), ApplicationReport::sheetRows(rows));
    m_savedPath = runner.savedPath();
    return saved;
}

// Unlike workbook, this path never asks about size. The file name comes from freeHtmlName, given
// the folder under the base directory, the report's prefix and today's date.
bool TFormAppExport::page(ApplicationReport::Form form)
{
    const ApplicationReport report = this->report(form);
    if (form == ApplicationReport::Form::Full)
        warnIncomplete(report);
    const QString folderPath = QDir(AppEnvironment::baseDir()).filePath(QString::fromUtf8(ApplicationReport::folder));
    const QString path = ApplicationReport::freeHtmlName(folderPath, report.filePrefix(), AppEnvironment::today());
    m_status->setText(QString::fromUtf8(SheetExporter::statusImport));
    // The bar's upper bound is at least 1, so an empty report still gets the range 0..1.
    m_progressBar->setRange(0, qMax(1, report.count()));
    const QList<QStringList> rows = report.rows();
    m_progressBar->setValue(0);
    QString error;
    // On failure the error text is shown and m_savedPath stays empty. On success the path is
    // recorded and the page is opened in the desktop's default handler.
    if (!report.writeHtml(path, rows, &error)) {
        Messages::error(WriteErrors::fileNotWritten(path, error));
        return false;
    }
    m_savedPath = path;
    Desktop::openDocument(path);
    return true;
}
