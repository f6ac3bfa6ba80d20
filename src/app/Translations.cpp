/*
 * Makes Russian the default locale and installs Qt's Russian catalogue from Qt's translations
 * directory. The default locale is set even when the catalogue cannot be loaded.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Translations::install()
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // Parented to the application, the translator lives as long as the application does. It is
    // deleted here only when loading fails.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // "qt" loads qtbase and the other Qt modules' catalogues through qt_ru.qm.
    if (!translator->load(russian, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
