#pragma once

#include <QHash>
#include <QColor>
#include <QSqlQueryModel>

// The model under every list grid: the rows of one statement, with the look of the list
// answered here rather than painted in the view: silver rows where isActive is 0, the
// alignment of each column, and the display text of dates. Lists that edit some fields in
// place name them; a confirmed edit goes to the window's writer, which stores the row and
// re-reads the list (the result itself is read-only).
class GridModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    static constexpr QRgb silver = 0xC0C0C0;

    explicit GridModel(QObject *parent = nullptr);

    // Takes over an executed query and fetches all its rows.
    void setRows(QSqlQuery &&query);

    int fieldColumn(const QString &field) const; // -1 when the statement has no such field
    QVariant fieldValue(int row, const QString &field) const;
    // The text a cell shows (and an export writes): dates as dd.MM.yyyy, with the time of day
    // when there is one; NULL as empty.
    QString displayText(int row, int column) const;
    bool isInactive(int row) const;

    void setColumnAlignment(const QString &field, Qt::Alignment alignment);
    void setColumnTitle(const QString &field, const QString &title);

    // Writes the row with one field changed; false when nothing was written.
    using Writer = std::function<bool(int row, const QString &field, const QString &value)>;
    void setEditableFields(const QStringList &fields, Writer writer);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString displayText(const QVariant &value);

private:
    QHash<QString, Qt::Alignment> m_alignments;
    // Looked up once per result: record() builds a new record on every call.
    int m_activeColumn = -1;
    QList<Qt::Alignment> m_columnAlignments;
    QHash<QString, QString> m_titles;
    QStringList m_editableFields;
    Writer m_writer;
};
