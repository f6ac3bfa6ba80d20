/*
 * Keeps a school's pupil counts per class in one row: studentSize reads it, INSstudentSizeRow and
 * UPDstudentSize write it. load() maps the columns class1..class11 and ovz1..ovz11 onto array
 * indexes 0..10. save() checks every figure before it touches the server. parseCount() turns typed
 * text into a figure, and promoted() moves the figures one class up.
 */
#include "StudentSizeStore.h"

#include "core/AppError.h"
#include "core/LocalNumber.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"

StudentSizeStore::StudentSizeStore(TDataSC &dataModule)
    : m_dataModule(dataModule)
{
}

StudentSizes StudentSizeStore::load(int schoolID) const
{
    Statement statement(m_dataModule, QStringLiteral("studentSize"));
    statement.bind(QStringLiteral("SCHOOLID"), schoolID);
    statement.open();
    // The array starts value-initialised, so a school with no row reads as all zeros.
    StudentSizes sizes{};
    if (!statement.eof()) {
        for (int k = 1; k <= 11; ++k) {
            sizes[k - 1].size = statement.intValue(QStringLiteral("class%1").arg(k));
            sizes[k - 1].ovz = statement.intValue(QStringLiteral("ovz%1").arg(k));
        }
    }
    statement.close();
    return sizes;
}

void StudentSizeStore::save(int schoolID, const StudentSizes &sizes)
{
    // All eleven classes are checked before any statement is built, so one bad figure stops the
    // save with nothing written.
    for (const ClassCount &count : sizes) {
        if (count.size < 0 || count.size > maxCount || count.ovz < 0 || count.ovz > maxCount)
            throw AppError(QStringLiteral("Численность должна быть целым числом от 0 до %1.").arg(maxCount));
    }
    Statement row(m_dataModule, QStringLiteral("INSstudentSizeRow"));
    row.bind(QStringLiteral("SCHOOLID"), schoolID);
    Statement update(m_dataModule, QStringLiteral("UPDstudentSize"));
    update.bind(QStringLiteral("SCHOOLID"), schoolID);
    // Every parameter is bound before the transaction; inside it the two statements are only run.
    for (int k = 1; k <= 11; ++k) {
        update.bind(QStringLiteral("CLASS%1").arg(k), sizes[k - 1].size);
        update.bind(QStringLiteral("OVZ%1").arg(k), sizes[k - 1].ovz);
    }
    // The row is made only where none exists, then updated: right whether or not the server
    // has a unique key on the school.
    Transaction::run(m_dataModule, [&] {
        row.exec();
        update.exec();
    });
}

std::optional<int> StudentSizeStore::parseCount(const QString &text, QString *error)
{
    // Example: with maxCount 9999, "10000" gives no value and error gets the reason, so the cast
    // to int below always has a value in range.
    const std::optional<qint64> value = LocalNumber::readWhole(text, maxCount);
    if (!value) {
        if (error)
            *error = LocalNumber::wholeProblem(QStringLiteral("Численность"), text, maxCount);
        return std::nullopt;
    }
    return int(*value);
}

StudentSizes StudentSizeStore::promoted(const StudentSizes &sizes)
{
    StudentSizes result{};
    // Example: figures for classes 1..11 become {0, class 1, …, class 10}; the figures of class 11
    // are dropped.
    for (int k = 1; k < 11; ++k)
        result[k] = sizes[k - 1];
    return result;
}
