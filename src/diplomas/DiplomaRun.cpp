/*
 * Makes the documents of one event. run() walks the pupil list and keeps each selected pupil who
 * has uploaded work (every elementary pupil counts) and whose status has a document head. For each
 * such pupil it loads the template, caching it by path, reads the school and the year with the
 * "diplomOne" query, and draws the texts on the shared surface. It then saves one JPG per pupil
 * and adds the same image as a page of a single PDF. The PDF's save file, writer and painter are
 * made on the first page and kept until closePdf; run's scope guard discards them and the cached
 * templates on every exit. closingText turns the Result lists and outcome into the closing
 * message.
 */
#include "DiplomaRun.h"

#include "TemplateFetcher.h"
#include "core/AppEnvironment.h"
#include "core/OutputFiles.h"
#include "core/PrivateFiles.h"
#include "data/Statement.h"
#include "export/ExportProgress.h"
#include "export/WriteErrors.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>

namespace {

const QString diplomasFolder = QStringLiteral("Дипломы");

}

// Blank parts are skipped and the rest trimmed, so surname "A ", name "B" and an empty patronymic
// give "A B" with no trailing space.
QString DiplomaPupil::fullName() const
{
    QStringList parts;
    for (const QString &part : {surname, name, patronymic}) {
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    }
    return parts.join(QLatin1Char(' '));
}

DiplomaRun::DiplomaRun(TDataSC &dataModule, TemplateFetcher &fetcher, const QString &baseUrl, ExportProgress *progress)
    : m_dataModule(dataModule), m_fetcher(fetcher), m_baseUrl(baseUrl), m_progress(progress)
{
    // Trailing slashes are removed because template paths are appended to this base as plain text.
    while (m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl.chop(1);
}

DiplomaRun::~DiplomaRun()
{
    // Passing false discards any PDF still open, so a run that never reached its end leaves no
    // file behind.
    closePdf(false);
}

QString DiplomaRun::documentNumber(int eventId, int userID, int year)
{
    // The three numbers are joined by hyphens in that order; 7, 12 and 30 give "7-12-30".
    return QStringLiteral("%1-%2-%3").arg(eventId).arg(userID).arg(year);
}

DiplomaTexts DiplomaRun::textsFor(const DiplomaEvent &event, const DiplomaPupil &pupil, const QString &school, int year)
{
    DiplomaTexts texts;
    // The return value is ignored here; run() calls headTexts first and only calls this function
    // when it returns true.
    DiplomaLayout::headTexts(pupil.statusparticipantID, &texts.titleDoc, &texts.who);
    texts.eventName = event.nameEdu;
    texts.classLine = QStringLiteral("(") + pupil.classStudy + QStringLiteral(" класс)");
    texts.surname = pupil.surname;
    texts.namePatronymic = pupil.name + QStringLiteral(" ") + pupil.patronymic;
    texts.school = school;
    texts.number = documentNumber(event.id, pupil.userID, year);
    texts.lastLine = QStringLiteral("Зарьянск, ") + QString::number(year) + QStringLiteral(" г.");
    return texts;
}

QString DiplomaRun::safeFileName(const QString &name)
{
    // Replaces backslash, slash, colon, asterisk, question mark, quote, angle brackets, pipe and
    // control characters with "_", so "a/b?" becomes "a_b_".
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F\\x7F]"));
    QString safe = name;
    safe.replace(reserved, QStringLiteral("_"));
    safe = safe.trimmed();
    // Trailing dots and spaces are cut, and a name left empty, "." or ".." becomes "_".
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QStringLiteral("_");
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Reserved device names, with or without an extension, get a leading "_", so "con.txt" becomes
    // "_con.txt".
    if (device.match(safe).hasMatch())
        safe.prepend(QLatin1Char('_'));
    // File systems limit a name to 255 bytes, and a Cyrillic letter takes two: cut to 200 bytes
    // on a character boundary, leaving room for " (id)" and the extension.
    constexpr qsizetype maxBytes = 200;
    if (safe.toUtf8().size() > maxBytes) {
        qsizetype bytes = 0;
        qsizetype keep = 0;
        while (keep < safe.size()) {
            // A surrogate pair is measured and kept as one unit, so the cut never splits a
            // character.
            const qsizetype step = safe.at(keep).isHighSurrogate() && keep + 1 < safe.size() ? 2 : 1;
            const qsizetype size = safe.mid(keep, step).toUtf8().size();
            if (bytes + size > maxBytes)
                break;
            bytes += size;
            keep += step;
        }
        safe.truncate(keep);
        // The cut can expose new trailing dots or spaces, so they are trimmed again.
        while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
            safe.chop(1);
        if (safe.isEmpty())
            safe = QStringLiteral("_");
    }
    return safe;
}

QHash<int, QString> DiplomaRun::pictureNames(const QList<DiplomaPupil> &pupils)
{
    // Duplicates are counted after cleaning and ignoring case, so "a b" and "A B" collide.
    QHash<QString, int> seen;
    for (const DiplomaPupil &pupil : pupils)
        ++seen[safeFileName(pupil.fullName()).toLower()];
    QHash<int, QString> names;
    for (const DiplomaPupil &pupil : pupils) {
        QString base = safeFileName(pupil.fullName());
        // Only colliding names get " (userID)"; two pupils named "A B" become "A B (12).jpg" and
        // "A B (15).jpg". The result is keyed by appID.
        if (seen.value(base.toLower()) > 1)
            base += QStringLiteral(" (%1)").arg(pupil.userID);
        names.insert(pupil.appID, base + QStringLiteral(".jpg"));
    }
    return names;
}

bool DiplomaRun::loadTemplate(const QString &path, Result &result)
{
    // A hit switches the current template with no fetch and no change to the progress bar.
    const auto cached = m_templates.constFind(path);
    if (cached != m_templates.cend()) {
        m_template = *cached;
        return true;
    }
    if (m_progress)
        m_progress->setStatus(QString::fromUtf8(downloadStatus));
    // While the fetch runs, the bar shows download bytes; an unknown size (expected 0 or less)
    // makes it a busy indicator.
    m_fetcher.setProgress([this](qint64 received, qint64 expected) {
        if (!m_progress)
            return;
        if (expected > 0) {
            m_progress->setRange(0, int(qMin<qint64>(expected, INT_MAX)));
            m_progress->setValue(int(qMin(received, expected)));
        } else {
            m_progress->setRange(0, 0);
        }
    });
    QImage image;
    ++result.templateFetches;
    const bool ok = m_fetcher.fetch(QUrl(m_baseUrl + path), &image);
    // Afterwards the callback is removed and the bar goes back to counting documents.
    m_fetcher.setProgress(nullptr);
    if (m_progress) {
        m_progress->setRange(0, m_selected);
        m_progress->setValue(qMin(m_count, m_selected));
    }
    if (!ok) {
        result.error = m_fetcher.errorText();
        return false;
    }
    // Every held template is converted to RGB32 before it is cached, so every template used for
    // drawing has one format.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    m_templates.insert(path, image);
    m_template = image;
    return true;
}

bool DiplomaRun::hasWork(const DiplomaEvent &event, const DiplomaPupil &pupil)
{
    // Pupils of the elementary school write on paper: their events need no uploaded work.
    if (event.elementary)
        return true;
    Statement check(m_dataModule, QStringLiteral("checkLoadWork"));
    check.bind(QStringLiteral("USERID"), pupil.userID);
    check.bind(QStringLiteral("EDUID"), event.id);
    check.open();
    const bool found = check.intValue(QStringLiteral("kol")) > 0;
    check.close();
    return found;
}

bool DiplomaRun::addPage(const QImage &surface, Result &result)
{
    // The page is sized in points from 96-dpi pixels: 960 px wide gives 720 pt. At resolution 96
    // the image then fills the page exactly.
    const QPageSize pageSize(QSizeF(surface.width() * 72.0 / 96.0, surface.height() * 72.0 / 96.0), QPageSize::Point,
                             QString(), QPageSize::ExactMatch);
    if (!m_pdf) {
        // On the first page the path is set in the result and the save file, writer and painter
        // are created in that order; each later page sets its size before newPage so that page
        // takes it.
        result.pdf = result.folder + QLatin1Char('/') + QString::fromUtf8(pdfName);
        m_pdfFile = new QSaveFile(result.pdf);
        if (!m_pdfFile->open(QIODevice::WriteOnly)) {
            result.error = WriteErrors::fileNotWritten(result.pdf, WriteErrors::reason(m_pdfFile->error()));
            return false;
        }
        m_pdf = new QPdfWriter(m_pdfFile);
        m_pdf->setResolution(96);
        m_pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        m_pdf->setPageSize(pageSize);
        m_pdf->setTitle(QStringLiteral("Дипломы (сертификаты)"));
        m_pdfPainter = new QPainter(m_pdf);
    } else {
        m_pdf->setPageSize(pageSize);
        m_pdf->newPage();
    }
    m_pdfPainter->drawImage(QRect(QPoint(0, 0), surface.size()), surface);
    return true;
}

// The painter is ended before its writer is deleted, and the writer before the file is committed,
// so the PDF is complete when it is committed. Without keep, cancelWriting leaves any existing
// file at that path untouched. The file is restricted only after a successful commit.
void DiplomaRun::closePdf(bool keep)
{
    if (m_pdfPainter) {
        m_pdfPainter->end();
        delete m_pdfPainter;
        m_pdfPainter = nullptr;
    }
    delete m_pdf;
    m_pdf = nullptr;
    if (m_pdfFile) {
        if (!keep)
            m_pdfFile->cancelWriting();
        else if (m_pdfFile->commit())
            PrivateFiles::restrict(m_pdfFile->fileName());
        delete m_pdfFile;
        m_pdfFile = nullptr;
    }
}

namespace {

// The selected pupils from `first` on: the documents a run stopped there leaves unmade.
QStringList selectedFrom(const QList<DiplomaPupil> &pupils, const DiplomaPupil *first)
{
    QStringList names;
    // Walks by pointer from `first`, which must point into `pupils`, to the list's end.
    for (const DiplomaPupil *p = first; p != pupils.constData() + pupils.size(); ++p) {
        if (p->selected)
            names << p->fullName();
    }
    return names;
}

QString namesBlock(const QString &heading, const QStringList &names)
{
    // At most 30 names are listed; for 45 names the block ends with "... и еще 15".
    constexpr int shown = 30;
    QString text = heading.arg(names.size()) + QStringLiteral("\n\r");
    for (const QString &name : names.mid(0, shown))
        text += name + QStringLiteral("\n\r");
    if (names.size() > shown)
        text += QStringLiteral("... и еще %1\n\r").arg(names.size() - shown);
    return text;
}

} // namespace

bool DiplomaRun::complete(const Result &result)
{
    // A run can be Completed and still incomplete: an elementary run whose status templates failed
    // for some pupils adds them to notMade.
    return result.outcome == Outcome::Completed && result.notMade.isEmpty();
}

QString DiplomaRun::closingText(const Result &result)
{
    if (complete(result))
        return QString::fromUtf8(completedText) + result.folder;
    // With nothing made or refused, for example no pupil selected or a folder failure, there is no
    // message.
    if (result.made.isEmpty() && result.notMade.isEmpty())
        return {};
    const QString reason = result.outcome == Outcome::SaveFailed
                               ? result.error
                               : QStringLiteral("не удалось получить шаблон (%1).").arg(result.error);
    QString text = QString::fromUtf8(cutShortText).arg(reason);
    text += result.made.isEmpty() ? QStringLiteral("Не создано ни одного диплома (сертификата).\n\r")
                                  : namesBlock(QStringLiteral("Созданы дипломы (сертификаты): %1"), result.made);
    text += namesBlock(QStringLiteral("Не созданы дипломы (сертификаты): %1"), result.notMade);
    // With nothing made there is no folder line, so the trailing "\n\r" of the last block is cut.
    if (result.made.isEmpty())
        return text.chopped(2);
    return text + QStringLiteral("Файлы сохранены в папке:\n\r") + result.folder;
}

DiplomaRun::Result DiplomaRun::run(const DiplomaEvent &event, const QList<DiplomaPupil> &pupils)
{
    Result result;
    // Nothing outlives the run: a stopped run leaves no PDF behind, and templates are fetched
    // afresh by the next run.
    auto cleanUp = qScopeGuard([this] {
        closePdf(false);
        m_templates.clear();
        m_template = QImage();
        m_surface.clear();
    });
    // Clears state a previous run may have left, before counting the selected pupils.
    m_templates.clear();
    m_template = QImage();
    m_selected = int(std::count_if(pupils.cbegin(), pupils.cend(), [](const DiplomaPupil &p) { return p.selected; }));
    m_count = 0;
    if (m_progress)
        m_progress->setRange(0, m_selected);
    if (m_selected == 0)
        return result;

    const QString eventFolder = diplomasFolder + QLatin1Char('/') + safeFileName(event.nameEdu);
    result.folder = QDir::cleanPath(AppEnvironment::baseDir() + eventFolder);
    if (!OutputFiles::DirectoryCreate(diplomasFolder) || !OutputFiles::DirectoryCreate(eventFolder)) {
        result.outcome = Outcome::FolderFailed;
        return result;
    }

    // Set before any loading so each early return reports the template failure; run() overwrites
    // it later on success or save failure.
    result.outcome = Outcome::TemplateFailed;
    // Other events use one template (status 0) for every pupil, loaded before the loop. Elementary
    // events load one per status inside the loop.
    if (!event.elementary && !loadTemplate(DiplomaLayout::templatePath(event.id, false, 0), result))
        return result;

    const QHash<int, QString> names = pictureNames(pupils);
    const DiplomaLayout::Kind kind = DiplomaLayout::kindOf(event.id, event.elementary);
    // A template that failed mid-run (the file server gone) is not asked for again: the pupils
    // who need it are named at the end, the others are made with the templates already held.
    QSet<QString> failedTemplates;
    Statement one(m_dataModule, QStringLiteral("diplomOne"));
    for (const DiplomaPupil &pupil : pupils) {
        // Work is checked before the choice, so noWork can also hold the surnames of unselected
        // pupils.
        if (!hasWork(event, pupil)) {
            result.noWork << pupil.surname;
        } else if (pupil.selected) {
            QString title, who;
            if (!DiplomaLayout::headTexts(pupil.statusparticipantID, &title, &who)) {
                result.noDocument << pupil.fullName();
            } else {
                const QString templatePath = DiplomaLayout::templatePath(event.id, true, pupil.statusparticipantID);
                // Once a template has failed it is not fetched again, and each pupil who needs it
                // goes to notMade.
                if (event.elementary
                    && (failedTemplates.contains(templatePath) || !loadTemplate(templatePath, result))) {
                    failedTemplates.insert(templatePath);
                    result.notMade << pupil.fullName();
                    ++m_count;
                    if (m_progress)
                        m_progress->setValue(qMin(m_count, m_selected));
                    continue;
                }
                // The one statement is reused: it is closed before each rebind, and closed once
                // more after the loop.
                one.close();
                one.bind(QStringLiteral("IDAPP"), pupil.appID);
                one.open();
                const DiplomaTexts texts = textsFor(event, pupil, one.textValue(QStringLiteral("fullname")),
                                                    one.intValue(QStringLiteral("year")));
                if (m_progress)
                    m_progress->setStatus(QStringLiteral("Создание диплома для ") + pupil.surname + QLatin1Char(' ')
                                          + pupil.name + QLatin1Char(' ') + pupil.patronymic);
                m_surface.setTemplate(m_template);
                const QImage &surface = m_surface.draw(kind, texts);

                const QString path = result.folder + QLatin1Char('/') + names.value(pupil.appID);
                QSaveFile file(path);
                // Any failed step (open, JPG encode at quality 92, commit, restricting the file)
                // stops the run. This pupil and every selected pupil after it go to notMade, and
                // the scope guard discards the PDF. JPGs already saved stay on disk.
                if (!file.open(QIODevice::WriteOnly) || !surface.save(&file, "JPG", 92) || !file.commit()
                    || !PrivateFiles::restrict(path)) {
                    result.outcome = Outcome::SaveFailed;
                    result.error = WriteErrors::fileNotWritten(path, WriteErrors::reason(file.error()));
                    result.notMade << selectedFrom(pupils, &pupil);
                    return result;
                }
                result.files << path;
                result.made << pupil.fullName();
                if (!addPage(surface, result)) {
                    result.outcome = Outcome::SaveFailed;
                    result.notMade << selectedFrom(pupils, &pupil);
                    return result;
                }
            }
        }
        // Counts every row passed, selected or not, so qMin keeps the value inside the
        // 0..m_selected range.
        ++m_count;
        if (m_progress)
            m_progress->setValue(qMin(m_count, m_selected));
    }
    one.close();
    // Templates failed and no file was saved, so the run is reported as failed and the PDF is
    // discarded.
    if (result.files.isEmpty() && !result.notMade.isEmpty()) {
        // Not one template could be had: nothing was made, the run failed.
        closePdf(false);
        result.pdf.clear();
        result.outcome = Outcome::TemplateFailed;
        return result;
    }
    // The PDF is committed here. The scope guard's later closePdf(false) finds nothing left to
    // discard.
    closePdf(true);
    if (result.files.isEmpty())
        result.pdf.clear();
    if (m_progress)
        m_progress->hide();
    result.outcome = Outcome::Completed;
    return result;
}
