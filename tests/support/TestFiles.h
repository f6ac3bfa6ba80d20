#pragma once

#include <QString>
#include <QStringList>

// The file server the "fileserver" test fixture started on loopback.
namespace TestFiles {

bool available();
QString baseUrl();         // "http://127.0.0.1:<port>"
QString root();            // the folder it serves
QStringList requests();    // "GET /path" lines so far, oldest first
int port();

}
