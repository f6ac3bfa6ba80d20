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
    // The file name is taken as stored: blanks and Cyrillic letters are left to the browser.
    static QUrl methodologyFile(const TDataSC &dataModule, const QString &bodyFile);
};
