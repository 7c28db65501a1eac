#include "Services/SearchCoordinator.h"

#include "Core/ScheduleDrafting.h"

#include "Core/CandidateIdentifier.h"
#include "Core/DuplicateRowRules.h"
#include "Core/EmptyLauncherSectionPolicy.h"
#include "Core/FileSearchQuery.h"
#include "Core/LauncherQueryVariants.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/ScheduleDrafting.h"
#include "Core/SearchNameKeyCache.h"
#include "Core/SearchScorer.h"
#include "Core/TextFold.h"
#include "Core/UsageScoring.h"
#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/CallWordStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/UsageStore.h"

#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include <QTimeZone>

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

QString lastComponent(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString containingFolder(const QString& path)
{
    return QFileInfo(path).path();
}

// One of 64 bits for the first `n` code units of a reading key; a key starts with another of
// at least `n` units only if both have the same bit. Query readings have at least two
// characters, and a shorter name reading cannot start with one.
std::uint64_t openingBit(QStringView text, qsizetype n)
{
    if (text.size() < n) {
        return 0;
    }
    std::uint32_t hash = 0;
    for (qsizetype i = 0; i < n; ++i) {
        hash = hash * 31u + text[i].unicode();
    }
    return std::uint64_t(1) << (hash % 64u);
}

// The openings of two and of three units of every text.
std::pair<std::uint64_t, std::uint64_t> openingsOf(const QStringList& texts)
{
    std::pair<std::uint64_t, std::uint64_t> bits{0, 0};
    for (const QString& text : texts) {
        bits.first |= openingBit(text, 2);
        bits.second |= openingBit(text, 3);
    }
    return bits;
}

// The opening a query reading asks for, with the filter bits it is compared with: three units
// where it has them (fewer names share them), else two.
struct Opening {
    std::uint64_t bit = 0;
    bool long3 = false;
    bool matches(std::pair<std::uint64_t, std::uint64_t> openings) const
    {
        return (bit & (long3 ? openings.second : openings.first)) != 0;
    }
};

Opening openingOf(const std::optional<QString>& reading)
{
    if (!reading) {
        return {};
    }
    return reading->size() >= 3 ? Opening{openingBit(*reading, 3), true}
                                : Opening{openingBit(*reading, 2), false};
}

// Whether the code units of `part` occur in `text` in their order, not necessarily side by side.
bool occursInOrder(QStringView text, QStringView part)
{
    const char16_t* t = text.utf16();
    const char16_t* const end = t + text.size();
    for (const QChar c : part) {
        while (t != end && *t != c.unicode()) {
            ++t;
        }
        if (t == end) {
            return false;
        }
        ++t;
    }
    return true;
}

// Keeps the higher of two scores, either of which may be absent.
inline void offer(std::optional<double>& best, const std::optional<double>& score)
{
    if (score && (!best || *score > *best)) {
        best = score;
    }
}

QList<SearchKey> keysOf(const QStringList& texts)
{
    QList<SearchKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts) {
        keys.append(SearchKey(text));
    }
    return keys;
}

QStringList tagKeysOf(const QStringList& tags)
{
    QStringList keys;
    keys.reserve(tags.size());
    for (const QString& tag : tags) {
        const QString key = LauncherTagPolicy::tagKey(tag);
        if (!key.isEmpty()) {
            keys.append(key);
        }
    }
    return keys;
}

// The first `limit` positions of a stable sort by the ranking order (score, then title), as
// indices. Titles are compared only where equal scores meet inside the kept part: one keystroke
// can match thousands of rows of which the launcher keeps a few dozen.
template <typename Score, typename Title>
std::vector<qsizetype> rankedOrder(qsizetype n, qsizetype limit, Score score, Title title)
{
    limit = std::clamp<qsizetype>(limit, 0, n);
    if (limit == 0) {
        return {};
    }
    std::vector<qsizetype> order(std::size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    // Higher score first, equal scores in their given order: a stable sort by score.
    const auto byScore = [&score](qsizetype a, qsizetype b) {
        const double x = score(a);
        const double y = score(b);
        return x != y ? x > y : a < b;
    };
    if (limit < n) {
        // Only the best `limit` by score can be kept, with every entry tied with the last of
        // them (titles decide among those): the rest is never sorted.
        const auto last = order.begin() + (limit - 1);
        std::nth_element(order.begin(), last, order.end(), byScore);
        const double cut = score(*last);
        const auto end = std::partition(last + 1, order.end(), [&](qsizetype i) { return score(i) == cut; });
        order.erase(end, order.end());
        n = qsizetype(order.size());
    }
    std::sort(order.begin(), order.end(), byScore);
    const QCollator& collator = LocalizedStandardOrder::threadCollator();
    const auto byTitle = [&](qsizetype a, qsizetype b) {
        const int c = collator.compare(title(a), title(b));
        return c != 0 ? c < 0 : a < b;
    };
    for (qsizetype start = 0; start < limit;) {
        qsizetype end = start + 1;
        while (end < n && score(order[std::size_t(end)]) == score(order[std::size_t(start)])) {
            ++end;
        }
        if (end - start > 1) {
            std::partial_sort(order.begin() + start, order.begin() + std::min(end, limit),
                              order.begin() + end, byTitle);
        }
        start = end;
    }
    order.resize(std::size_t(limit));
    return order;
}

} // namespace

SearchCoordinator::SearchCoordinator(AppSettings& settings, UsageStore& usageStore,
                                     WorkflowStore* workflowStore, QuickCommandStore* quickCommandStore,
                                     WebsiteStore* websiteStore, ApplicationAliasStore* applicationAliasStore,
                                     CallWordStore* callWordStore, QList<IndexedApplication> applications,
                                     Clock clock, QObject* parent)
    : QObject(parent), m_settings(settings), m_usageStore(usageStore), m_workflowStore(workflowStore),
      m_quickCommandStore(quickCommandStore), m_websiteStore(websiteStore),
      m_applicationAliasStore(applicationAliasStore), m_callWordStore(callWordStore),
      m_clock(std::move(clock)), m_applications(std::move(applications)),
      m_scanner([] { return QList<IndexedApplication>(); })
{
    // Keys of names, aliases and tags are made again only when what they are made of changes.
    if (websiteStore) {
        connect(websiteStore, &WebsiteStore::websitesChanged, this, &SearchCoordinator::invalidate);
        connect(websiteStore, &WebsiteStore::iconRulesChanged, this, &SearchCoordinator::invalidate);
        // Prepared websites point into the store's list: a store that goes takes them along.
        connect(websiteStore, &QObject::destroyed, this, &SearchCoordinator::invalidate);
    }
    // Usage records are found once per change of the records, not once per candidate and key.
    connect(&usageStore, &UsageStore::recordsChanged, this, [this] { m_usagePrepared = false; });
    if (applicationAliasStore) {
        connect(applicationAliasStore, &ApplicationAliasStore::registrationsChanged, this,
                &SearchCoordinator::invalidate);
    }
}

SearchCoordinator::~SearchCoordinator() = default;

void SearchCoordinator::addSource(std::shared_ptr<CandidateSource> source)
{
    if (source) {
        m_sources.push_back(std::move(source));
    }
}

void SearchCoordinator::setSources(std::vector<std::shared_ptr<CandidateSource>> sources)
{
    m_sources.clear();
    for (auto& source : sources) {
        addSource(std::move(source));
    }
}

void SearchCoordinator::invalidate()
{
    m_prepared = false;
}

void SearchCoordinator::setApplications(QList<IndexedApplication> applications)
{
    m_applications = std::move(applications);
    invalidate();
}

void SearchCoordinator::setApplicationScanner(ApplicationScanner scanner)
{
    m_scanner = std::move(scanner);
}

void SearchCoordinator::refreshApplications()
{
    auto* watcher = new QFutureWatcher<QList<IndexedApplication>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        setApplications(watcher->result());
        watcher->deleteLater();
        emit applicationsRefreshed();
    });
    watcher->setFuture(QtConcurrent::run([scanner = m_scanner] {
        // Background work; the pool's thread gets its priority back for whatever runs next.
        QThread* thread = QThread::currentThread();
        QThread::Priority previous = thread->priority();
        if (previous == QThread::InheritPriority) {
            previous = QThread::NormalPriority;
        }
        thread->setPriority(QThread::LowPriority);
        QList<IndexedApplication> applications = scanner();
        thread->setPriority(previous);
        return applications;
    }));
}

bool SearchCoordinator::isRankedBefore(const SearchCandidate& a, const SearchCandidate& b)
{
    if (a.score != b.score) {
        return a.score > b.score;
    }
    return LocalizedStandardOrder::compare(a.title, b.title) < 0;
}

void SearchCoordinator::sortByRank(QList<SearchCandidate>& candidates)
{
    rankAndCut(candidates, candidates.size());
}

void SearchCoordinator::rankAndCut(QList<SearchCandidate>& candidates, qsizetype limit)
{
    const std::vector<qsizetype> order = rankedOrder(
        candidates.size(), limit, [&candidates](qsizetype i) { return candidates[i].score; },
        [&candidates](qsizetype i) -> const QString& { return candidates[i].title; });
    QList<SearchCandidate> ranked;
    ranked.reserve(qsizetype(order.size()));
    for (const qsizetype i : order) {
        ranked.append(std::move(candidates[i]));
    }
    candidates = std::move(ranked);
}

QString SearchCoordinator::foldedKey(const QString& text)
{
    return TextFold::fold(text);
}

int SearchCoordinator::resultLimit() const
{
    // A negative limit only comes from a hand-edited preferences file: it shows nothing.
    return std::max(0, m_settings.resultLimit());
}

double SearchCoordinator::learningScore(const QString& candidateID, const QString& query) const
{
    return learningScoreAt(candidateID, query, m_clock());
}

double SearchCoordinator::learningScoreAt(const QString& candidateID, const QString& query,
                                          const QDateTime& now) const
{
    return m_settings.learningEnabled() ? m_usageStore.score(candidateID, query, now) : 0.0;
}

double SearchCoordinator::preparedLearningScore(const UsageRecord* record, const SearchQuery& query) const
{
    return record && m_settings.learningEnabled()
               ? UsageScoring::scoreForKey(record, query.usageKey, query.now)
               : 0.0;
}

std::optional<SearchQueryReading> SearchCoordinator::queryReading(const QString& query) const
{
    if (!m_settings.quorlinPlusOneEnabled()) {
        return std::nullopt;
    }
    SearchQueryReading reading(query);
    if (reading.isEmpty()) {
        return std::nullopt;
    }
    return reading;
}

SearchQuery SearchCoordinator::makeQuery(const QString& text) const
{
    SearchQuery query =
        SearchQuery::make(text, m_settings.quorlinPlusOneEnabled(), m_clock(), ++m_generation);
    if (m_callWordStore && !query.isEmpty()) {
        query.callWord = CallWordPolicy::match(text, m_callWordStore->settings());
    }
    return query;
}

const QList<RegisteredWebsite>& SearchCoordinator::websites() const
{
    static const QList<RegisteredWebsite> none;
    return m_websiteStore ? m_websiteStore->websites() : none;
}

std::optional<RegisteredApplicationAlias>
SearchCoordinator::registration(const IndexedApplication& application) const
{
    return m_applicationAliasStore ? m_applicationAliasStore->registration(application) : std::nullopt;
}

void SearchCoordinator::prepare() const
{
    if (m_prepared) {
        if (!m_usagePrepared) {
            prepareUsage();
        }
        return;
    }
    const QList<RegisteredWebsite>& sites = websites();

    m_preparedWebsites.clear();
    m_preparedWebsites.reserve(std::size_t(sites.size()));
    QHash<QString, QStringList> aliasesByFoldedName;
    for (qsizetype i = 0; i < sites.size(); ++i) {
        const RegisteredWebsite& site = sites[i];
        aliasesByFoldedName[foldedKey(site.name)].append(site.aliases);
        const auto url = site.normalizedURL();
        if (!url) {
            continue;
        }
        PreparedWebsite prepared;
        prepared.index = i;
        prepared.candidateID = CandidateIdentifier::website(site.id);
        prepared.url = *url;
        prepared.searchableText =
            (QStringList{site.name, site.urlString} + site.aliases).join(QLatin1Char(' '));
        prepared.textKey = SearchKey(prepared.searchableText);
        prepared.aliasKeys = keysOf(site.aliases);
        prepared.tagKeys = tagKeysOf(site.tags);
        prepared.nameKeys = SearchNameKeys::cache().value(site.name);
        prepared.iconURL = m_websiteStore->resolvedIconURL(site);
        m_preparedWebsites.push_back(std::move(prepared));
    }

    m_preparedApplications.clear();
    m_preparedApplications.reserve(std::size_t(m_applications.size()));
    m_applicationFilters.clear();
    m_applicationFilters.reserve(std::size_t(m_applications.size()));
    m_keyTexts.clear();
    for (qsizetype i = 0; i < m_applications.size(); ++i) {
        const IndexedApplication& application = m_applications[i];
        const auto registered = registration(application);
        const QStringList aliases = registered ? registered->aliases : QStringList();
        PreparedApplication prepared;
        prepared.index = i;
        prepared.candidateID = CandidateIdentifier::application(application.bundleIdentifier);
        prepared.path = application.url.toLocalFile();
        prepared.searchableText = (QStringList{application.name} + aliases).join(QLatin1Char(' '));
        prepared.textKey = SearchKey(prepared.searchableText);
        prepared.aliasKeys = keysOf(aliases);
        prepared.websiteAliasKeys = keysOf(aliasesByFoldedName.value(foldedKey(application.name)));
        if (registered) {
            prepared.tags = registered->tags;
            prepared.tagKeys = tagKeysOf(registered->tags);
        }
        const QString& keyText = prepared.textKey.text();
        m_applicationFilters.push_back(
            {prepared.textKey.unitMask(), openingsOf(application.searchKeys.romajiReadings),
             openingsOf(application.searchKeys.latinSkeletons), std::uint32_t(m_keyTexts.size()),
             std::uint32_t(keyText.size()),
             !prepared.aliasKeys.isEmpty() || !prepared.websiteAliasKeys.isEmpty() ||
                 !prepared.tagKeys.isEmpty()});
        m_keyTexts.insert(m_keyTexts.end(), keyText.utf16(), keyText.utf16() + keyText.size());
        m_preparedApplications.push_back(std::move(prepared));
    }
    // Every identifier of an application or website gets one merge slot, shared by copies.
    m_slotByID.clear();
    const auto slotFor = [this](const QString& id) {
        const auto found = m_slotByID.constFind(id);
        return found != m_slotByID.cend() ? *found : *m_slotByID.insert(id, std::size_t(m_slotByID.size()));
    };
    for (PreparedApplication& prepared : m_preparedApplications) {
        prepared.slot = slotFor(prepared.candidateID);
    }
    for (PreparedWebsite& prepared : m_preparedWebsites) {
        prepared.slot = slotFor(prepared.candidateID);
    }
    m_prepared = true;
    prepareUsage();
}

void SearchCoordinator::prepareUsage() const
{
    const QHash<QString, UsageRecord>& records = m_usageStore.records();
    const auto recordOf = [&records](const QString& id) -> const UsageRecord* {
        const auto found = records.constFind(id);
        return found != records.cend() ? &found.value() : nullptr;
    };
    for (PreparedApplication& prepared : m_preparedApplications) {
        prepared.usage = recordOf(prepared.candidateID);
    }
    for (PreparedWebsite& prepared : m_preparedWebsites) {
        prepared.usage = recordOf(prepared.candidateID);
    }
    m_usagePrepared = true;
}

std::vector<SearchCoordinator::Hit> SearchCoordinator::applicationHits(const SearchQuery& query,
                                                                       bool skipSuppressed) const
{
    std::vector<Hit> hits;
    const QSet<QString>* suppressed = skipSuppressed ? &m_usageStore.suppressedRecommendationIDs() : nullptr;
    const bool learning = m_settings.learningEnabled();
    const bool tagged = !query.tagKey.isEmpty();
    // What a name must have for each scorer to be worth asking; most names have none of it.
    struct Variant {
        std::uint64_t mask; // 0 for the empty text, which matches all
        QStringView text;
    };
    std::vector<Variant> variants;
    for (const SearchKey& variant : query.variantKeys) {
        variants.push_back({variant.unitMask(), variant.text()});
    }
    const char16_t* keyTexts = m_keyTexts.data();
    Opening romaji;
    Opening skeleton;
    if (query.reading) {
        romaji = openingOf(query.reading->romaji);
        skeleton = openingOf(query.reading->skeleton);
    }
    for (std::size_t i = 0; i < m_preparedApplications.size(); ++i) {
        const ApplicationFilter& filter = m_applicationFilters[i];
        // Every rule of the text score needs the query's code units in the text in order (the
        // empty text matches all); a reading needs a name reading that opens with the same two
        // characters.
        const bool text = std::any_of(variants.cbegin(), variants.cend(), [&](const Variant& variant) {
            return (variant.mask & ~filter.textMask) == 0 &&
                   occursInOrder(QStringView(keyTexts + filter.textOffset, filter.textLength), variant.text);
        });
        const bool reading =
            romaji.matches(filter.romajiOpenings) || skeleton.matches(filter.skeletonOpenings);
        if (!text && !reading && !filter.hasExtras) {
            continue;
        }
        const PreparedApplication& prepared = m_preparedApplications[i];
        if (suppressed && suppressed->contains(prepared.candidateID)) {
            continue;
        }
        std::optional<double> score;
        if (text) {
            for (const SearchKey& variant : query.variantKeys) {
                offer(score, SearchScorer::textScore(variant, prepared.textKey));
            }
        }
        if (filter.hasExtras) {
            if (!prepared.aliasKeys.isEmpty()) {
                offer(score, SearchScorer::containedAliasScore(query.key, prepared.aliasKeys));
            }
            if (!prepared.websiteAliasKeys.isEmpty()) {
                offer(score, SearchScorer::containedAliasScore(query.key, prepared.websiteAliasKeys));
            }
            if (tagged && !prepared.tagKeys.isEmpty()) {
                offer(score, LauncherTagPolicy::scoreForKeys(query.tagKey, prepared.tagKeys));
            }
        }
        if (reading) {
            offer(score, query.reading->score(m_applications[prepared.index].searchKeys));
        }
        if (score) {
            const double bonus = learning && prepared.usage
                                     ? UsageScoring::scoreForKey(prepared.usage, query.usageKey, query.now)
                                     : 0.0;
            hits.push_back({*score + bonus, i});
        }
    }
    return hits;
}

std::vector<SearchCoordinator::Hit> SearchCoordinator::websiteHits(const SearchQuery& query) const
{
    std::vector<Hit> hits;
    const bool tagged = !query.tagKey.isEmpty();
    for (std::size_t i = 0; i < m_preparedWebsites.size(); ++i) {
        const PreparedWebsite& prepared = m_preparedWebsites[i];
        std::optional<double> score = SearchScorer::textScore(query.key, prepared.textKey);
        if (!prepared.aliasKeys.isEmpty()) {
            offer(score, SearchScorer::containedAliasScore(query.key, prepared.aliasKeys));
        }
        if (tagged && !prepared.tagKeys.isEmpty()) {
            offer(score, LauncherTagPolicy::scoreForKeys(query.tagKey, prepared.tagKeys));
        }
        if (query.reading) {
            offer(score, query.reading->score(prepared.nameKeys));
        }
        if (score) {
            hits.push_back({*score + preparedLearningScore(prepared.usage, query), i});
        }
    }
    return hits;
}

SearchCandidate SearchCoordinator::applicationCandidate(const Hit& hit) const
{
    const PreparedApplication& prepared = m_preparedApplications[hit.prepared];
    const IndexedApplication& application = m_applications[prepared.index];
    SearchCandidate candidate;
    candidate.id = prepared.candidateID;
    candidate.title = application.name;
    candidate.subtitle = prepared.path;
    candidate.kind = CandidateKind::application;
    candidate.action = CandidateActions::OpenApplication{application.url};
    candidate.searchableText = prepared.searchableText;
    candidate.iconURL = application.url;
    candidate.score = hit.score;
    candidate.tags = prepared.tags;
    return candidate;
}

SearchCandidate SearchCoordinator::websiteCandidate(const Hit& hit) const
{
    const PreparedWebsite& prepared = m_preparedWebsites[hit.prepared];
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

QList<SearchCandidate> SearchCoordinator::websiteCandidates(const QString& query) const
{
    prepare();
    QList<SearchCandidate> candidates;
    for (const Hit& hit :
         websiteHits(SearchQuery::make(query, m_settings.quorlinPlusOneEnabled(), m_clock()))) {
        candidates.append(websiteCandidate(hit));
    }
    return candidates;
}

QList<SearchCandidate> SearchCoordinator::localCandidates(const QString& query) const
{
    return localCandidates(makeQuery(query));
}

QList<SearchCandidate> SearchCoordinator::localCandidates(const SearchQuery& query) const
{
    prepare();
    if (query.isEmpty()) {
        return emptyLauncherCandidates(query);
    }

    // Applications and websites are kept as scores until the cut: a short query matches
    // thousands of them, and only the rows that make the list are built.
    const std::vector<Hit> applicationMatches = applicationHits(query, false);
    QList<SearchCandidate> sourced;
    for (const std::shared_ptr<CandidateSource>& source : m_sources) {
        sourced.append(source->candidates(query));
    }
    const std::vector<Hit> websiteMatches = websiteHits(query);
    DuplicateRowRules::apply(DuplicateRowRules::launcher(), query, sourced);

    // Merge by identifier in source order: a later row replaces an earlier one only with a
    // strictly higher score. Rows keep the place their identifier first took, so equal rows never
    // change order by chance.
    enum class Origin { application, source, website };
    struct Entry {
        double score;
        const QString* title;
        Origin origin;
        std::size_t index;
    };
    std::vector<Entry> merged;
    merged.reserve(applicationMatches.size() + std::size_t(sourced.size()) + websiteMatches.size());
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> positionOfSlot(std::size_t(m_slotByID.size()), none);
    QHash<QString, std::size_t> positionOfOtherID; // identifiers of no application or website
    const auto merge = [&merged](std::size_t& position, const Entry& entry) {
        if (position == none) {
            position = merged.size();
            merged.push_back(entry);
        } else if (entry.score > merged[position].score) {
            merged[position] = entry;
        }
    };
    for (std::size_t i = 0; i < applicationMatches.size(); ++i) {
        const PreparedApplication& prepared = m_preparedApplications[applicationMatches[i].prepared];
        merge(positionOfSlot[prepared.slot],
              {applicationMatches[i].score, &m_applications[prepared.index].name, Origin::application, i});
    }
    for (qsizetype i = 0; i < sourced.size(); ++i) {
        const auto slot = m_slotByID.constFind(sourced[i].id);
        if (slot != m_slotByID.cend()) {
            merge(positionOfSlot[*slot],
                  {sourced[i].score, &sourced[i].title, Origin::source, std::size_t(i)});
            continue;
        }
        auto other = positionOfOtherID.find(sourced[i].id);
        if (other == positionOfOtherID.end()) {
            other = positionOfOtherID.insert(sourced[i].id, none);
        }
        std::size_t& position = *other;
        merge(position, {sourced[i].score, &sourced[i].title, Origin::source, std::size_t(i)});
    }
    const QList<RegisteredWebsite>& sites = websites();
    for (std::size_t i = 0; i < websiteMatches.size(); ++i) {
        const PreparedWebsite& prepared = m_preparedWebsites[websiteMatches[i].prepared];
        merge(positionOfSlot[prepared.slot],
              {websiteMatches[i].score, &sites[prepared.index].name, Origin::website, i});
    }

    const std::vector<qsizetype> order = rankedOrder(
        qsizetype(merged.size()), resultLimit(),
        [&merged](qsizetype i) { return merged[std::size_t(i)].score; },
        [&merged](qsizetype i) -> const QString& { return *merged[std::size_t(i)].title; });
    QList<SearchCandidate> result;
    result.reserve(qsizetype(order.size()));
    for (const qsizetype position : order) {
        const Entry& entry = merged[std::size_t(position)];
        switch (entry.origin) {
        case Origin::application:
            result.append(applicationCandidate(applicationMatches[entry.index]));
            break;
        case Origin::source:
            result.append(std::move(sourced[qsizetype(entry.index)]));
            break;
        case Origin::website:
            result.append(websiteCandidate(websiteMatches[entry.index]));
            break;
        }
    }
    return result;
}

QList<SearchCandidate> SearchCoordinator::emptyLauncherCandidates(const SearchQuery& query) const
{
    // Every application (not removed from the recommendations) and website scored against the
    // empty text, then the pinned files and what the added sources list (shown only when recent
    // or pinned, or also among the recommendations), one entry per identifier (the first one
    // stays). Rows are built only for what the list shows.
    const std::vector<Hit> applicationMatches = applicationHits(query, true);
    const std::vector<Hit> websiteMatches = websiteHits(query);
    QList<SearchCandidate> pinnedFiles = pinnedFileCandidates();
    QList<SearchCandidate> recommendable;
    for (const std::shared_ptr<CandidateSource>& source : m_sources) {
        EmptyQueryAnswer answer = source->emptyQueryCandidates(query);
        (answer.section == EmptyQuerySection::pinned ? pinnedFiles : recommendable).append(answer.candidates);
    }
    const qsizetype firstRecommendable = pinnedFiles.size();
    pinnedFiles.append(recommendable);
    enum class Origin { application, website, file };
    struct Entry {
        double score;
        const QString* id;
        const QString* title;
        Origin origin;
        std::size_t index;
    };
    std::vector<Entry> pool;
    pool.reserve(applicationMatches.size() + websiteMatches.size() + std::size_t(pinnedFiles.size()));
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> positionOfSlot(std::size_t(m_slotByID.size()), none);
    QHash<QString, std::size_t> positionOfFile;
    for (std::size_t i = 0; i < applicationMatches.size(); ++i) {
        const PreparedApplication& prepared = m_preparedApplications[applicationMatches[i].prepared];
        if (positionOfSlot[prepared.slot] == none) {
            positionOfSlot[prepared.slot] = pool.size();
            pool.push_back({applicationMatches[i].score, &prepared.candidateID,
                            &m_applications[prepared.index].name, Origin::application, i});
        }
    }
    const QList<RegisteredWebsite>& sites = websites();
    for (std::size_t i = 0; i < websiteMatches.size(); ++i) {
        const PreparedWebsite& prepared = m_preparedWebsites[websiteMatches[i].prepared];
        if (positionOfSlot[prepared.slot] == none) {
            positionOfSlot[prepared.slot] = pool.size();
            pool.push_back({websiteMatches[i].score, &prepared.candidateID, &sites[prepared.index].name,
                            Origin::website, i});
        }
    }
    for (qsizetype i = 0; i < pinnedFiles.size(); ++i) {
        const QString& id = pinnedFiles[i].id;
        const auto slot = m_slotByID.constFind(id);
        if ((slot != m_slotByID.cend() && positionOfSlot[*slot] != none) || positionOfFile.contains(id)) {
            continue;
        }
        positionOfFile.insert(id, pool.size());
        pool.push_back({pinnedFiles[i].score, &id, &pinnedFiles[i].title, Origin::file, std::size_t(i)});
    }
    const auto positionOf = [&](const QString& id) {
        const auto slot = m_slotByID.constFind(id);
        if (slot != m_slotByID.cend()) {
            return positionOfSlot[*slot];
        }
        return positionOfFile.value(id, none);
    };
    const auto build = [&](const Entry& entry) {
        switch (entry.origin) {
        case Origin::application:
            return applicationCandidate(applicationMatches[entry.index]);
        case Origin::website:
            return websiteCandidate(websiteMatches[entry.index]);
        case Origin::file:
            break;
        }
        return pinnedFiles[qsizetype(entry.index)];
    };

    const int recentLimit = m_settings.recentItemLimit();
    QStringList recent;
    if (recentLimit >= 1) {
        recent = m_usageStore.recentLaunchableCandidateIDs(recentLimit).mid(0, recentLimit);
    }
    const QStringList pinned = EmptyLauncherSectionPolicy::pinnedIDs(
        m_usageStore.pinnedCandidateIDs(), QSet<QString>(recent.cbegin(), recent.cend()),
        m_settings.pinnedItemLimit());

    QList<SearchCandidate> result;
    std::vector<bool> leading(pool.size(), false);
    for (const QString& id : recent + pinned) {
        const std::size_t position = positionOf(id);
        if (position != none && !leading[position]) {
            result.append(build(pool[position]));
            leading[position] = true;
        }
    }
    // Recommendations: applications and websites not already listed nor removed by the user.
    const QSet<QString>& suppressed = m_usageStore.suppressedRecommendationIDs();
    std::vector<std::size_t> recommended;
    recommended.reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const bool recommends =
            pool[i].origin != Origin::file || qsizetype(pool[i].index) >= firstRecommendable;
        if (!leading[i] && recommends && !suppressed.contains(*pool[i].id)) {
            recommended.push_back(i);
        }
    }
    const std::vector<qsizetype> order = rankedOrder(
        qsizetype(recommended.size()), std::max<qsizetype>(0, resultLimit() - result.size()),
        [&](qsizetype i) { return pool[recommended[std::size_t(i)]].score; },
        [&](qsizetype i) -> const QString& { return *pool[recommended[std::size_t(i)]].title; });
    for (const qsizetype i : order) {
        result.append(build(pool[recommended[std::size_t(i)]]));
    }
    result.resize(std::min<qsizetype>(result.size(), resultLimit()));
    return result;
}

QList<SearchCandidate> SearchCoordinator::pinnedFileCandidates() const
{
    QList<SearchCandidate> candidates;
    for (const QString& id : m_usageStore.pinnedCandidateIDs()) {
        const auto [kind, path] = CandidateIdentifier::parse(id);
        if (kind != CandidateIdentifier::Kind::file) {
            continue;
        }
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            continue;
        }
        SearchCandidate candidate = fileRow(
            path, isFolder(QUrl::fromLocalFile(path)) ? CandidateKind::folder : CandidateKind::file, 0);
        candidate.id = id;
        candidates.append(std::move(candidate));
    }
    return candidates;
}

SearchCandidate SearchCoordinator::applicationRow(const IndexedApplication& application) const
{
    SearchCandidate candidate;
    candidate.id = CandidateIdentifier::application(application.bundleIdentifier);
    candidate.title = application.name;
    candidate.subtitle = application.url.toLocalFile();
    candidate.kind = CandidateKind::application;
    candidate.action = CandidateActions::OpenApplication{application.url};
    candidate.searchableText = application.name;
    candidate.iconURL = application.url;
    return candidate;
}

SearchCandidate SearchCoordinator::websiteRow(const RegisteredWebsite& website, const QUrl& url) const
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

SearchCandidate SearchCoordinator::fileRow(const QString& path, CandidateKind kind, double score)
{
    SearchCandidate candidate;
    candidate.id = CandidateIdentifier::file(path);
    candidate.title = lastComponent(path);
    candidate.subtitle = containingFolder(path);
    candidate.kind = kind;
    candidate.action = CandidateActions::OpenFile{QUrl::fromLocalFile(path)};
    candidate.searchableText = candidate.title;
    candidate.iconURL = QUrl::fromLocalFile(path);
    candidate.score = score;
    return candidate;
}

QList<SearchCandidate> SearchCoordinator::taggedCandidates(const QString& tag) const
{
    QList<SearchCandidate> candidates;
    const QString key = LauncherTagPolicy::tagKey(tag);
    if (key.isEmpty()) {
        return candidates;
    }
    const QDateTime now = m_clock().toUTC();
    const auto hasKey = [&key](const QStringList& tags) {
        return std::any_of(tags.cbegin(), tags.cend(),
                           [&key](const QString& t) { return LauncherTagPolicy::tagKey(t) == key; });
    };
    for (const IndexedApplication& application : m_applications) {
        const auto registered = registration(application);
        if (!registered || !hasKey(registered->tags)) {
            continue;
        }
        SearchCandidate candidate = applicationRow(application);
        candidate.score = learningScoreAt(candidate.id, QString(), now);
        candidate.tags = registered->tags;
        candidates.append(std::move(candidate));
    }
    for (const RegisteredWebsite& site : websites()) {
        if (!hasKey(site.tags)) {
            continue;
        }
        const auto url = site.normalizedURL();
        if (!url) {
            continue;
        }
        SearchCandidate candidate = websiteRow(site, *url);
        candidate.searchableText =
            (QStringList{site.name, site.urlString} + site.aliases).join(QLatin1Char(' '));
        candidate.score = learningScoreAt(candidate.id, QString(), now);
        candidate.tags = site.tags;
        candidates.append(std::move(candidate));
    }
    sortByRank(candidates);
    return candidates;
}

QStringList SearchCoordinator::tagCatalog() const
{
    QList<QStringList> lists;
    for (const RegisteredWebsite& site : websites()) {
        lists.append(site.tags);
    }
    for (const IndexedApplication& application : m_applications) {
        const auto registered = registration(application);
        lists.append(registered ? registered->tags : QStringList());
    }
    return LauncherTagPolicy::catalog(lists);
}

std::optional<SearchCandidate> SearchCoordinator::dockCandidate(const QString& identifier,
                                                                const QString& query) const
{
    const auto [kind, value] = CandidateIdentifier::parse(identifier);
    if (kind == CandidateIdentifier::Kind::application) {
        const QString& bundleIdentifier = value;
        for (const IndexedApplication& application : m_applications) {
            if (application.bundleIdentifier == bundleIdentifier) {
                SearchCandidate candidate = applicationRow(application);
                candidate.id = identifier;
                return candidate;
            }
        }
        return std::nullopt;
    }
    if (kind == CandidateIdentifier::Kind::website) {
        const QString uuid = value.toLower();
        for (const RegisteredWebsite& site : websites()) {
            if (site.id.toString(QUuid::WithoutBraces).toLower() == uuid) {
                const auto url = site.normalizedURL();
                if (!url) {
                    return std::nullopt;
                }
                SearchCandidate candidate = websiteRow(site, *url);
                candidate.id = identifier;
                return candidate;
            }
        }
        return std::nullopt;
    }
    if (kind == CandidateIdentifier::Kind::workflow && m_workflowStore) {
        const QString& commandID = value;
        for (const WorkflowDefinition& workflow : m_workflowStore->workflows()) {
            if (workflow.id != commandID || !workflow.isEnabled) {
                continue;
            }
            SearchCandidate candidate;
            candidate.id = identifier;
            candidate.title = workflow.name;
            candidate.subtitle = workflow.description;
            candidate.kind = CandidateKind::workflow;
            candidate.action = CandidateActions::RunWorkflow{workflow, query.trimmed()};
            candidate.searchableText = workflow.name;
            return candidate;
        }
    }
    return std::nullopt;
}

QList<SearchCandidate> SearchCoordinator::recentFileCandidates(const QList<QUrl>& urls) const
{
    QList<SearchCandidate> candidates;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        // A directory here would be a package; this desktop has none, so only files pass (or
        // paths that vanished since the search, which opening then reports).
        if (path.isEmpty() || QFileInfo(path).isDir()) {
            continue;
        }
        candidates.append(fileRow(path, CandidateKind::file, 1000.0 - double(candidates.size())));
    }
    return candidates;
}

QList<SearchCandidate> SearchCoordinator::fileCandidates(const QList<QUrl>& urls, const QString& query) const
{
    QList<SearchCandidate> candidates;
    const auto parsed = FileSearchQuery::parse(query);
    if (!parsed) {
        return candidates;
    }
    const auto relaxed = parsed->separatorInsensitive();
    const QDateTime now = m_clock().toUTC();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        auto pathScore = parsed->score(path);
        if (!pathScore && relaxed) {
            pathScore = relaxed->score(path);
        }
        if (!pathScore) {
            continue;
        }
        const bool folder = isFolder(url);
        if (folder && !m_settings.includeFoldersInSearch()) {
            continue;
        }
        const QString id = CandidateIdentifier::file(path);
        candidates.append(fileRow(path, folder ? CandidateKind::folder : CandidateKind::file,
                                  learningScoreAt(id, query, now) + *pathScore - 20.0));
    }
    sortByRank(candidates);
    return candidates;
}

QList<SearchCandidate> SearchCoordinator::fileCandidates(const QList<QUrl>& urls,
                                                         const SearchQuery& query) const
{
    return isCurrent(query) ? fileCandidates(urls, query.text) : QList<SearchCandidate>();
}

bool SearchCoordinator::isFolder(const QUrl& url)
{
    const QString path = url.toLocalFile();
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The request sources format their subtitles the same way; one formatter serves both.
QString SearchCoordinator::dateText(const QDateTime& date)
{
    return SearchDateFormat::dateText(date, QTimeZone::systemTimeZone());
}

QString SearchCoordinator::timeText(const QDateTime& date)
{
    return SearchDateFormat::timeText(date, QTimeZone::systemTimeZone());
}

QString SearchCoordinator::dayText(const QDateTime& date)
{
    return SearchDateFormat::dayText(date, QTimeZone::systemTimeZone());
}
