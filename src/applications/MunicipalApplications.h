#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDataSC;

// The changes behind the municipal-stage application windows: accompanying persons, entering
// school-stage pupils into the municipal application, and the details of the applications.
// Every change made of several statements is one transaction; failures raise AppError.
class MunicipalApplications
{
public:
    explicit MunicipalApplications(TDataSC &dataModule) : m_dataModule(dataModule) {}

    // The signed-in coordinator's municipal area, read afresh each time (0 when none).
    int getAreaID();
    QString areaName(int areaId);
    // Active schools of the coordinator's area, by name, for the place-of-work picker.
    QStringList areaSchools();

    struct Maintainer
    {
        QString surname, name, patronymic, post, educationalOrg, eMail, phone;
        int hotel = 0;
        QDate dateIn, dateOut;
    };
    // The first problem of a person's fields, as the user reads it; empty when they are fine.
    static QString datesProblem(const QDate &dateIn, const QDate &dateOut);
    // Names pass through my_ucfirst; a new person is active. Returns the new id.
    int addMaintainer(const Maintainer &person);
    void updateMaintainer(int id, const Maintainer &person);
    void toggleMaintainer(int id);
    int maintainerUse(int id); // applications naming the person
    // false (nothing changed) while an application names the person.
    bool deleteMaintainer(int id);

    // Entering pupils of the school stage into the municipal stage of the same event.
    void enter(int schoolStageApplicationId);                 // ">": one row
    void enterAll(const QList<int> &schoolStageApplicationIds); // ">>": one statement
    void remove(int municipalApplicationId);                    // "<": one row
    void removeAll(const QList<int> &municipalApplicationIds);  // "<<": one statement

    // The passing score as typed: a non-negative number in the program's format (LocalNumber).
    static std::optional<double> parseScore(const QString &text);
    // Stores the event's passing score and enters every pupil of the coordinator's school whose
    // school-stage result reaches it and who is not entered yet; one transaction. Returns the
    // number of pupils entered.
    int applyPassingScore(int eventId, double score);

    struct Details
    {
        int actionareaID = 0;
        int hotel = 0;
        QDate dateIn, dateOut;
        int maintainerID = 0;
    };
    // The same venue, hotel need, dates and accompanying person for every application given;
    // all of them or none.
    void setDetails(const QList<int> &applicationIds, const Details &details);

private:
    TDataSC &m_dataModule;
};
