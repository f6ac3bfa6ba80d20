/*
 * Reads, checks and writes the coordinator's school record. load() fills a SchoolRecord from one
 * row of GETlistSchoolAdmin. check() names the first field that could not be stored. save() writes
 * the record back through UPDlistSchoolAdmin and turns blank or placeholder address, phone and
 * e-mail into NULL. save() does no checking of its own, so a caller that wants the limits runs
 * check() first.
 */
#include "SchoolRequisites.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QMetaType>

namespace {

// Both tests run on the trimmed text, so the placeholder with spaces around it, or a text of
// spaces only, also becomes NULL; any other text is bound as given, spaces included.
QVariant textOrNull(const QString &text)
{
    // The placeholder is never a value: a field left at it, or empty, stays NULL.
    if (text.trimmed().isEmpty() || text.trimmed() == QString::fromUtf8(SchoolRequisites::undefinedText))
        return QVariant(QMetaType::fromType<QString>());
    return text;
}

}

std::optional<SchoolRecord> SchoolRequisites::load(TDataSC &dataModule, int schoolID)
{
    Statement statement(dataModule, QStringLiteral("GETlistSchoolAdmin"));
    statement.bind(QStringLiteral("SCHOOLID"), schoolID);
    statement.open();
    // An unknown id gives no record at all, not an empty one.
    if (statement.eof())
        return std::nullopt;
    SchoolRecord record;
    record.name = statement.textValue(QStringLiteral("name"));
    record.fullname = statement.textValue(QStringLiteral("fullname"));
    record.adress = statement.textValue(QStringLiteral("adress"));
    record.phone = statement.textValue(QStringLiteral("phone"));
    record.email = statement.textValue(QStringLiteral("email"));
    record.statusID = statement.intValue(QStringLiteral("schoolstatusID"));
    statement.close();
    return record;
}

void SchoolRequisites::save(TDataSC &dataModule, int schoolID, const SchoolRecord &record)
{
    Statement update(dataModule, QStringLiteral("UPDlistSchoolAdmin"));
    update.bind(QStringLiteral("ID"), schoolID);
    // Name and full name are bound as given and are never turned into NULL; check() is what keeps
    // them non-empty.
    update.bind(QStringLiteral("NAME"), record.name);
    update.bind(QStringLiteral("FULLNAME"), record.fullname);
    update.bind(QStringLiteral("ADRESS"), textOrNull(record.adress));
    update.bind(QStringLiteral("PHONE"), textOrNull(record.phone));
    update.bind(QStringLiteral("EMAIL"), textOrNull(record.email));
    update.bind(QStringLiteral("SCHOOLSTATUSID"), record.statusID);
    update.exec();
}

SchoolRequisites::Field SchoolRequisites::check(const SchoolRecord &record, QString *message)
{
    const auto refuse = [message](Field field, const char *text) {
        if (message)
            *message = QString::fromUtf8(text);
        return field;
    };
    // The order of the tests decides which field is reported: an empty short name comes before an
    // over-long address. Emptiness is tested on trimmed text, but length counts every character,
    // so a name of 251 characters that ends in spaces still fails.
    if (record.name.trimmed().isEmpty())
        return refuse(Field::Name, "Краткое наименование ОО не может быть пустым");
    if (record.fullname.trimmed().isEmpty())
        return refuse(Field::FullName, "Полное наименование ОО не может быть пустым");
    if (record.name.size() > 250)
        return refuse(Field::Name, "Краткое наименование ОО не может быть длиннее 250 символов");
    if (record.fullname.size() > 250)
        return refuse(Field::FullName, "Полное наименование ОО не может быть длиннее 250 символов");
    if (record.adress.size() > 250)
        return refuse(Field::Adress, "Адрес ОО не может быть длиннее 250 символов");
    // The 0 that a school of unknown kind loads with is refused here, so such a record is not
    // saved until a kind is chosen.
    if (record.statusID != 1 && record.statusID != 2)
        return refuse(Field::Status, "Выберите статус ОО: городская или сельская");
    return Field::None;
}
