#pragma once

#include "RegionalEvents.h"
#include "SearchPanels.h"

#include <QPointer>

// Replaces the regional events a pupil applies for in the current period. The ticks always
// belong to the pupil whose applications were read last, and only his are saved.
class TFormSetEventUser : public SurnameSearchWindow
{
    Q_OBJECT

public:
    explicit TFormSetEventUser(TDataSC *dataModule, QWidget *parent = nullptr);

    void selectPupil(int row); // CheckSubjUser
    bool saveClick();          // "Сохранить"

    CheckColumn *events() const { return m_events; }
    QPushButton *saveButton() const { return m_save; }
    int shownPupil() const { return m_pupilId; }

protected:
    void afterRead() override;
    void rowChanged(int row) override;

private:
    void fillSubject();

    RegionalEvents m_choice;
    CheckColumn *m_events;
    QPushButton *m_save;
    int m_pupilId = -1;
    QList<int> m_readChoice; // the pupil's events as read, to see at saving whether they changed
    QVariant m_pupilClass;
    QString m_pupilName;
};

