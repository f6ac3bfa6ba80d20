#pragma once

#include <QString>

// The program's output files: the folders made in the base folder (AppEnvironment::baseDir) and
// the names of the files written into them.
namespace OutputFiles {

// Creates the folder of that name in the base folder (AppEnvironment::baseDir) unless it
// exists, for the user alone (PrivateFiles); false when it could not be created.
bool DirectoryCreate(const QString &DirectoryName);

// A text made safe as one file or folder name: the characters no file system takes
// (\ / : * ? " < > | and control characters) become "_", leading and trailing blanks and dots
// go, and the name is cut to maxBytes of UTF-8 (never inside a character). An empty result is "_".
// Every name part built from database or typed text goes through here.
QString safeFileName(const QString &text, int maxBytes = 180);

}
