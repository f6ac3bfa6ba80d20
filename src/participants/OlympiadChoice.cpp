#include "OlympiadChoice.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementBuilders.h"
#include "data/Transaction.h"

#include <QStringList>

OlympiadChoice::OlympiadChoice(TDataSC &dataModule) : m_dataModule(dataModule) {}

QList<QPair<int, QString>> OlympiadChoice::offered()
{
    QList<QPair<int, QString>> result;
    Statement edu(m_dataModule, QStringLiteral("EDUsetUser"));
    edu.open();
    for (; !edu.eof(); edu.next())
        result.append({edu.intValue(QStringLiteral("id")), edu.textValue(QStringLiteral("nameEdu"))});
    edu.close();
    return result;
}

QList<int> OlympiadChoice::chosen(int pupilId)
{
    QList<int> result;
    Statement edu(m_dataModule, QStringLiteral("GETeduUser"));
    edu.bind(QStringLiteral("USERID"), pupilId);
    edu.open();
    for (; !edu.eof(); edu.next())
        result << edu.intValue(QStringLiteral("educationListID"));
    edu.close();
    return result;
}

void OlympiadChoice::save(int pupilId, int classPart, const QList<int> &olympiadIds)
{
    if (olympiadIds.isEmpty())
        throw AppError(QStringLiteral("Нет выбранных олимпиад."));
    // Leaving the scope without commit() rolls every statement back.
    Transaction transaction(m_dataModule);
    for (const QString &name : {QStringLiteral("DELeduUser"), QStringLiteral("DELmentor")}) {
        Statement del(m_dataModule, name);
        del.bind(QStringLiteral("USERID"), pupilId);
        del.exec();
    }
    Statement applications(m_dataModule, StatementBuilders::eduUser(pupilId, classPart, olympiadIds));
    applications.exec();
    Statement mentors(m_dataModule, StatementBuilders::mentor(pupilId, olympiadIds));
    mentors.exec();
    transaction.commit();
}
