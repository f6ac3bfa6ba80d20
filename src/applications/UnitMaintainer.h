#pragma once

#include "MunicipalApplications.h"
#include "ui/ListWindow.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QDateEdit;
class QLineEdit;

// One accompanying person: names, place of work (typed or picked from the area's schools),
// position, contacts, dates of arrival and departure and the need for a hotel.
class TFormMaintainerEdit : public QDialog
{
    Q_OBJECT

public:
    TFormMaintainerEdit(MunicipalApplications &applications, const QString &title, QWidget *parent = nullptr);

    MunicipalApplications::Maintainer person() const;
    void setPerson(const MunicipalApplications::Maintainer &person);

    // The first empty required field, or dates out of order: message, focus, false.
    bool checkParams();
    void choosePlaceOfWork(); // "..."
    void accept() override;

    QLineEdit *surname() const { return m_surname; }

private:
    MunicipalApplications &m_applications;
    QLineEdit *m_surname;        // Editsurname
    QLineEdit *m_name;           // EditName
    QLineEdit *m_patronymic;     // Editpatronymic
    QLineEdit *m_placeOfWork;    // EditplaceOfwork
    QLineEdit *m_post;           // Editpost
    QLineEdit *m_email;          // Editemail
    QLineEdit *m_phone;          // EditPhone
    QDateEdit *m_dateIn;         // DateIn
    QDateEdit *m_dateOut;        // DateOut
    QButtonGroup *m_hotel;       // RadioGroupHotel
};

// The accompanying persons of the coordinator's municipal area.
class TFormMaintainer : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormMaintainer(TDataSC *dataModule, QWidget *parent = nullptr);
    ~TFormMaintainer() override;

    void BitBtn2Click(); // "(Де)Активировать"
    void BitBtn3Click(); // "Редактировать"
    void BitBtn5Click(); // "Добавить"
    void BitBtn6Click(); // "Удалить"
    void BitBtn4Click(); // "Экспорт"

protected:
    void bindFilters(Statement &statement) override;
    void rowActivated(int row) override;

private:
    MunicipalApplications m_applications;
};

