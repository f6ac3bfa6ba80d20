#pragma once

#include "export/SheetExporter.h"

#include <QString>

class QLabel;
class QProgressBar;

// The export command of a list window: ensures the folder, builds and saves the sheet while
// the window's progress bar and status label show how far it got, tells the user where the file
// is and hands it to the desktop.
class ExportRunner
{
public:
    static constexpr const char *saveErrorText =
        "Ошибка записи в MS Excel.\n\rСкорее всего у Вас не лицензионная версия MS Excel.\n\r"
        "РЕКОМЕНДАЦИЯ:\n\rПеред экспортом данных откройте MS Excel и создайте пустой лист.";

    // Either may be null; the label is the status shown inside the bar ("Lb", "ProgressBar1").
    ExportRunner(QProgressBar *progressBar, QLabel *statusLabel);

    // true when the file was saved; savedPath() then names it.
    bool run(const SheetLayout &layout, const QList<SheetRow> &rows);
    bool run(const SheetLayout &layout, int expected, const SheetExporter::RowSource &next);

    const QString &savedPath() const { return m_savedPath; }

    // The save error: the system's text, the reason and the file's path.
    static QString saveFailureText(const QString &path, const QString &reason);
    // "Не удалось создать папку \"<full path>\"": a folder beside the executable or a full path.
    static QString folderErrorText(const QString &folder);

private:
    QProgressBar *m_progressBar;
    QLabel *m_statusLabel;
    QString m_savedPath;
};
