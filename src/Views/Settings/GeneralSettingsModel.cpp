/*
 * Gathers what the general page shows about browsers and the login item, by calling the optional
 * actions in the shared settings context. A refresh caches both answers and emits `changed`, on
 * which listeners read them back through the getters. The stored browser path and the language are
 * not cached: they are read from the settings at each call.
 */
#include "Views/Settings/GeneralSettingsModel.h"

#include "Models/AppSettings.h"
#include "Views/Settings/SettingsText.h"

#include <algorithm>

GeneralSettingsModel::GeneralSettingsModel(SettingsContext& context, QObject* parent)
    : QObject(parent), m_context(context)
{}

QList<GeneralSettingsModel::BrowserOption>
GeneralSettingsModel::browserOptions(const QString& storedPath, const QList<IndexedApplication>& browsers,
                                     AppLanguage language)
{
    QList<BrowserOption> options{{settingsText(SettingsText::systemDefaultBrowser, language), QString()}};
    // The match is on the exact local path, so a browser that has moved counts as not installed.
    const bool installed =
        std::any_of(browsers.begin(), browsers.end(), [&](const IndexedApplication& browser) {
            return browser.url.toLocalFile() == storedPath;
        });
    // With "/a/x" stored and only "/b/y" installed, the rows are default, missing "/a/x", then
    // "/b/y".
    if (!storedPath.isEmpty() && !installed) {
        options.append({settingsText(SettingsText::missingBrowser, language), storedPath});
    }
    for (const IndexedApplication& browser : browsers) {
        options.append({browser.name, browser.url.toLocalFile()});
    }
    return options;
}

QString GeneralSettingsModel::loginItemFailureMessage(const QString& error, AppLanguage language)
{
    return settingsText(SettingsText::loginItemFailed, language, {error});
}

void GeneralSettingsModel::rescan()
{
    // Nothing is re-read here when a scan is requested, as the cached list would only repeat the
    // old result.
    if (m_context.actions.rescanApplications) {
        m_context.actions.rescanApplications();
    } else {
        refresh();
    }
}

void GeneralSettingsModel::refresh()
{
    const SettingsActions& actions = m_context.actions;
    // An absent action reads as no browsers, and below as a disabled login item.
    m_browsers = actions.browserApplications ? actions.browserApplications() : QList<IndexedApplication>();
    m_loginState = actions.loginItemState ? actions.loginItemState() : LaunchAtLoginService::State::disabled;
    emit changed();
}

QList<GeneralSettingsModel::BrowserOption> GeneralSettingsModel::browserOptions() const
{
    return browserOptions(m_context.settings.preferredSearchBrowserPath(), m_browsers,
                          m_context.settings.appLanguage());
}

std::optional<QString> GeneralSettingsModel::setLaunchAtLogin(bool enabled)
{
    std::optional<QString> message;
    if (!m_context.actions.setLaunchAtLogin) {
        message = loginItemFailureMessage(
            settingsText(SettingsText::unknownError, m_context.settings.appLanguage()),
            m_context.settings.appLanguage());
    } else if (const auto error = m_context.actions.setLaunchAtLogin(enabled)) {
        message = loginItemFailureMessage(*error, m_context.settings.appLanguage());
    }
    // Success or not, the toggle shows what the desktop now holds.
    m_loginState = m_context.actions.loginItemState ? m_context.actions.loginItemState()
                                                    : LaunchAtLoginService::State::disabled;
    // Listeners run before the message is returned, so the toggle is already corrected when the
    // caller shows the error.
    emit changed();
    return message;
}
