/*
 * Sends every open-file request through one chooser pointer, which starts at the dialog-backed
 * chooser; setChooser swaps it, and null restores the dialog.
 */
#include "FileDialogs.h"

#include <QFileDialog>

namespace {

class DialogChooser : public FileChooser
{
public:
    QString openFile(QWidget *parent, const Request &request) override
    {
        QFileDialog dialog(parent, request.caption, request.folder, request.filter);
        dialog.setObjectName(request.objectName);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Cancelling, or accepting with nothing selected, gives an empty path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

DialogChooser s_dialog;
FileChooser *s_chooser = &s_dialog;

} // namespace

QString FileDialogs::openFile(QWidget *parent, const FileChooser::Request &request)
{
    return s_chooser->openFile(parent, request);
}

void FileDialogs::setChooser(FileChooser *chooser)
{
    s_chooser = chooser ? chooser : &s_dialog;
}
