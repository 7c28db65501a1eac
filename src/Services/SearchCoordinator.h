#pragma once

#include "Core/CallWordPolicy.h"
#include "Core/Clock.h"
#include "Core/IndexedApplication.h"
#include "Core/SearchKey.h"
#include "Core/SearchNameKeys.h"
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

#include <functional>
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

// The sources of typed-text candidates that live outside the coordinator. Each receives the query
// exactly as typed and answers in the order it wants its rows merged; an empty slot contributes
// nothing. They are asked in the order of the fields below, after the installed applications and
// before the registered websites.
struct LocalCandidateSources {
    using Source = std::function<QList<SearchCandidate>(const QString& query)>;

    // Asked only when the query starts with one of the user's call words.
    std::function<std::optional<SearchCandidate>(const CallWordMatch& match)> callWordCandidate;
    Source commandCandidates;  // the settings command and other fixed commands
    Source quitCandidates;     // rows that quit a running application; empty unless asked to quit
    Source workflowCandidates; // the user's commands
    Source intentCandidates;   // natural-language intents
    Source quickCommandCandidates;
};

// Turns the launcher's text into one ranked list of candidates: asks every source in a fixed
// order, drops rows that would duplicate a reminder, merges candidates by identifier, sorts them
// by the ranking order and keeps the first `resultLimit`. It also answers the empty-query list,
// the tag filter, the dock and the file candidates. Main thread only; it owns no data except the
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

    // The sources of the other kinds of rows; replaced whole.
    void setSources(LocalCandidateSources sources);
    const LocalCandidateSources& sources() const { return m_sources; }

    // The launcher's local results for the typed text (synchronous, every keystroke).
    QList<SearchCandidate> localCandidates(const QString& query) const;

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
    struct QueryContext;

    void prepare() const;
    void prepareUsage() const;
    double preparedLearningScore(const UsageRecord* record, const QueryContext& context) const;
    void invalidate();
    QueryContext context(const QString& query) const;
    double learningScoreAt(const QString& candidateID, const QString& query, const QDateTime& now) const;
    // A matching application or website: its final score and its place among the prepared ones.
    struct Hit {
        double score = 0;
        std::size_t prepared = 0;
    };
    std::vector<Hit> applicationHits(const QueryContext& context, bool skipSuppressed) const;
    std::vector<Hit> websiteHits(const QueryContext& context) const;
    SearchCandidate applicationCandidate(const Hit& hit) const;
    SearchCandidate websiteCandidate(const Hit& hit) const;
    QList<SearchCandidate> emptyLauncherCandidates(const QueryContext& context) const;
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
    LocalCandidateSources m_sources;
    QList<IndexedApplication> m_applications;
    ApplicationScanner m_scanner;

    mutable bool m_prepared = false;
    mutable bool m_usagePrepared = false;
    mutable QHash<QString, std::size_t> m_slotByID;
    mutable std::vector<PreparedApplication> m_preparedApplications;
    mutable std::vector<PreparedWebsite> m_preparedWebsites;
};
