/*
 * Builds the participant-list spreadsheet for the coordinator's school. layout() gives the folder,
 * caption, title rows and column set. rows() runs the query GETstatistic7M filtered by school,
 * period, level and the chosen olympiads and classes, turning each record into a row of texts.
 * Both use columns(), so headings and values stay in the same order; valueFields derives the value
 * field list from that same set.
 */
#include "ParticipantListReport.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"

#include <QDate>
#include <QVariant>

namespace ParticipantListReport {

namespace {

// Builds a comma-separated id list for one parameter. {3, 5, 8} gives "3,5,8", and an empty list
// gives an empty string.
QString joined(const QList<int> &ids)
{
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// Null values become empty cells, and dates are written as dd.MM.yyyy. Any other value uses
// QVariant's own text form.
QString cellText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

QList<SheetColumn> columns()
{
    const HAlign centre = HAlign::Centre;
    // The first column has no field; it is marked running. The columns marked number are class of
    // study, result and the class the pupil competes for.
    return {
        {.heading = QStringLiteral("№ п/п"), .width = 6, .running = true, .alignment = centre},
        {.heading = QStringLiteral("Фамилия"), .width = 15, .field = QStringLiteral("surname")},
        {.heading = QStringLiteral("Имя"), .width = 15, .field = QStringLiteral("name")},
        {.heading = QStringLiteral("Отчество"), .width = 15, .field = QStringLiteral("patronymic")},
        {.heading = QStringLiteral("Пол"), .width = 5, .field = QStringLiteral("gender"), .alignment = centre},
        {.heading = QStringLiteral("Дата рождения"), .width = 12, .field = QStringLiteral("birthday")},
        {.heading = QStringLiteral("Наличие гражданства РФ"), .width = 12, .field = QStringLiteral("citizenship"),
         .alignment = centre},
        {.heading = QStringLiteral("Ограниченные возможности здоровья"), .width = 15, .field = QStringLiteral("ovz")},
        {.heading = QStringLiteral("Полное название общеобразовательного учреждения по уставу"), .width = 30,
         .field = QStringLiteral("fullname")},
        {.heading = QStringLiteral("Класс обучения"), .width = 10, .field = QStringLiteral("classStudy"), .alignment = centre,
         .number = true},
        {.heading = QStringLiteral("Статус участника"), .width = 20, .field = QStringLiteral("nameStatus")},
        {.heading = QStringLiteral("Результат"), .width = 10, .field = QStringLiteral("result"), .alignment = centre,
         .number = true},
        {.heading = QStringLiteral("Муниципальное образование"), .width = 20, .field = QStringLiteral("areaName")},
        {.heading = QStringLiteral("Олимпиада"), .width = 20, .field = QStringLiteral("nameEdu")},
        {.heading = QStringLiteral("СНИЛС"), .width = 15, .field = QStringLiteral("snils")},
        {.heading = QStringLiteral("Адрес организации"), .width = 30, .field = QStringLiteral("adress")},
        {.heading = QStringLiteral("класс, за который выступает"), .width = 10, .field = QStringLiteral("classPart"),
         .alignment = centre, .number = true},
        {.heading = QStringLiteral("Почта участника"), .width = 20, .field = QStringLiteral("email")},
        {.heading = QStringLiteral("Tелефон участника"), .width = 25, .field = QStringLiteral("phone")},
        {.heading = QStringLiteral("ФИО наставника"), .width = 20, .field = QStringLiteral("fioMentor")},
        {.heading = QStringLiteral("Почта наставника"), .width = 20, .field = QStringLiteral("mailMentor")},
        {.heading = QStringLiteral("Tелефон наставника"), .width = 20, .field = QStringLiteral("phoneMentor")},
    };
}

} // namespace

SheetLayout layout(TDataSC &dataModule, const Choice &choice)
{
    SheetLayout layout;
    layout.folder = QStringLiteral("Списки");
    layout.caption = QStringLiteral(" Участники ");
    layout.filePrefix = QStringLiteral(" Участники ");
    // The school's name goes into the second title row and the chosen stage and year into the
    // third. Both rows contain a line break.
    layout.titleRows = {QStringLiteral("Министерство образования Зарьянской области"),
                        QStringLiteral("Образовательный центр \"Кевран\"\nОО: ") + SheetLayout::schoolName(dataModule),
                        QStringLiteral("Участники всероссийской олимпиады школьников\nЭтап: ") + choice.levelName
                            + QStringLiteral(". Учебный год: ") + choice.periodName};
    layout.columns = columns();
    layout.rowHeights = {{2, 40}, {3, 40}};
    layout.formatDataBlock = true;
    return layout;
}

QList<SheetRow> rows(TDataSC &dataModule, const Choice &choice)
{
    Statement report(dataModule, QStringLiteral("GETstatistic7M"));
    report.bind(QStringLiteral("SCHOOLID"), dataModule.schoolID);
    report.bind(QStringLiteral("PERIODID"), choice.periodId);
    report.bind(QStringLiteral("LEVELID"), choice.levelId);
    // The olympiad and class choices are passed as comma-joined text, not as separate parameters.
    report.bind(QStringLiteral("EDULIST"), joined(choice.olympiads));
    report.bind(QStringLiteral("CLASSLIST"), joined(choice.classes));
    report.open();
    const QStringList fields = SheetLayout::valueFields(columns());
    QList<SheetRow> result;
    // Each record gives one row, with values taken in the field order from valueFields. A field
    // missing from the record passes through cellText like any other value.
    for (; !report.eof(); report.next()) {
        SheetRow row;
        for (const QString &field : fields)
            row.values << cellText(report.value(field));
        result << row;
    }
    // The statement is closed only after every row has been read. The rows are built texts, so
    // none of them depend on the open statement.
    report.close();
    return result;
}

}
