/*
 * Registers a pupil through the shared account transaction. registerPupil supplies three things to
 * AccountRegistration: the INSuser4 account statement with its PASSWORDHASH parameter, a callback
 * that adds the INSuser4add row for the new id, and a callback that builds the sheet lines, which
 * is asked for only after the rows are added.
 */
#include "EmergencyRegistration.h"

#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/SheetLayout.h"
#include "text/NameCase.h"

EmergencyRegistration::EmergencyRegistration(TDataSC &dataModule) : AccountRegistration(dataModule) {}

QDate EmergencyRegistration::estimatedBirthday(const QDate &today, int classStudy)
{
    // Example: class 5 goes back (5 + 6) × 12 = 132 months, which is eleven years. The day of the
    // month stays unless the target month is shorter.
    return today.addMonths(-(classStudy + 6) * 12);
}

QString EmergencyRegistration::registerPupil(const Pupil &pupil)
{
    const auto addRows = [&](int userId) {
        Statement add(m_dataModule, QStringLiteral("INSuser4add"));
        add.bind(QStringLiteral("CLASSSTUDY"), pupil.classStudy);
        add.bind(QStringLiteral("BIRTHDAY"), estimatedBirthday(AppEnvironment::today(), pupil.classStudy));
        add.bind(QStringLiteral("USERSID"), userId);
        add.exec();
    };
    // The empty list binds nothing beyond the person's fields, the area and the school.
    return registerAccount(pupil, {QStringLiteral("INSuser4"), QStringLiteral("PASSWORDHASH"), {}}, addRows,
                           [&] { return sheetLines(pupil); });
}

QStringList EmergencyRegistration::sheetLines(const Pupil &pupil)
{
    // Detail labels are padded to 29 characters and credential labels to 16, so each block's
    // values start in one column.
    const QString schoolName = SheetLayout::schoolName(m_dataModule);
    // The login and password as stored (trimmed), so that the sheet opens the account.
    return {
        label(QStringLiteral("Дата экстренной регистрации: "), 29)
            + AppEnvironment::today().toString(QStringLiteral("dd.MM.yyyy")),
        label(QStringLiteral("Фамилия: "), 29) + NameCase::my_ucfirst(pupil.surname),
        label(QStringLiteral("Имя: "), 29) + NameCase::my_ucfirst(pupil.name),
        label(QStringLiteral("Отчество: "), 29) + NameCase::my_ucfirst(pupil.patronymic),
        label(QStringLiteral("Класс обучения: "), 29) + QString::number(pupil.classStudy),
        label(QStringLiteral("Образовательная организация: "), 29) + schoolName,
        QString(96, QLatin1Char('_')),
        label(QStringLiteral("Логин (E-Mail): "), 16) + pupil.email.trimmed(),
        label(QStringLiteral("Пароль: "), 16) + pupil.password.trimmed(),
    };
}
