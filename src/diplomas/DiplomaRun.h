#pragma once

#include "DiplomaLayout.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class ExportProgress;
class QPdfWriter;
class QSaveFile;
class TDataSC;
class TemplateFetcher;

// One row of the coordinator's list: a regional-stage application of a pupil. The texts may
// have been typed over in the grid; they change only what is drawn.
struct DiplomaPupil
{
    int appID = 0;
    int userID = 0;
    QString surname;
    QString name;
    QString patronymic;
    QString nameArea;
    int statusparticipantID = 0;
    QString nameStatus;
    QString classStudy;
    bool selected = false; // checkOUT = "Да"

    QString fullName() const; // the non-empty parts joined by single blanks
};

struct DiplomaEvent
{
    int id = 0;
    QString nameEdu;
    bool elementary = false;
};

// Draws and saves the documents of the selected pupils of one event: fetches the templates
// from the file server (each once per run), draws each document, writes it as a JPEG picture
// and adds it as a page to one PDF of the run. Widget-free: the window shows the outcome.
class DiplomaRun
{
public:
    enum class Outcome { NothingSelected, FolderFailed, TemplateFailed, SaveFailed, Completed };

    struct Result
    {
        Outcome outcome = Outcome::NothingSelected;
        QString folder;          // nameDIR
        QString error;           // the reason of a failure
        QStringList noWork;      // surnames of the pupils without an uploaded work
        QStringList noDocument;  // selected pupils whose status has no document
        QStringList notMade;     // selected pupils left without a document by a failure mid-run
        QStringList made;        // full names of the pupils whose documents were made, in order
        QStringList files;       // pictures written, in order
        QString pdf;             // the PDF of the run (empty when nothing was drawn)
        int templateFetches = 0;
    };

    static constexpr const char *nothingSelectedText = "Нет выбранных участников.\n\r";
    static constexpr const char *templateErrorText = "При считывании файла из БД возникла ошибка: ";
    static constexpr const char *noWorkText = "Не загружены работы:\n\r";
    static constexpr const char *noDocumentText = "Статус участника не предусматривает диплом (сертификат), документ не создан:\n\r";
    static constexpr const char *completedText = "Создание дипломов (сертификатов) завершено.\n\rФайлы сохранены в папке:\n\r";
    static constexpr const char *cutShortText = "Создание дипломов (сертификатов) прервано: %1\n\r";
    static constexpr const char *downloadStatus = "Скачивание шаблона...";
    static constexpr const char *pdfName = "Все дипломы (сертификаты) для печати.pdf";

    // baseUrl: the file server, "http://host:port" (a path prefix is kept).
    DiplomaRun(TDataSC &dataModule, TemplateFetcher &fetcher, const QString &baseUrl, ExportProgress *progress = nullptr);
    ~DiplomaRun();

    Result run(const DiplomaEvent &event, const QList<DiplomaPupil> &pupils);

    // The closing message of a run that made some documents: the completion text when every
    // selected document was made; otherwise what stopped the run, the documents made and those
    // not made, and the folder. Empty for a run that stopped before its first document with
    // nobody left out (its reason is the whole message).
    static QString closingText(const Result &result);
    // True when the closing text is the completion text.
    static bool complete(const Result &result);

    // The texts a pupil's document carries; the head texts come from the status.
    static DiplomaTexts textsFor(const DiplomaEvent &event, const DiplomaPupil &pupil, const QString &school, int year);
    static QString documentNumber(int eventId, int userID, int year);
    // A name that every file system takes: no separators, reserved characters or control
    // characters, no trailing dots or blanks.
    static QString safeFileName(const QString &name);
    // File names of the pupils' pictures: the full name, with the pupil's id in brackets when
    // another pupil of the list has the same full name.
    static QHash<int, QString> pictureNames(const QList<DiplomaPupil> &pupils);

private:
    bool loadTemplate(const QString &path, Result &result);
    bool hasWork(const DiplomaEvent &event, const DiplomaPupil &pupil);
    bool addPage(const QImage &surface, Result &result);
    void closePdf(bool keep);

    TDataSC &m_dataModule;
    TemplateFetcher &m_fetcher;
    QString m_baseUrl;
    ExportProgress *m_progress;
    QHash<QString, QImage> m_templates; // this run's templates, by path
    QImage m_template;                  // the one in use, never drawn on
    DiplomaSurface m_surface;
    QSaveFile *m_pdfFile = nullptr;
    QPdfWriter *m_pdf = nullptr;
    class QPainter *m_pdfPainter = nullptr;
    int m_selected = 0;
    int m_count = 0;
};
