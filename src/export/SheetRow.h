#pragma once

#include <QStringList>
#include <QtGlobal>

#include <optional>

// One record of an exported list: its display texts in the sheet's column order (without the
// running number) and, when the row is coloured, its fill as 24-bit blue-green-red.
struct SheetRow
{
    QStringList values;
    std::optional<quint32> fillBgr;
};
