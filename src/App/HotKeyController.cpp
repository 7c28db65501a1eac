#include "App/HotKeyController.h"

#include "App/HotKeyAlertTexts.h"
#include "App/HotKeyManager.h"
#include "App/LauncherPanel.h"
#include "App/LauncherPanelController.h"
#include "Core/SystemShortcutConflictPolicy.h"
#include "Platform/KeyboardCapture.h"
#include "Platform/Linux/QtAlertPresenter.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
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
    if (!m_environment.openAlert) {
        return;
    }
    // Told from a change of the setting, whose page goes on: the answer comes later.
    m_environment.openAlert(HotKeyAlertTexts::registrationFailed(choice, m_settings.appLanguage()), this,
                            [this](const AlertAnswer& answer) {
                                if (answer.button == 0 && m_openSettings) {
                                    m_openSettings();
                                }
                            });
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
    if (!m_environment.openAlert) {
        return;
    }
    m_environment.openAlert(
        HotKeyAlertTexts::clashNotice(current, conflicts.first(), suggestion, m_settings.appLanguage()), this,
        [this, suggestion](const AlertAnswer& answer) {
            if (answer.suppressionChecked) {
                m_settings.setSystemShortcutNoticeSuppressed(true);
            }
            const int settingsButton = suggestion ? 1 : 0;
            if (suggestion && answer.button == 0) {
                m_settings.setHotKey(*suggestion); // the setting's change registers it
            } else if (answer.button == settingsButton && m_environment.openKeyboardSettings) {
                m_environment.openKeyboardSettings();
            }
        });
}

QWidget* HotKeyController::boxInTheWay()
{
    // An alert waits for its answer: a panel shown now would be one the keys never reach (the alert's
    // window blocks it), or keys meant for the panel would answer an alert hidden behind it.
    if (QWidget* alert = QtAlertPresenter::shownAlert()) {
        return alert;
    }
    // Any box modal to the whole program blocks the panel as well, and an alert that belongs to no
    // window is the program's question to the user wherever it stands. A box of another window only
    // blocks that window: the panel comes and takes the keys.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        auto* box = qobject_cast<QDialog*>(windows.at(i));
        if (box && box->isVisible() &&
            (box->windowModality() == Qt::ApplicationModal ||
             (box->windowModality() == Qt::WindowModal && !box->parentWidget()))) {
            return box;
        }
    }
    return nullptr;
}

bool HotKeyController::bringBoxForward()
{
    QWidget* box = boxInTheWay();
    if (!box) {
        return false;
    }
    box->show();
    box->raise();
    box->activateWindow();
    return true;
}

void HotKeyController::handleLauncherHotKey()
{
    // The box comes forward with the keyboard in it, in place of the panel.
    if (bringBoxForward()) {
        return;
    }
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
