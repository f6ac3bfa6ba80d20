#include "TestFiles.h"
#include "TestServer.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "diplomas/DiplomaRun.h"
#include "diplomas/TemplateFetcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QImageReader>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "PrivateFilesCheck.h"

// Diploma runs against the real database and the real file server: the pictures are opened
// again and checked where the texts should be, and every failure of the server is tried.
class DiplomaRunTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void layouts_data();
    void layouts();
    void templateFetchedOncePerRun();
    void serverFailures_data();
    void serverFailures();
    void templateLostMidRunMakesTheRestAndNamesTheMissing();
    void namesakesKeepTheirOwnFiles();
    void statusWithoutDocumentIsSkippedAndNamed();
    void uploadedWorkRequiredExceptForElementary();
    void unsafeEventAndPupilNames();
    void folderThatCannotBeMade();
    void pictureThatCannotBeWritten();

private:
    void sql(const QString &text);
    QList<DiplomaPupil> pupils(int event, const QList<int> &selectedUsers);
    DiplomaRun::Result run(const DiplomaEvent &event, const QList<DiplomaPupil> &list, const QString &base = QString());
    QStringList folderFiles(const QString &folder) const;

    std::unique_ptr<TDataSC> m_dataModule;
    std::unique_ptr<QTemporaryDir> m_base;
    TemplateFetcher m_fetcher;
};

namespace {

struct Band
{
    const char *what;
    QRect rect;
    QRgb colour; // 0: any dark ink
};

// Pixels that differ clearly from the template: text, not re-encoding noise.
bool inked(QRgb drawn, QRgb plain)
{
    return qAbs(qRed(drawn) - qRed(plain)) + qAbs(qGreen(drawn) - qGreen(plain)) + qAbs(qBlue(drawn) - qBlue(plain)) > 150;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 60 && qAbs(qGreen(a) - qGreen(b)) < 60 && qAbs(qBlue(a) - qBlue(b)) < 60;
}

QImage serverTemplate(const QString &path)
{
    QImageReader::setAllocationLimit(512);
    QImage image(TestFiles::root() + path);
    return image.convertToFormat(QImage::Format_RGB32);
}

}

void DiplomaRunTest::initTestCase()
{
    QVERIFY2(TestFiles::available(), "the file server fixture is not running");
    TestServer::createDatabase(QStringLiteral("olimp_diplomarun"));
    m_dataModule = std::make_unique<TDataSC>(TestServer::profiles(QStringLiteral("olimp_diplomarun")));
    QVERIFY(m_dataModule->changeNET(NetInternet));
    m_dataModule->schoolID = 12;
    // Namesakes, a pupil with a status that has no document, and awkward names.
    sql(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID) VALUES "
                       "(900301,4,'Тёзкин','Иван','Петрович','n1@t.ru',12),(900302,4,'Тёзкин','Иван','Петрович','n2@t.ru',12),"
                       "(900303,4,'Пятёркин','Олег',NULL,'n3@t.ru',12),"
                       "(900304,4,'O''Брайен \"Шкода\"','John','🎓 Smith','n4@t.ru',12)"));
    sql(QStringLiteral("INSERT INTO tav_educationallist (id,nameEdu,ElementarySchool,isActive,permissionDiplom) VALUES "
                       "(901,'Физика: 9/11 классы',0,1,1)"));
    sql(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,statusparticipantID,result,classStudy,classPart) VALUES "
                       "(900301,19,3,6,4,7,50,9,9),(900302,19,3,6,4,10,40,9,9),(900303,19,3,6,4,5,30,9,9),"
                       "(900304,901,3,6,4,4,10,10,10)"));
    sql(QStringLiteral("INSERT INTO tav_untestedwork (user_id,educationallistID) VALUES "
                       "(900301,19),(900302,19),(900303,19),(900304,901)"));
    // Long enough for a loaded machine; the slow server's rows set their own short time.
    m_fetcher.setTimeout(30000);
}

void DiplomaRunTest::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    AppEnvironment::setBaseDir(m_base->path());
}

void DiplomaRunTest::sql(const QString &text)
{
    // Test rows go in as the administrator: the program's account may not write them.
    QSqlQuery query(TestServer::admin(QStringLiteral("olimp_diplomarun")));
    QVERIFY2(query.exec(text), qPrintable(query.lastError().text()));
}

QList<DiplomaPupil> DiplomaRunTest::pupils(int event, const QList<int> &selectedUsers)
{
    Statement list(*m_dataModule, QStringLiteral("GETdiplom"));
    list.bind(QStringLiteral("EDUID"), event);
    list.bind(QStringLiteral("SCHOOLID"), 12);
    list.open();
    QList<DiplomaPupil> result;
    for (; !list.eof(); list.next()) {
        DiplomaPupil p;
        p.appID = list.intValue(QStringLiteral("appID"));
        p.userID = list.intValue(QStringLiteral("userID"));
        p.surname = list.textValue(QStringLiteral("surname"));
        p.name = list.textValue(QStringLiteral("name"));
        p.patronymic = list.textValue(QStringLiteral("patronymic"));
        p.statusparticipantID = list.intValue(QStringLiteral("statusparticipantID"));
        p.classStudy = list.textValue(QStringLiteral("classStudy"));
        p.selected = selectedUsers.isEmpty() || selectedUsers.contains(p.userID);
        result << p;
    }
    return result;
}

DiplomaRun::Result DiplomaRunTest::run(const DiplomaEvent &event, const QList<DiplomaPupil> &list, const QString &base)
{
    DiplomaRun diplomas(*m_dataModule, m_fetcher, base.isEmpty() ? TestFiles::baseUrl() : base);
    return diplomas.run(event, list);
}

QStringList DiplomaRunTest::folderFiles(const QString &folder) const
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void DiplomaRunTest::layouts_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("elementary");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QList<Band>>("bands");
    // Title, name, school and number where each layout puts them (y is the top of the line;
    // the band's height is the line's height at 96 dpi, with room for descenders).
    QTest::newRow("default") << 12 << false << "/Images/2024vo.jpg" << QList<Band>{
        {"title", QRect(0, 2100, 4961, 215), qRgb(0x02, 0x9E, 0x9D)},
        {"surname", QRect(0, 3710, 4961, 170), qRgb(0x3C, 0x31, 0x87)},
        {"name", QRect(0, 3890, 4961, 170), qRgb(0x3C, 0x31, 0x87)},
        {"school", QRect(730, 4100, 4961 - 1460, 1000), 0},
        {"number", QRect(1920, 4940, 1500, 135), 0},
        {"last line", QRect(0, 6666, 4961, 170), qRgb(0x02, 0x9E, 0x9D)},
        {"event", QRect(0, 3185, 4961, 155), 0},
        {"class", QRect(0, 3340, 4961, 170), 0},
        {"who", QRect(0, 2400, 4961, 170), qRgb(0x3C, 0x31, 0x87)}};
    QTest::newRow("maxwell") << 35 << false << "/Images/maxwell.jpg" << QList<Band>{
        {"title", QRect(0, 1130, 2480, 135), qRgb(0x00, 0x97, 0xCD)},
        {"who", QRect(0, 1290, 2480, 100), qRgb(0x00, 0x97, 0xCD)},
        {"class", QRect(0, 1562, 2480, 65), 0},
        {"surname", QRect(0, 1750, 2480, 100), 0},
        {"name", QRect(0, 1850, 2480, 100), 0},
        {"school", QRect(320, 1950, 2480 - 640, 500), 0},
        {"number", QRect(884, 2252, 800, 50), qRgb(0x00, 0x97, 0xCD)},
        {"last line", QRect(0, 3260, 2480, 70), 0}};
    QTest::newRow("ailer") << 49 << false << "/Images/ailer.jpg" << QList<Band>{
        {"title", QRect(0, 1200, 2480, 135), qRgb(0x00, 0x97, 0xCD)},
        {"who", QRect(0, 1400, 2480, 100), qRgb(0x00, 0x97, 0xCD)},
        {"class", QRect(0, 1710, 2480, 65), 0},
        {"surname", QRect(0, 1900, 2480, 100), 0},
        {"name", QRect(0, 2000, 2480, 100), 0},
        {"school", QRect(320, 2120, 2480 - 640, 500), 0},
        {"number", QRect(884, 2390, 800, 50), qRgb(0x00, 0x97, 0xCD)},
        {"last line", QRect(0, 3260, 2480, 70), 0}};
    QTest::newRow("elementary") << 27 << true << "/Images/d27.jpg" << QList<Band>{
        {"class", QRect(0, 980, 1240, 40), 0},
        {"surname", QRect(0, 1060, 1240, 40), 0},
        {"name", QRect(0, 1100, 1240, 50), 0},
        {"school", QRect(200, 1150, 1240 - 400, 100), qRgb(0x80, 0x80, 0x80)},
        {"number", QRect(685, 1248, 300, 25), 0},
        {"last line", QRect(520, 1622, 202, 28), qRgb(0x00, 0x00, 0x80)}};
}

// One run per layout: a real JPEG per pupil at the template's size, with ink only where the
// layout puts its texts, in their colours, and a PDF with one page per document.
void DiplomaRunTest::layouts()
{
    QFETCH(int, event);
    QFETCH(bool, elementary);
    QFETCH(QString, templ);
    QFETCH(QList<Band>, bands);

    const QList<DiplomaPupil> list = pupils(event, {});
    QVERIFY(list.size() >= 3);
    DiplomaRun::Result result;
    {
        // Whatever the umask, the documents and their folders are the user's alone.
        const PrivateFilesCheck::OpenUmask openUmask;
        result = run({event, QStringLiteral("Олимпиада %1").arg(event), elementary}, list);
    }
    QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::Completed));
    QVERIFY(result.error.isEmpty());
    for (const QString &file : result.files + QStringList{result.pdf})
        QCOMPARE(PrivateFilesCheck::mode(file), 0600);
    QCOMPARE(PrivateFilesCheck::mode(result.folder), 0700);
    QCOMPARE(PrivateFilesCheck::mode(QFileInfo(result.folder).path()), 0700);

    // The last document drawn is checked pixel by pixel against the template of its status:
    // nothing of the documents before it remains.
    const QString path = result.files.last();
    const auto drawnLast = std::find_if(list.cbegin(), list.cend(), [&](const DiplomaPupil &p) {
        return path == result.folder + QLatin1Char('/') + p.fullName() + QStringLiteral(".jpg");
    });
    QVERIFY(drawnLast != list.cend());
    const DiplomaPupil &first = *drawnLast;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(3) == QByteArray("\xFF\xD8\xFF"));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage drawn = reader.read().convertToFormat(QImage::Format_RGB32);
    const QImage plain = serverTemplate(elementary ? DiplomaLayout::templatePath(event, true, first.statusparticipantID) : templ);
    QCOMPARE(drawn.size(), plain.size());
    const QString shots = qEnvironmentVariable("KEVRAN_TEST_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        drawn.scaledToWidth(900, Qt::SmoothTransformation).save(shots + QStringLiteral("/diploma-%1.png").arg(QTest::currentDataTag()));

    QList<int> inkPerBand(bands.size(), 0);
    QList<bool> colourSeen(bands.size(), false);
    int stray = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const QRgb *d = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const QRgb *p = reinterpret_cast<const QRgb *>(plain.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            if (!inked(d[x], p[x]))
                continue;
            bool inside = false;
            for (int b = 0; b < bands.size(); ++b) {
                // JPEG blocks smear an edge by a few pixels.
                if (bands[b].rect.adjusted(-16, -16, 16, 16).contains(x, y)) {
                    inside = true;
                    ++inkPerBand[b];
                    if (bands[b].colour && near(d[x], bands[b].colour))
                        colourSeen[b] = true;
                }
            }
            if (!inside)
                ++stray;
            // Nothing runs off the picture.
            QVERIFY2(x > 0 && x < drawn.width() - 1, qPrintable(QStringLiteral("ink at the edge, y %1").arg(y)));
        }
    }
    QCOMPARE(stray, 0);

    // The very document: the same texts drawn afresh on the plain template match it up to JPEG
    // noise, so no text of an earlier pupil shows through.
    Statement one(*m_dataModule, QStringLiteral("diplomOne"));
    one.bind(QStringLiteral("IDAPP"), first.appID);
    one.open();
    QImage fresh = plain.copy();
    const DiplomaEvent same{event, QStringLiteral("Олимпиада %1").arg(event), elementary};
    DiplomaPainter::draw(fresh, DiplomaLayout::kindOf(event, elementary),
                         DiplomaRun::textsFor(same, first, one.textValue(QStringLiteral("fullname")), one.intValue(QStringLiteral("year"))));
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const QRgb *d = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const QRgb *f = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            differing += inked(d[x], f[x]) ? 1 : 0;
    }
    QVERIFY2(differing < 300, qPrintable(QString::number(differing)));
    for (int b = 0; b < bands.size(); ++b) {
        QVERIFY2(inkPerBand[b] > 40, bands[b].what);
        if (bands[b].colour)
            QVERIFY2(colourSeen[b], bands[b].what);
    }

    // One PDF page per document.
    QFile pdf(result.pdf);
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(result.pdf));
    const QByteArray body = pdf.readAll();
    QVERIFY(body.startsWith("%PDF"));
    QCOMPARE(int(body.count("/Type /Page\n") + body.count("/Type /Page\r") + body.count("/Type /Page ")
                 + body.count("/Type /Page/") + body.count("/Type /Page>")), int(result.files.size()));
    QCOMPARE(result.files.size(), list.size() - result.noWork.size());
    QCOMPARE(folderFiles(result.folder).size(), result.files.size() + 1);
}

// A template is fetched once per run, also when an elementary event's statuses alternate;
// the next run fetches again.
void DiplomaRunTest::templateFetchedOncePerRun()
{
    QList<DiplomaPupil> list = pupils(27, {});
    QVERIFY(list.size() >= 4);
    // Statuses alternating 7, 10, 7, 4, 10, ... over the list.
    const int statuses[] = {7, 10, 7, 4, 10, 4};
    for (int i = 0; i < list.size(); ++i)
        list[i].statusparticipantID = statuses[i % 6];
    for (int round = 0; round < 2; ++round) {
        const int before = int(TestFiles::requests().size());
        const DiplomaRun::Result result = run({27, QStringLiteral("Начальная"), true}, list);
        QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::Completed));
        const QStringList requests = TestFiles::requests().mid(before);
        QCOMPARE(requests.size(), 3);
        QVERIFY(requests.contains(QStringLiteral("GET /Images/d27.jpg")));
        QVERIFY(requests.contains(QStringLiteral("GET /Images/p27.jpg")));
        QVERIFY(requests.contains(QStringLiteral("GET /Images/c27.jpg")));
    }
    const int before = int(TestFiles::requests().size());
    QCOMPARE(int(run({12, QStringLiteral("Математика"), false}, pupils(12, {})).outcome), int(DiplomaRun::Outcome::Completed));
    QCOMPARE(TestFiles::requests().mid(before), QStringList{QStringLiteral("GET /Images/2024vo.jpg")});
}

void DiplomaRunTest::serverFailures_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("reason");
    QTest::newRow("down") << QStringLiteral("http://127.0.0.1:%1").arg(TestServer::deadPort()) << "недоступен";
    QTest::newRow("404") << TestFiles::baseUrl() + QStringLiteral("/nothing") << "не найден на сервере (HTTP 404)";
    QTest::newRow("slow") << TestFiles::baseUrl() + QStringLiteral("/slow") << "не ответил за 3 с";
    QTest::newRow("truncated") << TestFiles::baseUrl() + QStringLiteral("/truncated") << "не полностью";
    QTest::newRow("not a jpeg") << TestFiles::baseUrl() + QStringLiteral("/garbage") << "не является изображением JPEG";
}

// A template that cannot be had stops the run before anything is drawn, with the reason.
void DiplomaRunTest::serverFailures()
{
    QFETCH(QString, base);
    QFETCH(QString, reason);
    // 3 s, well short of the slow server's wait (30 s), so the time always runs out first.
    m_fetcher.setTimeout(3000);
    const auto restore = qScopeGuard([this] { m_fetcher.setTimeout(30000); });
    for (const int event : {12, 27}) {
        const DiplomaRun::Result result = run({event, QStringLiteral("Сбой %1").arg(event), event == 27}, pupils(event, {}), base);
        QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::TemplateFailed));
        QVERIFY2(result.error.contains(reason), qPrintable(result.error));
        QVERIFY(result.files.isEmpty());
        QCOMPARE(folderFiles(result.folder), QStringList());
    }
}

// The file server loses two of the three templates of an elementary event mid-run: the
// documents whose template is held are all made, each missing template is asked for once, and
// the pupils left without a document are named; the folder holds exactly the documents made.
void DiplomaRunTest::templateLostMidRunMakesTheRestAndNamesTheMissing()
{
    const QString partial = QStringLiteral("/partial-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(QDir(TestFiles::root()).mkpath(partial.mid(1) + QStringLiteral("/Images")));
    QVERIFY(QFile::copy(TestFiles::root() + QStringLiteral("/Images/d27.jpg"),
                        TestFiles::root() + partial + QStringLiteral("/Images/d27.jpg")));
    auto cleanup = qScopeGuard([&] { QDir(TestFiles::root() + partial).removeRecursively(); });
    QList<DiplomaPupil> list = pupils(27, {});
    QVERIFY(list.size() >= 4);
    const int statuses[] = {7, 10, 7, 4, 10, 4};
    QStringList made, missing;
    for (int i = 0; i < list.size(); ++i) {
        list[i].statusparticipantID = statuses[i % 6];
        (statuses[i % 6] == 7 ? made : missing) << list.at(i).fullName();
    }
    const int before = int(TestFiles::requests().size());
    const DiplomaRun::Result result = run({27, QStringLiteral("Начальная частично"), true}, list, TestFiles::baseUrl() + partial);
    QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::Completed));
    QCOMPARE(result.notMade, missing);
    QVERIFY2(result.error.contains(QStringLiteral("HTTP 404")), qPrintable(result.error));
    QCOMPARE(result.files.size(), made.size());
    QStringList pictures = folderFiles(result.folder);
    pictures.removeAll(QString::fromUtf8(DiplomaRun::pdfName));
    QCOMPARE(pictures.size(), made.size());
    const QStringList requests = TestFiles::requests().mid(before);
    QCOMPARE(requests.size(), 3); // one each: held, and the two that failed once
    // The closing message names both lists instead of the completion text.
    QCOMPARE(result.made, made);
    QVERIFY(!DiplomaRun::complete(result));
    const QString closing = DiplomaRun::closingText(result);
    QVERIFY2(closing.startsWith(QStringLiteral("Создание дипломов (сертификатов) прервано: не удалось получить шаблон (")),
             qPrintable(closing));
    QVERIFY(closing.contains(QStringLiteral("Не созданы дипломы (сертификаты): %1\n\r").arg(missing.size())
                             + missing.join(QStringLiteral("\n\r"))));
    QVERIFY(!closing.contains(QStringLiteral("завершено")));
}

// Two pupils with one full name both keep their pictures; a second run replaces the same files.
void DiplomaRunTest::namesakesKeepTheirOwnFiles()
{
    const DiplomaEvent physics{19, QStringLiteral("Физика"), false};
    const DiplomaRun::Result first = run(physics, pupils(19, {900301, 900302}));
    QCOMPARE(int(first.outcome), int(DiplomaRun::Outcome::Completed));
    const QStringList expected = {QStringLiteral("Тёзкин Иван Петрович (900301).jpg"), QStringLiteral("Тёзкин Иван Петрович (900302).jpg")};
    QCOMPARE(first.files.size(), 2);
    for (const QString &name : expected)
        QVERIFY2(folderFiles(first.folder).contains(name), qPrintable(folderFiles(first.folder).join(QLatin1Char(','))));
    // The two are different documents: a winner's and a prize-winner's.
    QVERIFY(QImage(first.folder + QLatin1Char('/') + expected[0]) != QImage(first.folder + QLatin1Char('/') + expected[1]));

    // Dated an hour back, so that a rewrite shows in the time whatever the file system's resolution.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(first.folder + QLatin1Char('/') + expected[1]);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const DiplomaRun::Result second = run(physics, pupils(19, {900302}));
    QCOMPARE(second.files, QStringList{first.folder + QLatin1Char('/') + expected[1]});
    QVERIFY(QFileInfo(second.files.first()).lastModified() > written);
    QCOMPARE(folderFiles(second.folder).size(), 3); // two pictures and the PDF
}

// Status 5 has no document: the pupil is named, not drawn with someone else's head texts.
void DiplomaRunTest::statusWithoutDocumentIsSkippedAndNamed()
{
    const DiplomaRun::Result result = run({19, QStringLiteral("Физика"), false}, pupils(19, {900301, 900303}));
    QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::Completed));
    QCOMPARE(result.noDocument, QStringList{QStringLiteral("Пятёркин Олег")});
    QCOMPARE(result.files.size(), 1);
    QVERIFY(result.files.first().endsWith(QStringLiteral("(900301).jpg")));
}

// Regional events need an uploaded work, and every pupil without one is named, chosen or
// not; elementary pupils write on paper and need none.
void DiplomaRunTest::uploadedWorkRequiredExceptForElementary()
{
    sql(QStringLiteral("DELETE FROM tav_untestedwork WHERE user_id IN (1215, 1219) AND educationallistID = 12"));
    const DiplomaRun::Result maths = run({12, QStringLiteral("Математика"), false}, pupils(12, {1213, 1215}));
    QCOMPARE(int(maths.outcome), int(DiplomaRun::Outcome::Completed));
    QStringList noWork = maths.noWork;
    noWork.sort();
    QCOMPARE(noWork, (QStringList{QStringLiteral("Власов"), QStringLiteral("Каримова"), QStringLiteral("Родионов")}));
    QCOMPARE(maths.files.size(), 1);
    sql(QStringLiteral("INSERT INTO tav_untestedwork (user_id,educationallistID) VALUES (1215,12),(1219,12)"));

    const QList<DiplomaPupil> elementary = pupils(27, {});
    const DiplomaRun::Result primary = run({27, QStringLiteral("Математика (4 класс)"), true}, elementary);
    QVERIFY(primary.noWork.isEmpty());
    QCOMPARE(primary.files.size(), elementary.size());
}

// An event name with "/" and ":" makes one safe folder; quotes, Latin letters and emoji in a
// pupil's name make a file all the same.
void DiplomaRunTest::unsafeEventAndPupilNames()
{
    const DiplomaRun::Result result = run({901, QStringLiteral("Физика: 9/11 классы"), false}, pupils(901, {}));
    QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::Completed));
    QCOMPARE(result.folder, QDir::cleanPath(m_base->path() + QStringLiteral("/Дипломы/Физика_ 9_11 классы")));
    QCOMPARE(folderFiles(result.folder),
             (QStringList{QStringLiteral("O'Брайен _Шкода_ John 🎓 Smith.jpg"), QString::fromUtf8(DiplomaRun::pdfName)}));
}

void DiplomaRunTest::folderThatCannotBeMade()
{
    QFile blocker(m_base->path() + QStringLiteral("/Дипломы"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DiplomaRun::Result result = run({12, QStringLiteral("Математика"), false}, pupils(12, {}));
    QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::FolderFailed));
    QVERIFY(result.folder.endsWith(QStringLiteral("Дипломы/Математика")));
}

// A picture that cannot be written stops the run with the reason; no half-written file stays.
void DiplomaRunTest::pictureThatCannotBeWritten()
{
    const QList<DiplomaPupil> list = pupils(12, {1213, 1215, 1219});
    const QString folder = m_base->path() + QStringLiteral("/Дипломы/Математика");
    // A folder where the second picture should go takes its name.
    QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + list.at(1).fullName() + QStringLiteral(".jpg")));
    const DiplomaRun::Result result = run({12, QStringLiteral("Математика"), false}, list);
    QCOMPARE(int(result.outcome), int(DiplomaRun::Outcome::SaveFailed));
    QVERIFY2(result.error.contains(list.at(1).fullName()), qPrintable(result.error));
    // The first picture was complete and stays; nothing else (no PDF, no temporary file).
    QCOMPARE(folderFiles(folder), QStringList{list.at(0).fullName() + QStringLiteral(".jpg")});
    // The closing message says what was made and what was not, and why.
    QCOMPARE(result.made, QStringList{list.at(0).fullName()});
    QStringList notMade;
    for (int i = 1; i < list.size(); ++i) {
        if (list.at(i).selected)
            notMade << list.at(i).fullName();
    }
    QCOMPARE(result.notMade, notMade);
    QCOMPARE(DiplomaRun::closingText(result),
             QStringLiteral("Создание дипломов (сертификатов) прервано: ") + result.error
                 + QStringLiteral("\n\rСозданы дипломы (сертификаты): 1\n\r") + list.at(0).fullName()
                 + QStringLiteral("\n\rНе созданы дипломы (сертификаты): %1\n\r").arg(notMade.size())
                 + notMade.join(QStringLiteral("\n\r")) + QStringLiteral("\n\rФайлы сохранены в папке:\n\r") + result.folder);
}

Q_DECLARE_METATYPE(Band)

QTEST_MAIN(DiplomaRunTest)
#include "tst_diplomarun.moc"
