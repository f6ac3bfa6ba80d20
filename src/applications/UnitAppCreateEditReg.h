#pragma once

#include "MunicipalApplications.h"
#include "ui/ListWindow.h"

#include <QDialog>
#include <QPointer>

class LookupCombo;
class QButtonGroup;
class QDateEdit;
class QLabel;

// Venue, hotel need, dates and accompanying person of one application or of a group.
class TFormAppCreateEditRegEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAppCreateEditRegEdit(TDataSC &dataModule, QWidget *parent = nullptr);

    void setHeading(const QString &text);
    QString heading() const;
    MunicipalApplications::Details details() const;
    // maintainer or venue 0: none chosen.
    void setDetails(const MunicipalApplications::Details &details);

    bool checkAnswer();
    void accept() override;

    LookupCombo *maintainers() const { return m_maintainer; }
    LookupCombo *venues() const { return m_venue; }

private:
    QLabel *m_heading;
    LookupCombo *m_maintainer;  // DBLookupMaintainer over GETmaintainer
    LookupCombo *m_venue;       // DBLookupAreaAction over AREAdeleteWork
    QButtonGroup *m_hotel;      // RadioHotel
    QDateEdit *m_dateIn;        // DateIn
    QDateEdit *m_dateOut;       // DateOut
};

// The school's municipal-stage applications of one event with their details.
class TFormAppCreateEditReg : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormAppCreateEditReg(TDataSC *dataModule, QWidget *parent = nullptr);
    ~TFormAppCreateEditReg() override;

    void BitBtn2Click(); // "Редактировать"
    LookupCombo *events() const { return m_events; }

protected:
    bool canRead(QString *note) override;
    void bindFilters(Statement &statement) override;
    void rowActivated(int row) override;

private:
    MunicipalApplications m_applications;
    LookupCombo *m_events = nullptr; // DBLookupComboBox1 over GETsubject
};

