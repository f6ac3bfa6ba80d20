/*
 * A proxy that keeps the source grid's rows and columns unchanged, marks only the listed fields
 * editable, and hands each changed value to the writer.
 */
#include "InPlaceEditModel.h"

#include "ui/GridModel.h"

#include <QSqlRecord>

InPlaceEditModel::InPlaceEditModel(GridModel *source, const QStringList &editableFields, Writer writer,
                                   QObject *parent)
    : QIdentityProxyModel(parent), m_source(source), m_editable(editableFields), m_writer(std::move(writer))
{
    setSourceModel(source);
}

QString InPlaceEditModel::fieldOf(const QModelIndex &index) const
{
    // The proxy keeps the source's column numbers, so a column maps straight to the source
    // record's field name.
    return m_source->record().fieldName(index.column());
}

Qt::ItemFlags InPlaceEditModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QIdentityProxyModel::flags(index);
    if (index.isValid() && m_editable.contains(fieldOf(index)))
        result |= Qt::ItemIsEditable;
    return result;
}

bool InPlaceEditModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_editable.contains(fieldOf(index)))
        return false;
    // An unchanged text counts as saved without calling the writer, so no row is rewritten or
    // re-read for it.
    if (value.toString() == m_source->fieldValue(index.row(), fieldOf(index)).toString())
        return true;
    return m_writer(index.row(), fieldOf(index), value.toString());
}
