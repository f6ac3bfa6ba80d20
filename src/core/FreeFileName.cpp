#include "FreeFileName.h"

#include <QFileInfo>

QString FreeFileName::first(const std::function<QString(int)> &pathOfNumber, int from)
{
    for (int n = from;; ++n) {
        // A folder under that name takes the number too: nothing can be saved there.
        QString path = pathOfNumber(n);
        if (!QFileInfo::exists(path))
            return path;
    }
}
