#include "ClassTransfer.h"

#include "core/AppError.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/Transaction.h"

#include <iterator>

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

void ClassTransfer::setClass(const QList<int> &userIds, int classStudy)
{
    if (classStudy < 1 || classStudy > 11)
        throw AppError(QStringLiteral("Класс обучения должен быть от 1 до 11."));
    if (userIds.isEmpty())
        return;
    Statement application(m_dataModule, QStringLiteral("UPDclassStudyApp"));
    Statement personal(m_dataModule, QStringLiteral("UPDclassStudy4"));
    Transaction::run(m_dataModule, [&] {
        for (const int userId : userIds) {
            application.bind(QStringLiteral("CLASSSTUDY"), classStudy);
            application.bind(QStringLiteral("USERID"), userId);
            application.exec();
            personal.bind(QStringLiteral("CLASSSTUDY"), classStudy);
            personal.bind(QStringLiteral("USERID"), userId);
            personal.exec();
        }
    });
}

int ClassTransfer::transferSchool(int schoolID, const Progress &progress)
{
    const auto report = [&progress](int value, int maximum) {
        if (progress)
            progress(value, maximum);
    };
    // Three statements over the whole school in one transaction, so that row locks are held for
    // seconds, not a minute. The graduates are blocked first; the current year's records take the
    // new class from the personal data before that data moves up, so everyone moves exactly once.
    static const QString steps[] = {QStringLiteral("transferBlockGraduates"), QStringLiteral("transferApplications"),
                                    QStringLiteral("transferClasses")};
    constexpr int stepCount = int(std::size(steps));
    // A conflict with another coordinator's change runs the whole transfer once more.
    Pupils pupils;
    Transaction::run(m_dataModule, [&] {
        // First the record of this year's transfer: a second transfer at the same moment waits
        // here for the first (on a cluster, collides with it) and then fails on the key.
        Statement record(m_dataModule, QStringLiteral("INSclassTransfer"));
        record.bind(QStringLiteral("SCHOOLID"), schoolID);
        record.bind(QStringLiteral("USERID"), m_dataModule.userID);
        try {
            record.exec();
        } catch (const AppError &) {
            if (m_dataModule.lastErrorCode() != QLatin1String("1062"))
                throw;
            throw AppError(alreadyDoneMessage(doneThisYear(schoolID).value_or(QDateTime())));
        }
        pupils = countPupils(schoolID);
        report(0, stepCount);
        for (int i = 0; i < stepCount; ++i) {
            Statement statement(m_dataModule, steps[i]);
            statement.bind(QStringLiteral("SCHOOLID"), schoolID);
            statement.exec();
            report(i + 1, stepCount);
        }
    });
    report(0, stepCount);
    return pupils.total;
}

std::optional<QDateTime> ClassTransfer::doneThisYear(int schoolID) const
{
    Statement done(m_dataModule, QStringLiteral("GETclassTransfer"));
    done.bind(QStringLiteral("SCHOOLID"), schoolID);
    done.open();
    if (done.eof())
        return std::nullopt;
    return done.value(QStringLiteral("dateTransfer")).toDateTime();
}

QString ClassTransfer::alreadyDoneMessage(const QDateTime &when)
{
    const QString date = when.isValid() ? when.toString(QStringLiteral("dd.MM.yyyy в HH:mm")) : QStringLiteral("ранее");
    return QStringLiteral("Перевод обучающихся в следующий класс в этом учебном году уже выполнен (%1).\n\r"
                          "Повторный перевод не выполняется.").arg(date);
}
