#pragma once

#include "RowColours.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSqlQuery;

// The model under every list grid. It reads a statement's result whole when the list is read
// and lets go of the result at once, so a grid never reads from a result whose connection has
// closed (a lost server only ends the next read, with a message). Each cell's display text is
// made once, when the rows are read. The look of the list is answered here rather than painted
// in the view: the row colours of the window's rules (silver where isActive is 0 unless the
// window says otherwise), the alignment of each column, and the display text of dates. Lists
// that edit some fields in place name them; a confirmed edit goes to the window's writer, which
// stores the row and re-reads the list.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr QRgb silver = 0xC0C0C0;

    explicit GridModel(QObject *parent = nullptr);

    // Reads every row of an executed query; the query is finished and released afterwards.
    void setRows(QSqlQuery &&query);
    // Rows kept in memory (lists that are not a statement's result), one value per field.
    void setRows(const QStringList &fields, QList<QList<QVariant>> rows);
    // No rows; the fields stay, so the grid keeps its columns.
    void clearRows();

    const QStringList &fieldNames() const { return m_fields; }
    QString fieldName(int column) const { return m_fields.value(column); }
    int fieldColumn(const QString &field) const; // -1 when the list has no such field (any case)
    QVariant fieldValue(int row, const QString &field) const; // invalid when there is no such cell
    QVariant value(int row, int column) const;
    // Changes one value of a row in memory (lists that edit their own rows, not the database).
    void setValue(int row, const QString &field, const QVariant &value);

    // The text a cell shows (and an export writes): dates as dd.MM.yyyy, with the time of day
    // when there is one; NULL as empty.
    QString displayText(int row, int column) const;
    static QString displayText(const QVariant &value);
    bool isInactive(int row) const;

    // The colour rules of the rows; inactive rows are silver unless the window replaces them.
    void setRowColours(const RowColours &colours);
    const RowColours &rowColours() const { return m_colours; }
    // The values the rules look at, for one row.
    RowColours::Values rowValues(int row) const;

    void setColumnAlignment(const QString &field, Qt::Alignment alignment);
    void setColumnTitle(const QString &field, const QString &title);

    // Writes the row with one field changed; false when nothing was written.
    using Writer = std::function<bool(int row, const QString &field, const QString &value)>;
    void setEditableFields(const QStringList &fields, Writer writer);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        QList<QVariant> values;
        QStringList texts;
        std::optional<quint32> colour; // blue-green-red
    };
    void prepareFields(const QStringList &fields);
    void finishRow(int row);
    void recolour();

    QStringList m_fields;
    QHash<QString, int> m_columnOfField; // lower-case field -> column
    QHash<QString, int> m_columnOfSpelling; // field as the statement spells it -> column
    QList<Row> m_rows;
    QHash<QString, Qt::Alignment> m_alignments;
    QList<Qt::Alignment> m_columnAlignments;
    QHash<QString, QString> m_titles;
    QStringList m_editableFields;
    Writer m_writer;
    RowColours m_colours = RowColours::inactiveRows();
    int m_activeColumn = -1;
};
