#pragma once

#include <QString>
#include <QUrl>

class TDataSC;

// The centre's web addresses: its website, and the file server (the host of the Internet
// database profile) with the help pages, the user instruction and the methodology files.
class WebAddresses
{
public:
    static QUrl website();
    static QString fileServer(const TDataSC &dataModule); // "http://host:port", no trailing "/"
    static QUrl onlineHelp(const TDataSC &dataModule);
    static QUrl instruction(const TDataSC &dataModule);
    // The address of a methodology file as the centre writes it: the folder, a backslash and the
    // file name as stored (blanks and Cyrillic letters are left to the browser).
    static QString methodologyAddress(const TDataSC &dataModule, const QString &bodyFile);
    // The same address as the browser reads it: the backslash is a path separator there.
    static QUrl methodologyFile(const TDataSC &dataModule, const QString &bodyFile);
};
