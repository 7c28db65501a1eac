#include "Services/SearchCoordinator.h"

#include "Core/BrowserApplicationCatalog.h"
#include "Core/CandidateIdentifier.h"
#include "Core/DuplicateRowRules.h"
#include "Core/EmptyLauncherSectionPolicy.h"
#include "Core/LauncherTagPolicy.h"
#include "Core/LocalizedStandardOrder.h"
#include "Core/ScheduleDrafting.h"
#include "Core/TextFold.h"
#include "Models/AppSettings.h"
#include "Platform/BackgroundPriority.h"
#include "Services/ApplicationCandidateSource.h"
#include "Services/CallWordStore.h"
#include "Services/FileCandidateSource.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteCandidateSource.h"
#include "Services/WebsiteStore.h"

#include "Services/WorkflowStore.h"
#include <QTimeZone>

#include <QFutureWatcher>
#include <QScopeGuard>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>

namespace {

// The first `limit` positions of a stable sort by the ranking order (score, then title), as
// indices. Titles are compared only where equal scores meet inside the kept part: one keystroke
// can match thousands of rows of which the launcher keeps a few dozen. `compareTitles(a, b)`
// compares two titles as LocalizedStandardOrder does (negative, zero or positive).
template <typename Score, typename CompareTitles>
std::vector<qsizetype> rankedOrder(qsizetype n, qsizetype limit, Score score, CompareTitles compareTitles)
{
    limit = std::clamp<qsizetype>(limit, 0, n);
    if (limit == 0) {
        return {};
    }
    // Higher score first, equal scores in their given order: a stable sort by score.
    const auto byScore = [&score](qsizetype a, qsizetype b) {
        const double x = score(a);
        const double y = score(b);
        return x != y ? x > y : a < b;
    };
    std::vector<qsizetype> order;
    if (limit < n) {
        // Only the best `limit` by score can be kept, with every entry tied with the last of
        // them (titles decide among those): a heap of `limit` entries, its worst on top, passes
        // over the rest once and nothing else is sorted.
        order.reserve(std::size_t(limit) + 16);
        for (qsizetype i = 0; i < n; ++i) {
            if (qsizetype(order.size()) < limit) {
                order.push_back(i);
                std::push_heap(order.begin(), order.end(), byScore);
            } else if (byScore(i, order.front())) {
                std::pop_heap(order.begin(), order.end(), byScore);
                order.back() = i;
                std::push_heap(order.begin(), order.end(), byScore);
            }
        }
        // Entries tied with the worst kept one rank right after it, in their given order.
        std::sort_heap(order.begin(), order.end(), byScore);
        const qsizetype worst = order.back();
        const double cut = score(worst);
        for (qsizetype i = worst + 1; i < n; ++i) {
            if (score(i) == cut) {
                order.push_back(i);
            }
        }
        n = qsizetype(order.size());
    } else {
        order.resize(std::size_t(n));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), byScore);
    }
    const auto byTitle = [&](qsizetype a, qsizetype b) {
        const int c = compareTitles(a, b);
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

// Titles compared by the localized order, for a few comparisons.
template <typename Title> auto byCollation(Title title)
{
    return [title, &collator = LocalizedStandardOrder::threadCollator()](qsizetype a, qsizetype b) {
        return collator.compare(title(a), title(b));
    };
}

} // namespace

SearchCoordinator::SearchCoordinator(AppSettings& settings, UsageStore& usageStore,
                                     WorkflowStore* workflowStore, QuickCommandStore* quickCommandStore,
                                     WebsiteStore* websiteStore, ApplicationAliasStore* applicationAliasStore,
                                     CallWordStore* callWordStore, QList<IndexedApplication> applications,
                                     Clock clock, QObject* parent)
    : QObject(parent), m_settings(settings), m_usageStore(usageStore), m_workflowStore(workflowStore),
      m_callWordStore(callWordStore), m_clock(std::move(clock)),
      m_applicationSource(std::make_shared<ApplicationCandidateSource>(
          settings, usageStore, applicationAliasStore, websiteStore, std::move(applications))),
      m_fileSource(std::make_shared<FileCandidateSource>(settings, usageStore, m_clock)),
      m_websiteSource(std::make_shared<WebsiteCandidateSource>(settings, usageStore, websiteStore)),
      m_scanner([] { return QList<IndexedApplication>(); })
{
    Q_UNUSED(quickCommandStore);
    m_browserApplications = BrowserApplicationCatalog::browsersOf(m_applicationSource->applications());
    registerSource(0, m_applicationSource);
    registerSource(1, m_fileSource);
    registerSource(2, m_websiteSource);
    if (websiteStore) {
        // After the website source has followed the change (it was connected first), and once a
        // run of changes (an import's batches) has paused.
        constexpr int kTitleOrdersAfterMs = 300;
        m_titleOrdersSoon = new QTimer(this);
        m_titleOrdersSoon->setSingleShot(true);
        m_titleOrdersSoon->setInterval(kTitleOrdersAfterMs);
        connect(m_titleOrdersSoon, &QTimer::timeout, this, [this] { askTitleOrders(); });
        connect(websiteStore, &WebsiteStore::websitesChanged, m_titleOrdersSoon, qOverload<>(&QTimer::start));
    }
    m_websitesPending = m_websiteSource->isPending();
    connect(m_websiteSource.get(), &WebsiteCandidateSource::rowsArrived, this,
            &SearchCoordinator::websiteRowsArrived);
    connect(m_applicationSource.get(), &ApplicationCandidateSource::websitesFiled, this,
            &SearchCoordinator::announceWebsites);
}

void SearchCoordinator::websiteRowsArrived()
{
    // Each step over tens of thousands of rows takes a turn of the event loop of its own, so that
    // none holds the window long: the rows' merge slots now, then their titles are ordered on a
    // worker (the titles that tie in the empty-query list are ranked by that order, not collated
    // on the main thread), and the sites are announced once it is there.
    QTimer::singleShot(0, this, [this] {
        updateSlots();
        QTimer::singleShot(0, this, [this] { orderWebsiteTitles(); });
    });
}

void SearchCoordinator::announceWebsites()
{
    if (m_websitesPending && m_websiteRowsOrdered && !m_applicationSource->isFilingWebsites()) {
        m_websitesPending = false;
        emit websitesArrived();
    }
}

void SearchCoordinator::orderWebsiteTitles()
{
    askTitleOrders();
    const auto announce = [this] {
        m_websiteRowsOrdered = true;
        announceWebsites();
    };
    for (const Registered& registered : m_sources) {
        if (registered.source == m_websiteSource && registered.titleOrderAsked) {
            auto* watcher = new QFutureWatcher<std::shared_ptr<const TitleOrder>>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [watcher, announce] {
                watcher->deleteLater();
                announce();
            });
            watcher->setFuture(registered.titleOrderWork);
            return;
        }
    }
    announce();
}

SearchCoordinator::~SearchCoordinator() = default;

void SearchCoordinator::registerSource(std::size_t position, std::shared_ptr<CandidateSource> source)
{
    Registered registered;
    registered.scored = dynamic_cast<ScoredCandidateSource*>(source.get());
    registered.source = std::move(source);
    m_sources.insert(m_sources.begin() + std::ptrdiff_t(position), std::move(registered));
}

void SearchCoordinator::addSource(std::shared_ptr<CandidateSource> source)
{
    if (source) {
        // Added sources are asked after the applications and files, before the websites.
        registerSource(2 + m_addedCount, std::move(source));
        ++m_addedCount;
    }
}

void SearchCoordinator::setSources(std::vector<std::shared_ptr<CandidateSource>> sources)
{
    m_sources.erase(m_sources.begin() + 2, m_sources.begin() + 2 + std::ptrdiff_t(m_addedCount));
    m_addedCount = 0;
    for (auto& source : sources) {
        addSource(std::move(source));
    }
    // An added keyed source brings rows of its own: slots are made again.
    for (Registered& registered : m_sources) {
        registered.hasSlots = false;
    }
}

const QList<IndexedApplication>& SearchCoordinator::applications() const
{
    return m_applicationSource->applications();
}

std::optional<IndexedApplication> SearchCoordinator::application(const QString& bundleIdentifier) const
{
    const QList<IndexedApplication>& current = applications();
    // A list with other data is another scan, even of the same length.
    if (current.constData() != m_tabledApplications.constData() ||
        current.size() != m_tabledApplications.size()) {
        m_applicationByIdentifier.clear();
        m_applicationByIdentifier.reserve(current.size());
        for (const IndexedApplication& indexed : current) {
            if (!m_applicationByIdentifier.contains(indexed.bundleIdentifier)) {
                m_applicationByIdentifier.insert(indexed.bundleIdentifier, indexed);
            }
        }
        m_tabledApplications = current;
    }
    const auto found = m_applicationByIdentifier.constFind(bundleIdentifier);
    if (found == m_applicationByIdentifier.cend()) {
        return std::nullopt;
    }
    return *found;
}

void SearchCoordinator::setApplications(QList<IndexedApplication> applications)
{
    m_browserApplications = BrowserApplicationCatalog::browsersOf(applications);
    m_applicationSource->setApplications(std::move(applications));
}

void SearchCoordinator::setApplicationScanner(ApplicationScanner scanner)
{
    m_scanner = std::move(scanner);
}

void SearchCoordinator::refreshApplications()
{
    // The scan and its browsers, both made off the main thread.
    using Scanned = std::pair<QList<IndexedApplication>, QList<IndexedApplication>>;
    auto* watcher = new QFutureWatcher<Scanned>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        Scanned scanned = watcher->result();
        m_browserApplications = std::move(scanned.second);
        m_applicationSource->setApplications(std::move(scanned.first));
        watcher->deleteLater();
        emit applicationsRefreshed();
    });
    watcher->setFuture(QtConcurrent::run(m_worker.pool(), [scanner = m_scanner] {
        // Background work; the pool's thread gets its priority back for whatever runs next.
        QThread* thread = QThread::currentThread();
        QThread::Priority previous = thread->priority();
        if (previous == QThread::InheritPriority) {
            previous = QThread::NormalPriority;
        }
        thread->setPriority(QThread::LowPriority);
        QList<IndexedApplication> applications = scanner();
        QList<IndexedApplication> browsers = BrowserApplicationCatalog::browsersOf(applications);
        thread->setPriority(previous);
        return Scanned(std::move(applications), std::move(browsers));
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
        byCollation([&candidates](qsizetype i) -> const QString& { return candidates[i].title; }));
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

// Below this many rows a source's titles are compared through their keys: ordering them all would
// cost more than the few comparisons a keystroke makes among them.
constexpr std::size_t kSearchTitleOrderRows = 512;

const std::uint32_t* SearchCoordinator::titleRanks(Registered& registered, const QLocale& locale) const
{
    const ScoredCandidateSource& source = *registered.scored;
    const std::size_t rows = source.rowCount();
    if (rows < kSearchTitleOrderRows) {
        return nullptr;
    }
    const quint64 revision = source.revision();
    const auto fits = [&](const TitleOrder& order) {
        return order.revision == revision && order.locale == locale && order.rankOfRow.size() == rows;
    };
    if (registered.titleOrder && fits(*registered.titleOrder)) {
        return registered.titleOrder->rankOfRow.data();
    }
    if (registered.titleOrderAsked && registered.titleOrderRevision == revision &&
        registered.titleOrderLocale == locale) {
        if (!registered.titleOrderWork.isFinished()) {
            return nullptr;
        }
        std::shared_ptr<const TitleOrder> made = registered.titleOrderWork.result();
        registered.titleOrderWork = {};
        registered.titleOrderAsked = false;
        if (made && fits(*made)) {
            registered.titleOrder = std::move(made);
            return registered.titleOrder->rankOfRow.data();
        }
        return nullptr;
    }
    // Ordering thousands of titles takes milliseconds: a worker does it, with a collator of its
    // own, from a copy of the titles (shared strings); the keystrokes until then compare keys.
    QStringList titles;
    titles.reserve(qsizetype(rows));
    for (std::size_t row = 0; row < rows; ++row) {
        titles.append(source.title(row));
    }
    registered.titleOrderAsked = true;
    registered.titleOrderRevision = revision;
    registered.titleOrderLocale = locale;
    registered.titleOrderWork = QtConcurrent::run(
        m_worker.pool(),
        [titles = std::move(titles), revision, locale]() -> std::shared_ptr<const TitleOrder> {
            BackgroundPriority::lowerCurrentThread();
            const QCollator collator = LocalizedStandardOrder::collator(locale);
            auto order = std::make_shared<TitleOrder>();
            order->revision = revision;
            order->locale = locale;
            order->rankOfRow.assign(std::size_t(titles.size()), 0);
            std::vector<QCollatorSortKey> keys;
            std::vector<std::uint32_t> named; // the rows with a title, then in title order
            keys.reserve(std::size_t(titles.size()));
            named.reserve(std::size_t(titles.size()));
            for (qsizetype row = 0; row < titles.size(); ++row) {
                if (!titles[row].isEmpty()) {
                    named.push_back(std::uint32_t(row));
                    keys.push_back(collator.sortKey(titles[row]));
                }
            }
            std::vector<std::uint32_t> byTitle(named.size());
            std::iota(byTitle.begin(), byTitle.end(), 0);
            std::sort(byTitle.begin(), byTitle.end(),
                      [&keys](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]) < 0; });
            // Empty titles keep place 0; equal keys share a place.
            std::uint32_t rank = 0;
            for (std::size_t k = 0; k < byTitle.size(); ++k) {
                if (k == 0 || keys[byTitle[k - 1]].compare(keys[byTitle[k]]) != 0) {
                    ++rank;
                }
                order->rankOfRow[named[byTitle[k]]] = rank;
            }
            return order;
        });
    return nullptr;
}

void SearchCoordinator::askTitleOrders() const
{
    // A source that keys a large change only when next searched still has its old rows here, whose
    // order is made already: nothing is asked of it.
    const QLocale locale = LocalizedStandardOrder::threadCollator().locale();
    for (Registered& registered : m_sources) {
        if (registered.scored) {
            titleRanks(registered, locale);
        }
    }
}

bool SearchCoordinator::waitForTitleOrder() const
{
    bool made = false;
    for (Registered& registered : m_sources) {
        if (registered.titleOrderAsked) {
            registered.titleOrderWork.waitForFinished();
        }
        made = made || registered.titleOrderAsked || registered.titleOrder;
    }
    return made;
}

void SearchCoordinator::updateSlots() const
{
    const bool current = std::all_of(m_sources.cbegin(), m_sources.cend(), [](const Registered& r) {
        return !r.scored || (r.hasSlots && r.revision == r.scored->revision());
    });
    if (current) {
        return;
    }
    // A source whose rows did not change keeps its slots: one site saved among tens of thousands
    // makes the websites' slots again, not the applications' and every other source's. Slots of
    // identifiers no row has any more stay in the table until it holds twice the rows there are;
    // then every source's are made again from an empty table.
    std::size_t rows = 0;
    for (const Registered& registered : m_sources) {
        rows += registered.scored ? registered.scored->rowCount() : 0;
    }
    const bool anew = std::size_t(m_slotByID.size()) > 2 * rows + 64;
    if (anew) {
        m_slotByID.clear();
    }
    for (Registered& registered : m_sources) {
        if (!registered.scored ||
            (!anew && registered.hasSlots && registered.revision == registered.scored->revision())) {
            continue;
        }
        const ScoredCandidateSource& source = *registered.scored;
        const std::size_t rowCount = source.rowCount();
        // A source that kept its unchanged rows keeps their identifiers' very strings: a row whose
        // identifier shares its characters with the row at its place before (one place on after a
        // row was taken out, one back after one was put in) keeps that row's slot without hashing.
        // Only the rows around a change are looked up by their text.
        std::vector<std::size_t> slotBefore;
        std::vector<QString> idBefore;
        if (!anew) {
            slotBefore.swap(registered.slotOfRow);
            idBefore.swap(registered.idOfRow);
            registered.slotOfRow.swap(registered.spareSlotOfRow);
            registered.idOfRow.swap(registered.spareIdOfRow);
        }
        const auto sameAt = [&idBefore](const QString& id, std::ptrdiff_t before) {
            return before >= 0 && std::size_t(before) < idBefore.size() &&
                   idBefore[std::size_t(before)].constData() == id.constData() &&
                   idBefore[std::size_t(before)].size() == id.size();
        };
        if (idBefore.empty()) {
            // Every row is new (tens of thousands of sites just read): the table grows once.
            m_slotByID.reserve(m_slotByID.size() + qsizetype(rowCount));
        }
        registered.slotOfRow.assign(rowCount, 0);
        registered.idOfRow.clear();
        registered.idOfRow.reserve(rowCount);
        registered.titleKeys.clear();
        registered.titleKeys.resize(rowCount);
        registered.titleEmptiness.assign(rowCount, 0);
        std::ptrdiff_t shift = 0; // the place before of row `row` is `row + shift`
        for (std::size_t row = 0; row < rowCount; ++row) {
            const QString& id = source.identifier(row);
            const auto here = std::ptrdiff_t(row);
            // A row kept takes over the string held for it before: copying it would touch every
            // row's characters, tens of thousands of them. No later row looks at that place again.
            if (!id.isEmpty() && sameAt(id, here + shift)) {
                registered.idOfRow.push_back(std::move(idBefore[std::size_t(here + shift)]));
                registered.slotOfRow[row] = slotBefore[std::size_t(here + shift)];
                continue;
            }
            if (!id.isEmpty() && sameAt(id, here + shift + 1)) {
                ++shift;
                registered.idOfRow.push_back(std::move(idBefore[std::size_t(here + shift)]));
                registered.slotOfRow[row] = slotBefore[std::size_t(here + shift)];
                continue;
            }
            registered.idOfRow.push_back(id);
            auto found = m_slotByID.constFind(id);
            if (found == m_slotByID.cend()) {
                found = m_slotByID.insert(id, std::size_t(m_slotByID.size()));
            }
            registered.slotOfRow[row] = *found;
            // Were a row put in here, the rows after it were one place back; were this row changed
            // in place, the next one finds its place one on again.
            --shift;
        }
        slotBefore.clear();
        idBefore.clear();
        registered.spareSlotOfRow = std::move(slotBefore);
        registered.spareIdOfRow = std::move(idBefore);
        registered.revision = source.revision();
        registered.hasSlots = true;
    }
    std::vector<std::uint32_t> rowsOfSlot(std::size_t(m_slotByID.size()), 0);
    for (const Registered& registered : m_sources) {
        for (const std::size_t slot : registered.slotOfRow) {
            ++rowsOfSlot[slot];
        }
    }
    for (Registered& registered : m_sources) {
        registered.soleRow.resize(registered.slotOfRow.size());
        for (std::size_t row = 0; row < registered.slotOfRow.size(); ++row) {
            registered.soleRow[row] = rowsOfSlot[registered.slotOfRow[row]] == 1 ? 1 : 0;
        }
    }
    // The order of titles is asked for as soon as the rows change (the empty launcher comes first),
    // so that it is likely made by the first keystroke.
    const QLocale titleLocale = LocalizedStandardOrder::threadCollator().locale();
    for (Registered& registered : m_sources) {
        if (registered.scored) {
            titleRanks(registered, titleLocale);
        }
    }
}

void SearchCoordinator::dropUnrankableHits(std::vector<Hit>& hits, Scratch& scratch, qsizetype limit) const
{
    // A hit whose identifier no other row of this search has keeps its own score through the
    // merge. Among a source's sole hits, one below the `limit`-th best score therefore has at
    // least `limit` rows strictly above it and is not kept, nor tied with the last one kept:
    // dropping it changes neither the list nor the order of the rest. A short query matches
    // thousands of applications, of which only these few go on to the merge and the ranking.
    if (limit <= 0) {
        return;
    }
    const bool anyListed = !scratch.listedSlots.empty();
    std::size_t kept = 0;
    for (std::size_t start = 0; start < hits.size();) {
        std::size_t end = start + 1;
        while (end < hits.size() && hits[end].source == hits[start].source) {
            ++end;
        }
        const Registered& registered = m_sources[hits[start].source];
        const std::uint8_t* sole = registered.soleRow.data();
        // The cut: the `limit`-th best score of the hits whose identifier no other keyed row has.
        // Each of those is an entry of its own after the merge, with at least its own score.
        // The best `limit` of them are kept in a heap with the worst on top, so a hit below them
        // all costs one comparison: a short query has thousands of hits and only a few dozen count.
        double cut = -std::numeric_limits<double>::infinity();
        if (end - start > std::size_t(limit)) {
            std::vector<double>& best = scratch.soleScores;
            best.clear();
            for (std::size_t i = start; i < end; ++i) {
                if (!sole[hits[i].row]) {
                    continue;
                }
                const double score = hits[i].score;
                if (best.size() < std::size_t(limit)) {
                    best.push_back(score);
                    std::push_heap(best.begin(), best.end(), std::greater<>());
                } else if (score > best.front()) {
                    std::pop_heap(best.begin(), best.end(), std::greater<>());
                    best.back() = score;
                    std::push_heap(best.begin(), best.end(), std::greater<>());
                }
            }
            if (best.size() == std::size_t(limit)) {
                cut = best.front();
            }
        }
        // Below it, a hit goes unless a listed row of this search shares its identifier.
        for (std::size_t i = start; i < end; ++i) {
            const Hit& hit = hits[i];
            if (hit.score >= cut || !sole[hit.row] ||
                (anyListed && scratch.listedSlot[registered.slotOfRow[hit.row]])) {
                hits[kept++] = hit;
            }
        }
        start = end;
    }
    hits.resize(kept);
}

SearchCandidate SearchCoordinator::candidateOf(const Hit& hit) const
{
    return m_sources[hit.source].scored->candidate({hit.score, hit.row});
}

QList<SearchCandidate> SearchCoordinator::websiteCandidates(const QString& query) const
{
    return m_websiteSource->candidates(
        SearchQuery::make(query, m_settings.quorlinPlusOneEnabled(), m_clock()));
}

QList<SearchCandidate> SearchCoordinator::localCandidates(const QString& query) const
{
    return localCandidates(makeQuery(query));
}

QList<SearchCandidate> SearchCoordinator::localCandidates(const SearchQuery& query) const
{
    if (query.isEmpty()) {
        return emptyLauncherCandidates(query);
    }

    // Keyed sources are kept as scores until the cut: a short query matches thousands of
    // applications, and only the rows that make the list are built. Keyed sources before the first
    // listing one merge first, the listed rows (the duplicate rules weigh them together) next,
    // the other keyed sources last. The buffers of this work are kept from one keystroke to the
    // next (only a call made while one runs gets its own), so a keystroke allocates next to nothing.
    ScratchLease lease(m_scratch);
    Scratch& scratch = lease.scratch();
    std::vector<Hit>& leadingHits = scratch.leadingHits;
    std::vector<Hit>& trailingHits = scratch.trailingHits;
    std::vector<ScoredCandidateSource::Hit>& found = scratch.found;
    leadingHits.clear();
    trailingHits.clear();
    QList<SearchCandidate> sourced;
    bool listed = false;
    for (std::size_t s = 0; s < m_sources.size(); ++s) {
        const Registered& registered = m_sources[s];
        if (!registered.scored) {
            sourced.append(registered.source->candidates(query));
            listed = true;
            continue;
        }
        found.clear();
        registered.scored->hits(query, found);
        std::vector<Hit>& hits = listed ? trailingHits : leadingHits;
        for (const ScoredCandidateSource::Hit& hit : found) {
            hits.push_back({hit.score, std::uint32_t(s), std::uint32_t(hit.row)});
        }
    }
    updateSlots();
    DuplicateRowRules::apply(DuplicateRowRules::launcher(), query, sourced);
    const qsizetype limit = resultLimit();
    // The slots the listed rows share with keyed ones; their keyed hits are all kept.
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::uint8_t>& listedSlot = scratch.listedSlot;
    std::vector<std::size_t>& listedSlots = scratch.listedSlots;
    std::vector<std::size_t>& slotOfListed = scratch.slotOfListed;
    if (listedSlot.size() != std::size_t(m_slotByID.size())) {
        listedSlot.assign(std::size_t(m_slotByID.size()), 0);
    }
    slotOfListed.assign(std::size_t(sourced.size()), none);
    for (qsizetype i = 0; i < sourced.size(); ++i) {
        const auto slot = m_slotByID.constFind(std::as_const(sourced)[i].id);
        if (slot == m_slotByID.cend()) {
            continue;
        }
        slotOfListed[std::size_t(i)] = *slot;
        if (!listedSlot[*slot]) {
            listedSlot[*slot] = 1;
            listedSlots.push_back(*slot);
        }
    }
    dropUnrankableHits(leadingHits, scratch, limit);
    dropUnrankableHits(trailingHits, scratch, limit);
    for (const std::size_t slot : listedSlots) {
        listedSlot[slot] = 0;
    }
    listedSlots.clear();

    // Merge by identifier in source order: a later row replaces an earlier one only with a
    // strictly higher score. Rows keep the place their identifier first took, so equal rows never
    // change order by chance.
    using Entry = MergeEntry;
    std::vector<Entry>& merged = scratch.merged;
    merged.clear();
    std::vector<double>& mergedScores = scratch.mergedScores;
    mergedScores.clear();
    // Every slot's place in `merged`, none until its identifier comes; the places taken are
    // cleared again afterwards, so the list is filled once per change of the slots.
    std::vector<std::size_t>& positionOfSlot = scratch.positionOfSlot;
    std::vector<std::size_t>& takenSlots = scratch.takenSlots;
    if (positionOfSlot.size() != std::size_t(m_slotByID.size())) {
        positionOfSlot.assign(std::size_t(m_slotByID.size()), none);
    }
    const auto clearSlots = qScopeGuard([&positionOfSlot, &takenSlots] {
        for (const std::size_t slot : takenSlots) {
            positionOfSlot[slot] = none;
        }
        takenSlots.clear();
    });
    // Identifiers of no keyed source's row.
    std::vector<std::pair<const QString*, std::size_t>>& otherPlaces = scratch.otherPlaces;
    otherPlaces.clear();
    constexpr qsizetype kFewListedRows = 64;
    QHash<QString, std::size_t> positionOfOtherID;
    const auto otherPlace = [&](const QString& id) -> std::size_t& {
        if (sourced.size() > kFewListedRows) {
            auto other = positionOfOtherID.find(id);
            if (other == positionOfOtherID.end()) {
                other = positionOfOtherID.insert(id, none);
            }
            return *other;
        }
        for (auto& [other, place] : otherPlaces) {
            if (*other == id) {
                return place;
            }
        }
        return otherPlaces.emplace_back(&id, none).second;
    };
    const auto merge = [&merged, &mergedScores](std::size_t& position, const Entry& entry) {
        if (position == none) {
            position = merged.size();
            merged.push_back(entry);
            mergedScores.push_back(entry.score);
        } else if (entry.score > mergedScores[position]) {
            merged[position] = entry;
            mergedScores[position] = entry.score;
        }
    };
    const auto mergeSlot = [&](std::size_t slot, const Entry& entry) {
        if (positionOfSlot[slot] == none) {
            takenSlots.push_back(slot);
        }
        merge(positionOfSlot[slot], entry);
    };
    // A hit's slot and that slot's place sit at scattered spots of tables as long as the sources'
    // rows: both are asked for a few hits ahead, the place once the slot is known.
    const auto mergeHits = [&](const std::vector<Hit>& hits) {
        constexpr std::size_t kSlotsAhead = 8;
        constexpr std::size_t kPlacesAhead = 4;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (i + kSlotsAhead < hits.size()) {
                const Hit& later = hits[i + kSlotsAhead];
                __builtin_prefetch(m_sources[later.source].slotOfRow.data() + later.row);
            }
            if (i + kPlacesAhead < hits.size()) {
                const Hit& later = hits[i + kPlacesAhead];
                __builtin_prefetch(positionOfSlot.data() + m_sources[later.source].slotOfRow[later.row]);
            }
            const Hit& hit = hits[i];
            mergeSlot(m_sources[hit.source].slotOfRow[hit.row], {hit.score, nullptr, &hit, 0});
        }
    };
    mergeHits(leadingHits);
    otherPlaces.reserve(std::size_t(std::min(sourced.size(), kFewListedRows)));
    for (qsizetype i = 0; i < sourced.size(); ++i) {
        const SearchCandidate& row = std::as_const(sourced)[i];
        const Entry entry{row.score, &row.title, nullptr, i};
        if (const std::size_t slot = slotOfListed[std::size_t(i)]; slot != none) {
            mergeSlot(slot, entry);
            continue;
        }
        merge(otherPlace(row.id), entry);
    }
    mergeHits(trailingHits);

    // Titles are compared only where equal scores meet in the kept part, through their sort keys:
    // a keyed row's key is made the first time its title is compared and kept until its source's
    // rows change, since the same rows meet again on the next keys typed.
    const QCollator& collator = LocalizedStandardOrder::threadCollator();
    if (collator.locale() != m_titleKeysLocale) {
        for (Registered& registered : m_sources) {
            std::fill(registered.titleKeys.begin(), registered.titleKeys.end(), std::nullopt);
        }
        m_titleKeysLocale = collator.locale();
    }
    std::vector<std::optional<QCollatorSortKey>> listedKeys(std::size_t(sourced.size()));
    const auto title = [&](const Entry& entry) -> const QString& {
        return entry.title ? *entry.title : m_sources[entry.hit->source].scored->title(entry.hit->row);
    };
    const auto titleKey = [&](const Entry& entry) -> const QCollatorSortKey& {
        std::optional<QCollatorSortKey>& key = entry.hit
                                                   ? m_sources[entry.hit->source].titleKeys[entry.hit->row]
                                                   : listedKeys[std::size_t(entry.row)];
        if (!key) {
            key = collator.sortKey(title(entry));
        }
        return *key;
    };
    const auto titleIsEmpty = [&](const Entry& entry) {
        if (!entry.hit) {
            return entry.title->isEmpty();
        }
        std::uint8_t& emptiness = m_sources[entry.hit->source].titleEmptiness[entry.hit->row];
        if (emptiness == 0) {
            emptiness = title(entry).isEmpty() ? 1 : 2;
        }
        return emptiness == 1;
    };
    // Two rows of one source whose titles are ordered already compare as their places there.
    std::vector<const std::uint32_t*>& titleRanksOfSource = scratch.titleRanksOfSource;
    titleRanksOfSource.assign(m_sources.size(), nullptr);
    const QLocale titleLocale = collator.locale();
    for (std::size_t source = 0; source < m_sources.size(); ++source) {
        if (m_sources[source].scored) {
            titleRanksOfSource[source] = titleRanks(m_sources[source], titleLocale);
        }
    }
    // The places of rows far apart are read: asked for all at once, ahead of the comparisons, their
    // waits overlap with the ranking by score.
    if (std::any_of(titleRanksOfSource.cbegin(), titleRanksOfSource.cend(),
                    [](auto ranks) { return ranks; })) {
        for (const Entry& entry : merged) {
            if (entry.hit) {
                if (const std::uint32_t* ranks = titleRanksOfSource[entry.hit->source]) {
                    __builtin_prefetch(ranks + entry.hit->row);
                }
            }
        }
    }
    constexpr std::uint64_t kNoTitleRank = std::numeric_limits<std::uint64_t>::max();
    std::vector<std::uint64_t>& titleRankOf = scratch.titleRankOf;
    titleRankOf.assign(merged.size(), 0);
    // An entry's source (plus one) in the high half and its place in the low half, found once.
    const auto entryTitleRank = [&](qsizetype i) {
        std::uint64_t& rank = titleRankOf[std::size_t(i)];
        if (rank == 0) {
            rank = kNoTitleRank;
            if (const Hit* hit = merged[std::size_t(i)].hit) {
                if (const std::uint32_t* ranks = titleRanksOfSource[hit->source]) {
                    rank = (std::uint64_t(hit->source + 1) << 32) | ranks[hit->row];
                }
            }
        }
        return rank;
    };
    std::vector<const QCollatorSortKey*>& titleKeyOf = scratch.titleKeyOf;
    std::vector<std::uint8_t>& titleState = scratch.titleState;
    titleKeyOf.resize(merged.size());
    titleState.assign(merged.size(), 0);
    // An entry's title key, null for an empty title; found once per entry.
    const auto entryTitleKey = [&](qsizetype i) -> const QCollatorSortKey* {
        std::uint8_t& state = titleState[std::size_t(i)];
        if (state == 0) {
            const Entry& entry = merged[std::size_t(i)];
            if (titleIsEmpty(entry)) {
                state = 1;
            } else {
                titleKeyOf[std::size_t(i)] = &titleKey(entry);
                state = 2;
            }
        }
        return state == 2 ? titleKeyOf[std::size_t(i)] : nullptr;
    };
    const std::vector<qsizetype> order = rankedOrder(
        qsizetype(merged.size()), limit, [scores = mergedScores.data()](qsizetype i) { return scores[i]; },
        [&](qsizetype a, qsizetype b) {
            if (const std::uint64_t p = entryTitleRank(a), q = entryTitleRank(b);
                p != kNoTitleRank && q != kNoTitleRank && (p >> 32) == (q >> 32)) {
                return p == q ? 0 : (p < q ? -1 : 1);
            }
            const QCollatorSortKey* x = entryTitleKey(a);
            const QCollatorSortKey* y = entryTitleKey(b);
            // The collator puts an empty title before any other, even one its keys find equal.
            if (!x || !y) {
                return !x == !y ? 0 : (!x ? -1 : 1);
            }
            return x->compare(*y);
        });
    // Each kept row's records are asked for a few rows ahead of building it (see
    // ScoredCandidateSource::prefetchCandidate).
    const auto prefetchRow = [&](std::size_t k, bool deep) {
        if (k < order.size()) {
            if (const Hit* hit = merged[std::size_t(order[k])].hit) {
                m_sources[hit->source].scored->prefetchCandidate(hit->row, deep);
            }
        }
    };
    for (std::size_t k = 0; k < 4; ++k) {
        prefetchRow(k, false);
    }
    prefetchRow(0, true);
    prefetchRow(1, true);
    QList<SearchCandidate> result;
    result.reserve(qsizetype(order.size()));
    for (std::size_t k = 0; k < order.size(); ++k) {
        prefetchRow(k + 4, false);
        prefetchRow(k + 2, true);
        const Entry& entry = merged[std::size_t(order[k])];
        result.append(entry.hit ? candidateOf(*entry.hit) : std::move(sourced[entry.row]));
    }
    return result;
}

QList<SearchCandidate> SearchCoordinator::emptyLauncherCandidates(const SearchQuery& query) const
{
    // Every row of the keyed sources scored against the empty text (the applications leave out
    // those removed from the recommendations), then what the listing sources give (the pinned
    // files; shown only when recent or pinned, or also among the recommendations), one entry per
    // identifier (the first one stays). Rows are built only for what the list shows.
    ScratchLease lease(m_scratch);
    Scratch& scratch = lease.scratch();
    std::vector<Hit>& hits = scratch.emptyQueryHits;
    std::vector<ScoredCandidateSource::Hit>& found = scratch.found;
    hits.clear();
    QList<SearchCandidate> pinnedRows;
    QList<SearchCandidate> recommendable;
    for (std::size_t s = 0; s < m_sources.size(); ++s) {
        const Registered& registered = m_sources[s];
        if (registered.scored) {
            found.clear();
            registered.scored->hits(query, found);
            for (const ScoredCandidateSource::Hit& hit : found) {
                hits.push_back({hit.score, std::uint32_t(s), std::uint32_t(hit.row)});
            }
            continue;
        }
        EmptyQueryAnswer answer = registered.source->emptyQueryCandidates(query);
        (answer.section == EmptyQuerySection::pinned ? pinnedRows : recommendable).append(answer.candidates);
    }
    updateSlots();
    const qsizetype firstRecommendable = pinnedRows.size();
    pinnedRows.append(recommendable);
    using Entry = EmptyQueryEntry;
    std::vector<Entry>& pool = scratch.emptyQueryPool;
    pool.clear();
    pool.reserve(hits.size() + std::size_t(pinnedRows.size()));
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t>& positionOfSlot = scratch.emptyQueryPositionOfSlot;
    positionOfSlot.assign(std::size_t(m_slotByID.size()), none);
    QHash<QString, std::size_t> positionOfOtherID;
    for (const Hit& hit : hits) {
        const Registered& registered = m_sources[hit.source];
        std::size_t& position = positionOfSlot[registered.slotOfRow[hit.row]];
        if (position == none) {
            position = pool.size();
            pool.push_back({hit.score, &registered.scored->identifier(hit.row),
                            &registered.scored->title(hit.row), &hit, 0});
        }
    }
    for (qsizetype i = 0; i < pinnedRows.size(); ++i) {
        const QString& id = pinnedRows[i].id;
        const auto slot = m_slotByID.constFind(id);
        if ((slot != m_slotByID.cend() && positionOfSlot[*slot] != none) || positionOfOtherID.contains(id)) {
            continue;
        }
        positionOfOtherID.insert(id, pool.size());
        pool.push_back({pinnedRows[i].score, &id, &pinnedRows[i].title, nullptr, i});
    }
    const auto positionOf = [&](const QString& id) {
        const auto slot = m_slotByID.constFind(id);
        if (slot != m_slotByID.cend()) {
            return positionOfSlot[*slot];
        }
        return positionOfOtherID.value(id, none);
    };
    const auto build = [&](const Entry& entry) {
        return entry.hit ? candidateOf(*entry.hit) : pinnedRows[entry.row];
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
    std::vector<std::uint8_t>& leading = scratch.emptyQueryLeading;
    leading.assign(pool.size(), 0);
    for (const QString& id : recent + pinned) {
        const std::size_t position = positionOf(id);
        if (position != none && !leading[position]) {
            result.append(build(pool[position]));
            leading[position] = 1;
        }
    }
    // Recommendations: rows not already listed nor removed by the user.
    const QSet<QString>& suppressed = m_usageStore.suppressedRecommendationIDs();
    std::vector<std::size_t>& recommended = scratch.emptyQueryRecommended;
    recommended.clear();
    recommended.reserve(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const bool recommends = pool[i].hit || pool[i].row >= firstRecommendable;
        if (!leading[i] && recommends && !suppressed.contains(*pool[i].id)) {
            recommended.push_back(i);
        }
    }
    // Every row of a keyed source ties with thousands of others here: two rows of one source whose
    // titles are ordered already compare as their places there, the others by collation.
    const QCollator& collator = LocalizedStandardOrder::threadCollator();
    std::vector<const std::uint32_t*> titleRanksOfSource(m_sources.size(), nullptr);
    for (std::size_t source = 0; source < m_sources.size(); ++source) {
        if (m_sources[source].scored) {
            titleRanksOfSource[source] = titleRanks(m_sources[source], collator.locale());
        }
    }
    const std::vector<qsizetype> order = rankedOrder(
        qsizetype(recommended.size()), std::max<qsizetype>(0, resultLimit() - result.size()),
        [&](qsizetype i) { return pool[recommended[std::size_t(i)]].score; },
        [&](qsizetype a, qsizetype b) {
            const Entry& x = pool[recommended[std::size_t(a)]];
            const Entry& y = pool[recommended[std::size_t(b)]];
            if (x.hit && y.hit && x.hit->source == y.hit->source) {
                if (const std::uint32_t* ranks = titleRanksOfSource[x.hit->source]) {
                    const std::uint32_t p = ranks[x.hit->row];
                    const std::uint32_t q = ranks[y.hit->row];
                    return p < q ? -1 : (p > q ? 1 : 0);
                }
            }
            return collator.compare(*x.title, *y.title);
        });
    for (const qsizetype i : order) {
        result.append(build(pool[recommended[std::size_t(i)]]));
    }
    result.resize(std::min<qsizetype>(result.size(), resultLimit()));
    return result;
}

QList<SearchCandidate> SearchCoordinator::taggedCandidates(const QString& tag) const
{
    QList<SearchCandidate> candidates;
    const QString key = LauncherTagPolicy::tagKey(tag);
    if (key.isEmpty()) {
        return candidates;
    }
    const QDateTime now = m_clock().toUTC();
    for (const Registered& registered : m_sources) {
        for (SearchCandidate& candidate : registered.source->taggedCandidates(key)) {
            if (registered.source->appliesLearning()) {
                candidate.score = learningScoreAt(candidate.id, QString(), now);
            }
            candidates.append(std::move(candidate));
        }
    }
    sortByRank(candidates);
    return candidates;
}

QStringList SearchCoordinator::tagCatalog() const
{
    // The websites' spellings of a tag come first, as the catalog has always listed them.
    QList<QStringList> lists = m_websiteSource->tagLists();
    for (const Registered& registered : m_sources) {
        if (registered.source != m_websiteSource) {
            lists.append(registered.source->tagLists());
        }
    }
    return LauncherTagPolicy::catalog(lists);
}

std::optional<SearchCandidate> SearchCoordinator::dockCandidate(const QString& identifier,
                                                                const QString& query) const
{
    for (const Registered& registered : m_sources) {
        if (auto row = registered.source->rowWithIdentifier(identifier, query)) {
            return row;
        }
    }
    // A docked command stays reachable without the command sources.
    const auto [kind, commandID] = CandidateIdentifier::parse(identifier);
    if (kind == CandidateIdentifier::Kind::workflow && m_workflowStore) {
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
    return FileCandidateSource::recentCandidates(urls);
}

QList<SearchCandidate> SearchCoordinator::fileCandidates(const QList<QUrl>& urls, const QString& query) const
{
    return m_fileSource->candidates(urls, query);
}

QList<SearchCandidate> SearchCoordinator::fileCandidates(const QList<QUrl>& urls,
                                                         const SearchQuery& query) const
{
    return isCurrent(query) ? m_fileSource->candidates(urls, query.text) : QList<SearchCandidate>();
}

bool SearchCoordinator::isFolder(const QUrl& url)
{
    return FileCandidateSource::isFolder(url);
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
