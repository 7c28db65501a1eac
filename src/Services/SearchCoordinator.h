#pragma once

#include "Core/CallWordPolicy.h"
#include "Core/CandidateSource.h"
#include "Core/Clock.h"
#include "Core/IndexedApplication.h"
#include "Core/SearchKey.h"
#include "Core/SearchNameKeys.h"
#include "Core/SearchQuery.h"
#include "Core/SearchQueryReading.h"
#include "Models/RegisteredApplicationAlias.h"
#include "Models/SearchCandidate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettings;
class ApplicationAliasStore;
class CallWordStore;
class QuickCommandStore;
class UsageStore;
class WebsiteStore;
class WorkflowStore;
struct RegisteredWebsite;
struct UsageRecord;

// Turns the launcher's text into one ranked list of candidates. The installed applications and
// the registered websites are its own (keyed once, scored per keystroke, rows built only for
// what the list keeps); every other kind of row comes from the sources added to it. Per query it
// asks the applications, then the added sources in the order they were added, then the websites;
// drops the rows its duplicate rules name; merges candidates by identifier, sorts them by the
// ranking order and keeps the first `resultLimit`. It also answers the empty-query list, the tag
// filter, the dock and the file candidates. Main thread only; it owns no data except the
// installed-application list, and reads the stores and settings afresh on every call.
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
    void setSources(std::vector<std::shared_ptr<CandidateSource>> sources);
    const std::vector<std::shared_ptr<CandidateSource>>& sources() const { return m_sources; }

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
    const QList<IndexedApplication>& applications() const { return m_applications; }
    void setApplications(QList<IndexedApplication> applications);
    void refreshApplications();
    // The scan `refreshApplications` runs, set by whoever builds the coordinator; until then a
    // refresh finds no applications.
    void setApplicationScanner(ApplicationScanner scanner);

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

private:
    // What scoring needs of an application or a website, keyed once when the inputs change.
    struct PreparedApplication {
        qsizetype index = 0; // into m_applications
        QString candidateID;
        QString path;
        QString searchableText;
        SearchKey textKey;
        QList<SearchKey> aliasKeys;
        QList<SearchKey> websiteAliasKeys; // aliases of same-name websites
        QStringList tags;
        QStringList tagKeys;
        std::size_t slot = 0; // merge slot of its identifier
        // Its usage record, if any; looked up again after every change of the usage store's
        // records (it announces each one), so it never outlives the record.
        const UsageRecord* usage = nullptr;
    };
    // What decides, without leaving one cache line, that an application cannot match a query:
    // the code units of its text and the openings of its readings; its keyed text lies in one
    // shared buffer, in the order of the applications. Kept apart from the prepared applications
    // so that a keystroke walks small arrays front to back.
    struct ApplicationFilter {
        std::uint64_t textMask = 0;
        std::pair<std::uint64_t, std::uint64_t> romajiOpenings{0, 0}; // of two and of three units
        std::pair<std::uint64_t, std::uint64_t> skeletonOpenings{0, 0};
        std::uint32_t textOffset = 0; // into m_keyTexts
        std::uint32_t textLength = 0;
        bool hasExtras = false; // aliases, same-name website aliases or tags
    };
    struct PreparedWebsite {
        qsizetype index = 0; // into the store's list
        QString candidateID;
        QUrl url;
        QString searchableText;
        SearchKey textKey;
        QList<SearchKey> aliasKeys;
        QStringList tagKeys;
        SearchNameKeys nameKeys;
        std::optional<QUrl> iconURL;
        std::size_t slot = 0;
        const UsageRecord* usage = nullptr;
    };
    void prepare() const;
    void prepareUsage() const;
    double preparedLearningScore(const UsageRecord* record, const SearchQuery& query) const;
    void invalidate();
    double learningScoreAt(const QString& candidateID, const QString& query, const QDateTime& now) const;
    // A matching application or website: its final score and its place among the prepared ones.
    struct Hit {
        double score = 0;
        std::size_t prepared = 0;
    };
    std::vector<Hit> applicationHits(const SearchQuery& query, bool skipSuppressed) const;
    std::vector<Hit> websiteHits(const SearchQuery& query) const;
    SearchCandidate applicationCandidate(const Hit& hit) const;
    SearchCandidate websiteCandidate(const Hit& hit) const;
    QList<SearchCandidate> emptyLauncherCandidates(const SearchQuery& query) const;
    QList<SearchCandidate> pinnedFileCandidates() const;
    std::optional<RegisteredApplicationAlias> registration(const IndexedApplication& application) const;
    const QList<RegisteredWebsite>& websites() const;
    SearchCandidate applicationRow(const IndexedApplication& application) const;
    SearchCandidate websiteRow(const RegisteredWebsite& website, const QUrl& url) const;
    static SearchCandidate fileRow(const QString& path, CandidateKind kind, double score);

    AppSettings& m_settings;
    UsageStore& m_usageStore;
    QPointer<WorkflowStore> m_workflowStore;
    QPointer<QuickCommandStore> m_quickCommandStore;
    QPointer<WebsiteStore> m_websiteStore;
    QPointer<ApplicationAliasStore> m_applicationAliasStore;
    QPointer<CallWordStore> m_callWordStore;
    Clock m_clock;
    std::vector<std::shared_ptr<CandidateSource>> m_sources;
    mutable quint64 m_generation = 0;
    QList<IndexedApplication> m_applications;
    ApplicationScanner m_scanner;

    mutable bool m_prepared = false;
    mutable bool m_usagePrepared = false;
    mutable QHash<QString, std::size_t> m_slotByID;
    mutable std::vector<PreparedApplication> m_preparedApplications;
    mutable std::vector<ApplicationFilter> m_applicationFilters; // one per prepared application
    mutable std::vector<char16_t> m_keyTexts;
    mutable std::vector<PreparedWebsite> m_preparedWebsites;
};
