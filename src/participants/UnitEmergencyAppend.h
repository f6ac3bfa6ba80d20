#pragma once

#include "EmergencyRegistration.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class TDataSC;

// Registers a pupil who could not register himself and writes his registration sheet.
class TFormEmergencyAppend : public QWidget
{
    Q_OBJECT

public:
    explicit TFormEmergencyAppend(TDataSC *dataModule, QWidget *parent = nullptr);

    bool checkParams();
    bool ExistsMail(const QString &login);
    void BitBtn2Click();    // "Зарегистрировать"
    void SpeedButton1Click(); // "..."

    int classStudy() const;

private:
    QLineEdit *addField(class QGridLayout *grid, int row, const QString &objectName, const QString &label,
                        int maxLength, const QString &placeholder, bool mandatory);
    EmergencyRegistration::Pupil pupil() const;

    TDataSC *m_dataModule;
    EmergencyRegistration m_registration;
    QButtonGroup *m_classGroup = nullptr; // RadioClassStudy
    QLineEdit *m_surname = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_patronymic = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_phone = nullptr;
};
