/*
 * Builds an ordered list of colour rules and looks up the rule that applies to a row. The
 * three-argument forms give the export the same colour as the grid. `lastMatch` scans from the
 * newest rule backward, so the last matching rule decides both `gridBgr` and `exportBgr`.
 */
#include "RowColours.h"

namespace {

RowColours::Test equalTo(const QVariant &expected)
{
    // NULL equals only NULL. Two values that both convert to numbers compare as numbers, so an int
    // 0 matches a double 0.0 and the text "1" matches 1. Anything else compares as text.
    return [expected](const QVariant &value) {
        if (value.isNull())
            return expected.isNull();
        if (expected.isNull())
            return false;
        // Numbers arrive as int, qlonglong or double depending on the column; compare as text
        // only when one side is not a number.
        bool leftNumber = false;
        bool rightNumber = false;
        const double left = value.toDouble(&leftNumber);
        const double right = expected.toDouble(&rightNumber);
        if (leftNumber && rightNumber)
            return left == right;
        return value.toString() == expected.toString();
    };
}

} // namespace

RowColours &RowColours::add(const QString &field, const QVariant &equals, quint32 bgr)
{
    return addIf(field, equalTo(equals), bgr, bgr);
}

RowColours &RowColours::addIf(const QString &field, Test test, quint32 bgr)
{
    return addIf(field, std::move(test), bgr, bgr);
}

RowColours &RowColours::add(const QString &field, const QVariant &equals, quint32 bgr, quint32 exportBgr)
{
    return addIf(field, equalTo(equals), bgr, exportBgr);
}

RowColours &RowColours::addIf(const QString &field, Test test, quint32 bgr, quint32 exportBgr)
{
    m_rules.append(Rule{field, std::move(test), bgr, exportBgr});
    return *this;
}

RowColours RowColours::inactiveRows()
{
    RowColours colours;
    // The expected value 0 is compared as a number, so an isActive of 0 in an int, qlonglong or
    // double column all match.
    colours.add(QStringLiteral("isActive"), 0, silverBgr, inactiveFillBgr);
    return colours;
}

QStringList RowColours::fields() const
{
    QStringList names;
    for (const Rule &rule : m_rules) {
        if (!names.contains(rule.field, Qt::CaseInsensitive))
            names << rule.field;
    }
    return names;
}

const RowColours::Rule *RowColours::lastMatch(const Values &values) const
{
    // Walking backward, the first rule that passes is the newest one that applies.
    for (auto it = m_rules.crbegin(); it != m_rules.crend(); ++it) {
        const QVariant value = values(it->field);
        // A list without the field (or a NULL there) is not coloured by a value rule.
        if (!value.isValid())
            continue;
        if (it->test(value))
            return &*it;
    }
    return nullptr;
}

std::optional<quint32> RowColours::gridBgr(const Values &values) const
{
    if (const Rule *rule = lastMatch(values))
        return rule->bgr;
    return std::nullopt;
}

std::optional<quint32> RowColours::exportBgr(const Values &values) const
{
    const Rule *rule = lastMatch(values);
    // A matching rule with `noFill` still hides older rules from the export: the row stays
    // unfilled rather than taking an earlier rule's colour.
    if (!rule || rule->exportBgr == noFill)
        return std::nullopt;
    return rule->exportBgr;
}
