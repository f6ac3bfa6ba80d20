#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The colours of a list's rows, stated once by the window and used by its grid and its
// export alike. A rule looks at one field of the row: it applies when the field equals a
// value, or when a test says so. Rules are checked in the order they were added and the last
// one that applies wins. Colours are 24-bit blue-green-red values, as the system states them
// (12829635 is the grey C3C3C3); an export may use a fill of its own for a rule, or none.
class RowColours
{
public:
    using Test = std::function<bool(const QVariant &value)>;
    using Values = std::function<QVariant(const QString &field)>;

    static constexpr quint32 silverBgr = 0xC0C0C0;       // inactive rows in the grid
    static constexpr quint32 inactiveFillBgr = 12829635; // inactive rows in a workbook (C3C3C3)
    static constexpr quint32 noFill = 0xFFFFFFFFu;       // an export fill meaning "leave white"

    RowColours &add(const QString &field, const QVariant &equals, quint32 bgr);
    RowColours &addIf(const QString &field, Test test, quint32 bgr);
    // The same, with a different fill in the workbook (noFill: no fill there). addIf takes a test.
    RowColours &add(const QString &field, const QVariant &equals, quint32 bgr, quint32 exportBgr);
    RowColours &addIf(const QString &field, Test test, quint32 bgr, quint32 exportBgr);

    // The rule every list starts with: isActive = 0 gives silver in the grid, C3C3C3 in the
    // workbook.
    static RowColours inactiveRows();

    bool isEmpty() const { return m_rules.isEmpty(); }
    void clear() { m_rules.clear(); }
    QStringList fields() const;

    // The colour of a row in the grid and in a workbook; empty when no rule applies.
    std::optional<quint32> gridBgr(const Values &values) const;
    std::optional<quint32> exportBgr(const Values &values) const;

    static QColor toColor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

private:
    struct Rule
    {
        QString field;
        Test test;
        quint32 bgr;
        quint32 exportBgr;
    };
    const Rule *lastMatch(const Values &values) const;

    QList<Rule> m_rules;
};
