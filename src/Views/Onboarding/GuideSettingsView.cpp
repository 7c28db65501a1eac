/*
 * Builds the help page from group boxes and keeps its three permission badges current. The
 * constructor creates the sections from top to bottom, then connects the sources of permission
 * changes, and finally fills the badges through refreshBadges, which later signals or timer ticks
 * call again. Button clicks are passed to the settings window through afterCurrentEvent. Section
 * texts and colours are read once while building, whereas refreshBadges reads the language anew
 * each time. The badges are found by position, so buildFirstTime has to run before the first
 * refresh.
 */
#include "Views/Onboarding/GuideSettingsView.h"

#include "Core/SchedulingPermissionPolicy.h"
#include "Models/AppSettings.h"
#include "Services/AccessibilityPermissionMonitor.h"
#include "Services/EventKitService.h"
#include "Views/Onboarding/FAQSettingsSection.h"
#include "Views/Onboarding/OnboardingStyle.h"
#include "Views/Onboarding/OnboardingSymbolTile.h"
#include "Views/Onboarding/OnboardingText.h"
#include "Views/Settings/SettingsContext.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Shared/FlowLayout.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsStatusBadge.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using T = OnboardingText;

// Guide texts wrap onto as many lines as they need.
QLabel* wrappedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* label = OnboardingStyle::label(text, font, color, parent);
    label->setWordWrap(true);
    return label;
}

using OnboardingStyle::divider;

} // namespace

GuideSettingsView::GuideSettingsView(Inputs inputs, SettingsPageHost& host, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_host(host), m_poll(new QTimer(this))
{
    // From here on the code reads m_inputs, because the inputs parameter has already been moved
    // from.
    setObjectName(QStringLiteral("guide-page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildFirstTime());
    column->addWidget(buildBasics());
    SettingsPageHost* hostPointer = &m_host;
    // The questions section shares this page's settings and services. Its callback holds a pointer
    // to the host, not to this page, and the inner lambda captures nothing: it works on the window
    // it is handed.
    m_questions = new FAQSettingsSection(
        m_inputs.settings, m_inputs.services,
        [hostPointer] {
            hostPointer->afterCurrentEvent([](SettingsPageHost& window) { window.showPermissionSetup(); });
        },
        this);
    column->addWidget(m_questions);
    column->addWidget(buildHistory());

    // Key operation follows the desktop within the monitor's period while the page is open.
    if (m_inputs.accessibility) {
        // With a monitor its signal is enough, so the timer is created but not started.
        connect(m_inputs.accessibility, &AccessibilityPermissionMonitor::isTrustedChanged, this,
                &GuideSettingsView::refreshBadges);
    } else {
        // Without a monitor there is no signal to wait for, so the timer asks again at the
        // monitor's own interval. The timer is a child of the page and stops when the page is
        // destroyed.
        m_poll->setInterval(AccessibilityPermissionMonitor::kRecheckMilliseconds);
        connect(m_poll, &QTimer::timeout, this, &GuideSettingsView::refreshBadges);
        m_poll->start();
    }
    if (m_inputs.eventKit) {
        connect(m_inputs.eventKit, &EventKitService::changed, this, &GuideSettingsView::refreshBadges);
    }
    // The badges were built without text, so this first fill is needed even if no permission ever
    // changes.
    refreshBadges();
}

QPushButton* GuideSettingsView::button(const QString& objectName) const
{
    // Searches the whole widget tree below the page for the object names set in the build methods,
    // so renaming one there breaks lookups here. An unknown name gives null.
    return findChild<QPushButton*>(objectName);
}

QWidget* GuideSettingsView::buildFirstTime()
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::current();
    auto* box = new QuorlinGroupBox(onboardingText(T::guideFirstTime, language), this);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(14);

    auto* card = new QHBoxLayout;
    card->setSpacing(14);
    card->addWidget(new OnboardingSymbolTile(QStringLiteral("sparkles"), 44, 22, 12, box));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(wrappedLabel(onboardingText(T::guideTutorialTitle, language),
                                  OnboardingStyle::font(box, 13, QFont::DemiBold),
                                  OnboardingStyle::primaryInk(scheme), box));
    texts->addWidget(wrappedLabel(onboardingText(T::guideTutorialDetail, language),
                                  OnboardingStyle::font(box, 11), OnboardingStyle::secondaryInk(scheme),
                                  box));
    // The stretch of 1 gives the spare width to the texts, which wrap, while the button beside
    // them keeps its own width.
    card->addLayout(texts, 1);
    auto* show = new QuorlinPrimaryButton(onboardingText(T::guideShowTutorial, language), box);
    show->setObjectName(QStringLiteral("guide-show-tutorial"));
    card->addWidget(show);
    column->addLayout(card);
    column->addWidget(divider(box));

    // The buttons and the badges wrap onto another row where the page is narrow (a small screen),
    // rather than widening it.
    auto* buttonsHolder = new QWidget(box);
    auto* buttons = new FlowLayout(10, buttonsHolder);
    auto* hotKey = new QuorlinSecondaryButton(onboardingText(T::guideChangeHotKey, language), false, box);
    hotKey->setObjectName(QStringLiteral("guide-change-hotkey"));
    auto* permissions =
        new QuorlinSecondaryButton(settingsText(SettingsText::checkPermissions, language), false, box);
    permissions->setObjectName(QStringLiteral("guide-check-permissions"));
    auto* destinations =
        new QuorlinSecondaryButton(onboardingText(T::guideSetDestinations, language), false, box);
    destinations->setObjectName(QStringLiteral("guide-set-destinations"));
    buttons->addWidget(hotKey);
    buttons->addWidget(permissions);
    buttons->addWidget(destinations);
    column->addWidget(buttonsHolder);

    auto* badgesHolder = new QWidget(box);
    auto* badges = new FlowLayout(8, badgesHolder);
    for (int i = 0; i < 3; ++i) {
        // Empty and pending until refreshBadges runs. Their order is fixed by the indexes used
        // there: 0 calendar, 1 reminders, 2 key operation.
        auto* badge = new SettingsStatusBadge(QString(), SettingsStatusBadge::State::pending, box);
        m_badges.append(badge);
        badges->addWidget(badge);
    }
    column->addWidget(badgesHolder);

    SettingsPageHost* host = &m_host;
    connect(show, &QPushButton::clicked, this, [host] {
        host->afterCurrentEvent([](SettingsPageHost& window) { window.showFirstRunTutorial(); });
    });
    connect(hotKey, &QPushButton::clicked, this, [host] {
        host->afterCurrentEvent([](SettingsPageHost& window) {
            // The order matters: the page and then its category are selected first, so that the
            // hot-key choice is on display when it is given the focus.
            window.selectPage(SettingsPage::settings);
            window.selectCategory(SettingsCategory::basic);
            // The keyboard on the choice the button names, not on the page's tabs.
            window.focusHotKeyChoice();
        });
    });
    connect(permissions, &QPushButton::clicked, this, [host] {
        host->afterCurrentEvent([](SettingsPageHost& window) { window.showPermissionSetup(); });
    });
    connect(destinations, &QPushButton::clicked, this, [host] {
        host->afterCurrentEvent(
            [](SettingsPageHost& window) { window.selectPage(SettingsPage::scheduling); });
    });
    return box;
}

QWidget* GuideSettingsView::buildBasics()
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::current();
    auto* box = new QuorlinGroupBox(onboardingText(T::guideBasics, language), this);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(12);
    for (const GuideEntry& entry : guideUsageRows()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* icon = new QLabel(box);
        icon->setPixmap(
            OnboardingStyle::symbol(QString::fromUtf8(entry.symbol), OnboardingStyle::accent(scheme), 16));
        // One fixed width for the icon column makes the texts of the rows start at the same x,
        // however wide each symbol is drawn.
        icon->setFixedWidth(22);
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        // An entry without an English title falls back to its default texts even when the language
        // is English. The title alone decides for both texts, so an entry that has englishTitle
        // must have englishDetail too, or its detail label would be blank.
        const bool english = language == AppLanguage::english && entry.englishTitle;
        texts->addWidget(wrappedLabel(QString::fromUtf8(english ? entry.englishTitle : entry.title),
                                      OnboardingStyle::font(box, 13, QFont::DemiBold),
                                      OnboardingStyle::primaryInk(scheme), box));
        texts->addWidget(wrappedLabel(QString::fromUtf8(english ? entry.englishDetail : entry.detail),
                                      OnboardingStyle::font(box, 11), OnboardingStyle::secondaryInk(scheme),
                                      box));
        row->addLayout(texts, 1);
        column->addLayout(row);
    }
    auto* last = new QHBoxLayout;
    // The leading stretch pushes the button to the row's end.
    last->addStretch(1);
    auto* command = new QPushButton(onboardingText(T::guideMakeCommand, language), box);
    command->setObjectName(QStringLiteral("guide-make-command"));
    last->addWidget(command);
    column->addLayout(last);
    SettingsPageHost* host = &m_host;
    connect(command, &QPushButton::clicked, this, [host] {
        host->afterCurrentEvent([](SettingsPageHost& window) { window.selectPage(SettingsPage::commands); });
    });
    return box;
}

QWidget* GuideSettingsView::buildHistory()
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    const ColorScheme scheme = ColorSchemes::current();
    auto* box = new QuorlinGroupBox(onboardingText(T::guideHistory, language), this);
    box->setObjectName(QStringLiteral("guide-history"));
    auto* column = new QVBoxLayout(box);
    column->setSpacing(14);
    // Captures locals by reference, which holds because it is called only within this method.
    auto addEntry = [&](const QString& title, const QString& note) {
        auto* entry = new QVBoxLayout;
        entry->setSpacing(4);
        auto* titleLabel = wrappedLabel(title, OnboardingStyle::font(box, 13, QFont::DemiBold),
                                        OnboardingStyle::primaryInk(scheme), box);
        // The titles share one object name, so they are looked up as a group with findChildren,
        // not singly.
        titleLabel->setObjectName(QStringLiteral("guide-release-title"));
        entry->addWidget(titleLabel);
        entry->addWidget(
            wrappedLabel(note, OnboardingStyle::font(box, 11), OnboardingStyle::secondaryInk(scheme), box));
        column->addLayout(entry);
    };
    // The running version comes first, its number inserted into a translated title. The earlier
    // notes below take their title and detail straight from the table, whatever the language.
    addEntry(onboardingText(T::guideCurrentVersion, language, {m_inputs.appVersion}),
             guideCurrentReleaseNote());
    // The divider goes before each earlier note, so none trails after the last one, and with no
    // earlier notes the current entry stands without a line.
    for (const GuideEntry& note : guideReleaseNotes()) {
        column->addWidget(divider(box));
        addEntry(QString::fromUtf8(note.title), QString::fromUtf8(note.detail));
    }
    return box;
}

void GuideSettingsView::refreshBadges()
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    // Without the calendar service nothing has been asked yet.
    const auto showPermission = [&](SettingsStatusBadge* badge, SchedulingPermissionKind kind, T key) {
        // A missing service is treated as the unknown state, so the badge still gets a proper
        // label from the policy instead of staying empty.
        const SchedulingPermissionState state =
            m_inputs.eventKit ? m_inputs.eventKit->permissionState(kind) : SchedulingPermissionState::unknown;
        const QString label = SchedulingPermissionPolicy::guidance(kind, state, language).statusLabel;
        // The policy's status label is inserted into the badge's own text. Only granted counts as
        // done; a refusal and a question not yet asked both look pending and differ just in their
        // label.
        badge->setStatus(onboardingText(key, language, {label}), state == SchedulingPermissionState::granted
                                                                     ? SettingsStatusBadge::State::done
                                                                     : SettingsStatusBadge::State::pending);
    };
    showPermission(m_badges.at(0), SchedulingPermissionKind::calendar, T::calendarBadge);
    showPermission(m_badges.at(1), SchedulingPermissionKind::reminders, T::reminderBadge);
    // The monitor wins when both sources are given. Otherwise the function is called, but only if
    // one was set, since calling an empty std::function throws; with neither source the result is
    // false and the badge reads as not allowed.
    const bool trusted = m_inputs.accessibility
                             ? m_inputs.accessibility->isTrusted()
                             : m_inputs.isAccessibilityTrusted && m_inputs.isAccessibilityTrusted();
    m_badges.at(2)->setStatus(onboardingText(trusted ? T::keysAllowed : T::keysNotAllowed, language),
                              trusted ? SettingsStatusBadge::State::done
                                      : SettingsStatusBadge::State::pending);
}
