#pragma once

#include "DiplomaListModel.h"
#include "DiplomaRun.h"
#include "TemplateFetcher.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class TDataSC;

// Draws the diplomas and certificates of the school's pupils for the regional stage of an
// event on templates from the centre's file server, one JPEG picture per pupil and one PDF of
// the run for printing.
class TFormCreateDiplom : public QWidget
{
    Q_OBJECT

public:
    explicit TFormCreateDiplom(TDataSC *dataModule, QWidget *parent = nullptr);

    void readData();
    void BitBtn2Click(); // "Выбрать все"
    void BitBtn3Click(); // "Отменить выбор всех"
    void BitBtn4Click(); // "Создать"

    // The file server the templates come from ("http://host:port"); the centre's by default.
    void setFileServer(const QString &baseUrl) { m_fileServer = baseUrl; }
    TemplateFetcher &fetcher() { return m_fetcher; }
    const DiplomaRun::Result &lastResult() const { return m_lastResult; }

    DiplomaListModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QComboBox *events() const { return m_events; }
    bool isRunning() const { return m_running; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DiplomaEvent currentEvent() const;
    void setRunning(bool running);

    TDataSC &m_dataModule;
    TemplateFetcher m_fetcher;
    QString m_fileServer;
    DiplomaRun::Result m_lastResult;
    DiplomaListModel *m_model = nullptr;
    QComboBox *m_events = nullptr;          // DBLookupComboBox1
    QTableView *m_grid = nullptr;           // DBGrid1
    QPushButton *m_close = nullptr;         // BitBtn1
    QPushButton *m_selectAll = nullptr;     // BitBtn2
    QPushButton *m_selectNone = nullptr;    // BitBtn3
    QPushButton *m_create = nullptr;        // BitBtn4
    QProgressBar *m_progressBar = nullptr;  // ProgressBar1
    QLabel *m_status = nullptr;             // Lb
    bool m_running = false;
    bool m_closeRequested = false;
};
