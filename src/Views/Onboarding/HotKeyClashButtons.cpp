/*
 * Lays out three buttons that act on a shared HotKeyClashCheck and on a callback for the desktop's
 * settings. The buttons start without text, so refresh must be called before the row is shown.
 * Nothing here listens to the check's changed signal: the owner calls refresh again after a
 * change, or the free key's button would show an outdated offer.
 */
#include "Views/Onboarding/HotKeyClashButtons.h"

#include "Views/Onboarding/HotKeyClashCheck.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Shared/QuorlinButtons.h"

#include <QHBoxLayout>

HotKeyClashButtons::HotKeyClashButtons(HotKeyClashCheck& check, std::function<void()> openKeyboardSettings,
                                       int pixelSize, QWidget* parent)
    : QWidget(parent), m_check(check), m_openSettings(new QuorlinSecondaryButton(QString(), false, this)),
      m_freeKey(new QuorlinSecondaryButton(QString(), false, this)),
      m_recheck(new QuorlinSecondaryButton(QString(), false, this))
{
    m_openSettings->setObjectName(QStringLiteral("clash-open-settings"));
    m_freeKey->setObjectName(QStringLiteral("clash-free-key"));
    m_recheck->setObjectName(QStringLiteral("clash-recheck"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QPushButton* button : {m_openSettings, m_freeKey, m_recheck}) {
        // In a dialog these must not take Return from its main button.
        button->setAutoDefault(false);
        button->setFont(OnboardingStyle::font(this, pixelSize, QFont::Medium));
        row->addWidget(button);
    }
    row->addStretch(1);
    // The callback is copied into the lambda, as the constructor's parameter is gone by the time
    // of a click.
    connect(m_openSettings, &QPushButton::clicked, this, [openKeyboardSettings] {
        // Whether the desktop's settings opened is not looked at: nothing here depends on it.
        if (openKeyboardSettings) {
            openKeyboardSettings();
        }
    });
    // The offer is looked up again at the click, so the key taken is the check's current one, even
    // if the button's text is older.
    connect(m_freeKey, &QPushButton::clicked, this, [this] { m_check.useOfferedHotKey(); });
    connect(m_recheck, &QPushButton::clicked, &m_check, &HotKeyClashCheck::reload);
}

void HotKeyClashButtons::refresh(AppLanguage language)
{
    m_openSettings->setText(onboardingText(OnboardingText::openSystemSettings, language));
    m_recheck->setText(onboardingText(OnboardingText::checkAgain, language));
    const auto offered = m_check.offeredHotKey();
    // Hidden without an offer, in which case its old text is left alone.
    m_freeKey->setVisible(offered.has_value());
    if (offered) {
        m_freeKey->setText(HotKeyClashCheck::freeKeyTitle(*offered, language));
    }
}
