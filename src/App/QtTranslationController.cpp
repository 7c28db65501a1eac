/*
 * Keeps one Qt translator in step with the interface language. The constructor and each language
 * change lead to the same apply step, which compares the wanted state with the installed one and
 * acts only on a difference. Holding a translator is what counts as installed, so the pointer is
 * set only after a successful load.
 */
#include "App/QtTranslationController.h"

#include "Models/AppSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslationController::QtTranslationController(AppSettings& settings, QString translationsFolder,
                                                 QObject* parent)
    : QObject(parent), m_settings(settings),
      m_folder(translationsFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                            : std::move(translationsFolder))
{
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &QtTranslationController::apply);
    apply();
}

QtTranslationController::~QtTranslationController()
{
    // Qt doesn't own an installed translator, so it is taken out of the application before the
    // member frees it.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
    }
}

void QtTranslationController::apply()
{
    const bool wantJapanese = m_settings.appLanguage() == AppLanguage::japanese;
    // With Japanese wanted and already installed, both sides are true and nothing is loaded twice;
    // with English and no translator, both are false.
    if (wantJapanese == japaneseInstalled()) {
        return;
    }
    if (!wantJapanese) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ja"), m_folder)) {
        // Qt's buttons then read in English; everything of Quorlin's own is still Japanese.
        if (!m_warned) {
            qWarning().noquote() << QStringLiteral("Quorlin: Qt's Japanese translations not found in %1 "
                                                   "(Debian package qt6-translations-l10n)")
                                        .arg(m_folder);
            m_warned = true;
        }
        // The member stays null, so the next change to Japanese tries the load again, though the
        // warning is given only once.
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
}
