#pragma once

#include "ApplicationReport.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QProgressBar;
class TDataSC;

// The school's municipal-stage application for the organisers: short or detailed, one event or
// all, as a workbook or an HTML page in the folder "Заявки".
class TFormAppExport : public QWidget
{
    Q_OBJECT

public:
    explicit TFormAppExport(TDataSC *dataModule, QWidget *parent = nullptr);
    ~TFormAppExport() override;

    void BitBtn2Click(); // "Экспорт"
    bool ShortXLS();
    bool FullXLS();
    bool ShortHTML();
    bool FullHTML();

    QComboBox *events() const { return m_events; }
    void setForm(ApplicationReport::Form form);
    void setHtml(bool html);
    const QString &savedPath() const { return m_savedPath; }

private:
    ApplicationReport report(ApplicationReport::Form form) const;
    bool workbook(ApplicationReport::Form form);
    bool page(ApplicationReport::Form form);
    void warnIncomplete(const ApplicationReport &report);

    TDataSC &m_dataModule;
    QComboBox *m_events;          // ComboBoxEdu over MemEdu
    QButtonGroup *m_form;         // RadioGroupForm
    QButtonGroup *m_format;       // RadioGroupFormat
    QProgressBar *m_progressBar;  // ProgressBar1
    QLabel *m_status;             // Lb
    QString m_savedPath;
};

