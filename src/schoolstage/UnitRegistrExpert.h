#pragma once

#include "ExpertRegistration.h"
#include "participants/RegistrationWindow.h"

#include <QList>

class QCheckBox;
class QVBoxLayout;
class TDataSC;

// Registers a school-stage expert of the coordinator's school with his subjects and writes
// his registration card.
class TFormRegistrExpert : public RegistrationWindow
{
    Q_OBJECT

public:
    explicit TFormRegistrExpert(TDataSC *dataModule, QWidget *parent = nullptr);

    void fillSubject();
    bool checkParam();
    void BitBtn2Click() override; // "Зарегистрировать"

    QList<QCheckBox *> subjectBoxes() const { return m_subjects; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ExpertRegistration::Expert expert() const;

    TDataSC *m_dataModule;
    ExpertRegistration m_registration;
    QVBoxLayout *m_subjectLayout = nullptr;
    QList<QCheckBox *> m_subjects;
};
