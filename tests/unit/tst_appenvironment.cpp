#include "PrivateFilesCheck.h"
#include "core/AppEnvironment.h"
#include "core/OutputFiles.h"
#include "core/PrivateFiles.h"
#include "export/SheetExporter.h"
#include "export/Workbook.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Where the output folders go: the user's documents folder, and what happens when it cannot be
// used.
class AppEnvironmentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseBaseDir_data();
    void chooseBaseDir();
    void readOnlyDocumentsFallBackToHome();
    void documentsFolderOfTheDesktopIsUsedAndMadeAgain();
    void programFolderIsTheExecutables();
    void writtenForTheUserAlone();
    void olderFoldersClosedOnStart();
};

namespace {
const QString own = QStringLiteral("АРМ школьного координатора");

// Puts a plain file where a folder would have to be: no user, root included, can make it.
void block(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
}

void AppEnvironmentTest::chooseBaseDir_data()
{
    // What is in the way ("docs", "home", "temp": a file where that folder should be; "docs-own":
    // a file named like the program's folder inside the documents folder; "docs-exists": the documents
    // folder is there, otherwise it is missing), and where files go.
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<bool>("documentsKnown");
    QTest::addColumn<QString>("expected"); // "docs", "home", "temp" or "" (nowhere)
    QTest::addColumn<QString>("noticeHas");

    QTest::newRow("documents folder there") << QStringList{"docs-exists"} << true << "docs" << "";
    QTest::newRow("documents folder missing: made") << QStringList{} << true << "docs" << "";
    QTest::newRow("no documents folder in the system") << QStringList{} << false << "home"
                                                       << "не задана папка документов";
    QTest::newRow("documents path is a file") << QStringList{"docs"} << true << "home" << "нельзя создать папку программы";
    QTest::newRow("program's folder is a file") << QStringList{"docs-own"} << true << "home" << "нельзя создать";
    QTest::newRow("home blocked too") << QStringList{"docs", "home"} << true << "temp" << "будут сохраняться в папку";
    QTest::newRow("nowhere to write") << QStringList{"docs", "home", "temp"} << true << ""
                                      << "не сможет, пока папка документов недоступна";
}

void AppEnvironmentTest::chooseBaseDir()
{
    QFETCH(QStringList, blocked);
    QFETCH(bool, documentsKnown);
    QFETCH(QString, expected);
    QFETCH(QString, noticeHas);

    QTemporaryDir scratch;
    const QString docs = scratch.filePath(QStringLiteral("Документы"));
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString temp = scratch.filePath(QStringLiteral("tmp"));
    if (blocked.contains(QStringLiteral("docs-exists")))
        QVERIFY(QDir().mkpath(docs));
    if (blocked.contains(QStringLiteral("docs")))
        block(docs);
    if (blocked.contains(QStringLiteral("docs-own")))
        block(docs + QLatin1Char('/') + own);
    if (blocked.contains(QStringLiteral("home")))
        block(home);
    if (blocked.contains(QStringLiteral("temp")))
        block(temp);

    const AppEnvironment::BaseDirChoice choice
        = AppEnvironment::chooseBaseDir(documentsKnown ? docs : QString(), home, temp);
    const QHash<QString, QString> parents = {{"docs", docs}, {"home", home}, {"temp", temp}};
    if (expected.isEmpty()) {
        QVERIFY(choice.dir.isEmpty());
    } else {
        QCOMPARE(choice.dir, parents.value(expected) + QLatin1Char('/') + own + QLatin1Char('/'));
        QVERIFY(QFileInfo(choice.dir).isDir());
    }
    if (noticeHas.isEmpty()) {
        QVERIFY2(choice.notice.isEmpty(), qPrintable(choice.notice));
    } else {
        QVERIFY2(choice.notice.contains(noticeHas), qPrintable(choice.notice));
        // The user is told the full path of the folder the files go to.
        if (!expected.isEmpty())
            QVERIFY2(choice.notice.contains(QDir::toNativeSeparators(choice.dir)), qPrintable(choice.notice));
    }
    // The probe file written to test the folder is not left behind.
    if (!choice.dir.isEmpty())
        QCOMPARE(QDir(choice.dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

void AppEnvironmentTest::readOnlyDocumentsFallBackToHome()
{
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders; the blocked rows of chooseBaseDir cover the fallback");
    QTemporaryDir scratch;
    const QString docs = scratch.filePath(QStringLiteral("Документы"));
    QVERIFY(QDir().mkpath(docs));
    QVERIFY(QFile::setPermissions(docs, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(docs, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    const auto choice = AppEnvironment::chooseBaseDir(docs, scratch.filePath(QStringLiteral("home")), QString());
    QCOMPARE(choice.dir, scratch.filePath(QStringLiteral("home/")) + own + QLatin1Char('/'));
    QVERIFY(choice.notice.contains(QStringLiteral("нельзя создать папку программы")));
}

void AppEnvironmentTest::documentsFolderOfTheDesktopIsUsedAndMadeAgain()
{
    // A user whose desktop names the documents folder in Russian, as xdg-user-dirs does.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b\"\n");
    dirs.close();

    const QString expected = home.filePath(QStringLiteral("Документы/")) + own + QLatin1Char('/');
    QCOMPARE(AppEnvironment::prepareBaseDir(), QString());
    QCOMPARE(AppEnvironment::baseDir(), expected);
    QVERIFY(QFileInfo(expected).isDir());

    // An output folder is made inside it, even after the user removed the program's folder.
    QVERIFY(QDir(expected).removeRecursively());
    QVERIFY(OutputFiles::DirectoryCreate(QStringLiteral("Списки")));
    QVERIFY(QFileInfo(expected + QStringLiteral("Списки")).isDir());

    // A folder set by a test wins over the chosen one.
    AppEnvironment::setBaseDir(home.filePath(QStringLiteral("other")));
    QCOMPARE(AppEnvironment::baseDir(), home.filePath(QStringLiteral("other/")));
    AppEnvironment::setBaseDir({});
    QCOMPARE(AppEnvironment::baseDir(), expected);
}

void AppEnvironmentTest::programFolderIsTheExecutables()
{
    QCOMPARE(AppEnvironment::programDir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // Output goes to the documents folder, not beside the executable.
    QVERIFY(AppEnvironment::baseDir() != AppEnvironment::programDir());
}

void AppEnvironmentTest::writtenForTheUserAlone()
{
    // Under umask 000 a file would come out 0666 and a folder 0777: readable, and writable, by
    // every user of the machine. Each way the program writes under its folder gives 0600/0700.
    using PrivateFilesCheck::mode;
    const PrivateFilesCheck::OpenUmask openUmask;
    QTemporaryDir scratch;
    const QString base = scratch.filePath(QStringLiteral("Документы/") + own);
    QVERIFY(PrivateFiles::makePath(base, base));
    QCOMPARE(mode(base), 0700);
    QVERIFY(mode(QFileInfo(base).path()) != 0700); // the documents folder itself is not ours
    AppEnvironment::setBaseDir(base);
    const auto restore = qScopeGuard([] { AppEnvironment::setBaseDir({}); });

    // An output folder, new or left open by an older version.
    QVERIFY(OutputFiles::DirectoryCreate(QStringLiteral("Списки")));
    QCOMPARE(mode(base + QStringLiteral("/Списки")), 0700);
    QVERIFY(QDir().mkdir(base + QStringLiteral("/Старая"), QFileDevice::Permissions(0x7777)));
    QCOMPARE(mode(base + QStringLiteral("/Старая")), 0777);
    QVERIFY(OutputFiles::DirectoryCreate(QStringLiteral("Старая")));
    QCOMPARE(mode(base + QStringLiteral("/Старая")), 0700);

    // A file opened new, a workbook written by the library, a list saved by the exporter.
    QFile card(base + QStringLiteral("/Списки/карточка.txt"));
    QVERIFY(PrivateFiles::openNew(card));
    card.write("пароль");
    card.close();
    QCOMPARE(mode(card.fileName()), 0600);
    QFile again(card.fileName());
    QVERIFY(!PrivateFiles::openNew(again)); // a card is never written over
    Workbook book;
    book.setCell(1, 1, QStringLiteral("СНИЛС"));
    QVERIFY(book.save(base + QStringLiteral("/Списки/книга.xlsx")));
    QCOMPARE(mode(base + QStringLiteral("/Списки/книга.xlsx")), 0600);
    SheetLayout layout;
    layout.folder = QStringLiteral("Списки");
    layout.filePrefix = QStringLiteral("Список_");
    SheetExporter exporter(layout);
    exporter.build(0, [](SheetRow &) { return false; });
    QString saved;
    QString error;
    QVERIFY2(exporter.save(&saved, &error), qPrintable(error));
    QCOMPARE(mode(saved), 0600);
    // A file another means wrote is closed after it.
    QFile loose(base + QStringLiteral("/Списки/картинка.bmp"));
    QVERIFY(loose.open(QIODevice::WriteOnly));
    loose.close();
    QCOMPARE(mode(loose.fileName()), 0666);
    QVERIFY(PrivateFiles::restrict(loose.fileName()));
    QCOMPARE(mode(loose.fileName()), 0600);
}

void AppEnvironmentTest::olderFoldersClosedOnStart()
{
    // The program's folder and its folders as an older version left them: open to every user.
    using PrivateFilesCheck::mode;
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".config"))));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    dirs.close();
    const QString base = home.filePath(QStringLiteral("Documents/")) + own;
    const QStringList folders = {base, base + QStringLiteral("/Дипломы"), base + QStringLiteral("/Дипломы/Олимпиада"),
                                 base + QStringLiteral("/.скрытая")};
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Documents"))));
    QVERIFY(QFile::setPermissions(home.filePath(QStringLiteral("Documents")), QFileDevice::Permissions(0x7755)));
    {
        const PrivateFilesCheck::OpenUmask openUmask;
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(folder));
    }
    // A link to a folder outside, which is not ours to change.
    const QString outside = home.filePath(QStringLiteral("общая"));
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(QFile::setPermissions(outside, QFileDevice::Permissions(0x7755)));
    QVERIFY(QFile::link(outside, base + QStringLiteral("/Дипломы/ссылка")));
    for (const QString &folder : folders)
        QCOMPARE(mode(folder), 0777);

    QCOMPARE(AppEnvironment::prepareBaseDir(), QString());
    for (const QString &folder : folders)
        QVERIFY2(mode(folder) == 0700, qPrintable(folder));
    QCOMPARE(mode(outside), 0755);
    QCOMPARE(mode(home.filePath(QStringLiteral("Documents"))), 0755); // the user's own, left as it was
}

QTEST_GUILESS_MAIN(AppEnvironmentTest)
#include "tst_appenvironment.moc"
