#include "Services/WebsiteCandidateSource.h"

#include "Core/CandidateIdentifier.h"
#include "Core/SearchNameKeyCache.h"
#include "Core/SearchScorer.h"
#include "Core/UsageScoring.h"
#include "Models/AppSettings.h"
#include "Platform/BackgroundPriority.h"
#include "Services/SearchSourceKeys.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"

#include <QSet>

#include <algorithm>

using SearchSourceKeys::offer;

WebsiteCandidateSource::WebsiteCandidateSource(AppSettings& settings, UsageStore& usageStore,
                                               WebsiteStore* websiteStore, QObject* parent)
    : QObject(parent), m_settings(settings), m_usageStore(usageStore), m_websiteStore(websiteStore)
{
    if (websiteStore) {
        connect(websiteStore, &WebsiteStore::websitesChanged, this, [this] { websitesChanged(); });
        // A rule lends its icon to sites that did not change.
        connect(websiteStore, &WebsiteStore::iconRulesChanged, this, [this] { invalidateAll(); });
        // Prepared websites point into the store's list: a store that goes takes them along.
        connect(websiteStore, &QObject::destroyed, this, [this] { invalidateAll(); });
        if (!websiteStore->isLoaded()) {
            // Keyed on the worker once read, even when someone's wait took the list in before: the
            // first search then does not key tens of thousands of sites on the main thread.
            m_listComing = true;
            connect(websiteStore, &WebsiteStore::websitesLoaded, this, [this] { keyLoadedList(); });
        }
    }
    connect(&usageStore, &UsageStore::recordsChanged, this, [this] { m_usagePrepared = false; });
}

const QList<RegisteredWebsite>& WebsiteCandidateSource::websites() const
{
    // Sites still being read give no rows yet (asking for them would wait for the read).
    static const QList<RegisteredWebsite> none;
    return m_websiteStore && m_websiteStore->isLoaded() ? m_websiteStore->websites() : none;
}

bool WebsiteCandidateSource::isPending() const
{
    return m_websiteStore && (m_listComing || !m_websiteStore->isLoaded() || m_keying);
}

void WebsiteCandidateSource::keyLoadedList()
{
    if (!m_websiteStore || m_isPrepared || m_keying) {
        m_listComing = false;
        return;
    }
    m_keying = true;
    m_worker.pool()->start([this, sites = m_websiteStore->websites(), icons = m_websiteStore->iconLookup(),
                            revision = m_websiteStore->revision()] {
        // The window the user has meanwhile goes first.
        BackgroundPriority::lowerCurrentThread();
        auto keyed = std::make_shared<KeyedList>();
        keyed->storeRevision = revision;
        keyed->rows.reserve(std::size_t(sites.size()));
        for (const RegisteredWebsite& site : sites) {
            if (auto row = keyedSite(site, keyed->aliasIndex, icons)) {
                keyed->rows.push_back(std::move(row));
            } else {
                keyed->unopenable.insert(site.id, site);
            }
        }
        QMetaObject::invokeMethod(
            this, [this, keyed] { takeKeyedList(keyed); }, Qt::QueuedConnection);
    });
}

void WebsiteCandidateSource::takeKeyedList(const std::shared_ptr<KeyedList>& keyed)
{
    m_keying = false;
    m_listComing = false;
    if (m_websiteStore && !m_isPrepared && m_prepared.empty()) {
        m_keyedSites += keyed->rows.size() + std::size_t(keyed->unopenable.size());
        m_prepared = std::move(keyed->rows);
        m_unopenable = std::move(keyed->unopenable);
        m_aliasIndex = std::move(keyed->aliasIndex);
        m_longestTagKey = 0;
        m_longestTextKey = 0;
        for (const std::unique_ptr<PreparedWebsite>& row : m_prepared) {
            noteKeyLengths(*row);
        }
        indexRows();
        m_preparedRevision = keyed->storeRevision;
        // A change made while the list was keyed (a site added meanwhile) is keyed at the next
        // search, over these rows.
        m_isPrepared = keyed->storeRevision == m_websiteStore->revision();
        prepareUsage();
        ++m_revision;
    }
    emit rowsArrived();
}

void WebsiteCandidateSource::prepare()
{
    if (isPending()) {
        return; // no rows until the keyed list is in
    }
    if (m_isPrepared) {
        if (!m_usagePrepared) {
            prepareUsage();
        }
        return;
    }
    const QList<RegisteredWebsite>& sites = websites();
    std::vector<std::unique_ptr<PreparedWebsite>> previous = std::exchange(m_prepared, {});
    QHash<QUuid, RegisteredWebsite> unopenable = std::exchange(m_unopenable, {});
    m_prepared.reserve(std::size_t(sites.size()));
    m_longestTagKey = 0;
    m_longestTextKey = 0;
    // A site's row from before is found in its old place when the sites before it are the same,
    // else (sites added, removed or moved) by its id.
    QHash<QUuid, std::size_t> previousPlaces;
    // A row taken over is left empty in `previous`: an id listed twice is keyed twice.
    const auto previousRow = [&](const RegisteredWebsite& site,
                                 std::size_t ordinal) -> std::unique_ptr<PreparedWebsite>* {
        if (ordinal < previous.size() && previous[ordinal] && previous[ordinal]->site.id == site.id) {
            return &previous[ordinal];
        }
        if (previousPlaces.isEmpty() && !previous.empty()) {
            previousPlaces.reserve(qsizetype(previous.size()));
            for (std::size_t i = 0; i < previous.size(); ++i) {
                if (previous[i]) {
                    previousPlaces.insert(previous[i]->site.id, i);
                }
            }
        }
        const auto found = previousPlaces.constFind(site.id);
        return found != previousPlaces.cend() ? &previous[*found] : nullptr;
    };
    for (qsizetype i = 0; i < sites.size(); ++i) {
        const RegisteredWebsite& site = sites[i];
        std::unique_ptr<PreparedWebsite>* before = previousRow(site, m_prepared.size());
        if (before && *before && (*before)->site == site) {
            m_prepared.push_back(std::move(*before));
            noteKeyLengths(*m_prepared.back());
            continue;
        }
        if (const auto found = unopenable.constFind(site.id); found != unopenable.cend() && *found == site) {
            m_unopenable.insert(site.id, site);
            continue;
        }
        if (auto prepared = keyed(site)) {
            m_prepared.push_back(std::move(prepared));
            noteKeyLengths(*m_prepared.back());
        } else {
            m_unopenable.insert(site.id, site);
        }
    }
    // The rows not taken over take their aliases along.
    for (const std::unique_ptr<PreparedWebsite>& gone : previous) {
        if (gone) {
            m_aliasIndex.remove(gone->aliasIDs);
        }
    }
    forgetTakenOut();
    indexRows();
    m_preparedRevision = m_websiteStore ? std::optional(m_websiteStore->revision()) : std::nullopt;
    m_isPrepared = true;
    ++m_revision;
    prepareUsage();
}

void WebsiteCandidateSource::indexRows()
{
    m_rowOfID.clear();
    m_rowOfID.reserve(qsizetype(m_prepared.size()));
    m_idsRepeat = false;
    for (const std::unique_ptr<PreparedWebsite>& row : m_prepared) {
        if (m_rowOfID.contains(row->site.id) || m_unopenable.contains(row->site.id)) {
            m_idsRepeat = true;
        }
        m_rowOfID.insert(row->site.id, row.get());
    }
}

void WebsiteCandidateSource::forgetTakenOut()
{
    for (const std::unique_ptr<PreparedWebsite>& row : m_takenOut) {
        m_aliasIndex.remove(row->aliasIDs);
    }
    m_takenOut.clear();
}

void WebsiteCandidateSource::websitesChanged()
{
    // An edit, a removal or a small batch is followed at once, keying the few sites it added; a
    // larger change waits for the next search, which keys its sites then.
    constexpr qsizetype kFollowedSites = 256;
    const WebsiteListChange& change = m_websiteStore->lastChange();
    if (m_isPrepared && !m_idsRepeat && m_preparedRevision && change.sites &&
        change.revision == *m_preparedRevision + 1 && change.revision == m_websiteStore->revision() &&
        change.sites->removed.size() + change.sites->added.size() <= kFollowedSites &&
        followChange(*change.sites)) {
        m_preparedRevision = change.revision;
        ++m_revision;
        return;
    }
    invalidate();
}

bool WebsiteCandidateSource::followChange(const WebsiteListChange::Sites& change)
{
    // The change as the store makes it: a site replaced keeps its place, a site removed leaves it,
    // a new one comes at the end. Anything else (a site not as last keyed, an id twice, a site
    // that could not be opened now can be, so that its place is not known) is left to prepare().
    QSet<QUuid> replaced;
    QSet<QUuid> unopenableReplaced;
    for (const RegisteredWebsite& site : change.removed) {
        if (const auto unopenable = m_unopenable.constFind(site.id);
            unopenable != m_unopenable.cend() && *unopenable == site) {
            unopenableReplaced.insert(site.id);
            continue;
        }
        const PreparedWebsite* row = m_rowOfID.value(site.id);
        if (!row || row->site != site || replaced.contains(site.id)) {
            return false;
        }
        replaced.insert(site.id);
    }
    QSet<QUuid> added;
    for (const RegisteredWebsite& site : change.added) {
        const bool replacing = replaced.contains(site.id) || unopenableReplaced.contains(site.id);
        if (added.contains(site.id) ||
            (!replacing && (m_rowOfID.contains(site.id) || m_unopenable.contains(site.id)))) {
            return false;
        }
        if (unopenableReplaced.contains(site.id) && site.normalizedURL()) {
            return false;
        }
        added.insert(site.id);
    }
    // The rows taken out, their places left empty until the end (found by the rows' addresses: the
    // rows themselves, tens of thousands of them, are not read).
    QHash<const PreparedWebsite*, QUuid> rowsOut;
    for (const QUuid& id : std::as_const(replaced)) {
        rowsOut.insert(m_rowOfID.value(id), id);
    }
    QHash<QUuid, std::size_t> places;
    for (std::size_t i = 0; i < m_prepared.size() && places.size() < rowsOut.size(); ++i) {
        if (const auto out = rowsOut.constFind(m_prepared[i].get()); out != rowsOut.cend()) {
            places.insert(*out, i);
        }
    }
    for (const QUuid& id : std::as_const(unopenableReplaced)) {
        m_unopenable.remove(id);
    }
    // A site saved as it was keeps its row where it is.
    for (const RegisteredWebsite& site : change.added) {
        const auto place = places.constFind(site.id);
        if (place != places.cend() && m_prepared[*place]->site == site) {
            places.erase(place);
            added.remove(site.id);
        }
    }
    constexpr std::size_t kTakenOutKept = 64;
    for (auto place = places.cbegin(); place != places.cend(); ++place) {
        m_rowOfID.remove(place.key());
        m_takenOut.push_back(std::move(m_prepared[*place]));
    }
    const QHash<QString, UsageRecord>* records = m_usagePrepared ? &m_usageStore.records() : nullptr;
    for (const RegisteredWebsite& site : change.added) {
        if (!added.contains(site.id)) {
            continue;
        }
        std::unique_ptr<PreparedWebsite> row;
        // Taken out just now or by a change before, and put back as it was.
        const auto takenOut = std::find_if(m_takenOut.begin(), m_takenOut.end(),
                                           [&](const auto& out) { return out->site == site; });
        if (takenOut != m_takenOut.end()) {
            row = std::move(*takenOut);
            m_takenOut.erase(takenOut);
        } else {
            row = keyed(site);
        }
        if (!row) {
            m_unopenable.insert(site.id, site);
            continue;
        }
        noteKeyLengths(*row);
        if (records) {
            const auto found = records->constFind(row->candidateID);
            row->usage = found != records->cend() ? &found.value() : nullptr;
        }
        m_rowOfID.insert(site.id, row.get());
        if (const auto place = places.constFind(site.id); place != places.cend()) {
            m_prepared[*place] = std::move(row);
        } else {
            m_prepared.push_back(std::move(row));
        }
    }
    while (m_takenOut.size() > kTakenOutKept) {
        m_aliasIndex.remove(m_takenOut.front()->aliasIDs);
        m_takenOut.erase(m_takenOut.begin());
    }
    std::erase(m_prepared, nullptr);
    return true;
}

std::unique_ptr<WebsiteCandidateSource::PreparedWebsite>
WebsiteCandidateSource::keyed(const RegisteredWebsite& site)
{
    ++m_keyedSites;
    return keyedSite(site, m_aliasIndex, m_websiteStore->iconLookup());
}

std::unique_ptr<WebsiteCandidateSource::PreparedWebsite>
WebsiteCandidateSource::keyedSite(const RegisteredWebsite& site, ContainedAliasIndex& aliasIndex,
                                  const WebsiteIconLookup& icons)
{
    const auto url = site.normalizedURL();
    if (!url) {
        return nullptr;
    }
    auto row = std::make_unique<PreparedWebsite>();
    PreparedWebsite& prepared = *row;
    prepared.candidateID = CandidateIdentifier::website(site.id);
    prepared.url = *url;
    prepared.searchableText = (QStringList{site.name, site.urlString} + site.aliases).join(QLatin1Char(' '));
    prepared.textKey = SearchKey(prepared.searchableText);
    prepared.aliasIDs = aliasIndex.add(SearchSourceKeys::keysOf(site.aliases));
    prepared.tagKeys = SearchSourceKeys::tagKeysOf(site.tags);
    prepared.nameKeys = SearchNameKeys::cache().value(site.name);
    prepared.iconURL = icons.resolvedIconURL(site);
    prepared.site = site;
    return row;
}

void WebsiteCandidateSource::noteKeyLengths(const PreparedWebsite& row)
{
    for (const QString& key : row.tagKeys) {
        m_longestTagKey = std::max(m_longestTagKey, key.size());
    }
    m_longestTextKey = std::max(m_longestTextKey, row.textKey.text().size());
}

void WebsiteCandidateSource::prepareUsage()
{
    SearchSourceKeys::linkUsage(m_prepared, m_usageStore.records());
    m_usagePrepared = true;
}

void WebsiteCandidateSource::hits(const SearchQuery& query, std::vector<Hit>& out)
{
    prepare();
    // A tag matches a query that is the tag or its start: a query longer than every tag (a pasted
    // text) matches none, and no site's tags are looked at.
    const bool tagged = !query.tag.isEmpty() && query.tag.key().size() <= m_longestTagKey;
    const bool learning = m_settings.learningEnabled();
    m_aliasIndex.match(query.key);
    const auto offerHit = [&](std::optional<double> score, std::size_t row) {
        if (score) {
            const PreparedWebsite& prepared = *m_prepared[row];
            const double bonus = learning && prepared.usage
                                     ? UsageScoring::scoreForKey(prepared.usage, query.usageKey, query.now)
                                     : 0.0;
            out.push_back({*score + bonus, row});
        }
    };
    // A query with more units than any site's text (a pasted page) is in no site's text, and has
    // no reading: only an alias it holds gives a site a row. Those sites are reached from the
    // aliases found, in their order, and the tens of thousands of others are not looked at.
    if (!tagged && !query.reading && query.key.text().size() > m_longestTextKey) {
        for (const std::size_t row : rowsHoldingFoundAliases()) {
            offerHit(m_aliasIndex.score(m_prepared[row]->aliasIDs), row);
        }
        return;
    }
    for (std::size_t i = 0; i < m_prepared.size(); ++i) {
        const PreparedWebsite& prepared = *m_prepared[i];
        std::optional<double> score = SearchScorer::textScore(query.key, prepared.textKey);
        if (!prepared.aliasIDs.empty()) {
            offer(score, m_aliasIndex.score(prepared.aliasIDs));
        }
        if (tagged && !prepared.tagKeys.isEmpty()) {
            offer(score, LauncherTagPolicy::scoreForKeys(query.tag, prepared.tagKeys));
        }
        if (query.reading) {
            offer(score, query.reading->score(prepared.nameKeys));
        }
        offerHit(score, i);
    }
}

const std::vector<std::size_t>& WebsiteCandidateSource::rowsHoldingFoundAliases()
{
    if (m_aliasRowsRevision != m_revision) {
        // Made again once after a change of the rows, not on every keystroke.
        m_aliasRows.clear();
        for (std::size_t row = 0; row < m_prepared.size(); ++row) {
            for (const ContainedAliasIndex::AliasID id : m_prepared[row]->aliasIDs) {
                m_aliasRows.emplace_back(id, row);
            }
        }
        std::sort(m_aliasRows.begin(), m_aliasRows.end());
        m_aliasRowsRevision = m_revision;
    }
    m_foundRows.clear();
    for (const ContainedAliasIndex::AliasID id : m_aliasIndex.found()) {
        auto at = std::lower_bound(m_aliasRows.cbegin(), m_aliasRows.cend(), std::pair(id, std::size_t(0)));
        for (; at != m_aliasRows.cend() && at->first == id; ++at) {
            m_foundRows.push_back(at->second);
        }
    }
    std::sort(m_foundRows.begin(), m_foundRows.end());
    m_foundRows.erase(std::unique(m_foundRows.begin(), m_foundRows.end()), m_foundRows.end());
    return m_foundRows;
}

const QString& WebsiteCandidateSource::title(std::size_t row) const
{
    return m_prepared[row]->site.name;
}

SearchCandidate WebsiteCandidateSource::candidate(const Hit& hit) const
{
    const PreparedWebsite& prepared = *m_prepared[hit.row];
    const RegisteredWebsite& site = prepared.site;
    SearchCandidate candidate;
    candidate.id = prepared.candidateID;
    candidate.title = site.name;
    candidate.subtitle = site.urlString;
    candidate.kind = CandidateKind::website;
    candidate.action = CandidateActions::OpenWeb{prepared.url};
    candidate.searchableText = prepared.searchableText;
    candidate.iconURL = prepared.iconURL;
    candidate.score = hit.score;
    candidate.tags = site.tags;
    return candidate;
}

SearchCandidate WebsiteCandidateSource::row(const RegisteredWebsite& website, const QUrl& url) const
{
    SearchCandidate candidate;
    candidate.id = CandidateIdentifier::website(website.id);
    candidate.title = website.name;
    candidate.subtitle = website.urlString;
    candidate.kind = CandidateKind::website;
    candidate.action = CandidateActions::OpenWeb{url};
    candidate.searchableText = website.name;
    candidate.iconURL = m_websiteStore ? m_websiteStore->resolvedIconURL(website) : std::nullopt;
    return candidate;
}

QList<SearchCandidate> WebsiteCandidateSource::taggedCandidates(const QString& tagKey)
{
    QList<SearchCandidate> candidates;
    for (const RegisteredWebsite& site : websites()) {
        if (!SearchSourceKeys::hasTagKey(site.tags, tagKey)) {
            continue;
        }
        const auto url = site.normalizedURL();
        if (!url) {
            continue;
        }
        SearchCandidate candidate = row(site, *url);
        candidate.searchableText =
            (QStringList{site.name, site.urlString} + site.aliases).join(QLatin1Char(' '));
        candidate.tags = site.tags;
        candidates.append(std::move(candidate));
    }
    return candidates;
}

QList<QStringList> WebsiteCandidateSource::tagLists()
{
    QList<QStringList> lists;
    for (const RegisteredWebsite& site : websites()) {
        lists.append(site.tags);
    }
    return lists;
}

std::optional<SearchCandidate> WebsiteCandidateSource::rowWithIdentifier(const QString& identifier,
                                                                         const QString& query)
{
    Q_UNUSED(query);
    const auto [kind, value] = CandidateIdentifier::parse(identifier);
    if (kind != CandidateIdentifier::Kind::website) {
        return std::nullopt;
    }
    const QString uuid = value.toLower();
    for (const RegisteredWebsite& site : websites()) {
        if (site.id.toString(QUuid::WithoutBraces).toLower() == uuid) {
            const auto url = site.normalizedURL();
            if (!url) {
                return std::nullopt;
            }
            SearchCandidate candidate = row(site, *url);
            candidate.id = identifier;
            return candidate;
        }
    }
    return std::nullopt;
}
