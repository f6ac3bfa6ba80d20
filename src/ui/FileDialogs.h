#pragma once

#include <QString>

class QWidget;

// Every file the user picks in a dialog is asked for here. The program shows QFileDialog; tests
// install a chooser that answers as the test says, so no test drives a real file dialog.
class FileChooser
{
public:
    struct Request
    {
        QString caption;
        QString folder;
        QString filter;
        QString objectName;
    };
    virtual ~FileChooser() = default;
    // The chosen file's full path, or an empty string when the user cancels.
    virtual QString openFile(QWidget *parent, const Request &request) = 0;
};

namespace FileDialogs {

// Asks for an existing file to open.
QString openFile(QWidget *parent, const FileChooser::Request &request);

// Installs a chooser (not owned); nullptr returns to the file dialog.
void setChooser(FileChooser *chooser);

}
