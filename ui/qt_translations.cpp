/*
 * Installs Qt's Chinese catalogue when Chinese is chosen and removes it on a switch to English.
 * The single installed translator is kept and owned by a function-local static.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace atelion {
namespace {

// "qt_zh_CN" gathers the catalogues of Qt's modules (qtbase, ...).
constexpr const char *kChineseCatalogue = "qt_zh_CN";

std::unique_ptr<QTranslator> &installedTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void useQtTranslations(Language language)
{
    std::unique_ptr<QTranslator> &installed = installedTranslator();
    const bool chinese = language == Language::Chinese;
    // Nothing to do when a translator is already installed exactly when Chinese is wanted.
    if (chinese == (installed != nullptr)) {
        return;
    }
    if (!chinese) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    // If loading or installing fails, the translator is destroyed and nothing is kept, so a later
    // call tries again.
    if (translator->load(QString::fromLatin1(kChineseCatalogue),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get())) {
        installed = std::move(translator);
    }
}

} // namespace atelion
