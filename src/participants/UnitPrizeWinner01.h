#pragma once

#include <QPointer>
#include <QWidget>

class CheckColumn;
class QLabel;
class QProgressBar;
class QPushButton;
class TDataSC;

// The winners and prize-winners of the school in the ticked olympiads with their history by
// school year, olympiad and stage, as a workbook. A window of its own beside the main window.
class TFormPrizeWinner01 : public QWidget
{
    Q_OBJECT

public:
    explicit TFormPrizeWinner01(TDataSC *dataModule, QWidget *parent = nullptr);

    // "Сформировать отчет": false when nothing was saved.
    bool reportClick();
    const QString &savedPath() const { return m_savedPath; }

    CheckColumn *olympiads() const { return m_olympiads; }
    QProgressBar *progressBar() const { return m_progress; }

private:
    void createCheckOlymp();

    TDataSC &m_dataModule;
    CheckColumn *m_olympiads;
    QProgressBar *m_progress; // ProgressBar1
    QLabel *m_status;         // Lb
    QString m_savedPath;
};

