#include "OutputFiles.h"

#include "core/AppEnvironment.h"
#include "core/PrivateFiles.h"

#include <QRandomGenerator>

#include <array>

namespace {

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// Upper-cases the character (or surrogate pair) at index in place.
void upperCaseAt(QString &text, qsizetype index)
{
    const QChar c = text.at(index);
    if (c.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, text.at(index + 1)));
        text[index] = QChar(QChar::highSurrogate(upper));
        text[index + 1] = QChar(QChar::lowSurrogate(upper));
        return;
    }
    text[index] = c.toUpper();
}

// One generator for the whole run, seeded once from the system's entropy source.
QRandomGenerator &passwordGenerator()
{
    static QRandomGenerator generator = [] {
        std::array<quint32, 4> seed;
        QRandomGenerator::system()->fillRange(seed.data(), seed.size());
        return QRandomGenerator(seed.data(), qsizetype(seed.size()));
    }();
    return generator;
}

QChar columnLetter(int number)
{
    return QChar(char16_t(u'A' + number - 1));
}

} // namespace

QString Helpers::my_ucfirst(const QString &inSTR)
{
    qsizetype begin = 0;
    qsizetype end = inSTR.size();
    while (begin < end && isBlankOrControl(inSTR.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(inSTR.at(end - 1)))
        --end;
    QString result = inSTR.mid(begin, end - begin);
    if (result.isEmpty())
        return result;

    // Only Latin capitals are lowered: Cyrillic keeps the case it was typed in.
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(char16_t(c.unicode() + ('a' - 'A')));
    }
    upperCaseAt(result, 0);
    const qsizetype hyphen = result.indexOf(QLatin1Char('-'));
    if (hyphen >= 0 && hyphen + 1 < result.size())
        upperCaseAt(result, hyphen + 1);
    return result;
}

QString Helpers::generatePassword(int lengthPSWD)
{
    if (lengthPSWD < 0)
        return {};
    QRandomGenerator &generator = passwordGenerator();
    QString password;
    password.reserve(qsizetype(lengthPSWD) + 1);
    for (qint64 i = 0; i <= lengthPSWD; ++i)
        password += QChar(char16_t(u'A' + generator.bounded(25)));
    return password;
}

QString Helpers::RefToCell(int RowID, int ColID)
{
    if (ColID < 1 || ColID > 702)
        return {};
    int q = ColID / 26;
    int r = ColID % 26;
    if (r == 0) {
        --q;
        r = 26;
    }
    // Here q is 0 for one-letter columns, otherwise the number of the first letter.
    QString cell;
    if (q > 0)
        cell += columnLetter(q);
    cell += columnLetter(r);
    cell += QString::number(RowID);
    return cell;
}

bool Helpers::DirectoryCreate(const QString &DirectoryName)
{
    // One level only: the base folder always exists. An existing folder is closed to other
    // users too (an older version left it open).
    return PrivateFiles::makeFolder(AppEnvironment::baseDir() + DirectoryName);
}

QString Helpers::safeFileName(const QString &text, int maxBytes)
{
    QString name = text;
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name) {
        if (unsafe.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // Leading dots hide a file; trailing blanks or dots make names some systems cannot open.
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    while (name.toUtf8().size() > maxBytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("_") : name;
}
