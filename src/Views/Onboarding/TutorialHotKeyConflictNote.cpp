#include "Views/Onboarding/TutorialHotKeyConflictNote.h"

#include "Models/AppSettings.h"
#include "Views/Onboarding/HotKeyClashButtons.h"
#include "Views/Onboarding/HotKeyClashCheck.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kNoteOrange = QColor(255, 149, 0);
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
    m_icon->setPixmap(
        OnboardingStyle::symbol(QStringLiteral("exclamationmark.triangle.fill"), kNoteOrange, 14));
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

    m_buttons = new HotKeyClashButtons(*m_check, services.openKeyboardSettings, 11, m_body);
    column->addWidget(m_buttons);

    connect(m_check, &HotKeyClashCheck::changed, this, &TutorialHotKeyConflictNote::refresh);
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &TutorialHotKeyConflictNote::refresh);
    // Hidden while there is no clash, so that its column keeps no room or spacing for it; it then
    // gets no show event of its own, so it checks when the card it sits in comes on screen.
    if (parent) {
        parent->installEventFilter(this);
    }
    refresh();
}

bool TutorialHotKeyConflictNote::showsConflict() const
{
    return !m_check->conflicts().isEmpty();
}

QString TutorialHotKeyConflictNote::headline() const
{
    return showsConflict() ? m_headline->text() : QString();
}

QString TutorialHotKeyConflictNote::explanation() const
{
    return showsConflict() ? m_explanation->text() : QString();
}

void TutorialHotKeyConflictNote::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Inside a card the card's own showing brings the check; alone, the note's.
    if (isWindow()) {
        m_check->reload();
    }
}

bool TutorialHotKeyConflictNote::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Show) {
        m_check->reload();
    }
    return QWidget::eventFilter(watched, event);
}

void TutorialHotKeyConflictNote::refresh()
{
    const AppLanguage language = m_settings.appLanguage();
    const ColorScheme scheme = OnboardingStyle::schemeOf(this);
    // Only the first clash is named: the lowest identifier.
    const bool clash = showsConflict();
    m_body->setVisible(clash);
    // In a column the whole note goes, so that no spacing is kept for it either; shown alone (a
    // window of its own) it stays up, empty, for the next clash.
    if (!isWindow()) {
        setVisible(clash);
    }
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
    m_buttons->refresh(language);
}
