/*
 * Loads Qt's German texts and installs them in the application; for another language, or when they
 * cannot be loaded, the result is null.
 */
#include "app/qt_texts.h"

#include <korvanite_plugin.h>

#include <QCoreApplication>
#include <QLibraryInfo>

std::unique_ptr<QTranslator> installQtTexts(int language)
{
    if (language != SQ_LANGUAGE_GERMAN)
        return nullptr;
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(texts.get());
    return texts;
}
