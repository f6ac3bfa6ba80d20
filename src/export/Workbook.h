#pragma once

#include "export/CellStyle.h"
#include "export/SheetRange.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// A one-sheet workbook held in memory: the cell texts and the looks that exports set on ranges,
// in the order they set them. save() writes it as .xlsx. A value is a text or a number; a number
// is written as a number cell, so a spreadsheet can sum and sort it whatever its locale.
class Workbook
{
public:
    Workbook();

    void setSheetName(const QString &name) { m_sheetName = name; } // default "Лист1"
    const QString &sheetName() const { return m_sheetName; }
    void setTitle(const QString &title) { m_title = title; } // document title property
    const QString &title() const { return m_title; }

    // Cells; row and column from 1. Writing outside 1..1048576 x 1..16384 is ignored.
    // Line breaks inside a text are kept as line feeds only.
    void setCell(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    // A text that reads as a number (a point or a comma before the decimals) becomes a number;
    // any other text, or one with leading zeros ("007"), stays text.
    void setNumberOrText(int row, int column, const QString &text);
    QString cell(int row, int column) const; // a number as its shortest text with a point
    bool isNumber(int row, int column) const;
    double number(int row, int column) const; // 0 for a text
    CellStyle cellStyle(int row, int column) const;
    int rowCount() const { return m_rows.size(); }   // last row that holds a text or a look
    int columnCount() const { return m_columnCount; }

    // Range operations; each sets one fact on every cell of the range.
    void merge(const SheetRange &range);
    void setWrap(const SheetRange &range, bool on = true);
    void setBold(const SheetRange &range, bool on = true);
    void setFontSize(const SheetRange &range, double points);
    void setFontColorIndex(const SheetRange &range, int colorIndex);
    void setHorizontalAlignment(const SheetRange &range, HAlign alignment);
    void setVerticalAlignment(const SheetRange &range, VAlign alignment);
    void setFillBgr(const SheetRange &range, quint32 bgr);
    void setThinBorders(const SheetRange &range);
    void setOrientation(const SheetRange &range, int degrees);
    void setNumberFormat(const SheetRange &range, const QString &format);

    const QList<SheetRange> &merges() const { return m_merges; }

    void setColumnWidth(int column, double characters);
    void setRowHeight(int row, double points);
    double columnWidth(int column) const { return m_columnWidths.value(column, 0); } // 0 = default
    double rowHeight(int row) const { return m_rowHeights.value(row, 0); }

    // The cell the workbook opens at.
    void select(const SheetRange &cell) { m_selection = cell; }
    const SheetRange &selection() const { return m_selection; }

    // Writes the .xlsx next to `path` under a temporary name and renames it onto `path`, so a
    // failed save leaves nothing under that name. false with a Russian text in *error.
    bool save(const QString &path, QString *error = nullptr) const;

    // The text of a number as typed in either decimal separator; nullopt when it is not one.
    static std::optional<double> readNumber(const QString &text);

private:
    struct Cell
    {
        QString text;
        double number = 0;
        bool isNumber = false;
        int style = 0; // index into m_styles; 0 is the default look
    };

    Cell *cellAt(int row, int column); // grows the sheet
    int styleIndex(const CellStyle &style);
    template <typename Change> void restyle(const SheetRange &range, Change change);

    QList<QList<Cell>> m_rows; // m_rows[row - 1][column - 1]
    int m_columnCount = 0;
    QList<CellStyle> m_styles;
    QHash<CellStyle, int> m_styleIndex;
    QList<SheetRange> m_merges;
    QMap<int, double> m_columnWidths;
    QMap<int, double> m_rowHeights;
    SheetRange m_selection;
    QString m_sheetName;
    QString m_title;
};
