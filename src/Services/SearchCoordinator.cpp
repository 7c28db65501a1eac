#include "Services/SearchCoordinator.h"

#include "Core/CandidateIdentifier.h"
#include "Core/EmptyLauncherSectionPolicy.h"
#include "Core/FileSearchQuery.h"
#include "Core/LauncherQueryVariants.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/SearchNameKeyCache.h"
#include "Core/SearchScorer.h"
#include "Core/TextFold.h"
#include "Models/AppSettings.h"
#include "Services/ApplicationAliasStore.h"
#include "Services/ApplicationIndex.h"
#include "Services/CallWordStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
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

QString formatted(const QDateTime& date, const QString& format)
{
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return japanese.toString(date.toLocalTime(), format);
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
      m_scanner([] { return ApplicationIndex::scan(); })
{
    // Keys of names, aliases and tags are made again only when what they are made of changes.
    if (websiteStore) {
        connect(websiteStore, &WebsiteStore::websitesChanged, this, &SearchCoordinator::invalidate);
        connect(websiteStore, &WebsiteStore::iconRulesChanged, this, &SearchCoordinator::invalidate);
    }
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
    // The same order as a stable sort by `isRankedBefore`, but titles are compared only where
    // equal scores meet inside the kept part: one keystroke can match thousands of rows of which
    // the launcher keeps a few dozen.
    const qsizetype n = candidates.size();
    limit = std::clamp<qsizetype>(limit, 0, n);
    std::vector<qsizetype> order(std::size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&candidates](qsizetype a, qsizetype b) {
        return candidates[a].score > candidates[b].score;
    });
    const QCollator collator = LocalizedStandardOrder::collator();
    const auto byTitle = [&](qsizetype a, qsizetype b) {
        const int c = collator.compare(candidates[a].title, candidates[b].title);
        return c != 0 ? c < 0 : a < b;
    };
    for (qsizetype start = 0; start < limit;) {
        qsizetype end = start + 1;
        while (end < n && candidates[order[end]].score == candidates[order[start]].score) {
            ++end;
        }
        if (end - start > 1) {
            std::partial_sort(order.begin() + start, order.begin() + std::min(end, limit),
                              order.begin() + end, byTitle);
        }
        start = end;
    }
    QList<SearchCandidate> ranked;
    ranked.reserve(limit);
    for (qsizetype i = 0; i < limit; ++i) {
        ranked.append(std::move(candidates[order[std::size_t(i)]]));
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
    m_prepared = true;
}

QList<SearchCandidate> SearchCoordinator::applicationCandidates(const QueryContext& context,
                                                                bool skipSuppressed) const
{
    QList<SearchCandidate> candidates;
    const QSet<QString>& suppressed = m_usageStore.suppressedRecommendationIDs();
    for (const PreparedApplication& prepared : m_preparedApplications) {
        if (skipSuppressed && suppressed.contains(prepared.candidateID)) {
            continue;
        }
        const IndexedApplication& application = m_applications[prepared.index];
        std::optional<double> text;
        for (const SearchKey& variant : context.variantKeys) {
            text = best({text, SearchScorer::textScore(variant, prepared.textKey)});
        }
        const auto score =
            best({text, SearchScorer::containedAliasScore(context.queryKey, prepared.aliasKeys),
                  SearchScorer::containedAliasScore(context.queryKey, prepared.websiteAliasKeys),
                  LauncherTagPolicy::scoreForKeys(context.tagKey, prepared.tagKeys),
                  context.reading ? context.reading->score(application.searchKeys) : std::nullopt});
        if (!score) {
            continue;
        }
        SearchCandidate candidate;
        candidate.id = prepared.candidateID;
        candidate.title = application.name;
        candidate.subtitle = prepared.path;
        candidate.kind = CandidateKind::application;
        candidate.action = CandidateActions::OpenApplication{application.url};
        candidate.searchableText = prepared.searchableText;
        candidate.iconURL = application.url;
        candidate.score = *score + learningScoreAt(prepared.candidateID, context.query, context.now);
        candidate.tags = prepared.tags;
        candidates.append(std::move(candidate));
    }
    return candidates;
}

QList<SearchCandidate> SearchCoordinator::websiteCandidates(const QString& query) const
{
    prepare();
    return websiteCandidates(context(query));
}

QList<SearchCandidate> SearchCoordinator::websiteCandidates(const QueryContext& context) const
{
    QList<SearchCandidate> candidates;
    if (!m_websiteStore) {
        return candidates;
    }
    const QList<RegisteredWebsite>& sites = websites();
    for (const PreparedWebsite& prepared : m_preparedWebsites) {
        const RegisteredWebsite& site = sites[prepared.index];
        const auto score = best({SearchScorer::textScore(context.queryKey, prepared.textKey),
                                 SearchScorer::containedAliasScore(context.queryKey, prepared.aliasKeys),
                                 LauncherTagPolicy::scoreForKeys(context.tagKey, prepared.tagKeys),
                                 context.reading ? context.reading->score(prepared.nameKeys) : std::nullopt});
        if (!score) {
            continue;
        }
        SearchCandidate candidate;
        candidate.id = prepared.candidateID;
        candidate.title = site.name;
        candidate.subtitle = site.urlString;
        candidate.kind = CandidateKind::website;
        candidate.action = CandidateActions::OpenWeb{prepared.url};
        candidate.searchableText = prepared.searchableText;
        candidate.iconURL = prepared.iconURL;
        candidate.score = *score + learningScoreAt(prepared.candidateID, context.query, context.now);
        candidate.tags = site.tags;
        candidates.append(std::move(candidate));
    }
    return candidates;
}

QList<SearchCandidate> SearchCoordinator::localCandidates(const QString& query) const
{
    prepare();
    const QueryContext ctx = context(query);
    const bool empty = ctx.foldedKey.isEmpty();
    QList<SearchCandidate> collected = applicationCandidates(ctx, empty);
    if (empty) {
        return emptyLauncherCandidates(std::move(collected), websiteCandidates(ctx));
    }

    const auto append = [&collected](const QList<SearchCandidate>& more) { collected.append(more); };
    std::optional<CallWordMatch> callWord;
    if (m_callWordStore) {
        callWord = CallWordPolicy::match(query, m_callWordStore->settings());
        if (callWord && m_sources.callWordCandidate) {
            if (auto candidate = m_sources.callWordCandidate(*callWord)) {
                collected.append(std::move(*candidate));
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
            collected.append(std::move(candidate));
        }
    }
    if (m_sources.quickCommandCandidates) {
        append(m_sources.quickCommandCandidates(query));
    }
    append(websiteCandidates(ctx));

    // One reminder row is enough: quick commands that would create one give way to the call word
    // or the intent.
    const bool hasReminderRow =
        std::any_of(collected.cbegin(), collected.cend(), [](const SearchCandidate& c) {
            return c.id == kReminderIntent || c.id == CandidateIdentifier::callWordReminder;
        });
    if (hasReminderRow) {
        collected.removeIf([](const SearchCandidate& c) {
            return c.id.startsWith(QLatin1String("quick:")) &&
                   std::holds_alternative<CandidateActions::CreateReminder>(c.action);
        });
    }

    // Merge by identifier: a later row replaces an earlier one only with a strictly higher score.
    // Rows keep the place their identifier first took, so equal rows never change order by chance.
    QList<SearchCandidate> merged;
    merged.reserve(collected.size());
    QHash<QString, qsizetype> positions;
    positions.reserve(collected.size());
    for (SearchCandidate& candidate : collected) {
        const auto found = positions.constFind(candidate.id);
        if (found == positions.cend()) {
            positions.insert(candidate.id, merged.size());
            merged.append(std::move(candidate));
        } else if (candidate.score > merged[*found].score) {
            merged[*found] = std::move(candidate);
        }
    }
    rankAndCut(merged, resultLimit());
    return merged;
}

QList<SearchCandidate> SearchCoordinator::emptyLauncherCandidates(QList<SearchCandidate> applications,
                                                                  QList<SearchCandidate> websites) const
{
    // One pool in order of first appearance (applications, websites, pinned files); an identifier
    // seen before keeps its first candidate.
    QList<SearchCandidate> pool;
    pool.reserve(applications.size() + websites.size());
    QHash<QString, qsizetype> byID;
    byID.reserve(applications.size() + websites.size());
    const auto add = [&](QList<SearchCandidate>& candidates) {
        for (SearchCandidate& candidate : candidates) {
            if (!byID.contains(candidate.id)) {
                byID.insert(candidate.id, pool.size());
                pool.append(std::move(candidate));
            }
        }
    };
    add(applications);
    add(websites);
    QList<SearchCandidate> pinnedFiles = pinnedFileCandidates();
    add(pinnedFiles);

    const int recentLimit = m_settings.recentItemLimit();
    QStringList recent;
    if (recentLimit >= 1) {
        recent = m_usageStore.recentLaunchableCandidateIDs(recentLimit).mid(0, recentLimit);
    }
    const QStringList pinned = EmptyLauncherSectionPolicy::pinnedIDs(
        m_usageStore.pinnedCandidateIDs(), QSet<QString>(recent.cbegin(), recent.cend()),
        m_settings.pinnedItemLimit());

    QList<SearchCandidate> result;
    std::vector<bool> leading(std::size_t(pool.size()), false);
    for (const QString& id : recent + pinned) {
        const auto found = byID.constFind(id);
        if (found != byID.cend() && !leading[std::size_t(*found)]) {
            result.append(pool[*found]);
            leading[std::size_t(*found)] = true;
        }
    }
    const QSet<QString>& suppressed = m_usageStore.suppressedRecommendationIDs();
    QList<SearchCandidate> recommendations;
    recommendations.reserve(pool.size());
    for (qsizetype i = 0; i < pool.size(); ++i) {
        SearchCandidate& candidate = pool[i];
        if (leading[std::size_t(i)] || candidate.kind == CandidateKind::file ||
            candidate.kind == CandidateKind::folder || suppressed.contains(candidate.id)) {
            continue;
        }
        recommendations.append(std::move(candidate));
    }
    rankAndCut(recommendations, std::max<qsizetype>(0, resultLimit() - result.size()));
    result.append(std::move(recommendations));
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

QString SearchCoordinator::dateText(const QDateTime& date)
{
    return formatted(date, QStringLiteral("M月d日 E HH:mm"));
}

QString SearchCoordinator::timeText(const QDateTime& date)
{
    return formatted(date, QStringLiteral("HH:mm"));
}

QString SearchCoordinator::dayText(const QDateTime& date)
{
    return formatted(date, QStringLiteral("M月d日 E"));
}
