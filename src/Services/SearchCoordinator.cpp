#include "Services/SearchCoordinator.h"

#include "Core/ScheduleDrafting.h"

#include "Core/CandidateIdentifier.h"
#include "Core/EmptyLauncherSectionPolicy.h"
#include "Core/FileSearchQuery.h"
#include "Core/LauncherQueryVariants.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/SearchNameKeyCache.h"
#include "Core/ScheduleDrafting.h"
#include "Core/SearchScorer.h"
#include "Core/TextFold.h"
#include "Core/UsageScoring.h"
#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/CallWordStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/UsageStore.h"

#include <QTimeZone>
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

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

const QString kReminderIntent = QStringLiteral("intent:create-reminder");
const QString kEventIntent = QStringLiteral("intent:create-event");

QString lastComponent(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString containingFolder(const QString& path)
{
    return QFileInfo(path).path();
}

std::optional<double> best(std::initializer_list<std::optional<double>> scores)
{
    std::optional<double> top;
    for (const auto& score : scores) {
        if (score && (!top || *score > *top)) {
            top = score;
        }
    }
    return top;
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
    std::vector<qsizetype> order(std::size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&score](qsizetype a, qsizetype b) { return score(a) > score(b); });
    const QCollator collator = LocalizedStandardOrder::collator();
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

// What every source of one keystroke shares: the query's keys are made once.
struct SearchCoordinator::QueryContext {
    QString query;
    QString foldedKey;
    QList<SearchKey> variantKeys; // the typed query, then its Latin transcription
    SearchKey queryKey;
    QString tagKey;
    std::optional<SearchQueryReading> reading;
    QDateTime now;
    QString usageKey; // the query as the usage records key it
};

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

void SearchCoordinator::setSources(LocalCandidateSources sources)
{
    m_sources = std::move(sources);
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

double SearchCoordinator::preparedLearningScore(const UsageRecord* record, const QueryContext& context) const
{
    return record && m_settings.learningEnabled()
               ? UsageScoring::scoreForKey(record, context.usageKey, context.now)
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

SearchCoordinator::QueryContext SearchCoordinator::context(const QString& query) const
{
    QueryContext context;
    context.query = query;
    context.foldedKey = foldedKey(query);
    context.queryKey = SearchKey(query);
    context.variantKeys.append(context.queryKey);
    if (m_settings.quorlinPlusOneEnabled()) {
        if (const auto romanized = LauncherQueryVariants::romanizedKanaQuery(query)) {
            context.variantKeys.append(SearchKey(*romanized));
        }
    }
    context.tagKey = LauncherTagPolicy::tagKey(query);
    context.reading = queryReading(query);
    // Usage ages are differences of instants: one conversion per keystroke, not per candidate.
    context.now = m_clock().toUTC();
    context.usageKey = UsageScoring::queryKey(query);
    return context;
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

std::vector<SearchCoordinator::Hit> SearchCoordinator::applicationHits(const QueryContext& context,
                                                                       bool skipSuppressed) const
{
    std::vector<Hit> hits;
    const QSet<QString>& suppressed = m_usageStore.suppressedRecommendationIDs();
    for (std::size_t i = 0; i < m_preparedApplications.size(); ++i) {
        const PreparedApplication& prepared = m_preparedApplications[i];
        if (skipSuppressed && suppressed.contains(prepared.candidateID)) {
            continue;
        }
        std::optional<double> text;
        for (const SearchKey& variant : context.variantKeys) {
            text = best({text, SearchScorer::textScore(variant, prepared.textKey)});
        }
        const auto score =
            best({text, SearchScorer::containedAliasScore(context.queryKey, prepared.aliasKeys),
                  SearchScorer::containedAliasScore(context.queryKey, prepared.websiteAliasKeys),
                  LauncherTagPolicy::scoreForKeys(context.tagKey, prepared.tagKeys),
                  context.reading ? context.reading->score(m_applications[prepared.index].searchKeys)
                                  : std::nullopt});
        if (score) {
            hits.push_back({*score + preparedLearningScore(prepared.usage, context), i});
        }
    }
    return hits;
}

std::vector<SearchCoordinator::Hit> SearchCoordinator::websiteHits(const QueryContext& context) const
{
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < m_preparedWebsites.size(); ++i) {
        const PreparedWebsite& prepared = m_preparedWebsites[i];
        const auto score = best({SearchScorer::textScore(context.queryKey, prepared.textKey),
                                 SearchScorer::containedAliasScore(context.queryKey, prepared.aliasKeys),
                                 LauncherTagPolicy::scoreForKeys(context.tagKey, prepared.tagKeys),
                                 context.reading ? context.reading->score(prepared.nameKeys) : std::nullopt});
        if (score) {
            hits.push_back({*score + preparedLearningScore(prepared.usage, context), i});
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
    for (const Hit& hit : websiteHits(context(query))) {
        candidates.append(websiteCandidate(hit));
    }
    return candidates;
}

QList<SearchCandidate> SearchCoordinator::localCandidates(const QString& query) const
{
    prepare();
    const QueryContext ctx = context(query);
    if (ctx.foldedKey.isEmpty()) {
        return emptyLauncherCandidates(ctx);
    }

    // Applications and websites are kept as scores until the cut: a short query matches
    // thousands of them, and only the rows that make the list are built.
    const std::vector<Hit> applicationMatches = applicationHits(ctx, false);
    QList<SearchCandidate> sourced;
    const auto append = [&sourced](const QList<SearchCandidate>& more) { sourced.append(more); };
    std::optional<CallWordMatch> callWord;
    if (m_callWordStore) {
        callWord = CallWordPolicy::match(query, m_callWordStore->settings());
        if (callWord && m_sources.callWordCandidate) {
            if (auto candidate = m_sources.callWordCandidate(*callWord)) {
                sourced.append(std::move(*candidate));
            }
        }
    }
    if (m_sources.commandCandidates) {
        append(m_sources.commandCandidates(query));
    }
    if (m_sources.quitCandidates) {
        append(m_sources.quitCandidates(query));
    }
    if (m_sources.workflowCandidates) {
        append(m_sources.workflowCandidates(query));
    }
    if (m_sources.intentCandidates) {
        // A reminder or event call word already offers that row; the intent would repeat it.
        const bool schedulingWord = callWord && callWord->target != CallWordTarget::note;
        for (SearchCandidate& candidate : m_sources.intentCandidates(query)) {
            if (schedulingWord && (candidate.id == kReminderIntent || candidate.id == kEventIntent)) {
                continue;
            }
            sourced.append(std::move(candidate));
        }
    }
    if (m_sources.quickCommandCandidates) {
        append(m_sources.quickCommandCandidates(query));
    }
    const std::vector<Hit> websiteMatches = websiteHits(ctx);

    // One reminder row is enough: quick commands that would create one give way to the call word
    // or the intent.
    const bool hasReminderRow = std::any_of(sourced.cbegin(), sourced.cend(), [](const SearchCandidate& c) {
        return c.id == kReminderIntent || c.id == CandidateIdentifier::callWordReminder;
    });
    if (hasReminderRow) {
        sourced.removeIf([](const SearchCandidate& c) {
            return c.id.startsWith(QLatin1String("quick:")) &&
                   std::holds_alternative<CandidateActions::CreateReminder>(c.action);
        });
    }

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

QList<SearchCandidate> SearchCoordinator::emptyLauncherCandidates(const QueryContext& context) const
{
    // Every application (not removed from the recommendations) and website scored against the
    // empty text, then the pinned files, one entry per identifier (the first one stays). Rows
    // are built only for what the list shows.
    const std::vector<Hit> applicationMatches = applicationHits(context, true);
    const std::vector<Hit> websiteMatches = websiteHits(context);
    const QList<SearchCandidate> pinnedFiles = pinnedFileCandidates();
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
        if (!leading[i] && pool[i].origin != Origin::file && !suppressed.contains(*pool[i].id)) {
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
        if (!id.startsWith(QLatin1String("file:"))) {
            continue;
        }
        const QString path = id.mid(5);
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
    if (identifier.startsWith(QLatin1String("app:"))) {
        const QString bundleIdentifier = identifier.mid(4);
        for (const IndexedApplication& application : m_applications) {
            if (application.bundleIdentifier == bundleIdentifier) {
                SearchCandidate candidate = applicationRow(application);
                candidate.id = identifier;
                return candidate;
            }
        }
        return std::nullopt;
    }
    if (identifier.startsWith(QLatin1String("website:"))) {
        const QString uuid = identifier.mid(8).toLower();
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
    if (identifier.startsWith(QLatin1String("workflow:")) && m_workflowStore) {
        const QString commandID = identifier.mid(9);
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
