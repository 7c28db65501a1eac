#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/SettingsContext.h"

#include <QList>
#include <QObject>

// The general page's logic apart from its widgets: the browser choices and the login item, read
// again whenever the page comes on screen or the user asks for a refresh.
class GeneralSettingsModel : public QObject {
    Q_OBJECT

public:
    struct BrowserOption {
        QString label;
        QString path; // empty: the system's default browser
        bool operator==(const BrowserOption&) const = default;
    };

    GeneralSettingsModel(SettingsContext& context, QObject* parent = nullptr);

    // The system default first; then, when the stored path is set and is none of the installed
    // browsers, a row that keeps it visible as missing; then each installed browser.
    static QList<BrowserOption> browserOptions(const QString& storedPath,
                                               const QList<IndexedApplication>& browsers,
                                               AppLanguage language);
    static QString loginItemFailureMessage(const QString& error, AppLanguage language);

    // Reads the browsers and the login item again.
    void refresh();
    // The user's refresh: asks for a new scan of the installed applications, which calls `refresh`
    // when it lands (or reads again at once where no scan can be asked for).
    void rescan();
    QList<BrowserOption> browserOptions() const;
    LaunchAtLoginService::State loginItemState() const { return m_loginState; }
    bool loginToggleIsOn() const { return m_loginState != LaunchAtLoginService::State::disabled; }
    // Changes the login item and reads its state back; the message to show when it failed.
    std::optional<QString> setLaunchAtLogin(bool enabled);

signals:
    void changed();

private:
    SettingsContext& m_context;
    QList<IndexedApplication> m_browsers;
    LaunchAtLoginService::State m_loginState = LaunchAtLoginService::State::disabled;
};
