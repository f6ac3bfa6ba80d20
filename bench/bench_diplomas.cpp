// Diplomas on the default template (an A4 page at 600 dpi). Speed: drawing and saving 100
// documents against loading the template once and saving it 100 times as JPEG without drawing,
// in the same run. Memory: a whole run (database, file server, pictures and the PDF) for 100
// pupils against one for 1 pupil, by peak resident memory. Prints both ratios.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "core/AppEnvironment.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "diplomas/DiplomaRun.h"
#include "diplomas/TemplateFetcher.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QSaveFile>
#include <QSqlQuery>
#include <cstdio>

namespace {

// addPupils, pupils and all three benchmarks read this. main sets it through Bench::size before
// any of them runs, so the database gets one pupil for each document the run asks for.
int documents = 100; // 3 in quick mode
// addPupils stores the pupils under this school, and pupils binds the same value as SCHOOLID, so
// the query finds the rows that were just inserted.
constexpr int schoolID = 777;
// Loaded once in main and converted to RGB32. Both the save-only baseline and the drawing
// benchmarks only read it.
QImage s_template;

DiplomaEvent mathematics()
{
    // 12 is the same list ID that addPupils stores as educationlListID and that pupils binds as
    // EDUID.
    return DiplomaEvent{12, QStringLiteral("Математика"), false};
}

void saveJpeg(const QImage &image, int n)
{
    // The name cycles through four files with n % 4: documents 0, 4 and 8 all write doc0.jpg, so
    // the work directory never holds more than four. QSaveFile replaces the target only on commit.
    QSaveFile file(Bench::workDir().filePath(QStringLiteral("doc%1.jpg").arg(n % 4)));
    file.open(QIODevice::WriteOnly);
    image.save(&file, "JPG", 92);
    file.commit();
}

void BM_SaveTemplateOnly(benchmark::State &state)
{
    // Each iteration encodes the same template documents times at the same quality as the drawn
    // pages. Comparing it with BM_DrawAndSave therefore leaves mostly the cost of drawing.
    for (auto _ : state) {
        for (int n = 0; n < documents; ++n)
            saveJpeg(s_template, n);
    }
}

// One pupil's diploma drawn on the template for every document, each then saved or only drawn.
void drawDocuments(benchmark::State &state, const QString &school, bool save)
{
    // The pupil stays the same throughout; only userID changes from one document to the next.
    DiplomaPupil pupil;
    pupil.surname = QStringLiteral("Богданов");
    pupil.name = QStringLiteral("Егор");
    pupil.patronymic = QStringLiteral("Владимирович");
    pupil.classStudy = QStringLiteral("10");
    pupil.statusparticipantID = 7;
    const DiplomaEvent event = mathematics();
    for (auto _ : state) {
        // The surface and its template are set up inside each iteration, so their setup is part of
        // the measured time.
        DiplomaSurface surface;
        surface.setTemplate(s_template);
        for (int n = 0; n < documents; ++n) {
            // The IDs run 1000, 1001, … up to 1099 for 100 documents.
            pupil.userID = 1000 + n;
            const QImage document = surface.draw(DiplomaLayout::Kind::Default, DiplomaRun::textsFor(event, pupil, school, 2027));
            if (save)
                saveJpeg(document, n);
            else
                benchmark::DoNotOptimize(document);
        }
    }
}

void BM_DrawAndSave(benchmark::State &state)
{
    // This uses the full long school name, while BM_DrawOnly passes a short one, so the two runs
    // differ in the text drawn as well as in saving.
    drawDocuments(state,
                  QStringLiteral("Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа № 1 "
                                 "г. Красноборска»"),
                  true);
}

// Where the difference goes: the drawing alone, without saving.
void BM_DrawOnly(benchmark::State &state)
{
    drawDocuments(state, QStringLiteral("Школа № 1"), false);
}

bool addPupils(BenchDatabase &database)
{
    QSqlQuery query(database.admin());
    for (int n = 1; n <= documents; ++n) {
        // The IDs start at 600001, so 100 pupils take 600001 to 600100.
        const int id = 600000 + n;
        // Each pupil gets a user row, an application and an untested-work row. The status cycles
        // with n % 3 (n=1 gets 10, n=2 gets 4, n=3 gets 7), and the result 100 − n runs from 99
        // down to 0. The first failing statement returns false, and pupils inserted before it are
        // kept.
        if (!query.exec(QStringLiteral("INSERT INTO tav_users (id,roleID,surname,name,patronymic,email,schoolID) VALUES "
                                       "(%1,4,'Фамилия%2','Имя','Отчество','b%1@bench.ru',%3)").arg(id).arg(n).arg(schoolID))
            || !query.exec(QStringLiteral("INSERT INTO tav_application (userID,educationlListID,levelolimpID,periodID,areaID,"
                                          "statusparticipantID,result,classStudy,classPart) VALUES (%1,12,3,6,4,%2,%3,9,9)")
                               .arg(id).arg(n % 3 == 0 ? 7 : n % 3 == 1 ? 10 : 4).arg(100 - n))
            || !query.exec(QStringLiteral("INSERT INTO tav_untestedwork (user_id,educationallistID) VALUES (%1,12)").arg(id)))
            return false;
    }
    return true;
}

QList<DiplomaPupil> pupils(TDataSC &dataModule, int count)
{
    Statement list(dataModule, QStringLiteral("GETdiplom"));
    list.bind(QStringLiteral("EDUID"), 12);
    list.bind(QStringLiteral("SCHOOLID"), schoolID);
    list.open();
    QList<DiplomaPupil> result;
    // The loop stops after count rows or at the end of the result, whichever comes first; with
    // count 1 only the first row is read.
    for (; !list.eof() && result.size() < count; list.next()) {
        DiplomaPupil p;
        p.appID = list.intValue(QStringLiteral("appID"));
        p.userID = list.intValue(QStringLiteral("userID"));
        p.surname = list.textValue(QStringLiteral("surname"));
        p.name = list.textValue(QStringLiteral("name"));
        p.patronymic = list.textValue(QStringLiteral("patronymic"));
        p.statusparticipantID = list.intValue(QStringLiteral("statusparticipantID"));
        p.classStudy = list.textValue(QStringLiteral("classStudy"));
        p.selected = true;
        result << p;
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::init(argc, argv);
    documents = Bench::size(100, 3);
    // The offscreen platform is set only when no platform was chosen, so drawing works without a
    // display and a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Raises the image reader's limit, in megabytes, so the large 600-dpi page can be loaded.
    QImageReader::setAllocationLimit(512);
    BenchFileServer files(QStringLiteral(KEVRAN_CONTENT_TOOL));
    s_template = QImage(files.root() + QStringLiteral("/Images/2024vo.jpg")).convertToFormat(QImage::Format_RGB32);
    // The server is checked before the image, so a server that is not running exits here and not
    // with the missing-template message.
    if (!files.isRunning())
        return 1;
    if (s_template.isNull()) {
        std::fputs("the file server holds no default template\n", stderr);
        return 1;
    }

    // Memory first, while the process is fresh: one document, then a hundred.
    double peakOne = 0, peakHundred = 0, secondsHundred = 0;
    {
        BenchDatabase database;
        if (!database.isRunning())
            return 1;
        // When this returns null, both peaks stay 0 and the run is marked as failed, but the speed
        // benchmarks below still run.
        TDataSC *dataModule = database.program("the pupils", [&] { return addPupils(database); });
        if (!dataModule) {
            Bench::fail("the memory of a diploma run is not measured");
        } else {
            AppEnvironment::setBaseDir(Bench::workDir().path());
            TemplateFetcher fetcher;
            DiplomaRun run(*dataModule, fetcher, files.baseUrl());
            const DiplomaEvent event = mathematics();
            // The one-pupil run goes first because peak memory can only rise: whatever the
            // hundred-pupil run reaches beyond peakOne is due to that run.
            run.run(event, pupils(*dataModule, 1));
            peakOne = Bench::peakMb();
            QElapsedTimer clock;
            clock.start();
            const DiplomaRun::Result result = run.run(event, pupils(*dataModule, documents));
            // The elapsed time is in milliseconds; for example, 12345 ms is printed as 12.3 s.
            secondsHundred = clock.elapsed() / 1000.0;
            peakHundred = Bench::peakMb();
            // Every pupil should yield a file, so any other count means documents were lost.
            if (result.files.size() != documents) {
                std::fprintf(stderr, "the run drew %d documents\n", int(result.files.size()));
                Bench::fail("a diploma run did not draw every document");
            }
        }
    }

    Bench::add("BM_SaveTemplateOnly", BM_SaveTemplateOnly, 0, 2);
    Bench::add("BM_DrawAndSave", BM_DrawAndSave, 0, 2);
    Bench::add("BM_DrawOnly", BM_DrawOnly, 0, 2);
    Bench::run(argc, argv);

    Bench::figure("100 diplomas drawn and saved against saving the template 100 times", Bench::ms("BM_DrawAndSave"),
                  Bench::ms("BM_SaveTemplateOnly"), 1.3);
    Bench::figure("peak memory of a whole run with its PDF: 100 documents against 1", peakHundred, peakOne, 1.1, "MB");
    // This is the time for documents pupils, which is 3 in quick mode, not always 100.
    std::printf("%d documents in one run: %.1f s\n", documents, secondsHundred);
    return Bench::exitCode();
}
