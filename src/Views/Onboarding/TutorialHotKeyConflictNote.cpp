#include "Views/Onboarding/TutorialHotKeyConflictNote.h"

#include "Models/AppSettings.h"
#include "Views/Onboarding/HotKeyClashCheck.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Shared/QuorlinButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kOrange = QColor(255, 149, 0);
}

TutorialHotKeyConflictNote::TutorialHotKeyConflictNote(AppSettings& settings,
                                                       const OnboardingServices& services, QWidget* parent)
    : QWidget(parent), m_settings(settings),
      m_check(new HotKeyClashCheck(settings, services.symbolicHotKeys, this))
{
    setObjectName(QStringLiteral("tutorial-hotkey-conflict-note"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    outer->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* warning = new QHBoxLayout;
    warning->setSpacing(6);
    m_icon = new QLabel(m_body);
    m_icon->setPixmap(OnboardingStyle::symbol(QStringLiteral("exclamationmark.triangle.fill"), kOrange, 14));
    m_icon->setAlignment(Qt::AlignTop);
    m_headline = new QLabel(m_body);
    m_headline->setObjectName(QStringLiteral("conflict-headline"));
    m_headline->setTextFormat(Qt::PlainText);
    m_headline->setWordWrap(true);
    m_headline->setFont(OnboardingStyle::font(this, 12, QFont::Medium));
    warning->addWidget(m_icon, 0, Qt::AlignTop);
    warning->addWidget(m_headline, 1);
    column->addLayout(warning);

    m_explanation = new QLabel(m_body);
    m_explanation->setObjectName(QStringLiteral("conflict-explanation"));
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    m_explanation->setFont(OnboardingStyle::font(this, 11));
    column->addWidget(m_explanation);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_openSettings = new QuorlinSecondaryButton(QString(), false, m_body);
    m_openSettings->setObjectName(QStringLiteral("conflict-open-settings"));
    m_freeKey = new QuorlinSecondaryButton(QString(), false, m_body);
    m_freeKey->setObjectName(QStringLiteral("conflict-free-key"));
    m_recheck = new QuorlinSecondaryButton(QString(), false, m_body);
    m_recheck->setObjectName(QStringLiteral("conflict-recheck"));
    for (QPushButton* button : {m_openSettings, m_freeKey, m_recheck}) {
        button->setAutoDefault(false);
        button->setFont(OnboardingStyle::font(this, 11, QFont::Medium));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    std::function<void()> openSettings = services.openKeyboardSettings;
    connect(m_openSettings, &QPushButton::clicked, this, [openSettings] {
        if (openSettings) {
            openSettings();
        }
    });
    connect(m_freeKey, &QPushButton::clicked, this, [this] { m_check->useOfferedHotKey(); });
    connect(m_recheck, &QPushButton::clicked, m_check, &HotKeyClashCheck::reload);
    connect(m_check, &HotKeyClashCheck::changed, this, &TutorialHotKeyConflictNote::refresh);
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &TutorialHotKeyConflictNote::refresh);
    refresh();
}

bool TutorialHotKeyConflictNote::showsConflict() const
{
    return !m_check->conflicts().isEmpty();
}

QString TutorialHotKeyConflictNote::headline() const
{
    return m_body->isHidden() ? QString() : m_headline->text();
}

QString TutorialHotKeyConflictNote::explanation() const
{
    return m_body->isHidden() ? QString() : m_explanation->text();
}

void TutorialHotKeyConflictNote::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_check->reload();
}

void TutorialHotKeyConflictNote::refresh()
{
    const AppLanguage language = m_settings.appLanguage();
    const ColorScheme scheme = OnboardingStyle::schemeOf(this);
    // Only the first clash is named: the lowest identifier.
    const bool clash = showsConflict();
    m_body->setVisible(clash);
    if (!clash) {
        return;
    }
    const auto& conflict = m_check->conflicts().constFirst();
    const AppSettings::HotKeyChoice current = m_settings.hotKey();
    m_headline->setText(HotKeyClashCheck::noteHeadline(current, conflict, language));
    m_explanation->setText(HotKeyClashCheck::noteExplanation(current, conflict, language));
    QPalette secondary = m_explanation->palette();
    secondary.setColor(QPalette::WindowText, OnboardingStyle::secondaryInk(scheme));
    m_explanation->setPalette(secondary);
    m_openSettings->setText(onboardingText(OnboardingText::openSystemSettings, language));
    m_recheck->setText(onboardingText(OnboardingText::checkAgain, language));
    const auto offered = m_check->offeredHotKey();
    m_freeKey->setVisible(offered.has_value());
    if (offered) {
        m_freeKey->setText(HotKeyClashCheck::freeKeyTitle(*offered, language));
    }
}
