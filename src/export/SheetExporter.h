#pragma once

#include "export/SheetLayout.h"
#include "export/SheetRow.h"
#include "export/Workbook.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class ExportProgress;

// Builds the sheet of a list export from a layout and its rows, and saves it under the next
// free numbered name in the layout's folder. Shows nothing itself: the caller reports.
class SheetExporter
{
public:
    // Fills `row` with the next record; false when there is none left.
    using RowSource = std::function<bool(SheetRow &row)>;

    static constexpr const char *statusCreate = "Создание экземпляра MS Excel";
    static constexpr const char *statusHeadings = "Создание заголовков таблицы";
    static constexpr const char *statusImport = "Импорт данных...";
    static constexpr const char *statusFormat = "Форматирование таблицы...";
    static constexpr const char *statusSave = "Сохранение таблицы MS Excel в файл";

    explicit SheetExporter(const SheetLayout &layout, ExportProgress *progress = nullptr);

    // Title band, headings, data and formatting; `expected` is the progress bar's maximum.
    void build(const QList<SheetRow> &rows);
    void build(int expected, const RowSource &next);

    // Saves under the free name of today in AppEnvironment::baseDir(); the path in *path.
    bool save(QString *path, QString *error = nullptr);

    const Workbook &workbook() const { return m_workbook; }
    Workbook &workbook() { return m_workbook; }
    int lastRow() const { return m_lastRow; } // last row written (the last heading row if no data)

    // baseDir + folder + "/(" + n + ")" + prefix [+ date dd.MM.yyyy] + ".xlsx", lowest free n.
    static QString freeFileName(const QString &baseDir, const SheetLayout &layout, const QDate &date);
    static QString fileName(const QString &baseDir, const SheetLayout &layout, const QDate &date, int n);
    // The layout's folder with each part made safe for a file name ("Заявки", "Дипломы/<event>").
    static QString safeFolder(const QString &folder);

private:
    void status(const char *text);
    void writeHeadings();
    void formatColumns(int firstDataRow, int lastRow);

    SheetLayout m_layout;
    ExportProgress *m_progress;
    Workbook m_workbook;
    int m_lastRow = 0;
};
