#include "GridModel.h"

#include <QBrush>
#include <QDateTime>
#include <QFont>
#include <QSqlQuery>
#include <QSqlRecord>

GridModel::GridModel(QObject *parent)
    : QSqlQueryModel(parent)
{
}

void GridModel::setRows(QSqlQuery &&query)
{
    setQuery(std::move(query));
    while (canFetchMore())
        fetchMore();
    const QSqlRecord fields = record();
    m_activeColumn = fields.indexOf(QStringLiteral("isActive"));
    m_columnAlignments.clear();
    for (int column = 0; column < fields.count(); ++column)
        m_columnAlignments << m_alignments.value(fields.fieldName(column).toLower(), Qt::AlignLeft);
}

int GridModel::fieldColumn(const QString &field) const
{
    return record().indexOf(field);
}

QVariant GridModel::fieldValue(int row, const QString &field) const
{
    const int column = fieldColumn(field);
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    return QSqlQueryModel::data(index(row, column), Qt::DisplayRole);
}

bool GridModel::isInactive(int row) const
{
    if (m_activeColumn < 0)
        return false;
    const QVariant active = QSqlQueryModel::data(index(row, m_activeColumn), Qt::DisplayRole);
    return !active.isNull() && active.toInt() == 0;
}

QString GridModel::displayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (dateTime.time() == QTime(0, 0))
            return dateTime.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dateTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    default:
        return value.toString();
    }
}

QString GridModel::displayText(int row, int column) const
{
    return displayText(QSqlQueryModel::data(index(row, column), Qt::DisplayRole));
}

void GridModel::setColumnAlignment(const QString &field, Qt::Alignment alignment)
{
    m_alignments.insert(field.toLower(), alignment);
    const int column = fieldColumn(field);
    if (column >= 0 && column < m_columnAlignments.size())
        m_columnAlignments[column] = alignment;
}

void GridModel::setColumnTitle(const QString &field, const QString &title)
{
    m_titles.insert(field.toLower(), title);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::BackgroundRole:
        if (isInactive(index.row()))
            return QBrush(QColor(silver));
        return {};
    case Qt::TextAlignmentRole:
        return int(m_columnAlignments.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return QSqlQueryModel::data(index, role);
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const QString field = record().fieldName(section).toLower();
        if (role == Qt::DisplayRole && m_titles.contains(field))
            return m_titles.value(field);
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    return QSqlQueryModel::headerData(section, orientation, role);
}

void GridModel::setEditableFields(const QStringList &fields, Writer writer)
{
    m_editableFields = fields;
    m_writer = std::move(writer);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSqlQueryModel::flags(index);
    if (index.isValid() && m_editableFields.contains(record().fieldName(index.column())))
        result |= Qt::ItemIsEditable;
    return result;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_writer)
        return false;
    const QString field = record().fieldName(index.column());
    if (!m_editableFields.contains(field))
        return false;
    if (value.toString() == fieldValue(index.row(), field).toString())
        return true;
    return m_writer(index.row(), field, value.toString());
}
