#include "MenuPermissions.h"

#include "Statement.h"

QStringList MenuPermissions::forbiddenItems(TDataSC &dataModule)
{
    Statement query(dataModule, QStringLiteral("Permission"));
    query.open();
    QStringList items;
    for (; !query.eof(); query.next()) {
        if (query.intValue(QStringLiteral("permission")) == 0)
            items << query.textValue(QStringLiteral("MenuItem"));
    }
    return items;
}
