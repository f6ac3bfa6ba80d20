/*
 * Turns a QSqlError into one Russian sentence for the user, chosen by the error's native code.
 * columnOf() picks the column name out of the server's English text, and fieldCaption() replaces
 * it with the caption the windows use. cause() builds two grammatical forms of that caption, then
 * switches on the numeric code. Codes without a case, and codes that are not numbers, give an
 * empty string.
 */
#include "ServerErrors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>

namespace {

// The column the server names: "for column 'surname'", "for column `db`.`t`.`surname`",
// "Column 'surname' cannot be null".
QString columnOf(const QString &text)
{
    // Group 1 takes any quoted qualifiers ending in a dot, and group 2 takes the last quoted name.
    // For "Data too long for column 'surname' at row 1", group 2 is "surname". For "for column
    // `db`.`t`.`surname`", group 1 is "`db`.`t`." and group 2 is "surname".
    static const QRegularExpression column(QStringLiteral("[Cc]olumn\\s+((?:[`'][^`']*[`']\\.)*)[`']([^`']+)[`']"));
    const QRegularExpressionMatch match = column.match(text);
    // An empty result makes cause() fall back to the wording that names no field.
    return match.hasMatch() ? match.captured(2) : QString();
}

} // namespace

QString ServerErrors::fieldCaption(const QString &column)
{
    // Keys are matched case-sensitively, which is why "email" and "eMail" are both listed.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("surname"), QStringLiteral("Фамилия")},
        {QStringLiteral("name"), QStringLiteral("Имя")},
        {QStringLiteral("patronymic"), QStringLiteral("Отчество")},
        {QStringLiteral("email"), QStringLiteral("E-Mail")},
        {QStringLiteral("eMail"), QStringLiteral("E-Mail")},
        {QStringLiteral("phone"), QStringLiteral("Телефон")},
        {QStringLiteral("password"), QStringLiteral("Пароль")},
        {QStringLiteral("result"), QStringLiteral("Результат")},
        {QStringLiteral("classStudy"), QStringLiteral("Класс")},
        {QStringLiteral("birthday"), QStringLiteral("Дата рождения")},
        {QStringLiteral("citizenship"), QStringLiteral("Гражданство")},
        {QStringLiteral("snils"), QStringLiteral("СНИЛС")},
        {QStringLiteral("INN"), QStringLiteral("ИНН")},
        {QStringLiteral("seriesDoc"), QStringLiteral("Серия документа")},
        {QStringLiteral("numberDoc"), QStringLiteral("Номер документа")},
        {QStringLiteral("issued"), QStringLiteral("Кем выдан")},
        {QStringLiteral("placeOfwork"), QStringLiteral("Место работы")},
        {QStringLiteral("postWork"), QStringLiteral("Должность")},
        {QStringLiteral("post"), QStringLiteral("Должность")},
        {QStringLiteral("educationalOrg"), QStringLiteral("Организация")},
        {QStringLiteral("fullname"), QStringLiteral("Полное наименование")},
        {QStringLiteral("adress"), QStringLiteral("Адрес")},
    };
    // An unknown column shows under its own name, e.g. "schoolID" stays "schoolID".
    return captions.value(column, column);
}

QString ServerErrors::cause(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // The server's own text is preferred because it carries the column. When it is empty, the
    // combined text is searched instead.
    const QString column = columnOf(error.databaseText().isEmpty() ? error.text() : error.databaseText());
    // This form completes the wording of the value cases, e.g. "значение поля «Фамилия»".
    const QString field = column.isEmpty() ? QStringLiteral("одного из полей") : QStringLiteral("поля «%1»").arg(fieldCaption(column));
    // This form follows "в" in the range cases, e.g. "текст в поле «Фамилия»" for a too-long
    // surname. Without a column it reads "в одном из полей".
    const QString fieldOf = column.isEmpty() ? QStringLiteral("одном из полей") : QStringLiteral("поле «%1»").arg(fieldCaption(column));
    // toInt() gives 0 for an empty or non-numeric code, which lands in default and yields an empty
    // string.
    const int number = code.toInt();
    switch (number) {
    // Values the server refused to store.
    case 1406:
        return QStringLiteral("Сервер базы данных не принял значение: текст в %1 длиннее, чем вмещает база данных. "
                              "Сократите его; ничего не записано.").arg(fieldOf);
    case 1264:
    case 1690:
        return QStringLiteral("Сервер базы данных не принял значение: число в %1 вне допустимых пределов; ничего не записано.")
            .arg(fieldOf);
    case 1366:
    case 1292:
    case 1265:
        return QStringLiteral("Сервер базы данных не принял значение %1: оно не того вида (например, текст вместо числа "
                              "или даты, или знаки, которые база данных не хранит); ничего не записано.").arg(field);
    case 1048:
        // The required-field message names the caption directly instead of using field or fieldOf,
        // so its wording differs with and without a column.
        return column.isEmpty()
            ? QStringLiteral("Сервер базы данных не принял запись: не заполнено обязательное поле; ничего не записано.")
            : QStringLiteral("Сервер базы данных не принял запись: поле «%1» должно быть заполнено; ничего не записано.")
                  .arg(fieldCaption(column));
    case 1062:
        return QStringLiteral("Сервер базы данных не принял запись: такая запись уже есть; ничего не записано.");
    case 1369:
        return QStringLiteral("Сервер базы данных не принял запись: она не относится к данным вашей школы; ничего не записано.");
    case 4025:
    case 3819:
        return QStringLiteral("Сервер базы данных не принял значение: оно не прошло проверку базы данных; ничего не записано.");
    case 1205:
    case 1213:
        return QStringLiteral("Эти данные в ту же минуту менял другой пользователь; ничего не записано. Повторите действие.");
    // Signing in and the connection.
    case 1045:
    case 1698:
        return QStringLiteral("Сервер базы данных не принял имя пользователя или пароль.");
    case 1820:
    case 1862:
        return QStringLiteral("Срок действия пароля учётной записи на сервере базы данных истёк; сообщите администратору.");
    case 1044:
        // The server says the same of a database that is not there, so as not to tell which.
        return QStringLiteral("Базы данных, указанной в настройках подключения, нет на сервере, или у учётной записи "
                              "нет прав на неё; сообщите администратору.");
    case 1049:
        return QStringLiteral("На сервере нет базы данных, указанной в настройках подключения.");
    case 1040:
        return QStringLiteral("Сервер базы данных занят: к нему подключено столько пользователей, сколько он допускает. "
                              "Повторите попытку позже.");
    case 1203:
    case 1226:
        return QStringLiteral("Учётная запись уже открыла на сервере столько подключений, сколько ей разрешено. "
                              "Закройте программу на другом компьютере или повторите попытку позже.");
    case 1129:
    case 1130:
        return QStringLiteral("Сервер базы данных не принимает подключения с этого компьютера; сообщите администратору.");
    case 2002:
    case 2003:
        return QStringLiteral("Сервер базы данных не отвечает по указанному адресу (не запущен, закрыт брандмауэром "
                              "или нет сети).");
    case 2005:
        return QStringLiteral("Имя сервера базы данных не найдено (нет сети или неверный адрес в настройках).");
    case 2006:
    case 2013:
    case 2055:
    case 4031:
        return QStringLiteral("Связь с сервером базы данных прервалась.");
    case 2026:
        return QStringLiteral("Не удалось установить защищённое соединение (TLS) с сервером базы данных.");
    case 1047:
        return QStringLiteral("Узел кластера базы данных отделён от кластера и не выполняет запросы.");
    case 1021:
        return QStringLiteral("На сервере базы данных закончилось место на диске.");
    default:
        break;
    }
    // An empty result tells the caller there is no sentence for this error. Per the header, the
    // error's own text is still shown wherever the message appears.
    return {};
}
