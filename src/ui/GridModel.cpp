/*
 * Keeps a list's rows whole in memory. setRows copies a query's result or given values,
 * prepareFields builds the name-to-column lookups and the column alignments, and finishRow makes
 * each row's display texts and background colour once. data() then only hands out those stored
 * texts, colours and alignments. prepareFields has to run before any row is finished, because the
 * colour rules look fields up by name.
 */
#include "GridModel.h"

#include <QBrush>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void GridModel::prepareFields(const QStringList &fields)
{
    m_fields = fields;
    m_columnOfField.clear();
    m_columnOfSpelling.clear();
    m_columnAlignments.clear();
    for (int column = 0; column < m_fields.size(); ++column) {
        const QString key = m_fields.at(column).toLower();
        // With fields id and ID, the key id maps to column 0; column 1 fails the check below, so
        // its spelling is not stored and a lookup of ID also gives 0.
        if (!m_columnOfField.contains(key))
            m_columnOfField.insert(key, column);
        if (m_columnOfField.value(key) == column)
            m_columnOfSpelling.insert(m_fields.at(column), column);
        // Alignments are kept by lower-case field, so one set before a read applies to every later
        // read; left is the default.
        m_columnAlignments << m_alignments.value(key, Qt::AlignLeft);
    }
    // Cached so isInactive needs no lookup per row; it is -1 when there is no isActive field, and
    // value() then gives an invalid variant, so every row counts as active.
    m_activeColumn = fieldColumn(QStringLiteral("isActive"));
}

void GridModel::finishRow(int row)
{
    Row &entry = m_rows[row];
    entry.texts.clear();
    entry.texts.reserve(entry.values.size());
    for (const QVariant &value : std::as_const(entry.values))
        entry.texts << displayText(value);
    // With no rules there is no colour, and the view paints its own background.
    entry.colour = m_colours.isEmpty() ? std::nullopt : m_colours.gridBgr(rowValues(row));
}

void GridModel::setRows(QSqlQuery &&query)
{
    QSqlQuery result = std::move(query);
    beginResetModel();
    const QSqlRecord record = result.record();
    QStringList fields;
    fields.reserve(record.count());
    for (int column = 0; column < record.count(); ++column)
        fields << record.fieldName(column);
    prepareFields(fields);
    m_rows.clear();
    // A failed statement, or one that is not a SELECT, leaves the columns with no rows.
    if (result.isActive() && result.isSelect()) {
        // size() is -1 when the driver cannot tell, so only a known positive count reserves room.
        const int size = result.size();
        if (size > 0)
            m_rows.reserve(size);
        // The statement may have been left on its first row: read from the start.
        const int columns = int(fields.size());
        for (bool more = result.first(); more; more = result.next()) {
            Row &row = m_rows.emplace_back();
            row.values.reserve(columns);
            for (int column = 0; column < columns; ++column)
                row.values << result.value(column);
            // The row is complete before it is finished, so rules that read any of its fields see
            // them.
            finishRow(int(m_rows.size()) - 1);
        }
    }
    // The model holds the values as QVariants, so the result set can be released at once.
    result.finish();
    endResetModel();
}

void GridModel::setRows(const QStringList &fields, QList<QList<QVariant>> rows)
{
    beginResetModel();
    prepareFields(fields);
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QList<QVariant> &values : rows) {
        // Short rows are padded with invalid values and long ones are cut: two fields and a row
        // {1} become {1, invalid}, and the invalid value shows as empty.
        values.resize(fields.size());
        m_rows << Row{std::move(values), {}, std::nullopt};
    }
    for (int row = 0; row < m_rows.size(); ++row)
        finishRow(row);
    endResetModel();
}

void GridModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int GridModel::fieldColumn(const QString &field) const
{
    // The colour rules ask for a field once per row, mostly spelled as the statement spells it:
    // that costs no lower-casing. The first column of any spelling wins either way.
    const auto spelled = m_columnOfSpelling.constFind(field);
    if (spelled != m_columnOfSpelling.constEnd())
        return spelled.value();
    return m_columnOfField.value(field.toLower(), -1);
}

QVariant GridModel::value(int row, int column) const
{
    // Out-of-range indexes, including -1 from fieldColumn, give an invalid QVariant.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).values.at(column);
}

QVariant GridModel::fieldValue(int row, const QString &field) const
{
    return value(row, fieldColumn(field));
}

void GridModel::setValue(int row, const QString &field, const QVariant &newValue)
{
    const int column = fieldColumn(field);
    // An unknown row or field is ignored, and no signal is sent.
    if (row < 0 || row >= m_rows.size() || column < 0)
        return;
    m_rows[row].values[column] = newValue;
    finishRow(row);
    // The whole row is reported, because a new value can change its text and its colour.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

RowColours::Values GridModel::rowValues(int row) const
{
    // The function holds this and the row number, so it can be used only while the model and that
    // row exist.
    return [this, row](const QString &field) { return fieldValue(row, field); };
}

bool GridModel::isInactive(int row) const
{
    const QVariant active = value(row, m_activeColumn);
    // Only a value that is present, not NULL and converts to 0 marks a row inactive; NULL or 1
    // counts as active.
    return active.isValid() && !active.isNull() && active.toInt() == 0;
}

void GridModel::setRowColours(const RowColours &colours)
{
    m_colours = colours;
    recolour();
}

void GridModel::recolour()
{
    // Only the colours are remade, not the texts, so only the background role is reported as
    // changed.
    for (int row = 0; row < m_rows.size(); ++row)
        m_rows[row].colour = m_colours.isEmpty() ? std::nullopt : m_colours.gridBgr(rowValues(row));
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount() - 1), {Qt::BackgroundRole});
}

namespace {

// Writes exactly digits digits from the right end, padding with zeros (7 in 2 digits gives 07);
// higher digits are dropped, which is why dateText keeps the year to 1 through 9999.
void putDigits(QChar *&out, int value, int digits)
{
    for (int d = digits - 1; d >= 0; --d) {
        out[d] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += digits;
}

// dd.MM.yyyy, with " hh:mm:ss" when there is a time: written digit by digit, as a list of
// thousands of dates is shown (a format string is parsed again on every call).
QString dateText(const QDate &date, const QTime *time)
{
    // Invalid dates and years that do not fit four digits fall back to Qt's own formatting.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
        return time ? QDateTime(date, *time).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                    : date.toString(QStringLiteral("dd.MM.yyyy"));
    }
    // Two digits, a dot, two digits, a dot and four digits make 10 characters; a space and
    // hh:mm:ss add 9, making 19.
    QString text(time ? 19 : 10, Qt::Uninitialized);
    QChar *out = text.data();
    putDigits(out, date.day(), 2);
    *out++ = u'.';
    putDigits(out, date.month(), 2);
    *out++ = u'.';
    putDigits(out, date.year(), 4);
    if (time) {
        *out++ = u' ';
        putDigits(out, time->hour(), 2);
        *out++ = u':';
        putDigits(out, time->minute(), 2);
        *out++ = u':';
        putDigits(out, time->second(), 2);
    }
    return text;
}

}

QString GridModel::displayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    // A string is read straight out of the variant; any type not listed goes through
    // QVariant::toString.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(value.constData());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Decimals as the program's locale writes them (a comma in Russian), as every field
        // that takes a score shows it; no group separators inside a score.
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        // Up to 15 significant digits, so 0.1 shows as 0,1 instead of its long binary expansion.
        return locale.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return dateText(value.toDate(), nullptr);
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        const QTime time = dateTime.time();
        // Midnight counts as no time of day, so a date stored as a date-time shows without
        // 00:00:00.
        if (time == QTime(0, 0))
            return dateText(dateTime.date(), nullptr);
        return dateText(dateTime.date(), &time);
    }
    default:
        return value.toString();
    }
}

QString GridModel::displayText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    // The text comes from finishRow, so it always matches what the grid shows.
    return m_rows.at(row).texts.at(column);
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

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.texts.at(index.column());
    case Qt::EditRole:
        // An in-place editor starts from the text the cell shows and hands back text: a number
        // is edited as "12,5", never in a spin box that would drop what it cannot read, and the
        // window's writer reads it (LocalNumber) or refuses it.
        return row.texts.at(index.column());
    case Qt::BackgroundRole:
        if (row.colour)
            return QBrush(RowColours::toColor(*row.colour));
        return {};
    case Qt::TextAlignmentRole:
        // The column's own horizontal alignment, always centred vertically.
        return int(m_columnAlignments.value(index.column(), Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const QString field = fieldName(section);
        switch (role) {
        case Qt::DisplayRole:
            // A title set for the field in any case, otherwise the field's name as the result
            // spells it.
            return m_titles.value(field.toLower(), field);
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void GridModel::setEditableFields(const QStringList &fields, Writer writer)
{
    m_editableFields = fields;
    m_writer = std::move(writer);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Fields match in any case; the writer is not checked here, so setData still refuses an edit
    // when no writer is set.
    if (index.isValid() && m_editableFields.contains(fieldName(index.column()), Qt::CaseInsensitive))
        result |= Qt::ItemIsEditable;
    return result;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_writer)
        return false;
    const QString field = fieldName(index.column());
    if (!m_editableFields.contains(field, Qt::CaseInsensitive))
        return false;
    // Unchanged when the text is the one the cell shows ("12.5" over a shown "12,5" is a change,
    // which the writer refuses).
    if (value.toString() == displayText(index.row(), index.column()))
        return true;
    // The model changes nothing here: a new text reaches the cells only through what the writer
    // does.
    return m_writer(index.row(), field, value.toString());
}
