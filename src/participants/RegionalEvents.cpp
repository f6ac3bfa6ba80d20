#include "RegionalEvents.h"

#include "data/Statement.h"
#include "data/Transaction.h"

QList<QPair<int, QString>> RegionalEvents::offered()
{
    QList<QPair<int, QString>> result;
    Statement events(m_dataModule, QStringLiteral("viewSubjectsReg"));
    events.open();
    for (; !events.eof(); events.next())
        result.append({events.intValue(QStringLiteral("id")), events.textValue(QStringLiteral("nameEdu"))});
    return result;
}

QList<int> RegionalEvents::chosen(int pupilId)
{
    QList<int> result;
    Statement events(m_dataModule, QStringLiteral("GETeduUserReg"));
    events.bind(QStringLiteral("USERID"), pupilId);
    events.open();
    for (; !events.eof(); events.next())
        result << events.intValue(QStringLiteral("educationListID"));
    return result;
}

void RegionalEvents::save(int pupilId, int classPart, const QList<int> &eventIds)
{
    Transaction transaction(m_dataModule);
    Statement remove(m_dataModule, QStringLiteral("DELeduUserReg"));
    remove.bind(QStringLiteral("USERID"), pupilId);
    remove.exec();
    Statement insert(m_dataModule, QStringLiteral("INSeduUserReg"));
    for (const int id : eventIds) {
        insert.bind(QStringLiteral("USERID"), pupilId);
        insert.bind(QStringLiteral("EDUCATIONLISTID"), id);
        insert.bind(QStringLiteral("CLASSPART"), classPart);
        insert.exec();
    }
    transaction.commit();
}

void changeClassOfParticipation(TDataSC &dataModule, int applicationId, int pupilId, int olympiadId, int classPart)
{
    Transaction transaction(dataModule);
    Statement application(dataModule, QStringLiteral("UPDclassPart"));
    application.bind(QStringLiteral("CLASSPART"), classPart);
    application.bind(QStringLiteral("ID"), applicationId);
    application.exec();
    Statement regional(dataModule, QStringLiteral("UPDclassPartReg"));
    regional.bind(QStringLiteral("CLASSPART"), classPart);
    regional.bind(QStringLiteral("USERID"), pupilId);
    regional.exec();
    Statement choice(dataModule, QStringLiteral("UPDclassPartEdu"));
    choice.bind(QStringLiteral("CLASSPART"), classPart);
    choice.bind(QStringLiteral("USERSID"), pupilId);
    choice.bind(QStringLiteral("EDUCATIONLISTID"), olympiadId);
    choice.exec();
    transaction.commit();
}
