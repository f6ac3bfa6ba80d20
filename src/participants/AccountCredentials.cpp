/*
 * Checks and changes users' logins, passwords and PINs through named statements of the data
 * module, binding parameters and executing them. Each method that writes checks its input first
 * and throws AppError with the text to show before its writing statement runs, so a refused value
 * is never stored.
 */
#include "AccountCredentials.h"

#include "core/AppError.h"
#include "crypto/Bcrypt.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QRegularExpression>

AccountCredentials::AccountCredentials(TDataSC &dataModule) : m_dataModule(dataModule) {}

QString AccountCredentials::loginTakenMessage()
{
    return QStringLiteral("Такой логин уже существует в БД!\n\rПовторное использование логина не допустимо.");
}

bool AccountCredentials::checkPassword(const QString &login, const QString &password)
{
    return m_dataModule.authorization(login, password);
}

void AccountCredentials::setPassword(int userId, const QString &password)
{
    // The trimmed form is what gets hashed, so blanks around a typed password are not part of it.
    const QString trimmed = password.trimmed();
    // An empty password would lock the pupil out behind a hash nobody can type on purpose.
    if (trimmed.isEmpty())
        throw AppError(QStringLiteral("Не введен пароль"));
    Statement set(m_dataModule, QStringLiteral("SETpasswordPart"));
    set.bind(QStringLiteral("NEWPASSWORD"), TBCrypt::HashPassword(trimmed));
    set.bind(QStringLiteral("ID"), userId);
    set.exec();
}

bool AccountCredentials::isPin(const QString &text)
{
    // Anchored to the whole text: "$" alone would also let a final line break through.
    static const QRegularExpression sixDigits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{6}")));
    // 123456 matches; 12345, 1234567 and "12 456" do not.
    return sixDigits.match(text).hasMatch();
}

QString AccountCredentials::trimmedPin(const QString &typed)
{
    return typed.trimmed();
}

void AccountCredentials::setPin(int userId, const QString &typed)
{
    // An empty PIN is refused here too, unlike in updatePinRow, since an empty text is not six
    // digits.
    const QString pin = trimmedPin(typed);
    if (!isPin(pin))
        throw AppError(pinProblem(typed));
    Statement set(m_dataModule, QStringLiteral("SETpin"));
    // The PIN is bound as its six digits, not hashed as setPassword's value is.
    set.bind(QStringLiteral("NEWPASSWORD"), pin);
    set.bind(QStringLiteral("ID"), userId);
    set.exec();
}

void AccountCredentials::updateLoginRow(int userId, const QString &surname, const QString &name,
                                        const QString &patronymic, const QString &email)
{
    const QString login = email.trimmed();
    if (login.isEmpty())
        throw AppError(QStringLiteral("Не введен логин (E-Mail)"));
    Statement exists(m_dataModule, QStringLiteral("ExistsMailOther"));
    exists.bind(QStringLiteral("LOGIN"), login);
    exists.bind(QStringLiteral("ID"), userId);
    exists.open();
    // A count above zero in em refuses the login before the update runs.
    if (exists.intValue(QStringLiteral("em")) > 0)
        throw AppError(loginTakenMessage());
    exists.close();

    Statement update(m_dataModule, QStringLiteral("UPDLogPassPart"));
    update.bind(QStringLiteral("SURNAME"), surname);
    update.bind(QStringLiteral("NAME"), name);
    update.bind(QStringLiteral("PATRONYMIC"), patronymic);
    update.bind(QStringLiteral("EMAIL"), login);
    update.bind(QStringLiteral("ID"), userId);
    // The school ID comes from the data module, not from the caller.
    update.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
    update.exec();
}

QString AccountCredentials::pinProblem(const QString &typed)
{
    // Trimmed and cut to 20 characters, with control characters turned into spaces so the message
    // stays on one line: "12 34", a line break and 5 is shown as "12 34 5".
    QString shown = typed.trimmed().left(20);
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return QStringLiteral("PIN должен состоять из 6 цифр, а введено: «%1».").arg(shown);
}

void AccountCredentials::updatePinRow(int userId, const QString &surname, const QString &name,
                                      const QString &patronymic, const QString &typedPin)
{
    // Blanks and line breaks around a pasted PIN are dropped, as the PIN dialog drops them.
    const QString pin = trimmedPin(typedPin);
    // A user without a PIN keeps none when only his names are edited.
    if (!pin.isEmpty() && !isPin(pin))
        throw AppError(pinProblem(typedPin));
    Statement update(m_dataModule, QStringLiteral("UPDpinPart"));
    update.bind(QStringLiteral("SURNAME"), surname);
    update.bind(QStringLiteral("NAME"), name);
    update.bind(QStringLiteral("PATRONYMIC"), patronymic);
    // An empty PIN is bound as a null QVariant rather than as an empty string.
    update.bind(QStringLiteral("PIN"), pin.isEmpty() ? QVariant() : QVariant(pin));
    update.bind(QStringLiteral("ID"), userId);
    update.bind(QStringLiteral("SCHOOLID"), m_dataModule.schoolID);
    update.exec();
}
