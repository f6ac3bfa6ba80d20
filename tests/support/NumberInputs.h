#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// One table of texts typed into number editors, with what each editor must make of them under
// the program's Russian number format: a decimal editor (scores, thresholds, the passing
// score) reads the value or refuses; a whole-number editor (pupil counts) the same. Every kind
// of number editor is driven through this table, so that they cannot drift apart.
namespace NumberInputs {

struct Typed
{
    const char *name;
    QString text;
    std::optional<double> decimal; // empty: refused
    std::optional<int> whole;      // empty: refused
};

inline void useProgramLocale()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); // as the program sets it
}

inline QList<Typed> table()
{
    return {
        {"comma", QStringLiteral("12,5"), 12.5, std::nullopt},
        {"comma hundredths", QStringLiteral("15,01"), 15.01, std::nullopt},
        {"whole", QStringLiteral("15"), 15.0, 15},
        {"zero", QStringLiteral("0"), 0.0, 0},
        {"blanks and line break around", QStringLiteral(" 7 \n"), 7.0, 7},
        // A point where the format has a comma is no number: not 125, not 12.5 guessed.
        {"point", QStringLiteral("12.5"), std::nullopt, std::nullopt},
        {"two points", QStringLiteral("12.5.5"), std::nullopt, std::nullopt},
        {"two commas", QStringLiteral("12,5,5"), std::nullopt, std::nullopt},
        {"comma without whole part", QStringLiteral(",5"), std::nullopt, std::nullopt},
        {"comma without fraction", QStringLiteral("5,"), std::nullopt, std::nullopt},
        {"group blank", QStringLiteral("1 000"), std::nullopt, std::nullopt},
        {"group non-breaking blank", QStringLiteral("1\u00A0000"), std::nullopt, std::nullopt},
        {"exponent", QStringLiteral("1e3"), std::nullopt, std::nullopt},
        {"negative", QStringLiteral("-5"), std::nullopt, std::nullopt},
        {"plus", QStringLiteral("+5"), std::nullopt, std::nullopt},
        {"letter", QStringLiteral("12б"), std::nullopt, std::nullopt},
        {"Arabic-Indic digits", QStringLiteral("\u0661\u0662"), std::nullopt, std::nullopt},
        {"SQL", QStringLiteral("10); DROP TABLE tav_application; --"), std::nullopt, std::nullopt},
    };
}

} // namespace NumberInputs
