#pragma once

#include <QDialog>

class LookupCombo;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSC;

// The mentor of one application: kind, name, place of work, post, phone and e-mail. Names and
// the work fields are checked for Latin letters while typing and again on "Сохранить".
class TFormMentorEdit : public QDialog
{
    Q_OBJECT

public:
    struct Mentor
    {
        int typeId = 1;
        QString surname, name, patronymic, placeOfwork, postWork, phone, email;
    };

    TFormMentorEdit(TDataSC &dataModule, QWidget *parent = nullptr);

    void setHeading(const QString &text);
    void setMentor(const Mentor &mentor);
    // The values to write: names through my_ucfirst, the rest trimmed.
    Mentor mentor() const;

    QPushButton *saveButton() const { return m_save; }
    LookupCombo *typeList() const { return m_type; }
    // "...": the schools of the coordinator's municipality.
    void chooseSchool();

    static bool hasLatin(const QString &text);

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void examine(QLineEdit *field);
    bool checkParams();

    TDataSC &m_dataModule;
    QLabel *m_heading;
    LookupCombo *m_type;
    QLineEdit *m_surname, *m_name, *m_patronymic, *m_placeOfwork, *m_postWork, *m_phone, *m_email;
    QPushButton *m_save;
};
