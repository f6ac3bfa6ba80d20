#pragma once

#include <QString>

// The case of the names people type: surnames, first names and patronymics go through here
// before they are stored or printed.
namespace NameCase {

// Trims, lower-cases Latin A-Z only, upper-cases the first character and the one after the
// first hyphen.
QString my_ucfirst(const QString &inSTR);

}
