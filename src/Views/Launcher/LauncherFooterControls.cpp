/*
 * Builds a row with one settings button and passes its click on as settingsRequested(). The label
 * changes only through setLanguage(), while the icon follows the palette through syncIcon().
 */
#include "Views/Launcher/LauncherFooterControls.h"

#include "Views/Dock/DockText.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

LauncherFooterControls::LauncherFooterControls(AppLanguage language, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_settings = new QToolButton(this);
    m_settings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_settings->setFont(LauncherLayout::systemFont(11, QFont::Medium));
    m_settings->setIconSize(QSize(13, 13));
    m_settings->setMinimumHeight(26);
    m_settings->setFocusPolicy(Qt::NoFocus);
    m_settings->setObjectName(QStringLiteral("launcher-settings"));
    row->addWidget(m_settings);
    connect(m_settings, &QToolButton::clicked, this, &LauncherFooterControls::settingsRequested);
    // Both calls use m_settings, so they come after the button is created.
    setLanguage(language);
    syncIcon();
}

void LauncherFooterControls::setLanguage(AppLanguage language)
{
    m_settings->setText(dockText(DockText::settingsButton, language));
}

// The icon is made with a fixed colour taken from the current palette, so it has to be made again
// when the palette changes.
void LauncherFooterControls::syncIcon()
{
    m_settings->setIcon(SymbolIcons::tinted(
        QStringLiteral("gearshape"), LauncherStyle::secondaryText(ColorSchemes::fromPalette(palette()))));
}

void LauncherFooterControls::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        syncIcon();
    }
    QWidget::changeEvent(event);
}
