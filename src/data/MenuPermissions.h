#pragma once

#include <QStringList>

class TDataSC;

// The menu items that the permission table switches off for the coordinator role.
namespace MenuPermissions {
QStringList forbiddenItems(TDataSC &dataModule);
}
