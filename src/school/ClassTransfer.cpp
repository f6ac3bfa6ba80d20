#include "ClassTransfer.h"

#include "PreparedStatement.h"
#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"

ClassTransfer::ClassTransfer(TDataSC &dataModule)
    : m_dataModule(dataModule)
{
}

ClassTransfer::Pupils ClassTransfer::countPupils(int schoolID) const
{
    Statement count(m_dataModule, QStringLiteral("countPupilsTransfer"));
    count.bind(QStringLiteral("SCHOOLID"), schoolID);
    count.open();
    return {count.intValue(QStringLiteral("kol")), count.intValue(QStringLiteral("graduates"))};
}

QList<int> ClassTransfer::pupilsOfClass(int schoolID, int classStudy) const
{
    Statement pupils(m_dataModule, QStringLiteral("GETpupilsOfClass"));
    pupils.bind(QStringLiteral("SCHOOLID"), schoolID);
    pupils.bind(QStringLiteral("CLASSSTUDY"), classStudy);
    pupils.open();
    QList<int> ids;
    for (; !pupils.eof(); pupils.next())
        ids << pupils.intValue(QStringLiteral("id"));
    return ids;
}

void ClassTransfer::setClass(const QList<int> &userIds, int classStudy)
{
    if (classStudy < 1 || classStudy > 11)
        throw AppError(QStringLiteral("Класс обучения должен быть от 1 до 11."));
    if (userIds.isEmpty())
        return;
    PreparedStatement application(m_dataModule, QStringLiteral("UPDclassStudyApp"));
    PreparedStatement personal(m_dataModule, QStringLiteral("UPDclassStudy4"));
    Transaction transaction(m_dataModule);
    for (const int userId : userIds) {
        application.bind(QStringLiteral("CLASSSTUDY"), classStudy);
        application.bind(QStringLiteral("USERID"), userId);
        application.exec();
        personal.bind(QStringLiteral("CLASSSTUDY"), classStudy);
        personal.bind(QStringLiteral("USERID"), userId);
        personal.exec();
    }
    transaction.commit();
}

int ClassTransfer::transferSchool(int schoolID, const Progress &progress)
{
    const auto report = [&progress](int value, int maximum) {
        if (progress)
            progress(value, maximum);
    };
    PreparedStatement deactivate(m_dataModule, QStringLiteral("deActive11"));
    PreparedStatement move(m_dataModule, QStringLiteral("moveClass"));
    PreparedStatement application(m_dataModule, QStringLiteral("UPDclassStudyApp"));
    int handled = 0;
    Transaction transaction(m_dataModule);

    const QList<int> graduates = pupilsOfClass(schoolID, 11);
    report(0, int(graduates.size()));
    for (int i = 0; i < graduates.size(); ++i) {
        deactivate.bind(QStringLiteral("USERID"), graduates.at(i));
        deactivate.exec();
        report(i + 1, int(graduates.size()));
    }
    handled += int(graduates.size());

    report(10, 10);
    for (int k = 10; k >= 1; --k) {
        const QList<int> pupils = pupilsOfClass(schoolID, k);
        report(k, 10);
        for (const int userId : pupils) {
            move.bind(QStringLiteral("NEWCLASSSTUDY"), k + 1);
            move.bind(QStringLiteral("USERID"), userId);
            move.exec();
            application.bind(QStringLiteral("CLASSSTUDY"), k + 1);
            application.bind(QStringLiteral("USERID"), userId);
            application.exec();
        }
        handled += int(pupils.size());
    }
    transaction.commit();
    report(0, 10);
    return handled;
}
