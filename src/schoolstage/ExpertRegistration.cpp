/*
 * Registers a school-stage expert on top of AccountRegistration. firstMissing checks for at least
 * one subject before the base checks. registerExpert hands registerAccount the account row to
 * create, a callback that adds the expert's extra rows for the new user id, and a producer of the
 * card lines.
 */
#include "ExpertRegistration.h"

#include "core/AppEnvironment.h"
#include "data/Statement.h"
#include "text/NameCase.h"

ExpertRegistration::ExpertRegistration(TDataSC &dataModule) : AccountRegistration(dataModule) {}

// An empty subject list is reported first, even when the person fields are also incomplete.
ExpertRegistration::Field ExpertRegistration::firstMissing(const Expert &expert)
{
    if (expert.subjects.isEmpty())
        return Field::Subject;
    return AccountRegistration::firstMissing(expert);
}

QStringList ExpertRegistration::cardLines(const Expert &expert)
{
    // Person labels are padded with width 29 and the login lines with width 16. A line of 96
    // underscores separates the two blocks.
    return {
        label(QStringLiteral("Дата регистрации: "), 29) + AppEnvironment::today().toString(QStringLiteral("dd.MM.yyyy")),
        label(QStringLiteral("Роль в АИС: "), 29) + QStringLiteral("Школшьный эксперт"),
        label(QStringLiteral("Фамилия: "), 29) + NameCase::my_ucfirst(expert.surname),
        label(QStringLiteral("Имя: "), 29) + NameCase::my_ucfirst(expert.name),
        label(QStringLiteral("Отчество: "), 29) + NameCase::my_ucfirst(expert.patronymic),
        QString(96, QLatin1Char('_')),
        // The login and password as stored (trimmed), so that the card opens the account.
        label(QStringLiteral("Логин (E-Mail): "), 16) + expert.email.trimmed(),
        label(QStringLiteral("Пароль: "), 16) + expert.password.trimmed(),
    };
}

QString ExpertRegistration::registerExpert(const Expert &expert)
{
    const AccountRow account{QStringLiteral("INScoord"), QStringLiteral("PASSWORDC"),
                             {{QStringLiteral("DATECREATE"), AppEnvironment::today()},
                              {QStringLiteral("DATELASTENTER"), AppEnvironment::today()}}};
    // Called with the new user id. It adds the additional-data row, then one subject row per id in
    // expert.subjects.
    const auto addRows = [&](int userId) {
        Statement add(m_dataModule, QStringLiteral("INSuser3addExpert"));
        add.bind(QStringLiteral("USERID"), userId);
        add.exec();

        Statement subject(m_dataModule, QStringLiteral("INSsubject"));
        for (const int subjectId : expert.subjects) {
            // One statement is reused for every subject. It is closed before each re-bind so that
            // the next exec runs with fresh values.
            subject.close();
            subject.bind(QStringLiteral("USERID"), userId);
            subject.bind(QStringLiteral("SUBJECTID"), subjectId);
            subject.exec();
        }
    };
    return registerAccount(expert, account, addRows, [&] { return cardLines(expert); });
}
