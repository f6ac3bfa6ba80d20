#pragma once

#include "EmergencyRegistration.h"
#include "RegistrationWindow.h"

class QButtonGroup;
class TDataSC;

// Registers a pupil who could not register himself and writes his registration sheet.
class TFormEmergencyAppend : public RegistrationWindow
{
    Q_OBJECT

public:
    explicit TFormEmergencyAppend(TDataSC *dataModule, QWidget *parent = nullptr);

    bool checkParams();
    bool ExistsMail(const QString &login);
    void BitBtn2Click() override; // "Зарегистрировать"
    void SpeedButton1Click();     // "..."

    int classStudy() const;

private:
    EmergencyRegistration::Pupil pupil() const;

    EmergencyRegistration m_registration;
    QButtonGroup *m_classGroup = nullptr; // RadioClassStudy
};
