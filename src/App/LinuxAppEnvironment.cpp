#include "App/LinuxAppEnvironment.h"

#include "App/HotKeyManager.h"
#include "Core/QuorlinPaths.h"
#include "Models/AppSettings.h"
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Platform/Linux/DesktopMotionPreference.h"
#include "Platform/Linux/DetachedProcess.h"
#include "Platform/Linux/FileSystemSearchBackend.h"
#include "Platform/Linux/JsonFileUserDefaults.h"
#include "Platform/Linux/KeychainSecretStore.h"
#include "Platform/Linux/LinuxDesktopServices.h"
#include "Platform/Linux/MarkdownNotesBackend.h"
#include "Platform/Linux/NetworkPinnedHTTPTransport.h"
#include "Platform/Linux/QtAlertPresenter.h"
#include "Platform/Linux/QtTextClipboard.h"
#include "Platform/Linux/SystemHostResolver.h"
#include "Platform/Linux/SystemShortcutReader.h"
#include "Platform/Linux/VdirSchedulingBackend.h"
#include "Platform/Linux/X11AccessibilityTrust.h"
#include "Platform/Linux/X11Connection.h"
#include "Platform/Linux/X11GlobalHotKeys.h"
#include "Platform/Linux/X11KeyEventPoster.h"
#include "Platform/Linux/X11KeyboardCapture.h"
#include "Platform/Linux/X11PanelWindowSystem.h"
#include "Platform/Linux/X11RunningApplications.h"
#include "Services/SchedulingSettingsDraft.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/ScreenFittedSheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

namespace {

void openMessageBox(const HotKeyAlertTexts::Alert& alert, QObject* context,
                    std::function<void(AlertAnswer)> answered)
{
    // Belongs to no window and blocks none: the tray's menu and the panel stay live while it waits.
    auto* box = new QMessageBox;
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setIconPixmap(QPixmap::fromImage(QuorlinProductIcon::alertImage()));
    box->setWindowTitle(QStringLiteral("Quorlin"));
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.message);
    box->setInformativeText(alert.informativeText);
    QList<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i) {
        buttons.append(
            box->addButton(alert.buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    if (!buttons.isEmpty()) {
        box->setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    }
    QCheckBox* check = nullptr;
    if (!alert.suppressionTitle.isEmpty()) {
        check = new QCheckBox(alert.suppressionTitle, box);
        box->setCheckBox(check);
    }
    const QPointer<QObject> guard(context);
    QObject::connect(
        box, &QDialog::finished, box, [box, buttons, check, guard, answered = std::move(answered)](int) {
            const AlertAnswer answer{int(buttons.indexOf(box->clickedButton())), check && check->isChecked()};
            box->deleteLater();
            if (guard && answered) {
                answered(answer);
            }
        });
    box->open();
    box->raise();
    box->activateWindow();
}

// The desktop's own keyboard shortcut settings, whichever desktop is installed.
void openDesktopKeyboardSettings()
{
    const QList<std::pair<QString, QStringList>> candidates = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("keyboard")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_keys")}},
        {QStringLiteral("xfce4-keyboard-settings"), {}},
    };
    for (const auto& [program, arguments] : candidates) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && DetachedProcess::start(path, arguments)) {
            return;
        }
    }
    qInfo("Quorlin: no keyboard settings of this desktop were found to open");
}

} // namespace

namespace LinuxAppEnvironment {

AppEnvironment make()
{
    AppEnvironment environment;
    const std::shared_ptr<X11Connection> x11 = X11Connection::fromApplication();
    environment.defaults = std::make_shared<JsonFileUserDefaults>(QuorlinPaths::preferencesFile());
    // The keyboard hold is made before the hot keys, so that the hot keys see their own presses first.
    const auto launcherCapture = std::make_shared<X11KeyboardCapture>(x11);
    environment.keyboardCapture = launcherCapture;
    const auto hotKeys = std::make_shared<X11GlobalHotKeys>(x11);
    // The launcher's hot key takes the keyboard as soon as its press is read, so that the keys typed
    // right after it reach the panel even after the hot key is let go.
    hotKeys->holdKeyboardOnPress(HotKeyManager::signature, launcherCapture);
    environment.hotKeys = hotKeys;
    // Made after the hot keys, so while the recorder holds the keyboard it sees their presses first
    // and the launcher's own hot key is recorded rather than acted on.
    environment.recorderKeyboardHold = [x11]() -> std::unique_ptr<KeyboardCapture> {
        return std::make_unique<X11KeyboardCapture>(x11);
    };
    environment.runningApplications = std::make_shared<X11RunningApplications>(
        x11,
        [names = environment.runningApplicationNames](const RunningApplication& application)
            -> std::optional<ResolvedDesktopEntry> { return *names ? (*names)(application) : std::nullopt; });
    environment.trust = std::make_shared<X11AccessibilityTrust>(x11);
    environment.clipboard = std::make_shared<QtTextClipboard>();
    environment.keys = std::make_shared<X11KeyEventPoster>(x11);
    environment.desktop = std::make_shared<LinuxDesktopServices>();
    // An alert fits the screen as a sheet does (and as the view tests set the screen).
    environment.alerts =
        std::make_shared<QtAlertPresenter>(ScreenFittedSheet::room, QuorlinProductIcon::alertImage);
    environment.applications = std::make_shared<DesktopEntryApplications>();
    environment.fileSearch = std::make_shared<FileSystemSearchBackend>();
    environment.hostResolver = std::make_shared<SystemHostResolver>();
    environment.iconTransport = std::make_shared<NetworkPinnedHTTPTransport>();
    environment.panelWindowSystem = [x11]() -> std::unique_ptr<PanelWindowSystem> {
        if (!x11) {
            return nullptr;
        }
        return std::make_unique<X11PanelWindowSystem>(x11);
    };
    environment.symbolicHotKeys = [] { return SystemShortcutReader::symbolicHotKeys(); };
    environment.openAlert = openMessageBox;
    environment.openKeyboardSettings = openDesktopKeyboardSettings;
    environment.clock = systemClock();
    environment.dataFolder = QuorlinPaths::applicationSupportDirectory();
    // Calendars may live in a vdir the user already has (khal's, for example).
    // Read before the program's settings object exists; the scheduling page changes it for the next start.
    const QString stored = AppSettings(*environment.defaults).calendarFolderPath();
    QString calendars = SchedulingSettingsDraft::calendarFolder(stored).value_or(QString());
    if (calendars.isEmpty()) {
        if (!stored.trimmed().isEmpty()) {
            qWarning("Quorlin: the calendar folder \"%s\" is not an absolute path; using the data folder's",
                     qUtf8Printable(stored));
        }
        calendars = environment.dataFolder + QStringLiteral("/Calendars");
    }
    environment.scheduling = std::make_shared<VdirSchedulingBackend>(calendars);
    environment.notes =
        std::make_shared<MarkdownNotesBackend>(environment.dataFolder + QStringLiteral("/Notes"));
    environment.secrets = std::make_shared<KeychainSecretStore>();
    environment.motion = std::make_shared<DesktopMotionPreference>();
    return environment;
}

} // namespace LinuxAppEnvironment
