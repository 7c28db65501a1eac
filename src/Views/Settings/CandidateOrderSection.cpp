/*
 * Builds the group with the learning switch, the list of excluded candidates and the reset button.
 * The controls only write to the settings or the usage store; the list is drawn again when a store
 * reports a change, through rebuildExclusions(), which empties m_exclusions and fills it anew.
 * labels() turns the excluded identifiers into rows for both drawing and comparing, and
 * m_shownLabels remembers the rows last drawn so that applicationsChanged() can leave an unchanged
 * list alone.
 */
#include "Views/Settings/CandidateOrderSection.h"
#include "Views/Shared/FocusHandover.h"

#include "Models/AppSettings.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Views/Settings/SettingsText.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Works from its arguments alone. For "app:abc" it asks applicationName for "abc" and falls back
// to "abc" as the title; "website:" identifiers are looked up in `websites`.
QList<RecommendationExclusionLabel> CandidateOrderSection::labels(const QStringList& excludedIDs,
                                                                  const QList<RegisteredWebsite>& websites,
                                                                  const ApplicationName& applicationName,
                                                                  AppLanguage language)
{
    const QString appPrefix = QStringLiteral("app:");
    const QString websitePrefix = QStringLiteral("website:");
    QList<RecommendationExclusionLabel> result;
    for (const QString& id : excludedIDs) {
        // Starts as the row for an unknown prefix: the whole identifier as title and no kind. The
        // branches below change only title and kind, because restoring needs the identifier with
        // its prefix.
        RecommendationExclusionLabel label{id, id, QString()};
        if (id.startsWith(appPrefix)) {
            const QString bundleIdentifier = id.mid(appPrefix.size());
            // Calling an empty std::function would throw, so it is tested first. No function and
            // no name found both end at the bundle identifier.
            label.title = (applicationName ? applicationName(bundleIdentifier) : std::nullopt)
                              .value_or(bundleIdentifier);
            label.kind = settingsText(SettingsText::kindApplication, language);
        } else if (id.startsWith(websitePrefix)) {
            const QString rest = id.mid(websitePrefix.size());
            // Stands unless a site below has the same identifier.
            label.title = settingsText(SettingsText::deletedWebsite, language);
            for (const RegisteredWebsite& website : websites) {
                // Only the site's side is put in lower case; `rest` is compared as it is, so the
                // identifier must hold the UUID in lower case and without braces.
                if (website.id.toString(QUuid::WithoutBraces).toLower() == rest) {
                    label.title = website.name;
                    break;
                }
            }
            label.kind = settingsText(SettingsText::kindWebsite, language);
        }
        result.append(label);
    }
    return result;
}

// `settings` and `usage` are kept by reference and used by later clicks and signals, so they must
// outlive the section. `websites` may be null.
CandidateOrderSection::CandidateOrderSection(AppSettings& settings, UsageStore& usage, WebsiteStore* websites,
                                             ApplicationName applicationName, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_usage(usage), m_websites(websites),
      m_applicationName(std::move(applicationName))
{
    const AppLanguage language = settings.appLanguage();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Set by groupBox() to the layout inside the box, which is where everything below is added.
    QVBoxLayout* content = nullptr;
    outer->addWidget(SettingsWidgets::groupBox(settingsText(SettingsText::candidateOrderGroup, language), 10,
                                               content, this));
    content->addWidget(SettingsWidgets::toggle(settingsText(SettingsText::learning, language),
                                               settings.learningEnabled(),
                                               [&settings](bool on) { settings.setLearningEnabled(on); }));
    content->addWidget(SettingsWidgets::caption(settingsText(SettingsText::learningCaption, language)));
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("settings-exclusions"));
    // A restored row's button leaves the keyboard on the list itself when no row is left or the row
    // went by a click: the controls around it switch learning off or forget it, which a stray key
    // must not do. The list is no Tab stop of its own.
    block->setFocusPolicy(Qt::ClickFocus);
    FocusRing::installOn(block);
    // Being the layout of `block`, it gives that widget back through parentWidget(), which is how
    // rebuildExclusions() reaches it.
    m_exclusions = new QVBoxLayout(block);
    m_exclusions->setContentsMargins(0, 0, 0, 0);
    m_exclusions->setSpacing(10);
    content->addWidget(block);
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    auto* reset = new QuorlinSecondaryButton(settingsText(SettingsText::resetLearning, language), true);
    // Kept so that rebuilt restore buttons can be put before it in the Tab order.
    m_reset = reset;
    reset->setObjectName(QStringLiteral("settings-reset-learning"));
    connect(reset, &QPushButton::clicked, this, [this] { m_usage.resetLearning(); });
    resetRow->addWidget(reset);
    content->addLayout(resetRow);

    connect(&usage, &UsageStore::suppressedRecommendationIDsChanged, this,
            &CandidateOrderSection::rebuildExclusions);
    // Two signals, because names can change with an edit to the sites as well as when their first
    // reading ends.
    if (websites) {
        connect(websites, &WebsiteStore::websitesChanged, this, &CandidateOrderSection::rebuildExclusions);
        connect(websites, &WebsiteStore::websitesLoaded, this, &CandidateOrderSection::rebuildExclusions);
    }
    rebuildExclusions();
}

QList<RegisteredWebsite> CandidateOrderSection::shownWebsites() const
{
    // Sites still being read are named once they are in: asking for them would hold the window.
    return m_websites && m_websites->isLoaded() ? m_websites->websites() : QList<RegisteredWebsite>();
}

// A scan that leaves every excluded application's name as it was gives equal rows, and the widgets
// stay as they are, along with any keyboard focus in them.
void CandidateOrderSection::applicationsChanged()
{
    const QList<RecommendationExclusionLabel> rows = labels(
        m_usage.excludedRecommendationIDs(), shownWebsites(), m_applicationName, m_settings.appLanguage());
    if (rows != m_shownLabels) {
        rebuildExclusions();
    }
}

// Can be reached from a click on a restore button, when the store reports the change while that
// button's clicked signal is still being handled. The old rows therefore must not simply be
// deleted on the spot.
void CandidateOrderSection::rebuildExclusions()
{
    // The fallback and the Tab order are set before the old rows are retired, as one of them may
    // hold the keyboard focus. The new widgets are added only afterwards, to the emptied layout.
    FocusHandover handover(m_exclusions->parentWidget());
    handover.setFallback(m_exclusions->parentWidget());
    handover.setTabOrderBefore(m_reset);
    handover.retire(m_exclusions);
    const AppLanguage language = m_settings.appLanguage();
    m_exclusions->addWidget(SettingsWidgets::divider());
    auto* title = new QLabel(settingsText(SettingsText::exclusionsTitle, language));
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    m_exclusions->addWidget(title);
    const QList<RecommendationExclusionLabel> rows =
        labels(m_usage.excludedRecommendationIDs(), shownWebsites(), m_applicationName, language);
    // Recorded at every drawing, also when empty, or applicationsChanged() would compare with rows
    // no longer on screen.
    m_shownLabels = rows;
    if (rows.isEmpty()) {
        m_exclusions->addWidget(
            SettingsWidgets::caption(settingsText(SettingsText::exclusionsEmpty, language)));
    } else {
        m_exclusions->addWidget(
            SettingsWidgets::caption(settingsText(SettingsText::exclusionsNote, language)));
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int i = 0; i < rows.size(); ++i) {
            const RecommendationExclusionLabel& label = rows.at(i);
            auto* row = new QWidget(list);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 5, 0, 5);
            line->setSpacing(8);
            // A title can be a whole identifier; cutting it in the middle keeps both its start and
            // its end readable.
            auto* name = new ElidedLabel(label.title, row, Qt::ElideMiddle);
            name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // beside a stretch
            line->addWidget(name);
            // Only an identifier with neither known prefix has no kind.
            if (!label.kind.isEmpty()) {
                line->addWidget(SettingsWidgets::caption(label.kind, row));
            }
            line->addStretch(1);
            auto* restore =
                new QuorlinSecondaryButton(settingsText(SettingsText::restore, language), false, row);
            restore->setObjectName(QStringLiteral("settings-exclusion-restore"));
            // All the buttons show the same text, so the title is added for a screen reader to
            // tell them apart.
            restore->setAccessibleName(settingsText(SettingsText::restoreLabel, language, {label.title}));
            // Copied for the click handler: `label` refers into `rows`, which is gone when this
            // function returns.
            const QString id = label.candidateID;
            connect(restore, &QPushButton::clicked, this, [this, id] { m_usage.restoreRecommendation(id); });
            line->addWidget(restore);
            column->addWidget(row);
            // Lines go between rows only: three rows get two, after rows 0 and 1. The one below
            // the last row is the closing divider at the end.
            if (i + 1 < rows.size()) {
                column->addWidget(SettingsWidgets::divider(list));
            }
        }
        m_exclusions->addWidget(list);
    }
    m_exclusions->addWidget(SettingsWidgets::divider());
}
