// The README's map from what a user sees to where it is made: for every menu item, the window
// class it opens, the files that make it, the statements they run and the tests that include
// them. The map is generated here from the menu table and the source tree and compared with the
// README, so it cannot go stale: when it differs, the test fails and writes the map it expects
// beside itself; KEVRAN_UPDATE_MAP=1 writes it into the README instead.

#include "app/MainMenuTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString sourceDir = QStringLiteral(KEVRAN_SOURCE_DIR);
const QString mapBegin = QStringLiteral("<!-- code-map -->\n");
const QString mapEnd = QStringLiteral("<!-- /code-map -->");

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Paths relative to the source root, with '/', sorted.
QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QStringList result;
    QDirIterator it(sourceDir + QLatin1Char('/') + folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(sourceDir).relativeFilePath(it.next());
    result.sort();
    return result;
}

class SourceTree
{
public:
    SourceTree()
    {
        for (const QString &path : filesUnder(QStringLiteral("src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}))
            m_text.insert(path, readText(sourceDir + QLatin1Char('/') + path));
        for (const QString &path : filesUnder(QStringLiteral("src/data/sql"), {QStringLiteral("*.sql")}))
            m_statements << QFileInfo(path).completeBaseName();
        for (const QString &path : filesUnder(QStringLiteral("tests"), {QStringLiteral("*.cpp")}))
            m_tests.insert(path, readText(sourceDir + QLatin1Char('/') + path));
        static const QRegularExpression classDecl(QStringLiteral(R"(^class (T[A-Z]\w*)\b[^;]*$)"),
                                                  QRegularExpression::MultilineOption);
        for (auto it = m_text.cbegin(); it != m_text.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(".h")))
                continue;
            for (const auto &match : classDecl.globalMatch(it.value()))
                m_classHeader.insert(match.captured(1), it.key());
        }
    }

    QString headerOf(const QString &windowClass) const { return m_classHeader.value(windowClass); }

    // The file of the source tree that registers a menu command or handles it in the main window.
    QString handlerOf(const QString &id) const
    {
        const QString registered = QStringLiteral("registerCommand(QStringLiteral(\"%1\")").arg(id);
        const QString handled = QStringLiteral("{QStringLiteral(\"%1\"), &").arg(id);
        for (auto it = m_text.cbegin(); it != m_text.cend(); ++it) {
            if (it.value().contains(registered) || it.value().contains(handled))
                return it.key();
        }
        return {};
    }

    // A header and its source, and every file of a feature folder they include, and so on: the
    // window with its dialogs and the helpers of its subsystem (or of another it borrows from),
    // but not the shared layers every window uses (core, data, ui, export).
    QStringList closure(const QString &header) const
    {
        const QString folder = header.section(QLatin1Char('/'), 0, -2);
        static const QStringList sharedFolders{QStringLiteral("src/core"), QStringLiteral("src/data"),
                                               QStringLiteral("src/ui"), QStringLiteral("src/export"),
                                               QStringLiteral("src/crypto"), QStringLiteral("src/text"),
                                               QStringLiteral("src/mail")};
        QStringList files;
        QStringList pending{header};
        static const QRegularExpression include(QStringLiteral(R"re(^#include "([^"]+)")re"),
                                                QRegularExpression::MultilineOption);
        while (!pending.isEmpty()) {
            const QString file = pending.takeFirst();
            if (files.contains(file) || !m_text.contains(file))
                continue;
            files << file;
            if (file.endsWith(QLatin1String(".h")))
                pending << file.chopped(2) + QStringLiteral(".cpp");
            for (const auto &match : include.globalMatch(m_text.value(file))) {
                QString included = match.captured(1);
                included = included.contains(QLatin1Char('/')) ? QStringLiteral("src/") + included
                                                               : folder + QLatin1Char('/') + included;
                const QString includedFolder = included.section(QLatin1Char('/'), 0, -2);
                // The main window and the registration files lead to every window.
                if (!sharedFolders.contains(includedFolder) && !included.endsWith(QLatin1String("Windows.h"))
                    && included != QLatin1String("src/app/UnitMainSC.h"))
                    pending << included;
            }
        }
        return files;
    }

    // Statement names written in the files: a statement file's name in quotes, or a builder of
    // src/data/StatementBuilders.h called by its name.
    QStringList statementsIn(const QStringList &files) const
    {
        QSet<QString> found;
        static const QRegularExpression quoted(QStringLiteral(R"re("(\w+)")re"));
        static const QRegularExpression built(QStringLiteral(R"(StatementBuilders::(\w+)\()"));
        for (const QString &file : files) {
            for (const auto &match : quoted.globalMatch(m_text.value(file))) {
                if (m_statements.contains(match.captured(1)))
                    found.insert(match.captured(1));
            }
            for (const auto &match : built.globalMatch(m_text.value(file)))
                found.insert(QStringLiteral("StatementBuilders::") + match.captured(1));
        }
        QStringList result(found.begin(), found.end());
        result.sort(Qt::CaseInsensitive);
        return result;
    }

    // Tests that include one of the headers.
    QStringList testsOf(const QStringList &files) const
    {
        QStringList result;
        for (auto it = m_tests.cbegin(); it != m_tests.cend(); ++it) {
            for (const QString &file : files) {
                if (file.endsWith(QLatin1String(".h"))
                    && it.value().contains(QStringLiteral("#include \"%1\"").arg(file.mid(4)))) {
                    result << it.key();
                    break;
                }
            }
        }
        result.sort();
        return result;
    }

    QStringList statementNames() const { return QStringList(m_statements.begin(), m_statements.end()); }

    // The files of the source tree whose text contains the given text.
    QStringList filesContaining(const QString &text) const
    {
        QStringList result;
        for (auto it = m_text.cbegin(); it != m_text.cend(); ++it) {
            if (it.value().contains(text))
                result << it.key();
        }
        result.sort();
        return result;
    }

private:
    QHash<QString, QString> m_text;
    QHash<QString, QString> m_tests;
    QHash<QString, QString> m_classHeader;
    QSet<QString> m_statements;
};

QString code(const QString &text)
{
    return QLatin1Char('`') + text + QLatin1Char('`');
}

QString codeList(const QStringList &items, const QString &cut = QString())
{
    QStringList shown;
    for (const QString &item : items)
        shown << code(cut.isEmpty() ? item : QString(item).remove(cut));
    return shown.join(QStringLiteral(", "));
}

QString generatedMap(QStringList *problems)
{
    const SourceTree tree;
    QString out = QStringLiteral(
        "| Menu item | Id | Window class | Files (`src/…`) | Statements (`src/data/sql/…`) | Tests (`tests/…`) |\n"
        "|---|---|---|---|---|---|\n");
    QString menu;
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (!entry.caption)
            continue;
        const QString caption = QString::fromUtf8(entry.caption).remove(QLatin1Char('&'));
        if (entry.level == 0) {
            menu = caption;
            continue;
        }
        const QString id = QString::fromLatin1(entry.id);
        const QString windowClass = entry.windowClass ? QString::fromLatin1(entry.windowClass) : QString();
        QStringList files;
        if (!windowClass.isEmpty()) {
            const QString header = tree.headerOf(windowClass);
            if (header.isEmpty())
                *problems << QStringLiteral("%1: no header declares class %2").arg(id, windowClass);
            else
                files = tree.closure(header);
        } else {
            const QString handler = tree.handlerOf(id);
            if (handler.isEmpty())
                *problems << QStringLiteral("%1: no file registers or handles it").arg(id);
            else
                files << handler;
        }
        QStringList shownFiles;
        for (const QString &file : files) {
            if (file.endsWith(QLatin1String(".cpp")) || !files.contains(file.chopped(2) + QStringLiteral(".cpp")))
                shownFiles << file;
        }
        // A command without a window (a web page, a window arrangement) shows where it is handled;
        // the statements of that file belong to its other commands.
        const QStringList statements = windowClass.isEmpty() ? QStringList() : tree.statementsIn(files);
        out += QStringLiteral("| %1 → %2 | %3 | %4 | %5 | %6 | %7 |\n")
                   .arg(menu, caption, code(id), windowClass.isEmpty() ? QStringLiteral("—") : code(windowClass),
                        codeList(shownFiles, QStringLiteral("src/")), codeList(statements),
                        codeList(tree.testsOf(files), QStringLiteral("tests/")));
    }
    return out;
}

} // namespace

class CodeMapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readmeMapIsCurrent();
    void glossaryNamesExistInSchema();
    void everyMenuWindowIsBuiltAndRegisteredOneWay();
};

void CodeMapTest::readmeMapIsCurrent()
{
    QStringList problems;
    const QString map = generatedMap(&problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    const QString readmePath = sourceDir + QStringLiteral("/README.md");
    QString readme = readText(readmePath);
    const qsizetype begin = readme.indexOf(mapBegin);
    const qsizetype end = readme.indexOf(mapEnd);
    QVERIFY2(begin >= 0 && end > begin, "README.md lacks the markers <!-- code-map --> and <!-- /code-map -->");
    const qsizetype from = begin + mapBegin.size();
    if (readme.mid(from, end - from) == map)
        return;
    if (qEnvironmentVariableIntValue("KEVRAN_UPDATE_MAP") == 1) {
        readme.replace(from, end - from, map);
        QFile file(readmePath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(readme.toUtf8());
        QSKIP("README.md's map written anew");
    }
    QFile expected(QStringLiteral("code-map.md"));
    QVERIFY(expected.open(QIODevice::WriteOnly | QIODevice::Truncate));
    expected.write(map.toUtf8());
    QFAIL(qPrintable(QStringLiteral("README.md's map is stale; the current one is in %1. "
                                    "KEVRAN_UPDATE_MAP=1 %2 writes it into the README.")
                         .arg(QFileInfo(expected).absoluteFilePath(), QCoreApplication::applicationFilePath())));
}

void CodeMapTest::glossaryNamesExistInSchema()
{
    // Every table and statement the README names exists, so the glossary cannot point nowhere.
    const QString readme = readText(sourceDir + QStringLiteral("/README.md"));
    const QString schema = readText(sourceDir + QStringLiteral("/db/schema.sql"));
    // The coordinators' accounts add tables and routines of their own; procedures are named too.
    const QString more = readText(sourceDir + QStringLiteral("/db/school.sql"))
        + readText(sourceDir + QStringLiteral("/db/procedures.sql"));
    QVERIFY(!readme.isEmpty() && !schema.isEmpty() && !more.isEmpty());
    static const QRegularExpression table(QStringLiteral(R"(`(tav_\w+)`)"));
    QStringList missing;
    for (const auto &match : table.globalMatch(readme)) {
        const QString name = match.captured(1);
        const bool created = schema.contains(QStringLiteral("CREATE TABLE `%1`").arg(name))
            || schema.contains(QStringLiteral("CREATE TABLE IF NOT EXISTS `%1`").arg(name))
            || more.contains(QStringLiteral("CREATE TABLE IF NOT EXISTS `{{DB}}`.`%1`").arg(name))
            || more.contains(QStringLiteral("CREATE PROCEDURE `%1`").arg(name));
        if (!created)
            missing << name;
    }
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in db/schema.sql: ") + missing.join(u' ')));
}

void CodeMapTest::everyMenuWindowIsBuiltAndRegisteredOneWay()
{
    // What the README's "Adding a window" asks for, checked for every window of the menu table:
    // its header and source in a build list (the folder's .cmake, or src/CMakeLists.txt), and a
    // child window registered under its class in one way, or a command registered for its item.
    const SourceTree tree;
    QString buildLists = readText(sourceDir + QStringLiteral("/src/CMakeLists.txt"));
    for (const QString &path : filesUnder(QStringLiteral("src"), {QStringLiteral("*.cmake")}))
        buildLists += readText(sourceDir + QLatin1Char('/') + path);
    QStringList problems;
    QSet<QString> menuWindows;
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (!entry.windowClass)
            continue;
        const QString id = QString::fromLatin1(entry.id);
        const QString windowClass = QString::fromLatin1(entry.windowClass);
        menuWindows.insert(windowClass);
        const QString header = tree.headerOf(windowClass);
        if (header.isEmpty()) {
            problems << QStringLiteral("%1: no header declares class %2").arg(id, windowClass);
            continue;
        }
        for (const QString &file : {header, header.chopped(2) + QStringLiteral(".cpp")}) {
            if (!buildLists.contains(file.mid(4) + QLatin1Char(' ')) && !buildLists.contains(file.mid(4) + QLatin1Char('\n'))
                && !buildLists.contains(file.mid(4) + QLatin1Char(')')))
                problems << QStringLiteral("%1: %2 is in no build list").arg(id, file);
        }
        const QString child = QStringLiteral("registerChildWindow(QStringLiteral(\"%1\")").arg(windowClass);
        if (tree.filesContaining(child).isEmpty() && tree.handlerOf(id).isEmpty())
            problems << QStringLiteral("%1: %2 is neither a registered child window nor a registered command")
                            .arg(id, windowClass);
    }
    // Every registration is written the same way, and opens a window of the menu.
    static const QRegularExpression registration(QStringLiteral(R"re(registerChildWindow\((QStringLiteral\("(\w+)"\))?)re"));
    for (const QString &file : tree.filesContaining(QStringLiteral("registerChildWindow("))) {
        if (file.startsWith(QLatin1String("src/app/UnitMainSC.")))
            continue; // its declaration and definition
        for (const auto &match : registration.globalMatch(readText(sourceDir + QLatin1Char('/') + file))) {
            if (match.captured(2).isEmpty())
                problems << QStringLiteral("%1: a child window registered otherwise than "
                                           "registerChildWindow(QStringLiteral(\"TFormX\"), …)").arg(file);
            else if (!menuWindows.contains(match.captured(2)))
                problems << QStringLiteral("%1: %2 is registered but no menu item opens it").arg(file, match.captured(2));
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_GUILESS_MAIN(CodeMapTest)
#include "tst_codemap.moc"
