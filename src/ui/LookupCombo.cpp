/*
 * Fills a combo box from a named statement and keeps the chosen row, by its key field, across
 * reloads. reload reads every column of the result into a GridModel and can put an "all" row with
 * key 0 first. It then shows the display field and restores the previous key, falling back to the
 * first row. The box's width comes from the display texts cut to shownLetters, and chosen fires
 * when the user activates an item and after every key release.
 */
#include "LookupCombo.h"

#include "GridModel.h"
#include "Widgets.h"
#include "data/AUnitDataSC.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSqlRecord>

LookupCombo::LookupCombo(TDataSC &dataModule, const QString &statementName, const QString &keyField,
                         const QString &displayField, QWidget *parent)
    : QComboBox(parent), m_dataModule(dataModule), m_statement(dataModule, statementName),
      m_keyField(keyField), m_displayField(displayField), m_rows(new GridModel(this))
{
    m_rows->setRowColours(RowColours());
    setModel(m_rows);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Only a choice made by the user emits chosen; the setCurrentIndex calls in reload do not.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT chosen(); });
}

bool LookupCombo::event(QEvent *event)
{
    if (event->type() == QEvent::Polish && accessibleName().isEmpty())
        Widgets::labelOf(this);
    return QComboBox::event(event);
}

void LookupCombo::setAllRow(const QString &text)
{
    // The row itself is added on the next reload.
    m_allText = text;
    m_hasAllRow = true;
}

void LookupCombo::setEmptyNote(const QString &note)
{
    m_emptyNote = note;
    // The note is the placeholder while no item is current, the tooltip of an empty list, and a
    // width source in minimumSizeHint.
    setPlaceholderText(note);
}

void LookupCombo::reload()
{
    // The key is read before the statement is reopened, so the same row can be chosen again
    // afterwards.
    const QVariant chosenKey = currentKey();
    m_statement.close();
    for (const QString &name : m_statement.parameterNames()) {
        if (name.compare(QLatin1String("schoolID"), Qt::CaseInsensitive) == 0)
            m_statement.bind(name, m_dataModule.schoolID);
    }
    if (m_binder)
        m_binder(m_statement);
    m_statement.open();

    const QSqlRecord record = m_statement.query().record();
    QStringList fields;
    for (int column = 0; column < record.count(); ++column)
        fields << record.fieldName(column);
    QList<QList<QVariant>> values;
    // The "all" row holds only key 0 and its text, and its other columns stay null. If the result
    // has no key or display field, that cell is simply not set.
    if (m_hasAllRow) {
        QList<QVariant> all(fields.size());
        const int key = int(fields.indexOf(m_keyField));
        const int display = int(fields.indexOf(m_displayField));
        if (key >= 0)
            all[key] = 0;
        if (display >= 0)
            all[display] = m_allText;
        values << all;
    }
    for (; !m_statement.eof(); m_statement.next()) {
        QList<QVariant> row;
        row.reserve(fields.size());
        for (const QString &field : std::as_const(fields))
            row << m_statement.value(field);
        values << row;
    }
    m_statement.close();

    // Every display text, including the "all" row's, cut to shownLetters characters with
    // duplicates dropped, for minimumSizeHint.
    m_widestTexts.clear();
    const int display = int(fields.indexOf(m_displayField));
    if (display >= 0) {
        for (const QList<QVariant> &row : std::as_const(values))
            m_widestTexts << row.at(display).toString().left(shownLetters);
        m_widestTexts.removeDuplicates();
    }
    // Signals stay blocked until the function returns, so a reload emits no index-change signals
    // for the model refill or the new current row.
    const QSignalBlocker quiet(this);
    m_rows->setRows(fields, std::move(values));
    updateGeometry();
    // Falls back to column 0 when the display field is missing from the result.
    setModelColumn(std::max(0, m_rows->fieldColumn(m_displayField)));
    // An empty result leaves nothing current, so the placeholder shows and the tooltip gives the
    // empty note.
    if (m_rows->rowCount() == 0) {
        setCurrentIndex(-1);
        setToolTip(m_emptyNote);
        return;
    }
    // The previous key wins if it is still present. Otherwise the first row is chosen, which is
    // the "all" row when one is set.
    if (!chosenKey.isValid() || !setCurrentKey(chosenKey))
        setCurrentIndex(0);
}

QVariant LookupCombo::currentKey() const
{
    return currentField(m_keyField);
}

QVariant LookupCombo::currentField(const QString &field) const
{
    if (currentIndex() < 0)
        return {};
    return m_rows->fieldValue(currentIndex(), field);
}

bool LookupCombo::setCurrentKey(const QVariant &key)
{
    return setCurrentWhere(m_keyField, key);
}

// Values are compared as strings, so a key 12 matches a cell holding "12". The first match wins;
// false leaves the current index unchanged.
bool LookupCombo::setCurrentWhere(const QString &field, const QVariant &value)
{
    const int column = m_rows->fieldColumn(field);
    if (column < 0 || !value.isValid())
        return false;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        if (m_rows->value(row, column).toString() == value.toString()) {
            setCurrentIndex(row);
            return true;
        }
    }
    return false;
}

// The width comes from the widest cut display text, or from the empty note while the box has no
// items, turned into a full combo width by the style. It is never narrower than the base hint, and
// the height is unchanged.
QSize LookupCombo::minimumSizeHint() const
{
    QSize size = QComboBox::minimumSizeHint();
    int widest = 0;
    const QFontMetrics metrics = fontMetrics();
    for (const QString &text : m_widestTexts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    if (!m_emptyNote.isEmpty() && count() == 0)
        widest = std::max(widest, metrics.horizontalAdvance(m_emptyNote.left(shownLetters)));
    if (widest > 0) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QSize contents(widest, metrics.height());
        size.setWidth(std::max(size.width(), style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this).width()));
    }
    return size;
}

QSize LookupCombo::sizeHint() const
{
    return QComboBox::sizeHint().expandedTo(minimumSizeHint());
}

// chosen fires on every key release, even one that changed nothing, because arrow keys can change
// the current item.
void LookupCombo::keyReleaseEvent(QKeyEvent *event)
{
    QComboBox::keyReleaseEvent(event);
    Q_EMIT chosen();
}
