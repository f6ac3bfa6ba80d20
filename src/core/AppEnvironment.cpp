#include "AppEnvironment.h"

#include "PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString s_baseDir;   // set by a test
QString s_chosenDir; // chosen at start-up
QDate s_today;

QString withSeparator(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString ownFolderIn(const QString &parent)
{
    return withSeparator(QDir(parent).filePath(QString::fromUtf16(AppEnvironment::outputFolderName)));
}

// A folder is usable when it exists or can be made (for the user alone), and a file can really
// be written in it: the permission bits alone say nothing for root, a read-only mount or a full
// disk.
bool usable(const QString &dir)
{
    if (!PrivateFiles::makePath(dir, dir) || !QFileInfo(dir).isDir())
        return false;
    QTemporaryFile probe(dir + QStringLiteral(".kevran-XXXXXX"));
    return probe.open();
}

QString documentsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
}

QString AppEnvironment::baseDir()
{
    if (!s_baseDir.isEmpty())
        return withSeparator(s_baseDir);
    if (s_chosenDir.isEmpty()) {
        const QString documents = documentsDir();
        return documents.isEmpty() ? ownFolderIn(QDir::homePath()) : ownFolderIn(documents);
    }
    // The user may have removed the folder while the program runs: the output folders are made
    // one level deep, so their parent has to be there.
    if (!QFileInfo(s_chosenDir).isDir())
        PrivateFiles::makePath(s_chosenDir, s_chosenDir);
    return s_chosenDir;
}

void AppEnvironment::setBaseDir(const QString &dir)
{
    s_baseDir = dir;
}

AppEnvironment::BaseDirChoice AppEnvironment::chooseBaseDir(const QString &documentsDir, const QString &homeDir,
                                                            const QString &tempDir)
{
    BaseDirChoice choice;
    const QString documents = documentsDir.isEmpty() ? QString() : ownFolderIn(documentsDir);
    if (!documents.isEmpty() && usable(documents)) {
        choice.dir = documents;
        return choice;
    }
    const QString why = documentsDir.isEmpty()
        ? QStringLiteral("В системе не задана папка документов пользователя")
        : QStringLiteral("В папке документов «%1» нельзя создать папку программы или записать в неё файл")
              .arg(QDir::toNativeSeparators(documentsDir));
    for (const QString &parent : {homeDir, tempDir}) {
        if (parent.isEmpty())
            continue;
        const QString dir = ownFolderIn(parent);
        if (usable(dir)) {
            choice.dir = dir;
            choice.notice = why + QStringLiteral(".\r\n\r\nСписки, карточки регистрации, дипломы и другие файлы программы "
                                                 "будут сохраняться в папку\r\n%1")
                                      .arg(QDir::toNativeSeparators(dir));
            return choice;
        }
    }
    choice.notice = why + QStringLiteral(", и ни в домашней, ни во временной папке это тоже не удалось.\r\n\r\n"
                                         "Работать с базой данных можно, но сохранить списки и другие файлы программа "
                                         "не сможет, пока папка документов недоступна для записи.");
    return choice;
}

QString AppEnvironment::prepareBaseDir()
{
    const BaseDirChoice choice = chooseBaseDir(documentsDir(), QDir::homePath(), QDir::tempPath());
    s_chosenDir = choice.dir;
    // An older version made its folders readable by every user of the machine.
    if (!choice.dir.isEmpty())
        PrivateFiles::tightenFolders(choice.dir);
    return choice.notice;
}

QString AppEnvironment::programDir()
{
    return withSeparator(QCoreApplication::applicationDirPath());
}

QDate AppEnvironment::today()
{
    return s_today.isValid() ? s_today : QDate::currentDate();
}

void AppEnvironment::setToday(const QDate &date)
{
    s_today = date;
}
