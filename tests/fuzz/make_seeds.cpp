#include "HostileWorkbooks.h"
#include "export/Workbook.h"

#include <QString>

// Writes a few small workbooks as the fuzzer's first corpus: real ones from the workbook writer,
// and small kinds of the hostile markup the reader refuses (entities, deep nesting, crowded
// elements, column ranges over the whole sheet, namespaces), so that the fuzzer starts at
// those limits.
int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Workbook plain;
    plain.setCell(1, 1, QStringLiteral("ФИО"));
    plain.setCell(2, 1, QStringLiteral("Иванов"));
    plain.setCell(2, 2, QStringLiteral("5"));
    Workbook styled;
    styled.merge(SheetRange::parse("A1:C1"));
    styled.setCell(1, 1, QStringLiteral("Заголовок\n\r_x0041_"));
    styled.setBold(SheetRange::parse("A1:C2"));
    styled.setFillBgr(SheetRange::parse("A2:C2"), 12829635);
    styled.setThinBorders(SheetRange::parse("A1:C3"));
    styled.setOrientation(SheetRange::parse("B3"), 90);
    styled.setFontColorIndex(SheetRange::parse("C3"), 3);
    styled.setColumnWidth(2, 40);
    styled.setRowHeight(2, 40);
    styled.select(SheetRange::parse("A2"));
    const bool ok = plain.save(folder + QStringLiteral("/plain.xlsx"))
        && styled.save(folder + QStringLiteral("/styled.xlsx"))
        && Workbook().save(folder + QStringLiteral("/empty.xlsx"));
    const auto seed = [&folder](const char *name) { return folder + QLatin1Char('/') + QLatin1String(name); };
    const bool hostile = HostileWorkbooks::entityExpansion(seed("entity.xlsx"), 20, 100, 4)
        && HostileWorkbooks::deepNesting(seed("deep.xlsx"), 2000)
        && HostileWorkbooks::manyAttributes(seed("attributes.xlsx"), 400)
        && HostileWorkbooks::manyColumnRanges(seed("columns.xlsx"), 300)
        && HostileWorkbooks::manyNamespaces(seed("namespaces.xlsx"), 20, 8, 0)
        && HostileWorkbooks::longList(seed("list.xlsx"), 30);
    return ok && hostile ? 0 : 1;
}
