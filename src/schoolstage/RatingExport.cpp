#include "RatingExport.h"

#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "export/Workbook.h"

#include <QHash>
#include <QSqlRecord>

namespace RatingExport {

SheetLayout layout(TDataSC &dataModule, const QString &olympiad)
{
    SheetLayout layout;
    layout.folder = QStringLiteral("Рейтинги");
    layout.caption = QStringLiteral("Рейтинг по результатам школьного этапа");
    layout.filePrefix = QStringLiteral(" Рейтинг");
    layout.dated = false;
    layout.titleRows = SheetLayout::standardTitle(dataModule, olympiad + QStringLiteral(". Рейтинг школьного этапа"));
    layout.runningNumber = false;
    layout.numberColumns = {1, 4, 5}; // the running number shows as "1."; the class; the score with its decimals
    QStringList heading = {QStringLiteral("№ п/п"), QStringLiteral("Полное наименование ОО"),
                           QStringLiteral("Фамилия, Имя, Отчество участника"), QStringLiteral("Класс"),
                           QStringLiteral("Баллы"), QStringLiteral("Статус")};
    heading << QStringLiteral("Тип наставника") << QStringLiteral("Фамилия") << QStringLiteral("Имя")
            << QStringLiteral("Отчество") << QStringLiteral("Место работы") << QStringLiteral("Должность");
    layout.columnWidths = {6, 40, 40, 6, 10, 40, 30, 20, 20, 20, 40, 30};
    QStringList groups(12);
    groups[0] = QStringLiteral("Сведения об участнике");
    groups[6] = QStringLiteral("Сведения о наставнике");
    layout.headingRows = {groups, heading};
    layout.headingMerges = {SheetRange(4, 1, 4, 6), SheetRange(4, 7, 4, 12)};
    layout.dataBlockFormat = [](Workbook &book, const SheetRange &data) {
        book.setHorizontalAlignment(SheetRange(data.firstRow, 1, data.lastRow, 1), HAlign::Centre);
        book.setNumberFormat(SheetRange(data.firstRow, 1, data.lastRow, 1), QStringLiteral("0\".\""));
        book.setHorizontalAlignment(SheetRange(data.firstRow, 4, data.lastRow, 5), HAlign::Centre);
        const SheetRange all(1, 1, data.lastRow, data.lastColumn);
        book.setWrap(all);
        book.setVerticalAlignment(all, VAlign::Centre);
        book.setFillBgr(SheetRange(4, 7, data.lastRow, 12), 0xE0FFFF);
    };
    return layout;
}

QList<SheetRow> rows(TDataSC &dataModule, int eduId, const QList<ListRow> &list, bool withMentors)
{
    // Every mentor of the school's pupils for the olympiad, in one read.
    QHash<int, QList<QStringList>> mentors;
    if (withMentors) {
        Statement mentor(dataModule, QStringLiteral("GETmentorRating"));
        mentor.bind(QStringLiteral("SCHOOLID"), dataModule.schoolID);
        mentor.bind(QStringLiteral("EDUID"), eduId);
        mentor.open();
        // Fields by position: the record is looked at once, not once per value.
        static const QString fields[] = {QStringLiteral("namementor"), QStringLiteral("surname"), QStringLiteral("name"),
                                         QStringLiteral("patronymic"), QStringLiteral("placeOfwork"), QStringLiteral("postWork")};
        const QSqlRecord record = mentor.query().record();
        const int user = record.indexOf(QStringLiteral("usersID"));
        QList<int> columns;
        for (const QString &field : fields)
            columns << record.indexOf(field);
        for (; !mentor.eof(); mentor.next()) {
            QStringList values;
            for (const int column : std::as_const(columns))
                values << mentor.query().value(column).toString();
            mentors[mentor.query().value(user).toInt()] << values;
        }
        mentor.close();
    }
    QList<SheetRow> result;
    result.reserve(list.size());
    int number = 0;
    for (const ListRow &row : list) {
        SheetRow sheetRow;
        sheetRow.values = {QString::number(++number), row.fullname, row.fio, row.classStudy, row.result,
                           row.nameStatus};
        const QList<QStringList> own = mentors.value(row.userId);
        for (int column = 0; column < 6; ++column) {
            QStringList texts;
            for (const QStringList &values : own)
                texts << values.at(column);
            sheetRow.values << texts.join(QLatin1Char('\n'));
        }
        result << sheetRow;
    }
    return result;
}

}
