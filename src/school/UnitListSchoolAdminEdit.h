#pragma once

#include "SchoolRequisites.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class TDataSC;

// The requisites of the coordinator's own school: names, address, kind, e-mail and phone.
// "Изменить" closes it only when the record can be stored.
class TFormListSchoolAdminEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TFormListSchoolAdminEdit(QWidget *parent = nullptr);

    void setRecord(const SchoolRecord &record);
    SchoolRecord record() const;

    // The menu command: load, edit, store, and say how it went.
    static void N13Click(TDataSC &dataModule, QWidget *parent);

    void accept() override; // checkParam

private:
    QPlainTextEdit *m_name;     // Memo1
    QPlainTextEdit *m_fullName; // Memo2
    QPlainTextEdit *m_adress;   // Memo3
    QButtonGroup *m_status;     // RadioGroup1
    QLineEdit *m_email;         // Edit1
    QLineEdit *m_phone;         // Edit2
};
