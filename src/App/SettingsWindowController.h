#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/SettingsContext.h"

#include <QObject>

#include <functional>
#include <memory>

class AppSettings;
class QWidget;
class SettingsView;
class ShortcutLibraryMirror;
class WebsiteStore;

// The program's one ordinary window, made once and kept for the life of the process: closing only
// hides it. Each showing brings it forward at the remembered size, shrunk to fit the screen, and
// centred; a window already on screen is neither moved nor resized. Main thread only.
class SettingsWindowController : public QObject {
    Q_OBJECT

public:
    SettingsWindowController(SettingsContext context, const SettingsPageRegistry& registry,
                             QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Called at the start of every show() (start-up hides the launcher with it).
    std::function<void()> onWillShow;
    // Called after every show().
    std::function<void()> onShown;

    void show();
    void applyLanguage(AppLanguage language);
    static QString title(AppLanguage language);

    QWidget* window() const { return m_window.get(); }
    SettingsView* view() const { return m_view; }

private:
    void rememberSize();

    AppSettings& m_settings;
    WebsiteStore* m_websites;
    std::unique_ptr<ShortcutLibraryMirror> m_shortcutLibrary;
    std::unique_ptr<QWidget> m_window;
    SettingsView* m_view;
};
