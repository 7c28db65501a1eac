#include "Views/Dock/DockSettingsModel.h"

#include "Core/CandidateIdentifier.h"
#include "Core/DockAutoRanking.h"
#include "Core/DockPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Models/AppSettings.h"
#include "Models/UsageItemKind.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageItemResolverCache.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Dock/DockPinBulkActions.h"
#include "Views/Dock/DockText.h"

#include <QSet>

#include <algorithm>

DockSettingsModel::DockSettingsModel(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    // Made before the connections below: a store's change is to reach the tables before the page
    // draws again.
    m_resolvers = new UsageItemResolverCache({m_inputs.applications,
                                              m_inputs.applicationByIdentifier,
                                              m_inputs.websites,
                                              m_inputs.workflows,
                                              m_inputs.lookupApplication,
                                              {}},
                                             this);
    // The page keeps its draft when the stores change; only what is derived from them is redrawn.
    connect(&m_inputs.dock, &DockStore::itemIDsChanged, this, &DockSettingsModel::changed);
    connect(&m_inputs.dock, &DockStore::modeChanged, this, &DockSettingsModel::changed);
    connect(&m_inputs.dock, &DockStore::automaticCountChanged, this, &DockSettingsModel::changed);
    connect(&m_inputs.usage, &UsageStore::recordsChanged, this, &DockSettingsModel::changed);
    if (m_inputs.usageActivity) {
        connect(m_inputs.usageActivity, &UsageActivityStore::bucketsChanged, this,
                &DockSettingsModel::changed);
    }
    // The sites and commands name the items: the page is drawn again whenever their tables are made
    // anew, also when the sites read at start come in.
    connect(m_resolvers, &UsageItemResolverCache::sourcesChanged, this, &DockSettingsModel::changed);
    loadFromStore();
}

UsageItemResolver DockSettingsModel::makeResolver() const
{
    return m_resolvers->resolver();
}

QStringList DockSettingsModel::rankedIDs() const
{
    return DockAutoRanking::rankedIDs(
        m_inputs.usageActivity ? m_inputs.usageActivity->buckets() : QList<UsageActivityBucket>(),
        DockAutoRanking::allTimeCounts(m_inputs.usage.records()), m_inputs.now());
}

bool DockSettingsModel::isDirty() const
{
    const DockStore& dock = m_inputs.dock;
    if (m_draftMode != dock.mode() ||
        std::clamp(m_draftCount, 1, DockPolicy::capacity) != dock.effectiveAutomaticCount()) {
        return true;
    }
    return m_draftMode == DockMode::manual && m_draftItems != dock.itemIDs();
}

void DockSettingsModel::loadFromStore()
{
    const DockStore& dock = m_inputs.dock;
    m_draftMode = dock.mode();
    m_draftCount = dock.effectiveAutomaticCount();
    m_draftItems = dock.itemIDs();
    m_topCount = 5;
    m_status.reset();
    emit changed();
}

void DockSettingsModel::save()
{
    // In automatic mode the draft list is not the user's: it may be a preview they glanced at by
    // switching modes. Their stored hand-made list stays as it is.
    const QStringList manualItems =
        m_draftMode == DockMode::automatic ? m_inputs.dock.itemIDs() : m_draftItems;
    const std::optional<QString> error = m_inputs.dock.apply(m_draftMode, m_draftCount, manualItems);
    loadFromStore();
    const AppLanguage language = m_inputs.settings.appLanguage();
    setStatus(error ? SettingsSaveBarStatus{dockText(DockText::saveFailed, language, {*error}), true}
                    : SettingsSaveBarStatus{dockText(DockText::saved, language), false});
}

void DockSettingsModel::setMode(DockMode mode)
{
    if (mode == m_draftMode) {
        return;
    }
    if (m_draftMode == DockMode::automatic && mode == DockMode::manual) {
        m_draftItems = automaticSelection();
    }
    m_draftMode = mode;
    m_status.reset();
    emit changed();
}

void DockSettingsModel::setDraftCount(int count)
{
    count = std::clamp(count, 1, DockPolicy::capacity);
    if (count != m_draftCount) {
        m_draftCount = count;
        emit changed();
    }
}

void DockSettingsModel::setTopCount(int count)
{
    count = std::clamp(count, 1, DockPolicy::capacity);
    if (count != m_topCount) {
        m_topCount = count;
        emit changed();
    }
}

QStringList DockSettingsModel::automaticSelection() const
{
    const UsageItemResolver resolver = makeResolver();
    return DockAutoRanking::firstResolvable(
        rankedIDs(), m_draftCount,
        [&resolver](const QString& identifier) { return resolver.resolve(identifier).has_value(); });
}

void DockSettingsModel::addTop()
{
    const UsageItemResolver resolver = makeResolver();
    QStringList candidates;
    for (const QString& identifier : rankedIDs()) {
        if (!m_draftItems.contains(identifier) && resolver.resolve(identifier)) {
            candidates.append(identifier);
        }
    }
    if (candidates.isEmpty()) {
        setStatus(
            SettingsSaveBarStatus{dockText(DockText::nothingToAdd, m_inputs.settings.appLanguage()), true});
        return;
    }
    addToDraft(candidates.mid(0, m_topCount));
}

void DockSettingsModel::addToDraft(const QStringList& identifiers)
{
    const DockPolicy::AddResult result = DockPolicy::adding(identifiers, m_draftItems, DockPolicy::capacity);
    m_draftItems = result.items;
    m_status = DockPinBulkActions::dockStatus(result, DockPolicy::capacity, m_inputs.settings.appLanguage(),
                                              std::nullopt, DockPinBulkActions::MergeTarget::unsavedList);
    emit changed();
}

void DockSettingsModel::remove(const QString& identifier)
{
    m_draftItems.removeAll(identifier);
    m_status.reset();
    emit changed();
}

void DockSettingsModel::move(const QList<int>& rows, int offset)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QStringList moved;
    QStringList rest;
    int insertAt = 0;
    for (int i = 0; i < m_draftItems.size(); ++i) {
        if (std::binary_search(sorted.cbegin(), sorted.cend(), i)) {
            moved.append(m_draftItems.at(i));
        } else {
            rest.append(m_draftItems.at(i));
            if (i < offset) {
                ++insertAt;
            }
        }
    }
    for (int i = 0; i < moved.size(); ++i) {
        rest.insert(insertAt + i, moved.at(i));
    }
    m_draftItems = rest;
    m_status.reset();
    emit changed();
}

void DockSettingsModel::removeAll()
{
    m_draftItems.clear();
    m_status.reset();
    emit changed();
}

namespace {

// Items in the order of their titles, equal titles in their given order.
QList<UsageItemInfo> dockItemsByTitle(QList<UsageItemInfo> items, const QCollator& collator)
{
    QStringList titles;
    titles.reserve(items.size());
    for (const UsageItemInfo& item : std::as_const(items)) {
        titles.append(item.title);
    }
    QList<UsageItemInfo> sorted;
    sorted.reserve(items.size());
    for (const qsizetype place : LocalizedStandardOrder::places(titles, collator)) {
        sorted.append(std::move(items[place]));
    }
    return sorted;
}

} // namespace

QList<UsageItemInfo> DockSettingsModel::pickerEntries() const
{
    PickerOffer offer = pickerOffer();
    return offer.withSites ? offer.withSites() : offer.entries;
}

DockSettingsModel::PickerOffer DockSettingsModel::pickerOffer() const
{
    const UsageItemResolver resolver = makeResolver();
    QSet<QString> seen;
    QList<UsageItemInfo> first;
    for (const QString& identifier : rankedIDs()) {
        if (seen.contains(identifier)) {
            continue;
        }
        if (auto item = resolver.resolve(identifier)) {
            seen.insert(identifier);
            first.append(std::move(*item));
        }
    }
    const auto resolved = [&resolver, &seen](const QStringList& identifiers) {
        QList<UsageItemInfo> items;
        for (const QString& identifier : identifiers) {
            if (seen.contains(identifier)) {
                continue;
            }
            seen.insert(identifier);
            if (auto item = resolver.resolve(identifier)) {
                items.append(std::move(*item));
            }
        }
        return items;
    };
    QStringList applicationIDs;
    if (m_inputs.applications) {
        for (const IndexedApplication& application : m_inputs.applications()) {
            applicationIDs << QStringLiteral("app:") + application.bundleIdentifier;
        }
    }
    QStringList commandIDs;
    if (m_inputs.workflows) {
        for (const WorkflowDefinition& workflow : m_inputs.workflows->workflows()) {
            if (workflow.isEnabled) {
                commandIDs << QStringLiteral("workflow:") + workflow.id;
            }
        }
    }
    const QList<UsageItemInfo> applications = resolved(applicationIDs);
    const QList<UsageItemInfo> commands = resolved(commandIDs);
    const QCollator collator = LocalizedStandardOrder::collator();
    PickerOffer offer;
    offer.entries = first + dockItemsByTitle(applications + commands, collator);
    if (!m_inputs.websites || sitesComing() || m_inputs.websites->websites().isEmpty()) {
        return offer;
    }
    // Every site resolved and sorted among the others by title, from copies of the lists (shared,
    // not copied), so that tens of thousands of sites can be offered from a worker. Equal titles
    // keep the order applications, sites, commands.
    offer.withSites = [first, applications, commands, seen, websites = m_inputs.websites->websites(),
                       icons = m_inputs.websites->iconLookup(), locale = collator.locale()] {
        // A later site with the same id names it, as the resolver has it.
        QHash<QUuid, qsizetype> last;
        last.reserve(websites.size());
        for (qsizetype i = 0; i < websites.size(); ++i) {
            last.insert(websites[i].id, i);
        }
        QList<UsageItemInfo> rest = applications;
        rest.reserve(applications.size() + websites.size() + commands.size());
        QSet<QUuid> offered;
        for (const RegisteredWebsite& website : websites) {
            const QString identifier = CandidateIdentifier::website(website.id);
            if (offered.contains(website.id) || seen.contains(identifier)) {
                continue;
            }
            offered.insert(website.id);
            const RegisteredWebsite& named = websites[last.value(website.id)];
            rest.append(UsageItemResolver::websiteItem(identifier, named, icons.resolvedIconURL(named)));
        }
        rest.append(commands);
        return first + dockItemsByTitle(std::move(rest), LocalizedStandardOrder::collator(locale));
    };
    return offer;
}

bool DockSettingsModel::sitesComing() const
{
    return m_inputs.websites && !m_inputs.websites->isLoaded();
}

bool DockSettingsModel::awaitsSite(const WebsiteStore* websites, const QString& identifier)
{
    return websites && !websites->isLoaded() &&
           UsageItemKinds::classify(identifier) == UsageItemKind::website;
}

bool DockSettingsModel::awaitsSite(const QString& identifier) const
{
    return awaitsSite(m_inputs.websites, identifier);
}

bool DockSettingsModel::mayBeInKeptList(const WebsiteStore* websites, const QString& identifier)
{
    return websites && websites->isLoaded() && websites->listMayLackSites() &&
           UsageItemKinds::classify(identifier) == UsageItemKind::website;
}

bool DockSettingsModel::mayBeInKeptList(const QString& identifier) const
{
    return mayBeInKeptList(m_inputs.websites, identifier);
}

QList<DockSettingsModel::ManualRow> DockSettingsModel::manualRows() const
{
    const UsageItemResolver resolver = makeResolver();
    QList<ManualRow> rows;
    int position = 0;
    for (const QString& identifier : m_draftItems) {
        ManualRow row{identifier, resolver.resolve(identifier), std::nullopt};
        if (row.item) {
            row.launcherPosition = position++;
        } else {
            row.coming = awaitsSite(identifier);
            row.keptAside = mayBeInKeptList(identifier);
        }
        rows.append(std::move(row));
    }
    return rows;
}

int DockSettingsModel::missingCount() const
{
    const UsageItemResolver resolver = makeResolver();
    return int(std::count_if(
        m_draftItems.cbegin(), m_draftItems.cend(), [this, &resolver](const QString& identifier) {
            return !resolver.resolve(identifier) && !awaitsSite(identifier) && !mayBeInKeptList(identifier);
        }));
}

int DockSettingsModel::remaining() const
{
    return std::max(0, DockPolicy::capacity - int(m_draftItems.size()));
}

QString DockSettingsModel::shortcutBadge(int index)
{
    return DockPolicy::shortcutLabel(index).value_or(QString());
}

void DockSettingsModel::setStatus(std::optional<SettingsSaveBarStatus> status)
{
    m_status = std::move(status);
    emit changed();
}
