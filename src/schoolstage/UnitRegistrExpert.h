#pragma once

#include "ExpertRegistration.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;
class TDataSC;

// Registers a school-stage expert of the coordinator's school with his subjects and writes
// his registration card.
class TFormRegistrExpert : public QWidget
{
    Q_OBJECT

public:
    explicit TFormRegistrExpert(TDataSC *dataModule, QWidget *parent = nullptr);

    void fillSubject();
    bool checkParam();
    void BitBtn2Click(); // "Зарегистрировать"

    QList<QCheckBox *> subjectBoxes() const { return m_subjects; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *addField(QGridLayout *grid, int row, const QString &objectName, const QString &label, int maxLength,
                        const QString &placeholder, const QString &hint, bool mandatory);
    ExpertRegistration::Expert expert() const;

    TDataSC *m_dataModule;
    ExpertRegistration m_registration;
    QVBoxLayout *m_subjectLayout = nullptr;
    QList<QCheckBox *> m_subjects;
    QLineEdit *m_surname = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_patronymic = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_phone = nullptr;
};
