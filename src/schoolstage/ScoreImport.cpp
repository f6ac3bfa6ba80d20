#include "ScoreImport.h"

#include "core/LocalNumber.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementBuilders.h"
#include "data/Transaction.h"
#include "export/XlsxReader.h"

#include <QLocale>

#include <cmath>

ScoreImport::ScoreImport(TDataSC &dataModule) : m_dataModule(dataModule) {}

namespace {

// A score cell: a number the sheet holds as a number, or a text read in the program's format.
std::optional<double> scoreOf(const XlsxReader &sheet, int row)
{
    const QString text = sheet.cell(row, 2);
    if (!sheet.isNumber(row, 2))
        return LocalNumber::readDecimal(text);
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // The same bounds as a typed score: not negative, below a trillion.
    if (!ok || !std::isfinite(value) || value < 0 || value >= 1e12)
        return std::nullopt;
    return value;
}

} // namespace

ScoreImport::Outcome ScoreImport::check(const XlsxReader &sheet, const QList<Pupil> &list, QHash<int, double> *scores)
{
    QHash<QString, QList<int>> byName;
    for (const Pupil &pupil : list)
        byName[pupil.fio] << pupil.applicationId;

    Outcome outcome;
    int row = firstRow;
    for (;; ++row) {
        const QString name = sheet.cell(row, 1);
        if (name.trimmed().isEmpty())
            break;
        ++outcome.listRows;
        const Problem problem{row, name, sheet.cell(row, 2)};
        // Every score is read, whoever the row names: one unreadable score stops the whole load.
        const std::optional<double> score = scoreOf(sheet, row);
        if (!score) {
            outcome.badScores << problem;
            continue;
        }
        const auto found = byName.constFind(name);
        if (found == byName.constEnd()) {
            outcome.notFound << problem;
            continue;
        }
        if (found->size() > 1) {
            outcome.ambiguous << problem;
            continue;
        }
        // A pupil named twice gets the score of the later line.
        scores->insert(found->constFirst(), *score);
    }
    // What lies below the empty name was not read: a reader of the import's scope counted it,
    // a reader of the whole sheet holds it.
    int unread = sheet.rowsPastList();
    for (int below = row + 1; below <= sheet.rowCount(); ++below) {
        if (!sheet.cell(below, 1).trimmed().isEmpty() || !sheet.cell(below, 2).trimmed().isEmpty())
            ++unread;
    }
    if (unread > 0) {
        outcome.endRow = row;
        outcome.unreadRows = unread;
    }
    return outcome;
}

ScoreImport::Outcome ScoreImport::run(const XlsxReader &sheet, const QList<Pupil> &list)
{
    QHash<int, double> scores;
    Outcome outcome = check(sheet, list, &scores);
    // A half-applied file is worse than none: the user corrects it and loads it again whole.
    if (scores.isEmpty() || !outcome.badScores.isEmpty())
        return outcome;
    // Checked numbers only go into the text. The server looks each row up in the CASE list, so
    // short lists are much faster than one long one. A conflict with another coordinator's
    // change of the same rows runs the whole load once more.
    constexpr int chunk = 200;
    const QList<int> ids = scores.keys();
    Transaction::run(m_dataModule, [&] {
        for (int first = 0; first < ids.size(); first += chunk) {
            QList<std::pair<int, double>> part;
            for (const int id : ids.mid(first, chunk))
                part.append({id, scores.value(id)});
            Statement update(m_dataModule, StatementBuilders::resultList(part));
            update.exec();
        }
    });
    outcome.written = int(scores.size());
    return outcome;
}

QString ScoreImport::message(const Outcome &outcome)
{
    const QString lineBreak = QStringLiteral("\n\r");
    // A name in quotes, so that a doubled or trailing blank can be seen.
    const auto lines = [&](const QList<Problem> &problems, bool withScore) {
        QString text;
        constexpr int shown = 30;
        for (const Problem &problem : problems.mid(0, shown)) {
            text += QStringLiteral("\"%1\" (строка %2)").arg(problem.name).arg(problem.row);
            if (withScore)
                text += QStringLiteral(": балл \"%1\"").arg(problem.score);
            text += lineBreak;
        }
        if (problems.size() > shown)
            text += QStringLiteral("... и еще %1").arg(problems.size() - shown) + lineBreak;
        return text;
    };

    QString text;
    if (!outcome.badScores.isEmpty()) {
        text = QStringLiteral("Ошибка импорта") + lineBreak
               + QStringLiteral("Результаты не загружены: в файле есть баллы, которые не удалось прочитать. "
                                "Балл записывается числом, дробная часть отделяется %1 (например, %2). "
                                "Исправьте баллы и загрузите файл снова.")
                     .arg(LocalNumber::separatorName(), LocalNumber::example())
               + lineBreak + lines(outcome.badScores, true);
        if (!outcome.notFound.isEmpty())
            text += QStringLiteral("Не найдены участник(и):") + lineBreak + lines(outcome.notFound, false);
    } else if (!outcome.notFound.isEmpty()) {
        text = QStringLiteral("Не найдены участник(и):") + lineBreak + lines(outcome.notFound, false);
    } else if (outcome.written > 0) {
        text = QStringLiteral("Импорт завершен") + lineBreak;
    } else {
        text = QStringLiteral("Ошибка импорта") + lineBreak;
    }
    if (!outcome.ambiguous.isEmpty())
        text += QStringLiteral("ФИО совпадает у нескольких участников списка, балл не записан:") + lineBreak
                + lines(outcome.ambiguous, false);

    text += QStringLiteral("Записано результатов: %1.").arg(outcome.written);
    if (outcome.written == 0 && outcome.listRows == 0)
        text += lineBreak + QStringLiteral("В файле не найден список: он должен начинаться со 2-й строки первого листа, "
                                           "в столбце A — Фамилия Имя Отчество, в столбце B — балл.");
    else if (outcome.written == 0)
        text += lineBreak + QStringLiteral("Список читается со 2-й строки первого листа: в столбце A — Фамилия Имя Отчество "
                                           "(точно как в списке окна), в столбце B — балл.");
    if (outcome.unreadRows > 0)
        text += lineBreak + QStringLiteral("Чтение остановлено на строке %1: в ней не указано ФИО. "
                                           "Ниже остались непрочитанными строк: %2.")
                                .arg(outcome.endRow)
                                .arg(outcome.unreadRows);
    return text;
}
