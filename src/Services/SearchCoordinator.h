#pragma once

#include "Core/CallWordPolicy.h"
#include "Core/CandidateSource.h"
#include "Core/Clock.h"
#include "Core/IndexedApplication.h"
#include "Core/OwnedThreadPool.h"
#include "Core/SearchKey.h"
#include "Core/SearchNameKeys.h"
#include "Core/SearchQuery.h"
#include "Core/SearchQueryReading.h"
#include "Models/RegisteredApplicationAlias.h"
#include "Models/SearchCandidate.h"

#include <QCollator>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettings;
class ApplicationAliasStore;
class ApplicationCandidateSource;
class FileCandidateSource;
class WebsiteCandidateSource;
class CallWordStore;
class QuickCommandStore;
class UsageStore;
class WebsiteStore;
class WorkflowStore;
struct RegisteredWebsite;
struct UsageRecord;

// Turns the launcher's text into one ranked list of candidates, asked of its sources: the
// installed applications, the files, the sources added to it in the order they were added, and
// the registered websites last. Per query it drops the rows its duplicate rules name, merges
// candidates by identifier, sorts them by the ranking order and keeps the first `resultLimit`;
// keyed sources hand over scores and build rows only for what the list keeps. It also answers the
// empty-query list, the tag filter, the dock and the file candidates. Main thread only; it reads
// the stores and settings afresh on every call.
class SearchCoordinator : public QObject {
    Q_OBJECT

public:
    using ApplicationScanner = std::function<QList<IndexedApplication>()>;

    // The stores that may be absent give no candidates of their kind.
    SearchCoordinator(AppSettings& settings, UsageStore& usageStore, WorkflowStore* workflowStore,
                      QuickCommandStore* quickCommandStore, WebsiteStore* websiteStore,
                      ApplicationAliasStore* applicationAliasStore, CallWordStore* callWordStore,
                      QList<IndexedApplication> applications = {}, Clock clock = systemClock(),
                      QObject* parent = nullptr);
    ~SearchCoordinator() override;

    // The sources of the other kinds of rows, asked in the order they were added.
    void addSource(std::shared_ptr<CandidateSource> source);
    // Replaces the added sources (the applications, files and websites stay).
    void setSources(std::vector<std::shared_ptr<CandidateSource>> sources);

    // The query object of one keystroke, keyed once for every source; each one made is a newer
    // generation than the one before.
    SearchQuery makeQuery(const QString& text) const;
    // Whether an answer for `query` still answers the latest query made (a late answer does not).
    bool isCurrent(const SearchQuery& query) const { return query.generation == m_generation; }

    // The launcher's local results for the typed text (synchronous, every keystroke).
    QList<SearchCandidate> localCandidates(const QString& query) const;
    QList<SearchCandidate> localCandidates(const SearchQuery& query) const;

    // Installed applications; `refreshApplications` rescans them off the main thread and replaces
    // the list on the main thread (signal `applicationsRefreshed`). The scan that finishes last wins.
    const QList<IndexedApplication>& applications() const;
    // The application of the list with this identifier (the first of it), if any: what a screen
    // names an application by, from a table made once per list rather than a walk of it per item.
    std::optional<IndexedApplication> application(const QString& bundleIdentifier) const;
    // The browsers of the list (the applications that open https addresses and are known as
    // browsers), made with each list: off the main thread for a scan.
    const QList<IndexedApplication>& browserApplications() const { return m_browserApplications; }
    void setApplications(QList<IndexedApplication> applications);
    void refreshApplications();
    // The scan `refreshApplications` runs, set by whoever builds the coordinator; until then a
    // refresh finds no applications.
    void setApplicationScanner(ApplicationScanner scanner);

    // Whether the registered websites are still being read or keyed (at start): until then a list
    // holds none of them. websitesArrived says when they are in.
    bool websitesPending() const { return m_websitesPending; }

    // Waits for the orders of titles being made off the main thread (for the keyed sources with
    // many rows); true when a source has one. The searches after it use them.
    bool waitForTitleOrder() const;

    // Higher score first; equal scores by the localized standard order of titles. Every sorted
    // list of the search uses it, with a stable sort.
    static bool isRankedBefore(const SearchCandidate& a, const SearchCandidate& b);
    // Sorts by the ranking order, stable.
    static void sortByRank(QList<SearchCandidate>& candidates);
    // Keeps the first `limit` candidates of that order, in that order.
    static void rankAndCut(QList<SearchCandidate>& candidates, qsizetype limit);
    // Case-, diacritic- and width-folded, lower-cased and trimmed.
    static QString foldedKey(const QString& text);

    // The learned usage bonus of an identifier under the typed query (0 with learning off).
    double learningScore(const QString& candidateID, const QString& query) const;
    // The reading of a query, absent with reading matching off or when it has none.
    std::optional<SearchQueryReading> queryReading(const QString& query) const;
    int resultLimit() const;

    // Registered websites that match the typed query, in stored order.
    QList<SearchCandidate> websiteCandidates(const QString& query) const;

    // Tag chip, dock and file search.
    QList<SearchCandidate> taggedCandidates(const QString& tag) const;
    QStringList tagCatalog() const;
    std::optional<SearchCandidate> dockCandidate(const QString& identifier, const QString& query) const;
    QList<SearchCandidate> recentFileCandidates(const QList<QUrl>& urls) const;
    QList<SearchCandidate> fileCandidates(const QList<QUrl>& urls, const QString& query) const;
    // The same for a file search started for `query` that comes back later: none once a newer
    // query has been made, so a late answer never shows under another text.
    QList<SearchCandidate> fileCandidates(const QList<QUrl>& urls, const SearchQuery& query) const;
    // A directory that is not a package (this desktop has none); false for files and missing paths.
    static bool isFolder(const QUrl& url);

    // The shared date formats of reminder and event subtitles (Japanese, "ja_JP").
    static QString dateText(const QDateTime& date); // "6月12日 金 15:00"
    static QString timeText(const QDateTime& date); // "HH:mm"
    static QString dayText(const QDateTime& date);  // "6月12日 金"

signals:
    void applicationsRefreshed();
    // The websites read at start are searchable, their titles ordered: lists are to be asked again.
    void websitesArrived();

private:
    // A keyed source's titles in the localized order, made off the main thread for the rows of one
    // revision in one locale: each row's place among the distinct titles (0 for an empty title,
    // which sorts before any other; equal titles share a place), so that two of its rows compare
    // as two integers read from one array.
    struct TitleOrder {
        quint64 revision = 0;
        QLocale locale;
        std::vector<std::uint32_t> rankOfRow;
    };
    // A source with what the merge keeps of it: for a keyed source, the merge slot of each of its
    // rows, made again when its rows change.
    struct Registered {
        std::shared_ptr<CandidateSource> source;
        ScoredCandidateSource* scored = nullptr; // the same source, if it hands over scores
        quint64 revision = 0;
        bool hasSlots = false;
        std::vector<std::size_t> slotOfRow;
        // Each row's identifier when its slot was found (sharing the source's strings).
        std::vector<QString> idOfRow;
        // The two above as they were before the last change, emptied: the next change fills them
        // rather than asking for megabytes afresh.
        std::vector<std::size_t> spareSlotOfRow;
        std::vector<QString> spareIdOfRow;
        // Whether each row's slot is its alone among the keyed rows (1) or shared (0).
        std::vector<std::uint8_t> soleRow;
        // Each row's title as a sort key of the localized order, made when first compared.
        std::vector<std::optional<QCollatorSortKey>> titleKeys;
        // Whether each row's title is empty (an empty one sorts first), side by side so that
        // comparing does not read the row: 0 not known yet, 1 empty, 2 not empty.
        std::vector<std::uint8_t> titleEmptiness;
        // The order of its titles once made, and the one being made (owned by the work too, so
        // that the coordinator may go first), with the revision and locale it was asked for.
        std::shared_ptr<const TitleOrder> titleOrder;
        QFuture<std::shared_ptr<const TitleOrder>> titleOrderWork;
        bool titleOrderAsked = false;
        quint64 titleOrderRevision = 0;
        QLocale titleOrderLocale;
    };
    // A matching row of a keyed source: its final score, its source and its row there.
    // Narrow fields: a short query has thousands of hits, each written once and read again, so
    // their size is memory traffic on every keystroke.
    struct Hit {
        double score = 0;
        std::uint32_t source = 0;
        std::uint32_t row = 0;
    };
    // A row of the merge: a listed row (its title and place in the listed rows) or a keyed one.
    struct MergeEntry {
        double score;
        const QString* title; // a listed row's; null for a keyed row
        const Hit* hit;       // null for a listed row
        qsizetype row;        // into the listed rows
    };
    // An entry of the empty launcher's pool: a keyed row (its hit) or a listed one.
    struct EmptyQueryEntry {
        double score;
        const QString* id;
        const QString* title;
        const Hit* hit; // null for a listed row
        qsizetype row;  // into the listed rows
    };
    // The buffers of one search, kept for the next one.
    struct Scratch {
        std::vector<ScoredCandidateSource::Hit> found;
        std::vector<Hit> leadingHits;
        std::vector<Hit> trailingHits;
        std::vector<MergeEntry> merged;
        std::vector<double> mergedScores;        // each merged entry's score, side by side for the ranking
        std::vector<std::size_t> positionOfSlot; // every slot's place in `merged`
        std::vector<std::size_t> takenSlots;     // the slots given a place, cleared after the search
        std::vector<std::uint8_t> listedSlot;    // every slot a listed row of this search also has
        std::vector<std::size_t> listedSlots;    // those slots, cleared after the search
        std::vector<std::size_t> slotOfListed;   // each listed row's slot, or none
        // The identifiers of no slot met so far, with their places in `merged` (a few: looked
        // up one by one; many go through a hash).
        std::vector<std::pair<const QString*, std::size_t>> otherPlaces;
        std::vector<double> soleScores; // the best scores of one source's sole hits, to find its cut
        // Each merged entry's title key once its title is compared (state 0: not yet, 1: an empty
        // title, 2: `titleKeyOf` holds it), so that comparisons read no entry again.
        std::vector<const QCollatorSortKey*> titleKeyOf;
        std::vector<std::uint8_t> titleState;
        // Each keyed source's order of titles if made for its rows and the locale (else null), and
        // each merged entry's source and place in it (0: not looked up yet, `kNoTitleRank`: none).
        std::vector<const std::uint32_t*> titleRanksOfSource;
        std::vector<std::uint64_t> titleRankOf;
        // The empty launcher's: every keyed row's hit, the pool of entries, each slot's place in
        // it, which entries lead the list and which are recommended. Tens of thousands of sites
        // make these megabytes, asked for afresh at every opening of the panel otherwise.
        std::vector<Hit> emptyQueryHits;
        std::vector<EmptyQueryEntry> emptyQueryPool;
        std::vector<std::size_t> emptyQueryPositionOfSlot;
        std::vector<std::uint8_t> emptyQueryLeading;
        std::vector<std::size_t> emptyQueryRecommended;
        bool inUse = false;
    };
    // The kept buffers for one search, or buffers of its own for a search asked for while they are
    // in use; given back when it goes.
    class ScratchLease {
    public:
        explicit ScratchLease(Scratch& kept) : m_scratch(kept.inUse ? m_own : kept)
        {
            m_scratch.inUse = true;
        }
        ~ScratchLease() { m_scratch.inUse = false; }
        ScratchLease(const ScratchLease&) = delete;
        ScratchLease& operator=(const ScratchLease&) = delete;
        Scratch& scratch() { return m_scratch; }

    private:
        Scratch m_own;
        Scratch& m_scratch;
    };
    void registerSource(std::size_t position, std::shared_ptr<CandidateSource> source);
    // Every identifier of a keyed source's rows gets one merge slot, shared by copies.
    void updateSlots() const;
    // The place of each of the source's rows in the order of its titles in `locale`, or null when
    // not made yet (the first call for a revision and locale asks a worker to make it) or when the
    // source has too few rows for it to pay.
    const std::uint32_t* titleRanks(Registered& registered, const QLocale& locale) const;
    // Asks for the title order of every keyed source whose rows changed, ahead of the next search.
    void askTitleOrders() const;
    // Drops the hits that cannot make a list of `limit` rows, keeping the order of the rest.
    void dropUnrankableHits(std::vector<Hit>& hits, Scratch& scratch, qsizetype limit) const;
    double learningScoreAt(const QString& candidateID, const QString& query, const QDateTime& now) const;
    QList<SearchCandidate> emptyLauncherCandidates(const SearchQuery& query) const;
    SearchCandidate candidateOf(const Hit& hit) const;

    AppSettings& m_settings;
    UsageStore& m_usageStore;
    QPointer<WorkflowStore> m_workflowStore;
    QPointer<CallWordStore> m_callWordStore;
    Clock m_clock;
    std::shared_ptr<ApplicationCandidateSource> m_applicationSource;
    std::shared_ptr<FileCandidateSource> m_fileSource;
    std::shared_ptr<WebsiteCandidateSource> m_websiteSource;
    // The applications and the files first, the added sources in their order, the websites last.
    mutable std::vector<Registered> m_sources;
    std::size_t m_addedCount = 0;
    mutable quint64 m_generation = 0;
    ApplicationScanner m_scanner;
    mutable QHash<QString, std::size_t> m_slotByID;
    // `application`'s table and the list it was made from.
    mutable QList<IndexedApplication> m_tabledApplications;
    mutable QHash<QString, IndexedApplication> m_applicationByIdentifier;
    QList<IndexedApplication> m_browserApplications;
    mutable Scratch m_scratch;
    mutable QLocale m_titleKeysLocale; // the locale the kept title keys were made in
    bool m_websitesPending = false;
    void websiteRowsArrived();
    void orderWebsiteTitles();
    // Announces the sites once their rows are ordered and the applications have their aliases.
    void announceWebsites();
    bool m_websiteRowsOrdered = false;
    // Due a moment after the websites change: their title order is made by the time the launcher
    // next shows them.
    QTimer* m_titleOrdersSoon = nullptr;
    // The application scans and the title orders, two at least so that an order never waits for
    // a scan; last, so that it goes (waiting for them) first.
    mutable OwnedThreadPool m_worker{std::max(2, QThread::idealThreadCount())};
};
