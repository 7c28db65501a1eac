#include "Services/WebsiteCandidateSource.h"

#include "Core/CandidateIdentifier.h"
#include "Core/SearchNameKeyCache.h"
#include "Core/SearchScorer.h"
#include "Core/UsageScoring.h"
#include "Models/AppSettings.h"
#include "Services/SearchSourceKeys.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"

using SearchSourceKeys::offer;

WebsiteCandidateSource::WebsiteCandidateSource(AppSettings& settings, UsageStore& usageStore,
                                               WebsiteStore* websiteStore, QObject* parent)
    : QObject(parent), m_settings(settings), m_usageStore(usageStore), m_websiteStore(websiteStore)
{
    if (websiteStore) {
        connect(websiteStore, &WebsiteStore::websitesChanged, this, [this] { invalidate(); });
        // A rule lends its icon to sites that did not change.
        connect(websiteStore, &WebsiteStore::iconRulesChanged, this, [this] { invalidateAll(); });
        // Prepared websites point into the store's list: a store that goes takes them along.
        connect(websiteStore, &QObject::destroyed, this, [this] { invalidateAll(); });
    }
    connect(&usageStore, &UsageStore::recordsChanged, this, [this] { m_usagePrepared = false; });
}

const QList<RegisteredWebsite>& WebsiteCandidateSource::websites() const
{
    static const QList<RegisteredWebsite> none;
    return m_websiteStore ? m_websiteStore->websites() : none;
}

void WebsiteCandidateSource::prepare()
{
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
    const auto noteTags = [this](const PreparedWebsite& prepared) {
        for (const QString& key : prepared.tagKeys) {
            m_longestTagKey = std::max(m_longestTagKey, key.size());
        }
    };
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
            (*before)->index = i;
            m_prepared.push_back(std::move(*before));
            noteTags(*m_prepared.back());
            continue;
        }
        if (const auto found = unopenable.constFind(site.id); found != unopenable.cend() && *found == site) {
            m_unopenable.insert(site.id, site);
            continue;
        }
        if (auto prepared = keyed(site, i)) {
            m_prepared.push_back(std::move(prepared));
            noteTags(*m_prepared.back());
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
    m_isPrepared = true;
    ++m_revision;
    prepareUsage();
}

std::unique_ptr<WebsiteCandidateSource::PreparedWebsite>
WebsiteCandidateSource::keyed(const RegisteredWebsite& site, qsizetype index)
{
    ++m_keyedSites;
    const auto url = site.normalizedURL();
    if (!url) {
        return nullptr;
    }
    auto row = std::make_unique<PreparedWebsite>();
    PreparedWebsite& prepared = *row;
    prepared.index = index;
    prepared.candidateID = CandidateIdentifier::website(site.id);
    prepared.url = *url;
    prepared.searchableText = (QStringList{site.name, site.urlString} + site.aliases).join(QLatin1Char(' '));
    prepared.textKey = SearchKey(prepared.searchableText);
    prepared.aliasIDs = m_aliasIndex.add(SearchSourceKeys::keysOf(site.aliases));
    prepared.tagKeys = SearchSourceKeys::tagKeysOf(site.tags);
    prepared.nameKeys = SearchNameKeys::cache().value(site.name);
    prepared.iconURL = m_websiteStore->resolvedIconURL(site);
    prepared.site = site;
    return row;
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
        if (score) {
            const double bonus = learning && prepared.usage
                                     ? UsageScoring::scoreForKey(prepared.usage, query.usageKey, query.now)
                                     : 0.0;
            out.push_back({*score + bonus, i});
        }
    }
}

const QString& WebsiteCandidateSource::title(std::size_t row) const
{
    return websites()[m_prepared[row]->index].name;
}

SearchCandidate WebsiteCandidateSource::candidate(const Hit& hit) const
{
    const PreparedWebsite& prepared = *m_prepared[hit.row];
    const RegisteredWebsite& site = websites()[prepared.index];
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
