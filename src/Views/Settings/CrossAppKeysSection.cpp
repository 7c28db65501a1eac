/*
 * Builds the group with the switch for key presses into other programs and a line telling whether
 * they are allowed. The switch writes straight to the settings, while the line and its help button
 * depend on the functions handed over in the actions.
 */
#include "Views/Settings/CrossAppKeysSection.h"

#include "Models/AppSettings.h"
#include "Views/Settings/SettingsContext.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CrossAppKeysSection::CrossAppKeysSection(AppSettings& settings, const SettingsActions& actions,
                                         QWidget* parent)
    : QWidget(parent)
{
    const AppLanguage language = settings.appLanguage();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* content = nullptr;
    outer->addWidget(
        SettingsWidgets::groupBox(settingsText(SettingsText::crossAppGroup, language), 10, content, this));
    content->addWidget(SettingsWidgets::toggle(
        settingsText(SettingsText::crossApp, language), settings.crossAppAutomationEnabled(),
        [&settings](bool on) { settings.setCrossAppAutomationEnabled(on); }));
    // Without a function to ask, the answer counts as no. It is asked once, here, so the icon and
    // text stay as they are until the section is built again.
    const bool trusted = actions.isAccessibilityTrusted && actions.isAccessibilityTrusted();
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(
        SymbolIcons::icon(trusted ? QStringLiteral("checkmark.shield") : QStringLiteral("lock.shield"))
            .pixmap(16, 16));
    row->addWidget(icon);
    row->addWidget(new QLabel(
        settingsText(trusted ? SettingsText::keysAllowed : SettingsText::keysNotAllowed, language)));
    row->addStretch(1);
    // The function is copied into the handler, so `actions` need not outlive the constructor.
    // window() is called at the click, when the section sits in its final window.
    if (actions.showAccessibilityHelp) {
        auto* help = new QuorlinSecondaryButton(settingsText(SettingsText::permissionHelp, language));
        help->setObjectName(QStringLiteral("settings-permission-help"));
        connect(help, &QPushButton::clicked, this,
                [this, showHelp = actions.showAccessibilityHelp] { showHelp(window()); });
        row->addWidget(help);
    }
    content->addLayout(row);
}
