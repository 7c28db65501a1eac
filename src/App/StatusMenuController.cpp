#include "App/StatusMenuController.h"

#include "App/StatusMenuLayout.h"
#include "Models/AppSettings.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QMenu>
#include <QSystemTrayIcon>

StatusMenuController::StatusMenuController(AppSettings& settings, Actions actions,
                                           QList<TrayAction> featureActions, bool showTrayIcon,
                                           QObject* parent)
    : QObject(parent), m_settings(settings), m_actions(std::move(actions)),
      m_featureActions(std::move(featureActions)), m_showTrayIcon(showTrayIcon)
{
    connect(&m_settings, &AppSettings::appLanguageChanged, this,
            [this] { rebuild(m_settings.appLanguage()); });
}

StatusMenuController::~StatusMenuController() = default;

void StatusMenuController::install()
{
    if (m_showTrayIcon && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon = std::make_unique<QSystemTrayIcon>(SymbolIcons::icon(QStringLiteral("mountain.2.fill")));
        m_trayIcon->setToolTip(QStringLiteral("Quorlin"));
        // A click opens the menu, as a right click does.
        connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger && m_menu) {
                        m_menu->popup(QCursor::pos());
                    }
                });
    } else {
        qInfo().noquote() << QStringLiteral(
                                 "Quorlin: this desktop shows no tray icons; open the launcher with %1")
                                 .arg(HotKeyChoices::displayName(m_settings.hotKey()));
    }
    rebuild(m_settings.appLanguage());
    if (m_trayIcon) {
        m_trayIcon->show();
    }
}

void StatusMenuController::rebuild(AppLanguage language)
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QStringLiteral("Quorlin"));
    bool featuresAdded = false;
    const auto addFeatures = [&] {
        for (const TrayAction& feature : std::as_const(m_featureActions)) {
            connect(menu->addAction(feature.title(language)), &QAction::triggered, this, feature.trigger);
        }
        featuresAdded = true;
    };
    for (const StatusMenuEntry& entry : StatusMenuLayout::entries(language)) {
        if (entry.kind == StatusMenuEntry::Kind::separator) {
            if (!featuresAdded) {
                addFeatures();
            }
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(entry.title);
        if (!entry.keyEquivalent.isEmpty()) {
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + entry.keyEquivalent.toUpper()));
        }
        std::function<void()> perform;
        switch (entry.action) {
        case StatusMenuEntry::Action::openLauncher:
            perform = m_actions.openLauncher;
            break;
        case StatusMenuEntry::Action::openSettings:
            perform = m_actions.openSettings;
            break;
        case StatusMenuEntry::Action::restart:
            perform = m_actions.restart;
            break;
        case StatusMenuEntry::Action::quit:
            perform = m_actions.quit;
            break;
        }
        connect(action, &QAction::triggered, this, [perform] {
            if (perform) {
                perform();
            }
        });
    }
    if (!featuresAdded) {
        addFeatures();
    }
    if (m_trayIcon) {
        m_trayIcon->setContextMenu(menu.get());
    }
    m_menu = std::move(menu);
}
