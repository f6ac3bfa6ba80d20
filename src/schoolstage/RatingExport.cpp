/*
 * Builds the rating workbook of one olympiad: layout() fixes the title, twelve columns under two
 * heading groups and the cell formatting, and rows() fills the rows from the rating list the
 * caller passes and the mentors read from the server. The mentors come in one read into a hash
 * keyed by user id and are then spread over the list, so each row holds six pupil values followed
 * by six mentor cells, in column order.
 */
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
    const HAlign centre = HAlign::Centre;
    // rows() numbers the pupils; the number shows as "1.", the score keeps its decimals.
    layout.columns = {
        {.heading = QStringLiteral("№ п/п"), .width = 6, .alignment = centre, .number = true,
         .numberFormat = QStringLiteral("0\".\"")},
        {.heading = QStringLiteral("Полное наименование ОО"), .width = 40},
        {.heading = QStringLiteral("Фамилия, Имя, Отчество участника"), .width = 40},
        {.heading = QStringLiteral("Класс"), .width = 6, .alignment = centre, .number = true},
        {.heading = QStringLiteral("Баллы"), .width = 10, .alignment = centre, .number = true},
        {.heading = QStringLiteral("Статус"), .width = 40},
        {.heading = QStringLiteral("Тип наставника"), .width = 30},
        {.heading = QStringLiteral("Фамилия"), .width = 20},
        {.heading = QStringLiteral("Имя"), .width = 20},
        {.heading = QStringLiteral("Отчество"), .width = 20},
        {.heading = QStringLiteral("Место работы"), .width = 40},
        {.heading = QStringLiteral("Должность"), .width = 30},
    };
    // Groups give their first and last column, counted from 1: columns 1–6 are the pupil columns
    // and 7–12 the mentor columns of the list above.
    layout.headingGroups = {{QStringLiteral("Сведения об участнике"), 1, 6}, {QStringLiteral("Сведения о наставнике"), 7, 12}};
    layout.dataBlockFormat = [](Workbook &book, const SheetRange &data) {
        // The range starts at row 1, so wrapping and vertical centring also reach the title and
        // heading rows, not only the data.
        const SheetRange all(1, 1, data.lastRow, data.lastColumn);
        book.setWrap(all);
        book.setVerticalAlignment(all, VAlign::Centre);
        // The fill covers only the mentor columns 7 to 12, from sheet row 4 down to the last data
        // row.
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
            // A pupil's mentors pile up in the order the statement returns them, and that order
            // becomes the line order in his mentor cells.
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
        // With no mentor, or with withMentors false, this gives an empty list, so the six mentor
        // cells stay empty and every row still has twelve values.
        const QList<QStringList> own = mentors.value(row.userId);
        // Each mentor field becomes one cell listing that field of every mentor, one per line:
        // mentors surnamed A and B give the surname cell "A\nB", so line n of every mentor cell
        // belongs to the same mentor.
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
