#include "App/HotKeyController.h"

#include "App/HotKeyAlertTexts.h"
#include "App/HotKeyManager.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "Core/SystemShortcutConflictPolicy.h"
#include "Platform/KeyboardCapture.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

HotKeyController::HotKeyController(AppEnvironment& environment, AppSettings& settings,
                                   LauncherPanelController& launcher, std::function<void()> openSettings,
                                   QObject* parent)
    : QObject(parent), m_environment(environment), m_settings(settings), m_launcher(launcher),
      m_openSettings(std::move(openSettings)),
      m_manager(std::make_unique<HotKeyManager>(*environment.hotKeys))
{}

HotKeyController::~HotKeyController() = default;

void HotKeyController::start()
{
    registerHotKey(m_settings.hotKey());
    QTimer::singleShot(kClashNoticeDelayMilliseconds, this,
                       [this] { notifySystemShortcutConflictIfNeeded(); });
    connect(&m_settings, &AppSettings::hotKeyChanged, this, [this] { registerHotKey(m_settings.hotKey()); });
}

void HotKeyController::registerHotKey(AppSettings::HotKeyChoice choice)
{
    QPointer<HotKeyController> self(this);
    const bool registered = m_manager->registerHotKey(choice, [self] {
        if (self) {
            self->handleLauncherHotKey();
        }
    });
    if (!registered) {
        qWarning().noquote()
            << QStringLiteral("Quorlin: the launcher hot key %1 could not be registered").arg(toRaw(choice));
        showHotKeyConflict(choice);
    }
}

void HotKeyController::showHotKeyConflict(AppSettings::HotKeyChoice choice)
{
    const AlertAnswer answer =
        m_environment.runAlert(HotKeyAlertTexts::registrationFailed(choice, m_settings.appLanguage()));
    if (answer.button == 0 && m_openSettings) {
        m_openSettings();
    }
}

void HotKeyController::notifySystemShortcutConflictIfNeeded()
{
    const QVariantMap bound = m_environment.symbolicHotKeys ? m_environment.symbolicHotKeys() : QVariantMap();
    const QList<SystemShortcutConflictPolicy::Conflict> conflicts =
        SystemShortcutConflictPolicy::conflicts(bound, m_settings.hotKey());
    if (conflicts.isEmpty() || !m_settings.initialSetupCompleted() ||
        m_settings.systemShortcutNoticeSuppressed()) {
        return;
    }
    const AppSettings::HotKeyChoice current = m_settings.hotKey();
    std::optional<AppSettings::HotKeyChoice> suggestion =
        SystemShortcutConflictPolicy::firstFreeHotKey(bound);
    if (suggestion == current) {
        suggestion.reset();
    }
    const AlertAnswer answer = m_environment.runAlert(
        HotKeyAlertTexts::clashNotice(current, conflicts.first(), suggestion, m_settings.appLanguage()));
    if (answer.suppressionChecked) {
        m_settings.setSystemShortcutNoticeSuppressed(true);
    }
    const int settingsButton = suggestion ? 1 : 0;
    if (suggestion && answer.button == 0) {
        m_settings.setHotKey(*suggestion); // the setting's change registers it
    } else if (answer.button == settingsButton && m_environment.openKeyboardSettings) {
        m_environment.openKeyboardSettings();
    }
}

void HotKeyController::handleLauncherHotKey()
{
    KeyboardCapture* capture = m_environment.keyboardCapture.get();
    const bool wasVisible = m_launcher.isVisible();
    // Keys typed while the panel appears belong to it: the keyboard is taken before the panel is
    // even built, and handed back as soon as the panel has the focus, when it hides, or after a
    // short while in any case.
    const bool holding = !wasVisible && capture && capture->capture();
    m_launcher.handleHotKey();
    QWidget* window = !wasVisible && m_launcher.isVisible() ? m_launcher.panel() : nullptr;
    if (!window) {
        if (capture) {
            capture->release();
        }
        return;
    }
    window->raise();
    window->activateWindow();
    QWindow* handle = window->windowHandle();
    if (!holding) {
        return;
    }
    // Keys taken while the panel was appearing may still wait in the queue: they go to the panel
    // even when it already has the focus.
    capture->setTarget(handle);
    if (!handle || QGuiApplication::focusWindow() == handle) {
        capture->release();
        return;
    }
    auto release = std::make_shared<std::function<void()>>();
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    // The environment outlives this controller; the capture is asked through it, never kept alone.
    *release = [this, connections] {
        for (const auto& connection : std::as_const(*connections)) {
            disconnect(connection);
        }
        connections->clear();
        if (m_environment.keyboardCapture) {
            m_environment.keyboardCapture->release();
        }
    };
    connections->append(
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [handle, release](QWindow* focused) {
            if (focused == handle) {
                (*release)();
            }
        }));
    connections->append(connect(handle, &QWindow::visibleChanged, this, [release](bool visible) {
        if (!visible) {
            (*release)();
        }
    }));
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connections->append(connect(timer, &QTimer::timeout, this, [release, timer] {
        (*release)();
        timer->deleteLater();
    }));
    timer->start(kKeyboardHoldMilliseconds);
}
