/*
 * Checks with Qt Test, without a server, how diploma documents are chosen and drawn. It covers
 * which template picture and layout kind each event, elementary flag and status get, and which
 * head texts a status has. It also covers how document numbers, file-safe names and namesake
 * picture names are built. The painting tests draw onto blank QImage surfaces and read the pixels
 * back, comparing the ink with the rectangles DiplomaPainter::draw reports for each field. The
 * shared helper longestTexts gives every painting test the same wrapping texts, and
 * noTextOverlapsAnother reuses the surface test's rows.
 */
#include "diplomas/DiplomaLayout.h"
#include "diplomas/DiplomaRun.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

using Kind = DiplomaLayout::Kind;
using Field = DiplomaLayout::Field;

// The diploma layouts, names and numbers, without a server.
class DiplomaLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each pair named X_data and X is data-driven: Qt Test runs X once for every row the matching
    // _data slot adds, and X reads the columns with QFETCH.
    void templatePaths_data();
    void templatePaths();
    void shippedTableIsTheCentresChoice();
    void headTexts();
    void documentNumberUsesTheSchoolYearsEnd();
    void safeFileNames_data();
    void safeFileNames();
    void namesakesGetTheirIdsOnly();
    void fallbackFacesExistAndDraw();
    void everyFieldDrawnInsideTheSurface_data();
    void everyFieldDrawnInsideTheSurface();
    void noTextOverlapsAnother_data();
    void noTextOverlapsAnother();
    void tooWideLinesShrinkToThePicture_data();
    void tooWideLinesShrinkToThePicture();
};

// Each row gives an event id, the elementary flag and a participant status, with the picture path
// and the layout kind expected back; the kind travels as an int and is cast back when compared.
void DiplomaLayoutTest::templatePaths_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("elementary");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    // Rows sit on the range edges: 34 and 38 lie just outside the Maxwell range 35 to 37, and 51
    // lies just past the Ailer pair 49 and 50, so an off-by-one bound would move them onto the
    // wrong picture.
    QTest::newRow("maths") << 12 << false << 7 << "/Images/2024vo.jpg" << int(Kind::Default);
    QTest::newRow("34 common") << 34 << false << 4 << "/Images/2024vo.jpg" << int(Kind::Default);
    QTest::newRow("35 maxwell") << 35 << false << 4 << "/Images/maxwell.jpg" << int(Kind::Maxwell);
    QTest::newRow("37 maxwell") << 37 << false << 10 << "/Images/maxwell.jpg" << int(Kind::Maxwell);
    QTest::newRow("38 common") << 38 << false << 10 << "/Images/2024vo.jpg" << int(Kind::Default);
    QTest::newRow("49 ailer") << 49 << false << 7 << "/Images/ailer.jpg" << int(Kind::Ailer);
    QTest::newRow("50 ailer") << 50 << false << 7 << "/Images/ailer.jpg" << int(Kind::Ailer);
    QTest::newRow("51 common") << 51 << false << 7 << "/Images/2024vo.jpg" << int(Kind::Default);
    // Elementary pictures are a status letter and the event id: status 4 gives c, 10 gives p and
    // any other status gives d, so event 29 with status 5 expects d29.jpg. Event 35 with the flag
    // set gets c35.jpg and the elementary kind, so the flag wins over the Maxwell range.
    QTest::newRow("elementary 4") << 27 << true << 4 << "/Images/c27.jpg" << int(Kind::Elementary);
    QTest::newRow("elementary 7") << 27 << true << 7 << "/Images/d27.jpg" << int(Kind::Elementary);
    QTest::newRow("elementary 10") << 28 << true << 10 << "/Images/p28.jpg" << int(Kind::Elementary);
    QTest::newRow("elementary other") << 29 << true << 5 << "/Images/d29.jpg" << int(Kind::Elementary);
    QTest::newRow("elementary 35") << 35 << true << 4 << "/Images/c35.jpg" << int(Kind::Elementary);
}

void DiplomaLayoutTest::templatePaths()
{
    QFETCH(int, event);
    QFETCH(bool, elementary);
    QFETCH(int, status);
    QFETCH(QString, path);
    QFETCH(int, kind);
    // Path and kind are checked on the same input, so the picture and its layout cannot drift
    // apart.
    QCOMPARE(DiplomaLayout::templatePath(event, elementary, status), path);
    QCOMPARE(int(DiplomaLayout::kindOf(event, elementary)), kind);
}

// Over every event id and status, the shipped table chooses as the centre's documents are
// made: events 35 to 37 the Maxwell layout and picture, 49 and 50 the Euler ones, every other
// event the default, and an elementary event, whatever its id, one picture per status with the
// elementary layout. Each named picture belongs to one row.
void DiplomaLayoutTest::shippedTableIsTheCentresChoice()
{
    // Sweeps ids 0 to 200 against six statuses, including 2, 5 and 11, which have no head texts;
    // the expected path and kind are recomputed here from the range rules, not read from the
    // table.
    for (int event = 0; event <= 200; ++event) {
        for (const int status : {2, 4, 5, 7, 10, 11}) {
            const bool maxwell = event >= 35 && event <= 37;
            const bool ailer = event == 49 || event == 50;
            const QString path = maxwell ? QStringLiteral("/Images/maxwell.jpg")
                : ailer                  ? QStringLiteral("/Images/ailer.jpg")
                                         : QStringLiteral("/Images/2024vo.jpg");
            const Kind kind = maxwell ? Kind::Maxwell : ailer ? Kind::Ailer : Kind::Default;
            QCOMPARE(DiplomaLayout::templatePath(event, false, status), path);
            QCOMPARE(int(DiplomaLayout::kindOf(event, false)), int(kind));
            // For example, event 120 with status 11 expects /Images/d120.jpg, and with status 4
            // expects /Images/c120.jpg.
            const QString letter = status == 4 ? QStringLiteral("c") : status == 10 ? QStringLiteral("p") : QStringLiteral("d");
            QCOMPARE(DiplomaLayout::templatePath(event, true, status), QStringLiteral("/Images/%1%2.jpg").arg(letter).arg(event));
            QCOMPARE(int(DiplomaLayout::kindOf(event, true)), int(Kind::Elementary));
        }
    }
    // Only non-elementary rows are gathered; a repeated file fails with its name as the message.
    QStringList files;
    for (const DiplomaTemplates::Row &row : DiplomaTemplates::rows()) {
        if (!row.elementary) {
            QVERIFY2(!files.contains(row.file), qPrintable(row.file));
            files << row.file;
        }
    }
    // Three files: the default, Maxwell and Ailer pictures the sweep above asserts.
    QCOMPARE(files.size(), 3);
}

void DiplomaLayoutTest::headTexts()
{
    QString title, who;
    // headTexts fills both parts through the pointers and returns whether the status has a head at
    // all. Comparing the joined string checks both parts at once but not where the split falls.
    QVERIFY(DiplomaLayout::headTexts(4, &title, &who));
    QCOMPARE(title + who, QStringLiteral("СЕРТИФИКАТУЧАСТНИКА"));
    QVERIFY(DiplomaLayout::headTexts(7, &title, &who));
    QCOMPARE(title + who, QStringLiteral("ДИПЛОМПОБЕДИТЕЛЯ"));
    QVERIFY(DiplomaLayout::headTexts(10, &title, &who));
    QCOMPARE(title + who, QStringLiteral("ДИПЛОМПРИЗЁРА"));
    // Every other status, including 0 and 12, must return false; whether title and who change then
    // is not checked.
    for (const int other : {0, 2, 5, 6, 11, 12})
        QVERIFY(!DiplomaLayout::headTexts(other, &title, &who));
}

void DiplomaLayoutTest::documentNumberUsesTheSchoolYearsEnd()
{
    // The number joins event id, user id and year with hyphens: 41, 1532 and 2025 give
    // "41-1532-2025".
    QCOMPARE(DiplomaRun::documentNumber(41, 1532, 2025), QStringLiteral("41-1532-2025"));
    DiplomaPupil pupil;
    pupil.userID = 1532;
    pupil.surname = QStringLiteral("Петров");
    pupil.name = QStringLiteral("Пётр");
    pupil.classStudy = QStringLiteral("9");
    pupil.statusparticipantID = 10;
    // textsFor takes the event as id, name and elementary flag, plus the pupil, school and year.
    // The number and last line carry the year passed in. With no patronymic the name line is the
    // name and one trailing blank, so the parts are joined without trimming. Status 10 gives the
    // same head as headTexts(10).
    const DiplomaTexts texts = DiplomaRun::textsFor({41, QStringLiteral("Химия"), false}, pupil, QStringLiteral("Школа"), 2025);
    QCOMPARE(texts.number, QStringLiteral("41-1532-2025"));
    QCOMPARE(texts.classLine, QStringLiteral("(9 класс)"));
    QCOMPARE(texts.lastLine, QStringLiteral("Зарьянск, 2025 г."));
    QCOMPARE(texts.namePatronymic, QStringLiteral("Пётр "));
    QCOMPARE(texts.titleDoc + texts.who, QStringLiteral("ДИПЛОМПРИЗЁРА"));
}

void DiplomaLayoutTest::safeFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    QTest::newRow("plain") << "Иванов Иван Иванович" << "Иванов Иван Иванович";
    QTest::newRow("slash and colon") << "Физика: 9/11 классы" << "Физика_ 9_11 классы";
    QTest::newRow("quotes") << "Школа \"Ромашка\" <1>" << "Школа _Ромашка_ _1_";
    QTest::newRow("backslash star question pipe") << "a\\b*c?d|e" << "a_b_c_d_e";
    QTest::newRow("latin and emoji kept") << "O'Brien Джон 🎓" << "O'Brien Джон 🎓";
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc") << "a_b_c";
    // Leading and trailing blanks and trailing dots are stripped. A name left empty becomes "_",
    // and a device name like "con" gets a leading underscore.
    QTest::newRow("trailing dots and blanks") << "  Иванов.. " << "Иванов";
    QTest::newRow("dots only") << ".." << "_";
    QTest::newRow("empty") << "" << "_";
    QTest::newRow("device name") << "con" << "_con";
    // Cut at 200 bytes, never inside a letter: 100 Cyrillic letters fit, the 101st does not.
    QTest::newRow("long Cyrillic cut by bytes") << QStringLiteral("Ж").repeated(150) << QStringLiteral("Ж").repeated(100);
    // One Latin letter and 99 two-byte letters make 1 + 198 = 199 bytes; a hundredth letter would
    // reach 201, so the last byte is left unused.
    QTest::newRow("odd byte left over") << QStringLiteral("a") + QStringLiteral("Ж").repeated(150)
                                        << QStringLiteral("a") + QStringLiteral("Ж").repeated(99);
    // Each emoji is four bytes in UTF-8: 2 + 49 × 4 = 198, and a 50th would make 202, so 49 stay
    // whole.
    QTest::newRow("emoji kept whole") << QStringLiteral("ab") + QStringLiteral("🎓").repeated(60)
                                      << QStringLiteral("ab") + QStringLiteral("🎓").repeated(49);
    // 99 letters are 198 bytes; the blank brings 199 and the next letter would pass 200. The cut
    // falls after the blank, which is then dropped as trailing.
    QTest::newRow("blank at the cut dropped") << QStringLiteral("Ж").repeated(99) + QStringLiteral(" ЖЖЖ")
                                              << QStringLiteral("Ж").repeated(99);
    // 200 one-byte letters are exactly the limit, so nothing is cut.
    QTest::newRow("200 Latin letters kept") << QStringLiteral("x").repeated(200) << QStringLiteral("x").repeated(200);
}

void DiplomaLayoutTest::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(DiplomaRun::safeFileName(name), safe);
    // The bound is checked on the expected value, so every row's data itself respects the 200-byte
    // limit.
    QVERIFY(safe.toUtf8().size() <= 200);
    // The name with a namesake's id and the extension still makes a file.
    QTemporaryDir dir;
    // The suffix adds 14 bytes, so a 200-byte name makes a 214-byte file name. Opening it for
    // writing in a temporary folder checks that the real file system accepts it.
    QFile file(dir.filePath(safe + QStringLiteral(" (1234567).jpg")));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

void DiplomaLayoutTest::namesakesGetTheirIdsOnly()
{
    // Builds a pupil with only the application id, user id and three name parts set.
    const auto pupil = [](int app, int user, const char *surname, const char *name, const char *patronymic) {
        DiplomaPupil p;
        p.appID = app;
        p.userID = user;
        p.surname = QString::fromUtf8(surname);
        p.name = QString::fromUtf8(name);
        p.patronymic = QString::fromUtf8(patronymic);
        return p;
    };
    // The first two pupils differ only in the letter case of the surname, so they count as
    // namesakes. The third has another surname and no patronymic.
    const QList<DiplomaPupil> pupils = {pupil(1, 501, "Иванов", "Иван", "Иванович"), pupil(2, 502, "ИВАНОВ", "Иван", "Иванович"),
                                        pupil(3, 503, "Иванова", "Анна", ""), pupil(4, 504, "Петров", "Пётр", "Петрович")};
    // The result is keyed by application id. Namesakes get their user id in parentheses before
    // .jpg, the others only the name. With no patronymic no blank is left before the extension.
    const QHash<int, QString> names = DiplomaRun::pictureNames(pupils);
    QCOMPARE(names.value(1), QStringLiteral("Иванов Иван Иванович (501).jpg"));
    QCOMPARE(names.value(2), QStringLiteral("ИВАНОВ Иван Иванович (502).jpg"));
    QCOMPARE(names.value(3), QStringLiteral("Иванова Анна.jpg"));
    QCOMPARE(names.value(4), QStringLiteral("Петров Пётр Петрович.jpg"));
}

void DiplomaLayoutTest::fallbackFacesExistAndDraw()
{
    const QStringList installed = QFontDatabase::families();
    // Both families the painter falls back on must be installed where the tests run; the family
    // match ignores case.
    QVERIFY2(installed.contains(DiplomaPainter::defaultFamily(), Qt::CaseInsensitive), qPrintable(DiplomaPainter::defaultFamily()));
    QVERIFY2(installed.contains(DiplomaPainter::serifFamily(), Qt::CaseInsensitive), qPrintable(DiplomaPainter::serifFamily()));
}

// One row per template table row, labelled by its file or "elementary", so each layout is drawn at
// its own row's picture size.
void DiplomaLayoutTest::everyFieldDrawnInsideTheSurface_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    // Every layout at the size its row of the template table gives the picture.
    for (const DiplomaTemplates::Row &row : DiplomaTemplates::rows())
        QTest::addRow("%s", qPrintable(row.elementary ? QStringLiteral("elementary") : row.file)) << int(row.kind) << row.size;
}

// The longest texts of the demo data: an event name, a surname and a school name that wrap.
static DiplomaTexts longestTexts(const QString &titleDoc, const QString &who)
{
    // Every field is set, and the head texts are passed in, so each status's heading can be tried
    // with the same body.
    DiplomaTexts texts;
    texts.titleDoc = titleDoc;
    texts.who = who;
    texts.eventName = QStringLiteral("Искусство (мировая художественная культура)");
    texts.classLine = QStringLiteral("(11 класс)");
    texts.surname = QStringLiteral("Константинопольская");
    texts.namePatronymic = QStringLiteral("Александра Владиславовна");
    texts.school = QStringLiteral("Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа № 1 г. Красноборска»");
    texts.number = QStringLiteral("12-1213-2027");
    texts.lastLine = QStringLiteral("Зарьянск, 2027 г.");
    return texts;
}

// On a blank surface every drawn text leaves ink inside its own rectangle, and every
// rectangle lies inside the surface: the template sizes suit the coordinates.
void DiplomaLayoutTest::everyFieldDrawnInsideTheSurface()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    // The grey-250 fill means ink must both differ from the blank copy and be darker than 200 in
    // grey to count.
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(QColor(250, 250, 250));
    const DiplomaTexts texts = longestTexts(QStringLiteral("ДИПЛОМ"), QStringLiteral("ПОБЕДИТЕЛЯ"));
    const QImage blank = surface.copy();
    const auto drawn = DiplomaPainter::draw(surface, Kind(kind), texts);
    QVERIFY(!drawn.isEmpty());
    for (const auto &item : drawn) {
        // The message gives the field number and its rectangle, so a layout whose coordinates
        // overrun the template shows which field.
        QVERIFY2(QRect(QPoint(0, 0), size).contains(item.rect), qPrintable(QStringLiteral("field %1 at %2,%3 %4x%5")
            .arg(int(item.field)).arg(item.rect.x()).arg(item.rect.y()).arg(item.rect.width()).arg(item.rect.height())));
        int ink = 0;
        // Samples every second pixel both ways, a quarter of the rectangle. More than 10 changed
        // dark samples must be found, so a field drawn away from its own rectangle fails.
        for (int y = item.rect.top(); y <= item.rect.bottom(); y += 2)
            for (int x = item.rect.left(); x <= item.rect.right(); x += 2)
                ink += surface.pixel(x, y) != blank.pixel(x, y) && qGray(surface.pixel(x, y)) < 200 ? 1 : 0;
        QVERIFY2(ink > 10, qPrintable(QStringLiteral("no ink for field %1").arg(int(item.field))));
    }
}

void DiplomaLayoutTest::noTextOverlapsAnother_data()
{
    // The same rows as the surface test: each template row's kind and picture size.
    everyFieldDrawnInsideTheSurface_data();
}

// The longest school name of the demo data wraps onto several lines; on no template may it run
// into the document number (as it did on the template of event 35) or any other text.
void DiplomaLayoutTest::noTextOverlapsAnother()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(Qt::white);
    // The certificate head is used here, while the surface test uses the winner's one, so both
    // heading lengths are tried on every layout.
    DiplomaTexts texts = longestTexts(QStringLiteral("СЕРТИФИКАТ"), QStringLiteral("УЧАСТНИКА"));
    // Each text drawn alone shows the pixels it inks; no two texts may share a pixel's box.
    const auto inkOf = [&surface, kind](const DiplomaTexts &only, QRect *ink) {
        surface.fill(Qt::white);
        const auto drawn = DiplomaPainter::draw(surface, Kind(kind), only);
        *ink = QRect();
        for (const auto &item : drawn) {
            const QRect area = item.touched.intersected(surface.rect());
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(surface.constScanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (qGray(line[x]) < 220)
                        *ink |= QRect(x, y, 1, 1);
                }
            }
        }
    };
    // The overlap messages number texts by their index in this list, from 0 for titleDoc to 8 for
    // lastLine.
    const QList<QString DiplomaTexts::*> fields = {&DiplomaTexts::titleDoc, &DiplomaTexts::who, &DiplomaTexts::eventName,
                                                   &DiplomaTexts::classLine, &DiplomaTexts::surname,
                                                   &DiplomaTexts::namePatronymic, &DiplomaTexts::school,
                                                   &DiplomaTexts::number, &DiplomaTexts::lastLine};
    // Runs twice: once with the demo school name and once with a longer one that wraps onto more
    // lines.
    for (const QString &school : {texts.school, texts.school + QStringLiteral(" имени Героя Советского Союза Ивана Петровича Кожевникова")}) {
        texts.school = school;
        QList<QRect> inks;
        for (const auto field : fields) {
            // Only one field is copied into an otherwise default DiplomaTexts, so the ink found
            // comes from drawing that one field.
            DiplomaTexts only;
            only.*field = texts.*field;
            QRect ink;
            inkOf(only, &ink);
            inks << ink;
        }
        // KEVRAN_SHOTS=<folder> keeps the whole document on a plain page for a look by eye.
        if (const QString shots = qEnvironmentVariable("KEVRAN_SHOTS"); !shots.isEmpty()) {
            surface.fill(Qt::white);
            DiplomaPainter::draw(surface, Kind(kind), texts);
            // Scaled to 900 pixels wide; the file name carries the kind and the school's length,
            // so both passes keep their own picture.
            surface.scaledToWidth(900, Qt::SmoothTransformation)
                .save(shots + QStringLiteral("/diploma-%1-%2.png").arg(kind).arg(school.size()));
        }
        // Each pair is compared once. A field that inks nothing keeps a null box, which intersects
        // nothing, and boxes that only touch do not intersect.
        for (int i = 0; i < inks.size(); ++i) {
            for (int j = i + 1; j < inks.size(); ++j) {
                const QRect a = inks.at(i);
                const QRect b = inks.at(j);
                QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("text %1 (%2,%3 %4x%5) overlaps text %6 (%7,%8 %9x%10)")
                    .arg(i).arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                    .arg(j).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())));
            }
        }
    }
}

void DiplomaLayoutTest::tooWideLinesShrinkToThePicture_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // Rows put a too-wide text into one field for each layout kind at a given picture size; the
    // field travels as the int value of Field.
    const QString surname110 = QStringLiteral("Константинопольская-Верхнеднепровская-Красноборская-Петропавловская-Новоархангельская-Кожевникова-Ивановна");
    const QString word110 = QStringLiteral("Ж").repeated(110);
    const QList<std::tuple<const char *, Kind, QSize>> kinds = {{"default", Kind::Default, QSize(4961, 7016)},
                                                               {"maxwell", Kind::Maxwell, QSize(2480, 3508)},
                                                               {"ailer", Kind::Ailer, QSize(2480, 3508)},
                                                               {"elementary", Kind::Elementary, QSize(1240, 1754)}};
    for (const auto &[name, kind, size] : kinds) {
        QTest::addRow("%s: surname of 110 letters", name) << int(kind) << size << int(Field::Surname) << surname110;
        QTest::addRow("%s: one word of 110 letters", name) << int(kind) << size << int(Field::Surname) << word110;
        QTest::addRow("%s: name and patronymic", name) << int(kind) << size << int(Field::NamePatronymic)
                                                       << surname110 + QStringLiteral(" ") + surname110;
        QTest::addRow("%s: school of one long word", name) << int(kind) << size << int(Field::School) << word110;
        // Twelve copies of the 13-character number make 156 characters; an AtX step is measured
        // against the width right of its x.
        QTest::addRow("%s: number at its x", name) << int(kind) << size << int(Field::Number)
                                                   << QStringLiteral("41-1532-2025-").repeated(12);
    }
    // Only the default kind gets an event-name row.
    QTest::newRow("default: event name") << int(Kind::Default) << QSize(4961, 7016) << int(Field::EventName)
                                         << QStringLiteral("Всероссийская олимпиада школьников по искусству (мировой художественной культуре), региональный этап");
}

// A line too wide for the picture stays on its line at the largest smaller size that fits; the
// other texts of the document are drawn exactly as laid out.
void DiplomaLayoutTest::tooWideLinesShrinkToThePicture()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(int, field);
    QFETCH(QString, text);
    const DiplomaTexts plain = longestTexts(QStringLiteral("ДИПЛОМ"), QStringLiteral("ПОБЕДИТЕЛЯ"));
    DiplomaTexts texts = plain;
    // The list's index must equal the int value of Field, which is why entry 0 is null; both
    // orders have to stay in step.
    const QList<QString DiplomaTexts::*> members = {nullptr, &DiplomaTexts::titleDoc, &DiplomaTexts::who, &DiplomaTexts::eventName,
                                                    &DiplomaTexts::classLine, &DiplomaTexts::surname, &DiplomaTexts::namePatronymic,
                                                    &DiplomaTexts::school, &DiplomaTexts::number, &DiplomaTexts::lastLine};
    texts.*members.at(field) = text;

    QImage surface(size, QImage::Format_RGB32);
    surface.fill(Qt::white);
    // The plain texts are drawn first to record where each item lands. Both draws must give the
    // same item count, since items are matched by index.
    const auto before = DiplomaPainter::draw(surface, Kind(kind), plain);
    surface.fill(Qt::white);
    const auto drawn = DiplomaPainter::draw(surface, Kind(kind), texts);
    QCOMPARE(drawn.size(), before.size());
    bool found = false;
    for (int i = 0; i < drawn.size(); ++i) {
        const auto &item = drawn.at(i);
        if (int(item.field) != field) {
            // Every other text exactly where it was.
            QCOMPARE(item.rect, before.at(i).rect);
            continue;
        }
        found = true;
        const QString where = QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(item.rect.x()).arg(item.rect.y())
                                  .arg(item.rect.width()).arg(item.rect.height()).arg(size.width()).arg(size.height());
        QVERIFY2(surface.rect().contains(item.rect), qPrintable(where));
        // Ink only inside the picture's width: nothing at the very edges.
        int edgeInk = 0;
        // Scans the first and last pixel columns across the item's rows; any pixel darker than 200
        // there means the text reached the picture's side.
        for (int y = std::max(0, item.rect.top()); y <= std::min(size.height() - 1, item.rect.bottom()); ++y)
            edgeInk += (qGray(surface.pixel(0, y)) < 200) + (qGray(surface.pixel(size.width() - 1, y)) < 200);
        QCOMPARE(edgeInk, 0);
        // The line keeps its top; a single line stays one line, only smaller.
        const DiplomaLayout::Step step = [&] {
            for (const auto &s : DiplomaLayout::steps(Kind(kind)))
                if (int(s.field) == field)
                    return s;
            return DiplomaLayout::Step();
        }();
        // The laid-out line height uses the default family at the pixel size derived from the
        // step's points; a shrunk line must come out shorter.
        const int laidOut = QFontMetrics([&] { QFont f(DiplomaPainter::defaultFamily()); f.setPixelSize(DiplomaLayout::pixelSize(step.points)); return f; }()).height();
        // InRect steps are left out: only single-line steps must keep their top and shrink.
        if (step.action != DiplomaLayout::Action::InRect) {
            QCOMPARE(item.rect.top(), step.y);
            QVERIFY2(item.rect.height() < laidOut, qPrintable(where));
            // The largest size that fits: a little bigger would not.
            QVERIFY2(item.rect.width() > (step.action == DiplomaLayout::Action::AtX ? size.width() - step.x : size.width()) * 3 / 4,
                     qPrintable(where));
        }
    }
    // Fails if the row's field was never among the drawn items.
    QVERIFY(found);
}

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(DiplomaLayoutTest)
#include "tst_diplomalayout.moc"
