/*
 * Carries out the municipal-stage changes through named statements of the data module:
 * accompanying persons, entering and removing pupils, the passing score and the application
 * details. Each method builds a Statement, binds its parameters and runs it. Methods that write
 * several statements wrap them in Transaction::run, and their bodies reset their own results
 * because the body may run more than once. Date pairs pass datesProblem before anything is
 * written, and a problem raises AppError with the message the user reads.
 */
#include "MunicipalApplications.h"

#include "core/AppError.h"
#include "core/LocalNumber.h"
#include "core/ParticipantStatus.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"
#include "text/NameCase.h"

namespace {

// An invalid date becomes a null variant of date type, so an empty date field is bound as a null
// date rather than as an invalid value.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

// Shared by insert and update so both write a person the same way: name parts pass through
// NameCase::my_ucfirst, the free-text fields are trimmed, and hotel and the dates go in as they
// are.
void bindPerson(Statement &statement, const MunicipalApplications::Maintainer &person)
{
    statement.bind(QStringLiteral("SURNAME"), NameCase::my_ucfirst(person.surname));
    statement.bind(QStringLiteral("NAME"), NameCase::my_ucfirst(person.name));
    statement.bind(QStringLiteral("PATRONYMIC"), NameCase::my_ucfirst(person.patronymic));
    statement.bind(QStringLiteral("HOTEL"), person.hotel);
    statement.bind(QStringLiteral("DATEIN"), dateValue(person.dateIn));
    statement.bind(QStringLiteral("DATEOUT"), dateValue(person.dateOut));
    statement.bind(QStringLiteral("PHONE"), person.phone.trimmed());
    statement.bind(QStringLiteral("POST"), person.post.trimmed());
    statement.bind(QStringLiteral("EDUCATIONALORG"), person.educationalOrg.trimmed());
    statement.bind(QStringLiteral("EMAIL"), person.eMail.trimmed());
}

}

int MunicipalApplications::getAreaID()
{
    // The area is queried afresh on every call, so areaSchools and addMaintainer each run this
    // statement again.
    Statement area(m_dataModule, QStringLiteral("GETareaUser"));
    area.bind(QStringLiteral("USERID"), m_dataModule.userID);
    area.open();
    return area.intValue(QStringLiteral("areaID"));
}

QString MunicipalApplications::areaName(int areaId)
{
    Statement name(m_dataModule, QStringLiteral("GETnameArea"));
    name.bind(QStringLiteral("AREAID"), areaId);
    name.open();
    return name.textValue(QStringLiteral("name"));
}

QStringList MunicipalApplications::areaSchools()
{
    Statement schools(m_dataModule, QStringLiteral("GETooMO"));
    schools.bind(QStringLiteral("AREAID"), getAreaID());
    schools.open();
    QStringList names;
    // Walks the result to its end; an area with no schools gives an empty list.
    for (; !schools.eof(); schools.next())
        names << schools.textValue(QStringLiteral("name"));
    return names;
}

QString MunicipalApplications::datesProblem(const QDate &dateIn, const QDate &dateOut)
{
    // Only a pair of two valid dates can fail. Arrival 10.03 with departure 09.03 gives the
    // message, while equal dates or a missing date pass.
    if (dateIn.isValid() && dateOut.isValid() && dateIn > dateOut)
        return QStringLiteral("Дата заезда позже даты выезда.\n\rУкажите дату заезда не позже даты выезда.");
    return {};
}

int MunicipalApplications::addMaintainer(const Maintainer &person)
{
    // Checked before any statement is built, so a bad pair writes nothing.
    const QString problem = datesProblem(person.dateIn, person.dateOut);
    if (!problem.isEmpty())
        throw AppError(problem);
    Statement insert(m_dataModule, QStringLiteral("maintainerINS"));
    bindPerson(insert, person);
    // The new person belongs to the signed-in coordinator's area, read at this moment.
    insert.bind(QStringLiteral("AREAID"), getAreaID());
    insert.exec();
    // The new id is taken from the insert's own query right after exec.
    return insert.query().lastInsertId().toInt();
}

void MunicipalApplications::updateMaintainer(int id, const Maintainer &person)
{
    const QString problem = datesProblem(person.dateIn, person.dateOut);
    if (!problem.isEmpty())
        throw AppError(problem);
    Statement update(m_dataModule, QStringLiteral("maintainerUPD"));
    bindPerson(update, person);
    update.bind(QStringLiteral("ID"), id);
    update.exec();
}

void MunicipalApplications::toggleMaintainer(int id)
{
    Statement toggle(m_dataModule, QStringLiteral("maintainerActive"));
    toggle.bind(QStringLiteral("ID"), id);
    toggle.exec();
}

int MunicipalApplications::maintainerUse(int id)
{
    Statement count(m_dataModule, QStringLiteral("maintainerCOUNT"));
    count.bind(QStringLiteral("MAINTAINERID"), id);
    count.open();
    return count.intValue(QStringLiteral("kol"));
}

bool MunicipalApplications::deleteMaintainer(int id)
{
    // The check and the delete together. An assignment of the person at the same moment writes
    // the person's row (setDetails), so the two collide: on one server the lock below waits for
    // the assignment and the count then sees it; on a cluster one of them is refused and run again.
    bool deleted = false;
    Transaction::run(m_dataModule, [&] {
        // Reset at the start of each run of the body, because Transaction::run may run it again
        // after a refused attempt, and an earlier run could have set it.
        deleted = false;
        Statement lock(m_dataModule, QStringLiteral("GETmaintainerLock"));
        lock.bind(QStringLiteral("ID"), id);
        // Opening the lock statement is what takes the person's row. Its result is not read, so it
        // is closed at once while the transaction keeps the lock.
        lock.open();
        lock.close();
        // While one or more applications name the person, the body returns with deleted still
        // false and removes nothing.
        if (maintainerUse(id) >= 1)
            return;
        Statement remove(m_dataModule, QStringLiteral("maintainerDEL"));
        remove.bind(QStringLiteral("ID"), id);
        remove.exec();
        deleted = true;
    });
    return deleted;
}

void MunicipalApplications::enter(int schoolStageApplicationId)
{
    Statement insert(m_dataModule, QStringLiteral("GETappCreateFedIns"));
    insert.bind(QStringLiteral("ID"), schoolStageApplicationId);
    // One pupil is entered, with the ParticipantStatus::Certificate status.
    insert.bind(QStringLiteral("STATUSID"), ParticipantStatus::Certificate);
    insert.exec();
}

void MunicipalApplications::enterAll(const QList<int> &ids)
{
    // An empty list runs no statement at all.
    if (ids.isEmpty())
        return;
    Statement insert(m_dataModule, QStringLiteral("INSappCreateFedList"));
    insert.bind(QStringLiteral("STATUSID"), ParticipantStatus::MunicipalParticipant);
    // All ids go into one statement through bindIds, so the whole list is entered at once with
    // ParticipantStatus::MunicipalParticipant.
    insert.bindIds(QStringLiteral("IDLIST"), ids);
    insert.exec();
}

void MunicipalApplications::remove(int municipalApplicationId)
{
    Statement remove(m_dataModule, QStringLiteral("GETappCreateRegRemove"));
    remove.bind(QStringLiteral("ID"), municipalApplicationId);
    remove.exec();
}

void MunicipalApplications::removeAll(const QList<int> &ids)
{
    // An empty list runs no statement at all.
    if (ids.isEmpty())
        return;
    Statement remove(m_dataModule, QStringLiteral("DELappCreateFedList"));
    remove.bindIds(QStringLiteral("IDLIST"), ids);
    remove.exec();
}

std::optional<double> MunicipalApplications::parseScore(const QString &text)
{
    // An empty optional means the text is not a number LocalNumber accepts; the caller then shows
    // the message.
    return LocalNumber::readDecimal(text);
}

int MunicipalApplications::applyPassingScore(int eventId, double score)
{
    int entered = 0;
    // Storing the score and entering the pupils share one transaction.
    Transaction::run(m_dataModule, [&] {
        Statement update(m_dataModule, QStringLiteral("UPDappCreateFedPass"));
        update.bind(QStringLiteral("PASSINGSCORE"), score);
        update.bind(QStringLiteral("ID"), eventId);
        update.exec();
        Statement insert(m_dataModule, QStringLiteral("INSappCreateFedPass"));
        // The event id is bound under both EDUID1 and EDUID2. The school is the signed-in user's
        // school from the data module.
        insert.bind(QStringLiteral("EDUID1"), eventId);
        insert.bind(QStringLiteral("EDUID2"), eventId);
        insert.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
        insert.bind(QStringLiteral("STATUSID"), ParticipantStatus::Certificate);
        insert.exec();
        // The count returned is the insert's rows affected; if the body runs again, it is the
        // count of the last run.
        entered = insert.rowsAffected();
    });
    return entered;
}

void MunicipalApplications::setDetails(const QList<int> &applicationIds, const Details &details)
{
    // Checked outside the transaction, so a bad pair fails before any database work.
    const QString problem = datesProblem(details.dateIn, details.dateOut);
    if (!problem.isEmpty())
        throw AppError(problem);
    Transaction::run(m_dataModule, [&] {
        // The person named must still exist, and nobody may delete him until this commits: the
        // assignment writes his row (see UPDmaintainerClaim), which a delete collides with.
        if (details.maintainerID > 0) {
            // The claim writes the named person's row. No row changed means the person was
            // deleted, and the AppError leaves the transaction before any application is updated.
            for (int pass = 0; pass < 2; ++pass) {
                Statement claim(m_dataModule, QStringLiteral("UPDmaintainerClaim"));
                claim.bind(QStringLiteral("ID"), details.maintainerID);
                claim.exec();
                if (claim.rowsAffected() < 1)
                    throw AppError(QStringLiteral("Сопровождающий удалён из БД. Изменения не сохранены: "
                                                  "обновите список сопровождающих и выберите другого."));
            }
        }
        // Each application gets its own UPDappCreate with the same values. An empty list runs no
        // update, though the person is still claimed.
        for (const int id : applicationIds) {
            Statement update(m_dataModule, QStringLiteral("UPDappCreate"));
            update.bind(QStringLiteral("ID"), id);
            update.bind(QStringLiteral("ACTIONAREAID"), details.actionareaID);
            update.bind(QStringLiteral("HOTEL"), details.hotel);
            update.bind(QStringLiteral("DATEIN"), dateValue(details.dateIn));
            update.bind(QStringLiteral("DATEOUT"), dateValue(details.dateOut));
            // When no person is named, maintainerID is bound as 0.
            update.bind(QStringLiteral("MAINTAINERID"), details.maintainerID);
            update.exec();
        }
    });
}
