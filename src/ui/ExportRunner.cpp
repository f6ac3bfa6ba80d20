#include "ui/ExportRunner.h"

#include "core/OutputFiles.h"
#include "export/ExportProgress.h"
#include "export/WriteErrors.h"
#include "ui/Desktop.h"
#include "ui/Messages.h"
#include "ui/WidgetProgress.h"

#include <QDir>
#include <QScopeGuard>

ExportRunner::ExportRunner(QProgressBar *progressBar, QLabel *statusLabel)
    : m_progressBar(progressBar), m_statusLabel(statusLabel)
{
}

QString ExportRunner::saveFailureText(const QString &path, const QString &reason)
{
    // The system's own text first, then what really went wrong and where.
    return QString::fromUtf8(saveErrorText) + QStringLiteral("\n\rПричина: ")
        + (reason.isEmpty() ? QStringLiteral("неизвестна") : reason) + QStringLiteral("\n\rФайл: ")
        + QDir::toNativeSeparators(path);
}

QString ExportRunner::folderErrorText(const QString &folder)
{
    return WriteErrors::folderNotMade(folder);
}

bool ExportRunner::run(const SheetLayout &layout, const QList<SheetRow> &rows)
{
    qsizetype next = 0;
    return run(layout, int(rows.size()), [&rows, &next](SheetRow &row) {
        if (next >= rows.size())
            return false;
        row = rows.at(next++);
        return true;
    });
}

bool ExportRunner::run(const SheetLayout &layout, int expected, const SheetExporter::RowSource &next)
{
    m_savedPath.clear();
    // Folder by folder: a window's folder may have a sub-folder named after its event.
    const QString folder = SheetExporter::safeFolder(layout.folder);
    QString made;
    for (const QString &part : folder.split(QLatin1Char('/'))) {
        made += (made.isEmpty() ? QString() : QStringLiteral("/")) + part;
        if (!OutputFiles::DirectoryCreate(made)) {
            Messages::error(folderErrorText(made));
            return false;
        }
    }

    WidgetProgress progress(m_progressBar, m_statusLabel);
    // A failure while rows are read ends the command through the general handler; the
    // window's bar and label must not stay as they were mid-export.
    auto handOver = qScopeGuard([&progress] { progress.hide(); });

    SheetExporter exporter(layout, &progress);
    exporter.build(expected, next);

    QString path;
    QString error;
    const bool saved = exporter.save(&path, &error);
    if (saved)
        Messages::information(QStringLiteral("Таблица сохранена в файле:\n\r") + path);
    else
        Messages::error(saveFailureText(path, error));

    handOver.dismiss();
    progress.hide();
    if (saved) {
        m_savedPath = path;
        Desktop::openDocument(path);
    }
    return saved;
}
