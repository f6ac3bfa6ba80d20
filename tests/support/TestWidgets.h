#pragma once

#include <QString>
#include <QWidget>

// The widget of that objectName (a name the window gives, such as "BitBtn2") under w. A test
// that names a widget the window lacks stops here, with the name, instead of crashing later.
template<class T>
T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}
