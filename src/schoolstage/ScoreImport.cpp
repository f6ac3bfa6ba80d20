#include "ScoreImport.h"

#include "RatingRule.h"
#include "data/AUnitDataSC.h"
#include "data/Statement.h"
#include "data/StatementBuilders.h"
#include "data/Transaction.h"
#include "export/XlsxReader.h"

ScoreImport::ScoreImport(TDataSC &dataModule) : m_dataModule(dataModule) {}

ScoreImport::Outcome ScoreImport::check(const XlsxReader &sheet, const QList<Pupil> &list, QHash<int, double> *scores)
{
    QHash<QString, QList<int>> byName;
    for (const Pupil &pupil : list)
        byName[pupil.fio] << pupil.applicationId;

    Outcome outcome;
    for (int row = firstRow;; ++row) {
        const QString name = sheet.cell(row, 1);
        if (name.trimmed().isEmpty())
            break;
        const QString scoreText = sheet.cell(row, 2);
        const Problem problem{row, name, scoreText};
        // Every score is read, whoever the row names: one unreadable score stops the whole load.
        const std::optional<double> score = RatingRule::parseNumber(scoreText);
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
    if (!outcome.hasProblems())
        return QStringLiteral("Импорт завершен");
    const auto lines = [](const QList<Problem> &problems, bool withScore) {
        QString text;
        constexpr int shown = 30;
        for (const Problem &problem : problems.mid(0, shown)) {
            text += QStringLiteral("строка %1: %2").arg(problem.row).arg(problem.name);
            if (withScore)
                text += QStringLiteral(" (прочитано: \"%1\")").arg(problem.score);
            text += QStringLiteral("\n\r");
        }
        if (problems.size() > shown)
            text += QStringLiteral("... и еще %1\n\r").arg(problems.size() - shown);
        return text;
    };
    if (!outcome.badScores.isEmpty()) {
        QString text = QStringLiteral("Результаты не загружены: в файле есть баллы, которые не удалось прочитать. "
                                      "Исправьте их и загрузите файл снова.\n\r")
            + lines(outcome.badScores, true);
        if (!outcome.notFound.isEmpty())
            text += QStringLiteral("Не найдены участник(и):\n\r") + lines(outcome.notFound, false);
        if (!outcome.ambiguous.isEmpty())
            text += QStringLiteral("ФИО совпадает у нескольких участников списка:\n\r") + lines(outcome.ambiguous, false);
        return text.trimmed();
    }
    QString text = QStringLiteral("Загружено результатов: %1.\n\r").arg(outcome.written);
    if (!outcome.notFound.isEmpty())
        text += QStringLiteral("Не найдены участник(и):\n\r") + lines(outcome.notFound, false);
    if (!outcome.ambiguous.isEmpty())
        text += QStringLiteral("ФИО совпадает у нескольких участников списка, балл не записан:\n\r")
                + lines(outcome.ambiguous, false);
    return text.trimmed();
}
