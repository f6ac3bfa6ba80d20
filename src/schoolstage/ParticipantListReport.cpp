#include "ParticipantListReport.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/Workbook.h"

#include <QDate>
#include <QVariant>

namespace ParticipantListReport {

namespace {

QString joined(const QList<int> &ids)
{
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

QString cellText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

} // namespace

SheetLayout layout(TDataSC &dataModule, const Choice &choice)
{
    SheetLayout layout;
    layout.folder = QStringLiteral("Списки");
    layout.caption = QStringLiteral(" Участники ");
    layout.filePrefix = QStringLiteral(" Участники ");
    layout.titleRows = {QStringLiteral("Министерство образования Зарьянской области"),
                        QStringLiteral("Образовательный центр \"Кевран\"\nОО: ") + SheetLayout::schoolName(dataModule),
                        QStringLiteral("Участники всероссийской олимпиады школьников\nЭтап: ") + choice.levelName
                            + QStringLiteral(". Учебный год: ") + choice.periodName};
    layout.headingRows = {{QStringLiteral("№ п/п"), QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Отчество"),
                           QStringLiteral("Пол"), QStringLiteral("Дата рождения"), QStringLiteral("Наличие гражданства РФ"),
                           QStringLiteral("Ограниченные возможности здоровья"),
                           QStringLiteral("Полное название общеобразовательного учреждения по уставу"),
                           QStringLiteral("Класс обучения"), QStringLiteral("Статус участника"), QStringLiteral("Результат"),
                           QStringLiteral("Муниципальное образование"), QStringLiteral("Олимпиада"), QStringLiteral("СНИЛС"),
                           QStringLiteral("Адрес организации"), QStringLiteral("класс, за который выступает"),
                           QStringLiteral("Почта участника"), QStringLiteral("Tелефон участника"),
                           QStringLiteral("ФИО наставника"), QStringLiteral("Почта наставника"),
                           QStringLiteral("Tелефон наставника")}};
    layout.columnWidths = {6, 15, 15, 15, 5, 12, 12, 15, 30, 10, 20, 10, 20, 20, 15, 30, 10, 20, 25, 20, 20, 20};
    layout.rowHeights = {{2, 40}, {3, 40}};
    layout.formatDataBlock = true;
    layout.numberColumns = {10, 12, 17};
    layout.extraFormatting = [](Workbook &book, int, int lastRow) {
        for (const int column : {1, 5, 7, 10, 12, 17})
            book.setHorizontalAlignment(SheetRange(4, column, lastRow, column), HAlign::Centre);
    };
    return layout;
}

QList<SheetRow> rows(TDataSC &dataModule, const Choice &choice)
{
    Statement report(dataModule, QStringLiteral("GETstatistic7M"));
    report.bind(QStringLiteral("SCHOOLID"), dataModule.schoolID);
    report.bind(QStringLiteral("PERIODID"), choice.periodId);
    report.bind(QStringLiteral("LEVELID"), choice.levelId);
    report.bind(QStringLiteral("EDULIST"), joined(choice.olympiads));
    report.bind(QStringLiteral("CLASSLIST"), joined(choice.classes));
    report.open();
    static const QString fields[] = {
        QStringLiteral("surname"), QStringLiteral("name"), QStringLiteral("patronymic"), QStringLiteral("gender"),
        QStringLiteral("birthday"), QStringLiteral("citizenship"), QStringLiteral("ovz"), QStringLiteral("fullname"),
        QStringLiteral("classStudy"), QStringLiteral("nameStatus"), QStringLiteral("result"), QStringLiteral("areaName"),
        QStringLiteral("nameEdu"), QStringLiteral("snils"), QStringLiteral("adress"), QStringLiteral("classPart"),
        QStringLiteral("email"), QStringLiteral("phone"), QStringLiteral("fioMentor"), QStringLiteral("mailMentor"),
        QStringLiteral("phoneMentor")};
    QList<SheetRow> result;
    for (; !report.eof(); report.next()) {
        SheetRow row;
        for (const QString &field : fields)
            row.values << cellText(report.value(field));
        result << row;
    }
    report.close();
    return result;
}

}
