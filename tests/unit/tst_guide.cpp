/*
 * Checks the user instruction in doc/guide against the main menu table, and checks what GuideText
 * makes of its Markdown. GuideText::read or GuideText::parse turns the text into a Document
 * holding sections, menu paths, quoted menu names and errors. menuProblems compares that Document
 * with MainMenuTable::entries() and returns one line per disagreement, so a check passes when the
 * list is empty. The fault tests start from completeInstruction, which has exactly one correct
 * section per captioned entry, break it one way and look for the expected line. The last test
 * reads the page and pictures that the build left in KEVRAN_GUIDE_DIR, so that target must be
 * built first.
 */
#include "app/MainMenuTable.h"
#include "guide/GuideText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

// The user instruction (doc/guide/) against the menu: every menu item has its section under its
// menu's chapter, titled with the item's caption, and every menu path or menu item the text names
// exists. The pictures are checked in the page the build made from the program's windows.
class GuideTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theInstructionMatchesTheMenu();
    void faultsOfAnInstructionAreFound_data();
    void faultsOfAnInstructionAreFound();
    void missingAndMisplacedSectionsAreFound();
    void textBecomesHtml();
    void theBuiltPageShowsEveryWindow();
};

namespace {

QStringList guideFiles()
{
    // Files are sorted by name so GuideText::read always sees the same order. menuProblems relies
    // on that order because it tracks the current chapter section by section.
    const QDir dir(QStringLiteral(KEVRAN_SOURCE_DIR "/doc/guide"));
    QStringList files;
    for (const QString &name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString caption(const MainMenuEntry &entry)
{
    // Captions are UTF-8 bytes, while ids are read as Latin-1 throughout.
    return QString::fromUtf8(entry.caption);
}

// Everything wrong between an instruction and the menu, one line each.
QStringList menuProblems(const GuideText::Document &document)
{
    // Starts from the parser's own errors, so a section without an identifier reaches the caller
    // through this list too.
    QStringList problems = document.errors;
    const auto entries = MainMenuTable::entries();
    QHash<QString, const MainMenuEntry *> byId;
    QHash<QString, QString> parentOf; // item id → its menu's id
    // Entries come in menu order: a level 0 entry opens a menu and the level 1 entries after it
    // belong to it. So menu holds the last level 0 id seen when an item is recorded in parentOf.
    QString menu;
    for (const MainMenuEntry &entry : entries) {
        // Entries without a caption are skipped here and in every loop below. They need no section
        // and cannot be named in the text.
        if (!entry.caption)
            continue;
        byId.insert(QString::fromLatin1(entry.id), &entry);
        if (entry.level == 0)
            menu = QString::fromLatin1(entry.id);
        else
            parentOf.insert(QString::fromLatin1(entry.id), menu);
    }

    QHash<QString, int> sections;
    // chapter is the id of the latest level 1 heading. It is set even for the skipped empty or
    // "main" chapters, so items under those are reported as misplaced.
    QString chapter;
    for (const GuideText::Section &section : document.sections) {
        const QString where = QStringLiteral("%1:%2").arg(QFileInfo(section.file).fileName()).arg(section.line);
        if (section.level == 1) {
            chapter = section.id;
            if (section.id.isEmpty() || section.id == QLatin1String("main"))
                continue; // a chapter of its own (the main window's picture is "main")
        }
        const MainMenuEntry *entry = byId.value(section.id);
        // A # heading must name a menu (entry level 0) and a ## heading an item (level 1). An
        // unknown id, or one at the other level, is reported and not counted.
        if (!entry || entry->level != section.level - 1) {
            problems << QStringLiteral("%1: «%2» {#%3} is no %4 of the menu").arg(where, section.title, section.id,
                                                                             section.level == 1 ? QStringLiteral("menu") : QStringLiteral("item"));
            continue;
        }
        // Counted before the title check, so a wrongly titled section still counts as present.
        ++sections[section.id];
        if (section.title != caption(*entry))
            problems << QStringLiteral("%1: the section of %2 is titled «%3», the menu says «%4»").arg(where, section.id, section.title, caption(*entry));
        // Example: with ## Каскадом {#N132} moved under # Пользователь {#N1}, chapter is N1 while
        // parentOf gives N21. That produces the line the misplaced-section test expects.
        if (section.level == 2 && parentOf.value(section.id) != chapter)
            problems << QStringLiteral("%1: %2 stands under the chapter %3, its menu is %4").arg(where, section.id, chapter, parentOf.value(section.id));
    }
    for (const MainMenuEntry &entry : entries) {
        const QString id = QString::fromLatin1(entry.id);
        if (!entry.caption)
            continue;
        // Both a missing section (count 0) and a repeated one (count 2) fail this check.
        if (sections.value(id) != 1)
            problems << QStringLiteral("«%1» (%2) has %3 sections, not one").arg(caption(entry), id).arg(sections.value(id));
    }

    // Menu paths: a menu, or a menu and one of its items.
    for (const QString &path : document.menuPaths) {
        // One part must be a menu caption; two parts must be a menu caption and an item caption
        // under that menu. Any other number of parts never matches.
        const QStringList parts = GuideText::pathParts(path);
        bool found = false;
        QString in;
        for (const MainMenuEntry &entry : entries) {
            if (!entry.caption)
                continue;
            if (entry.level == 0)
                in = caption(entry);
            if (parts.size() == 1 && entry.level == 0 && caption(entry) == parts.at(0))
                found = true;
            if (parts.size() == 2 && entry.level == 1 && in == parts.at(0) && caption(entry) == parts.at(1))
                found = true;
        }
        if (!found)
            problems << QStringLiteral("the menu has no «%1»").arg(path);
    }
    // A name in guillemets after "меню" or "пункт" is a caption of the menu.
    for (const QString &name : document.quotedMenuNames) {
        // A name matches a captioned entry at either level and under any menu.
        const bool found = std::any_of(entries.begin(), entries.end(),
                                       [&](const MainMenuEntry &entry) { return entry.caption && caption(entry) == name; });
        if (!found)
            problems << QStringLiteral("the menu has no item «%1»").arg(name);
    }
    return problems;
}

// An instruction of every menu item, correct, to break one way at a time.
QString completeInstruction()
{
    QString text;
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (!entry.caption)
            continue;
        // Each entry becomes a # or ## heading with its caption and id, followed by the body
        // "Текст.". So the first "Текст." belongs to the first entry, and tests can remove or move
        // sections by exact string.
        text += QStringLiteral("%1 %2 {#%3}\n\nТекст.\n\n")
                    .arg(entry.level == 0 ? QStringLiteral("#") : QStringLiteral("##"), caption(entry), QString::fromLatin1(entry.id));
    }
    return text;
}

} // namespace

void GuideTest::theInstructionMatchesTheMenu()
{
    const QStringList files = guideFiles();
    QVERIFY2(files.size() >= 9, "doc/guide/ has fewer files than the menu has menus");
    const GuideText::Document document = GuideText::read(files);
    const QStringList problems = menuProblems(document);
    // All problems are joined, so one failure prints every disagreement at once.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // Not an empty frame: every item that opens a window says how to work in it, in steps or points.
    for (const GuideText::Section &section : document.sections) {
        const auto entry = std::find_if(MainMenuTable::entries().begin(), MainMenuTable::entries().end(),
                                        [&](const MainMenuEntry &e) { return QString::fromLatin1(e.id) == section.id; });
        // Only item sections whose entry opens a window are measured; chapters and items without a
        // windowClass are skipped.
        if (section.level != 2 || !entry->windowClass)
            continue;
        // The section's HTML is held as first paragraph and rest, so both are joined. Together
        // they must contain a list item and exceed 300 characters.
        const QString text = section.firstHtml + section.restHtml;
        QVERIFY2(text.contains(QLatin1String("<li>")) && text.size() > 300,
                 qPrintable(QStringLiteral("the section of %1 says next to nothing").arg(section.id)));
    }
    // More than 40 menu paths must appear across the whole guide.
    QVERIFY(document.menuPaths.size() > 40);
}

void GuideTest::faultsOfAnInstructionAreFound_data()
{
    QTest::addColumn<QString>("change");      // what replaces "Текст." of the first section, or a whole edit
    QTest::addColumn<QString>("expected");    // a part of the problem reported

    QTest::newRow("an item that does not exist, as a path") << QStringLiteral("Войдите: [[Пользователь → Вход]].")
                                                            << QStringLiteral("the menu has no «Пользователь → Вход»");
    QTest::newRow("an item that does not exist, in words") << QStringLiteral("Выберите пункт «Вход» в меню.")
                                                           << QStringLiteral("the menu has no item «Вход»");
    QTest::newRow("an item under another menu") << QStringLiteral("[[ОО → Наставники]]")
                                                << QStringLiteral("the menu has no «ОО → Наставники»");
    QTest::newRow("a menu that does not exist") << QStringLiteral("[[Справка]]") << QStringLiteral("the menu has no «Справка»");
    // Without {#id} the parser records an error itself, and menuProblems passes it on.
    QTest::newRow("a section without an identifier") << QStringLiteral("\n## Вход\n\nТекст.")
                                                     << QStringLiteral("a section without a menu identifier");
}

void GuideTest::faultsOfAnInstructionAreFound()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    GuideText::Document good;
    GuideText::parse(good, completeInstruction(), QStringLiteral("guide.md"));
    // The untouched text must give no problems, so any problem found below comes from the change
    // alone.
    QVERIFY2(menuProblems(good).isEmpty(), qPrintable(menuProblems(good).join(u'\n')));

    QString text = completeInstruction();
    // Only the first "Текст." (six characters) is replaced. A change starting with a newline adds
    // a new section after the first heading.
    text.replace(text.indexOf(QStringLiteral("Текст.")), 6, change);
    GuideText::Document bad;
    GuideText::parse(bad, text, QStringLiteral("guide.md"));
    const QStringList problems = menuProblems(bad);
    QVERIFY2(problems.join(u'\n').contains(expected), qPrintable(problems.join(u'\n')));
}

void GuideTest::missingAndMisplacedSectionsAreFound()
{
    // A section missing, a section renamed, one under the wrong menu, and one twice.
    {
        QString text = completeInstruction();
        text.remove(QStringLiteral("## Наставники {#N19}\n\nТекст.\n\n"));
        text.replace(QStringLiteral("## Журнал учета {#N56}"), QStringLiteral("## Журнал выдачи {#N56}"));
        text.replace(QStringLiteral("## Каскадом {#N132}\n\nТекст.\n\n"), QString());
        text.replace(QStringLiteral("# Пользователь {#N1}\n\nТекст.\n\n"),
                     QStringLiteral("# Пользователь {#N1}\n\nТекст.\n\n## Каскадом {#N132}\n\nТекст.\n\n"));
        // The appended section repeats N139, so its count becomes 2.
        text += QStringLiteral("## О программе {#N139}\n\nЕщё раз.\n");
        GuideText::Document document;
        GuideText::parse(document, text, QStringLiteral("guide.md"));
        const QString problems = menuProblems(document).join(u'\n');
        QVERIFY2(problems.contains(QStringLiteral("«Наставники» (N19) has 0 sections")), qPrintable(problems));
        QVERIFY2(problems.contains(QStringLiteral("titled «Журнал выдачи», the menu says «Журнал учета»")), qPrintable(problems));
        QVERIFY2(problems.contains(QStringLiteral("N132 stands under the chapter N1, its menu is N21")), qPrintable(problems));
        QVERIFY2(problems.contains(QStringLiteral("«О программе» (N139) has 2 sections")), qPrintable(problems));
    }
}

void GuideTest::textBecomesHtml()
{

    // The page: the picture after the first paragraph, lists, bold, menu paths and names of
    // controls, text escaped.
    GuideText::Document document;
    // One menu and one item, with a multi-line paragraph, a control name, bold text, a level 3
    // heading, a numbered list with a continuation line and a bullet. The level 3 heading does not
    // count as a section, so two sections result.
    GuideText::parse(document,
                     QStringLiteral("# Пользователь {#N1}\n\nМеню <учётной> записи.\n\n"
                                    "## Личные данные {#N102}\n\nОкно ваших данных,\nв две строки.\n\n"
                                    "Поле {{Фамилия}} **обязательно**.\n\n### Как исправить\n\n"
                                    "1. Выберите [[Пользователь → Личные данные]].\n2. Исправьте поля\n   и нажмите {{Сохранить}}.\n"
                                    "- точка\n"),
                     QStringLiteral("guide.md"));
    QVERIFY(document.errors.isEmpty());
    QCOMPARE(document.sections.size(), 2);
    QCOMPARE(document.sections.at(1).controls, (QStringList{QStringLiteral("Фамилия"), QStringLiteral("Сохранить")}));
    QCOMPARE(document.menuPaths, QStringList{QStringLiteral("Пользователь → Личные данные")});
    const QString html = GuideText::pageHtml(document, QStringLiteral("Инструкция"), [](const QString &id) {
        // Only N102 gets a picture; any other id gets an empty Picture.
        return id == QLatin1String("N102") ? GuideText::Picture{QStringLiteral("images/N102.png"), 1014, 322} : GuideText::Picture{};
    });
    QVERIFY(html.contains(QStringLiteral("<p>Меню &lt;учётной&gt; записи.</p>")));
    const qsizetype heading = html.indexOf(QStringLiteral("<h3 id=\"N102\">Личные данные</h3>"));
    // Lines of one paragraph are joined with a blank: "данных,\nв две строки" becomes "данных, в
    // две строки".
    const qsizetype first = html.indexOf(QStringLiteral("<p>Окно ваших данных, в две строки.</p>"));
    const qsizetype picture = html.indexOf(QStringLiteral("<img src=\"images/N102.png\" width=\"1014\" height=\"322\""));
    const qsizetype second = html.indexOf(QStringLiteral("<span class=\"control\">«Фамилия»</span> <b>обязательно</b>"));
    // The picture must come after the item's first paragraph and before its next one.
    QVERIFY2(heading > 0 && heading < first && first < picture && picture < second, qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<li>Выберите <b class=\"menu\">Пользователь → Личные данные</b>.</li>")));
    // The line indented three blanks joins the item before it. The "-" line after the numbered
    // list closes the <ol> and opens a <ul>.
    QVERIFY(html.contains(QStringLiteral("<li>Исправьте поля и нажмите <span class=\"control\">«Сохранить»</span>.</li>\n</ol>\n<ul>\n<li>точка</li>")));
    QVERIFY(html.contains(QStringLiteral("<a href=\"#N102\">Личные данные</a>")));
    // In the PDF a wide picture is scaled to the page, keeping its proportions.
    const QString print = GuideText::printHtml(document, QStringLiteral("Инструкция"), [](const QString &) {
        return GuideText::Picture{QStringLiteral("images/N102.png"), 1014, 322};
    }, 507);
    // Example: 1014×322 scaled to width 507 is half size, and 322 / 2 = 161.
    QVERIFY(print.contains(QStringLiteral("width=\"507\" height=\"161\"")));
}

void GuideTest::theBuiltPageShowsEveryWindow()
{
    // Made by the build (kevran-guide-pages) on the demo data: a picture of every item's window.
    const QDir dir(QStringLiteral(KEVRAN_GUIDE_DIR));
    QFile page(dir.filePath(QStringLiteral("index.htm")));
    // The page comes from the build target named in the message; without it the test fails here.
    QVERIFY2(page.open(QIODevice::ReadOnly), "the instruction was not made: build the target kevran-guide-pages");
    const QString html = QString::fromUtf8(page.readAll());
    // The PDF must be over 100000 bytes.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("help7v3.pdf"))).size() > 100000);
    for (const MainMenuEntry &entry : MainMenuTable::entries()) {
        if (!entry.caption || !entry.windowClass)
            continue;
        const QString image = QStringLiteral("images/%1.png").arg(QString::fromLatin1(entry.id));
        // Every captioned item that opens a window must have its picture referenced on the page.
        // The image file must also be wider than 200 and taller than 100 pixels.
        QVERIFY2(html.contains(QStringLiteral("<img src=\"%1\"").arg(image)), qPrintable(image));
        const QImage picture(dir.filePath(image));
        QVERIFY2(picture.width() > 200 && picture.height() > 100, qPrintable(image));
    }
    // The main window has its own picture, "main", apart from the menu entries.
    QVERIFY(html.contains(QStringLiteral("<img src=\"images/main.png\"")));
}

QTEST_MAIN(GuideTest)
#include "tst_guide.moc"
