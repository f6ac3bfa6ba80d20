#pragma once

#include "data/StatementBuilders.h"
#include "export/SheetLayout.h"
#include "export/SheetRow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Statement;
class TDataSC;

// The school's municipal-stage application as a document for the organisers: the short form
// (pupil, venue, hotel, dates, accompanying person) or the detailed one, for one event or all
// (event 0), as a workbook layout or an HTML page.
//
// Every municipal-stage application of the school's pupils in the active period is listed,
// once, in a fixed order: what is not filled in yet (additional data, the teacher who prepared
// the pupil, venue, accompanying person) leaves its cells empty. A pupil with several teacher
// records is shown with the first of them.
class ApplicationReport
{
public:
    enum class Form { Short, Full };

    static constexpr const char *allEvents = "В отчете отобразить ВСЕ общеобразовательные мероприятия";
    static constexpr const char *folder = "Заявки";
    static constexpr int level = 2; // the municipal stage

    ApplicationReport(TDataSC &dataModule, Form form, int eventId, const QString &eventName);

    // The statement of the rows (its name, its text: narrowed to the olympiad when one is chosen)
    // and the values of its parameters.
    QString statementName() const;
    BuiltStatement statement() const;
    QStringList statementLines() const;
    QVariantMap parameters() const;
    int count() const;
    // Listed pupils without additional data (their personal cells stay empty).
    int incompleteCount() const;

    // The field names of the data columns after the running number, in column order.
    QStringList fields() const;
    // The rows as display texts (dates dd.MM.yyyy), in the columns of fields().
    QList<QStringList> rows() const;

    QString caption() const;   // "Краткая заявка на участие (проживание) в муниципальном этапе" ...
    QString filePrefix() const; // "Краткая_заявка_(" + event + ")_"
    SheetLayout sheetLayout() const;
    static QList<SheetRow> sheetRows(const QList<QStringList> &rows);

    // The page in windows-1251 (lines ended by CR LF), values escaped.
    QByteArray page(const QList<QStringList> &rows) const;
    // windows-1251, characters it cannot carry as numeric character references.
    static QByteArray encodeWindows1251(const QString &text);
    static QString escapeHtml(const QString &value);
    // "(n)" + prefix + date + ".html" in the folder, the lowest n not taken.
    static QString freeHtmlName(const QString &folderPath, const QString &prefix, const QDate &date);
    // Writes the page under a temporary name and renames it; nothing is left on failure.
    bool writeHtml(const QString &path, const QList<QStringList> &rows, QString *error) const;

    static QString displayText(const QVariant &value);

private:
    BuiltStatement forEvent(const QString &name, const QString &applications) const;
    void bind(Statement &statement) const;
    int countRows(bool incompleteOnly) const;

    TDataSC &m_dataModule;
    Form m_form;
    int m_eventId;
    QString m_eventName;
};
