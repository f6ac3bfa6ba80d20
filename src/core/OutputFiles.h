#pragma once

#include <QString>

// Small helpers shared by many windows. The data module offers them under the same names.
namespace Helpers {

// Trims, lower-cases Latin A-Z only, upper-cases the first character and the one after the
// first hyphen.
QString my_ucfirst(const QString &inSTR);

// lengthPSWD + 1 capital letters from "A" to "Y"; empty for a negative length.
QString generatePassword(int lengthPSWD);

// The spreadsheet name of a cell ("AA5"), for columns 1 to 702; empty outside them.
QString RefToCell(int RowID, int ColID);

// Creates the folder of that name in the base folder (AppEnvironment::baseDir) unless it
// exists, for the user alone (PrivateFiles); false when it could not be created.
bool DirectoryCreate(const QString &DirectoryName);

// A text made safe as one file or folder name: the characters no file system takes
// (\ / : * ? " < > | and control characters) become "_", leading and trailing blanks and dots
// go, and the name is cut to maxBytes of UTF-8 (never inside a character). An empty result is "_".
// Every name part built from database or typed text goes through here.
QString safeFileName(const QString &text, int maxBytes = 180);

}
