#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/SettingsContext.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class QWidget;
class SettingsView;
class WebsiteLibraryMirroring;
class WebsiteStore;

// The program's one ordinary window, made once (when first needed) and kept for the life of the
// process: closing only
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

    // The window and its view are made when first asked for (a show included): start-up, which
    // the launcher's hot key waits for, does not build every settings page.
    QWidget* window();
    SettingsView* view();
    bool isBuilt() const { return m_window != nullptr; }
    // The mirroring of the websites into the shortcut library that each showing asks for (off the
    // main thread); null without websites or a data folder.
    const WebsiteLibraryMirroring* libraryMirroring() const { return m_libraryMirroring.get(); }

private:
    void build();
    void rememberSize();
    // The sheet or box open over the window that takes its keys (the last of a box over a sheet);
    // null when none is open.
    QWidget* frontSheet() const;

    AppSettings& m_settings;
    std::unique_ptr<WebsiteLibraryMirroring> m_libraryMirroring;
    std::optional<SettingsContext> m_context; // until the window is built
    const SettingsPageRegistry& m_registry;
    std::unique_ptr<QWidget> m_window;
    SettingsView* m_view = nullptr;
};
