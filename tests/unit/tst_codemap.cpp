// The maintainers' guide (doc/maintainers.md) kept true. Its map from what a user sees to where
// it is made: for every menu item, the window class it opens, the files that make it, the
// statements they run and the tests that include them. The map is generated here from the menu
// table and the source tree and compared with the guide, so it cannot go stale: when it differs,
// the test fails and writes the map it expects beside itself; KEVRAN_UPDATE_MAP=1 writes it into
// the guide instead. Its checklist for adding a window: every step is checked here for every
// window of the menu, and every file and symbol the checklist names exists.

#include "app/MainMenuTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

const QString sourceDir = QStringLiteral(KEVRAN_SOURCE_DIR);
const QString guidePath = QStringLiteral("doc/maintainers.md");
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
    void guideMapIsCurrent();
    void glossaryNamesExistInSchema();
    void guideNamesOnlyWhatExists();
    void everyMenuWindowFollowsTheChecklist();
};

void CodeMapTest::guideMapIsCurrent()
{
    QStringList problems;
    const QString map = generatedMap(&problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    const QString path = sourceDir + QLatin1Char('/') + guidePath;
    QString guide = readText(path);
    const qsizetype begin = guide.indexOf(mapBegin);
    const qsizetype end = guide.indexOf(mapEnd);
    QVERIFY2(begin >= 0 && end > begin, "doc/maintainers.md lacks the markers <!-- code-map --> and <!-- /code-map -->");
    const qsizetype from = begin + mapBegin.size();
    if (guide.mid(from, end - from) == map)
        return;
    if (qEnvironmentVariableIntValue("KEVRAN_UPDATE_MAP") == 1) {
        guide.replace(from, end - from, map);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(guide.toUtf8());
        QSKIP("doc/maintainers.md's map written anew");
    }
    QFile expected(QStringLiteral("code-map.md"));
    QVERIFY(expected.open(QIODevice::WriteOnly | QIODevice::Truncate));
    expected.write(map.toUtf8());
    QFAIL(qPrintable(QStringLiteral("doc/maintainers.md's map is stale; the current one is in %1. "
                                    "KEVRAN_UPDATE_MAP=1 %2 writes it into the guide.")
                         .arg(QFileInfo(expected).absoluteFilePath(), QCoreApplication::applicationFilePath())));
}

void CodeMapTest::glossaryNamesExistInSchema()
{
    // Every table and procedure the guide (its glossary above all) and the README name exists, so
    // neither can point nowhere.
    const QString readme = readText(sourceDir + QStringLiteral("/README.md"))
        + readText(sourceDir + QLatin1Char('/') + guidePath);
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

// The guide's section "Adding a window", up to the next section.
static QString checklistSection()
{
    const QString guide = readText(sourceDir + QLatin1Char('/') + guidePath);
    const qsizetype begin = guide.indexOf(QStringLiteral("\n## Adding a window\n"));
    if (begin < 0)
        return {};
    const qsizetype end = guide.indexOf(QStringLiteral("\n## "), begin + 1);
    return guide.mid(begin, end < 0 ? -1 : end - begin);
}

// The checklist's steps, as the guide numbers and names them ("3. **The build list.**").
static QStringList checklistSteps(const QString &section)
{
    static const QRegularExpression step(QStringLiteral(R"(^\d+\. \*\*([^*]+?)\.\*\*)"), QRegularExpression::MultilineOption);
    QStringList steps;
    for (const auto &match : step.globalMatch(section))
        steps << match.captured(1);
    return steps;
}

void CodeMapTest::guideNamesOnlyWhatExists()
{
    // Every path the guide names is a file or folder of the tree ("<subsystem>" and the like
    // stand for any name), and every Class::member it names is declared where the class is: the
    // checklist above all, and the rows of "Where to change what".
    QVERIFY2(!checklistSection().isEmpty(), "doc/maintainers.md lacks the section \"## Adding a window\"");
    // The map, generated, names tests relative to tests/ and is checked on its own.
    QString section = readText(sourceDir + QLatin1Char('/') + guidePath);
    const qsizetype mapFrom = section.indexOf(mapBegin);
    if (mapFrom >= 0)
        section.remove(mapFrom, section.indexOf(mapEnd) - mapFrom);
    QStringList everyPath = filesUnder(QStringLiteral("src"), {QStringLiteral("*")})
        + filesUnder(QStringLiteral("tests"), {QStringLiteral("*")}) + filesUnder(QStringLiteral("db"), {QStringLiteral("*")})
        + filesUnder(QStringLiteral("doc"), {QStringLiteral("*")}) + filesUnder(QStringLiteral("bench"), {QStringLiteral("*")});
    QStringList headers; // the program's, the tests' and the benchmarks'
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("tests"), QStringLiteral("bench")}) {
        for (const QString &file : filesUnder(folder, {QStringLiteral("*.h")}))
            headers << readText(sourceDir + QLatin1Char('/') + file);
    }
    QStringList missing;
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    static const QRegularExpression path(QStringLiteral(R"(^(src|tests|db|doc|bench)/[\w<>.*/-]+$)"));
    static const QRegularExpression symbol(QStringLiteral(R"(^([A-Z]\w+)::(\w+)\b)"));
    int paths = 0;
    int symbols = 0;
    for (const auto &match : quoted.globalMatch(section)) {
        QString text = match.captured(1).section(QLatin1Char(' '), 0, 0);
        if (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        if (path.match(text).hasMatch()) {
            ++paths;
            QString pattern = QRegularExpression::escape(text);
            pattern.replace(QStringLiteral("\\*"), QStringLiteral("[^/]*"));
            pattern.replace(QRegularExpression(QStringLiteral(R"(\\<[^>]*\\>)")), QStringLiteral("[^/]+"));
            const QRegularExpression file(QStringLiteral("^%1(/.*)?$").arg(pattern));
            if (!std::any_of(everyPath.cbegin(), everyPath.cend(), [&file](const QString &p) { return file.match(p).hasMatch(); }))
                missing << text;
        } else if (const auto named = symbol.match(text); named.hasMatch() && !named.captured(1).startsWith(QLatin1Char('Q'))) {
            // Qt's own classes (QLabel::setBuddy) are Qt's to keep.
            ++symbols;
            const QString owner = named.captured(1);
            const QString member = named.captured(2);
            const bool declared = std::any_of(headers.cbegin(), headers.cend(), [&](const QString &text) {
                return (text.contains(QStringLiteral("class %1").arg(owner)) || text.contains(QStringLiteral("namespace %1").arg(owner))
                        || text.contains(QStringLiteral("struct %1").arg(owner)))
                    && text.contains(member);
            });
            if (!declared)
                missing << text;
        }
    }
    QVERIFY2(paths >= 10 && symbols >= 3, "the guide names files and symbols in backquotes");
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the guide names what does not exist: ") + missing.join(u' ')));
}

void CodeMapTest::everyMenuWindowFollowsTheChecklist()
{
    // Each step of the guide's checklist, checked for every window of the menu table. A step
    // the guide adds or renames fails here until it is checked too.
    const QStringList steps = checklistSteps(checklistSection());
    const QStringList checked = {QStringLiteral("Statements"),    QStringLiteral("The window"),
                                 QStringLiteral("The build list"), QStringLiteral("The menu row"),
                                 QStringLiteral("The registration"), QStringLiteral("The map row"),
                                 QStringLiteral("The user's guide"), QStringLiteral("The test")};
    QCOMPARE(steps, checked);

    const SourceTree tree;
    QString buildLists = readText(sourceDir + QStringLiteral("/src/CMakeLists.txt"));
    for (const QString &path : filesUnder(QStringLiteral("src"), {QStringLiteral("*.cmake")}))
        buildLists += readText(sourceDir + QLatin1Char('/') + path);
    const QString guide = readText(sourceDir + QLatin1Char('/') + guidePath);
    QString userGuide;
    for (const QString &path : filesUnder(QStringLiteral("doc/guide"), {QStringLiteral("*.md")}))
        userGuide += readText(sourceDir + QLatin1Char('/') + path);
    // Dialogs of the account menu that only the tests of every window open (sizes, names).
    const QStringList testedAsEveryWindow = {QStringLiteral("TFormChangePassword"), QStringLiteral("TFormForgotPassword")};
    static const QRegularExpression inlineSql(QStringLiteral(R"re("(SELECT|UPDATE|INSERT|DELETE|CALL) )re"));
    static const QRegularExpression plainResize(QStringLiteral(R"(\bresize\(\s*\d+\s*,\s*\d+\s*\))"));

    QStringList problems;
    QHash<QString, QString> firstItem; // window class -> the item that opens it first
    QSet<QString> menuWindows;
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (!entry.windowClass)
            continue;
        const QString id = QString::fromLatin1(entry.id);
        const QString windowClass = QString::fromLatin1(entry.windowClass);
        const auto problem = [&](const QString &step, const QString &text) {
            problems << QStringLiteral("%1 (%2), %3: %4").arg(id, windowClass, step, text);
        };
        // The menu row: one row per window; another menu's item for it is written as a repeat.
        if (firstItem.contains(windowClass)) {
            if (QLatin1String(entry.repeats ? entry.repeats : "") != firstItem.value(windowClass))
                problem(checked[3], QStringLiteral("opens the window of %1 without MainMenuTable::repeat").arg(firstItem.value(windowClass)));
            continue;
        }
        if (entry.repeats) {
            problem(checked[3], QStringLiteral("repeats %1, which opens another window").arg(QString::fromLatin1(entry.repeats)));
            continue;
        }
        firstItem.insert(windowClass, id);
        menuWindows.insert(windowClass);

        const QString header = tree.headerOf(windowClass);
        if (header.isEmpty()) {
            problem(checked[1], QStringLiteral("no header declares the class"));
            continue;
        }
        const QStringList files = tree.closure(header);
        for (const QString &file : files) {
            const QString text = readText(sourceDir + QLatin1Char('/') + file);
            if (inlineSql.match(text).hasMatch())
                problem(checked[0], file + QStringLiteral(" writes a statement's text instead of naming its file"));
            if (plainResize.match(text).hasMatch())
                problem(checked[1], file + QStringLiteral(" sizes a window with a plain resize(w, h)"));
        }
        for (const QString &file : {header, header.chopped(2) + QStringLiteral(".cpp")}) {
            if (!buildLists.contains(file.mid(4) + QLatin1Char(' ')) && !buildLists.contains(file.mid(4) + QLatin1Char('\n'))
                && !buildLists.contains(file.mid(4) + QLatin1Char(')')))
                problem(checked[2], file + QStringLiteral(" is in no build list"));
        }
        const QString child = QStringLiteral("registerChildWindow(QStringLiteral(\"%1\")").arg(windowClass);
        if (tree.filesContaining(child).isEmpty() && tree.handlerOf(id).isEmpty())
            problem(checked[4], QStringLiteral("neither a registered child window nor a registered command"));
        if (!guide.contains(QStringLiteral("| `%1` | `%2` |").arg(id, windowClass)))
            problem(checked[5], QStringLiteral("no row in the guide's map"));
        if (!userGuide.contains(QStringLiteral("{#%1}").arg(id)))
            problem(checked[6], QStringLiteral("no section {#%1} in doc/guide").arg(id));
        if (tree.testsOf(files).isEmpty() != testedAsEveryWindow.contains(windowClass))
            problem(checked[7], testedAsEveryWindow.contains(windowClass)
                                    ? QStringLiteral("has a test of its own now: take it off the list testedAsEveryWindow")
                                    : QStringLiteral("no test includes its header"));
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
