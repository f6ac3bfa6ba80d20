#pragma once

#include <QIdentityProxyModel>
#include <QStringList>
#include <functional>

class GridModel;

// Lets a list grid edit some of its fields in place. The list itself is a read-only query
// result, so a confirmed edit is handed to the window, which writes the row and re-reads.
class InPlaceEditModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // Writes the row with one field changed; returns false when nothing was written.
    using Writer = std::function<bool(int row, const QString &field, const QString &value)>;

    InPlaceEditModel(GridModel *source, const QStringList &editableFields, Writer writer, QObject *parent);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QString fieldOf(const QModelIndex &index) const;

    GridModel *m_source;
    QStringList m_editable;
    Writer m_writer;
};
