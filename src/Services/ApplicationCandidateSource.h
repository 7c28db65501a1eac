#pragma once

#include "Core/CandidateSource.h"
#include "Core/ContainedAliasIndex.h"
#include "Core/IndexedApplication.h"
#include "Core/OwnedThreadPool.h"
#include "Core/SearchKey.h"
#include "Models/RegisteredApplicationAlias.h"
#include "Models/RegisteredWebsite.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class AppSettings;
class ApplicationAliasStore;
class UsageStore;
class WebsiteStore;
struct UsageRecord;

// The installed applications as launcher rows. Each name is keyed once when the list, the
// user's aliases and tags or the websites change (a website's aliases also find the application
// of the same name); a keystroke then walks small arrays front to back and scores only the names
// that can match.
class ApplicationCandidateSource : public QObject, public ScoredCandidateSource {
    Q_OBJECT

public:
    ApplicationCandidateSource(AppSettings& settings, UsageStore& usageStore,
                               ApplicationAliasStore* applicationAliasStore, WebsiteStore* websiteStore,
                               QList<IndexedApplication> applications, QObject* parent = nullptr);

    const QList<IndexedApplication>& applications() const { return m_applications; }
    void setApplications(QList<IndexedApplication> applications);
    // Whether the sites read at start are being filed for the same-name aliases (websitesFiled
    // says when they are).
    bool isFilingWebsites() const { return m_filingWebsites; }

    // Applications the user removed from the recommendations are left out of the empty query.
    void hits(const SearchQuery& query, std::vector<Hit>& out) override;
    quint64 revision() const override { return m_revision; }
    std::size_t rowCount() const override { return m_prepared.size(); }
    const QString& identifier(std::size_t row) const override { return m_prepared[row].candidateID; }
    const QString& title(std::size_t row) const override
    {
        return m_applications[m_prepared[row].index].name;
    }
    SearchCandidate candidate(const Hit& hit) const override;
    void prefetchCandidate(std::size_t row, bool deep) const override;

    QList<SearchCandidate> taggedCandidates(const QString& tagKey) override;
    QList<QStringList> tagLists() override;
    std::optional<SearchCandidate> rowWithIdentifier(const QString& identifier,
                                                     const QString& query) override;

signals:
    // The sites read at start are filed: applications score with their aliases from now on.
    void websitesFiled();

private:
    struct PreparedApplication {
        qsizetype index = 0; // into m_applications
        QString candidateID;
        QString searchableText;
        QList<SearchKey> aliasKeys;
        QList<SearchKey> websiteAliasKeys; // aliases of same-name websites
        // Both kinds of aliases, in m_aliasIndex.
        std::vector<ContainedAliasIndex::AliasID> aliasIDs;
        QStringList tags;
        QStringList tagKeys;
        // Its usage record, if any; looked up again after every change of the usage store's
        // records (it announces each one), so it never outlives the record.
        const UsageRecord* usage = nullptr;
    };
    // What the scoring walk reads of an application, in one record (two per cache line): where
    // its keyed text lies in m_keyTexts, with the starts of its words just before it (a plain text
    // has one code unit per character, as nearly every name: it is scored right there; any other
    // goes through its SearchKey), where its readings lie in m_readings (its romaji readings,
    // then its skeletons), and its usage record, if any (looked up again after every change of
    // the usage store's records, which it announces, so it never outlives the record).
    struct NameRecord {
        std::uint32_t textOffset = 0;
        std::uint32_t textLength = 0;
        std::uint16_t wordCount = 0; // word starts at m_keyTexts[textOffset - wordCount ...]
        bool plain = false;
        std::uint32_t readingFirst = 0;
        std::uint16_t romajiReadings = 0;
        std::uint16_t skeletons = 0;
        const UsageRecord* usage = nullptr;
    };
    static_assert(sizeof(NameRecord) <= 32, "two records to a cache line");

    // A name reading in m_readingTexts, with its length in characters counted once.
    struct Reading {
        std::uint32_t offset = 0;
        std::uint32_t size = 0; // code units
        std::uint32_t characters = 0;
    };
    void prepare();
    void prepareUsage();
    void addReadings(const SearchNameKeys& keys, NameRecord& record);
    std::optional<double> readingScore(const SearchQueryReading& query, std::size_t application) const;
    std::optional<double> plainTextScore(QStringView query, bool queryHasSeparator,
                                         std::size_t application) const;
    void invalidate() { m_isPrepared = false; }
    // The websites' aliases by their folded name, for the applications of the same name: only
    // the names of m_applicationFoldedNames.
    QHash<QString, QStringList> websiteAliasesByFoldedName() const;
    // Brings m_websitesByFoldedName up to the store's list: by the sites the store's last change
    // replaced, removed and added when it follows the list last seen, else over the whole list,
    // folding only the names it did not hold.
    void refreshWebsitesWithAliases();
    // Takes `site` out of m_websitesByFoldedName, or puts it in (in the place a site of the same id
    // left in this change, else at the end).
    void forgetWebsite(const RegisteredWebsite& site);
    void noteWebsite(const RegisteredWebsite& site, QString foldedName);
    void websitesChanged();
    std::optional<RegisteredApplicationAlias> registration(const IndexedApplication& application) const;
    static SearchCandidate row(const IndexedApplication& application);

    AppSettings& m_settings;
    UsageStore& m_usageStore;
    QPointer<ApplicationAliasStore> m_applicationAliasStore;
    QPointer<WebsiteStore> m_websiteStore;
    QList<IndexedApplication> m_applications;
    // The websites' aliases the prepared keys were made with, for the applications' names: a
    // website change that leaves them as they were (most do: any site but one named as an
    // application saved, added or deleted) keeps every key.
    std::optional<QHash<QString, QStringList>> m_websiteAliases;
    // The folded names of the applications, which m_websiteAliases holds the aliases of.
    QSet<QString> m_applicationFoldedNames;
    // The websites with aliases as last seen, by their folded name (each name folded once), in the
    // store's order: a change of the store folds and files the sites that changed, not every site.
    struct WebsiteWithAliases {
        QUuid id;
        QString name;
        QStringList aliases;
    };
    QHash<QString, QList<WebsiteWithAliases>> m_websitesByFoldedName;
    // The store's revision m_websitesByFoldedName was made for, when it was.
    std::optional<quint64> m_websitesRevision;
    // Where the sites the change being filed took out were: a replaced site keeps its place.
    using LeftPlaces = QHash<QUuid, std::pair<QString, qsizetype>>;
    LeftPlaces m_leftPlaces;
    // Puts `site` into `filed` under its folded name (folded here when null), in the place a site
    // of the same id left (`left`), else at the end. Safe on any thread.
    static void fileWebsite(QHash<QString, QList<WebsiteWithAliases>>& filed, const LeftPlaces& left,
                            const RegisteredWebsite& site, QString foldedName);
    // Files the sites of the list read at start on a worker, their names folded there, and takes
    // them in on the main thread.
    void fileLoadedWebsites();
    // The aliases of every prepared application, found in a query in one walk over it.
    ContainedAliasIndex m_aliasIndex;

    bool m_isPrepared = false;
    bool m_usagePrepared = false;
    quint64 m_revision = 0;
    std::vector<PreparedApplication> m_prepared;
    // What decides that an application cannot match a query, kept in arrays of its own, one entry
    // per application in their order, so that a keystroke reads only the few bytes per name its
    // query needs, front to back (a keystroke often comes after other work, with nothing of the
    // search left in the caches): the code units of its keyed text, then the openings of its
    // readings. Its keyed text lies in one shared buffer.
    std::vector<std::uint64_t> m_unitBits;
    // The openings of two and of three units of the romaji readings and of the skeletons.
    std::vector<std::uint64_t> m_romajiOpenings2;
    std::vector<std::uint64_t> m_romajiOpenings3;
    std::vector<std::uint64_t> m_skeletonOpenings2;
    std::vector<std::uint64_t> m_skeletonOpenings3;
    // The applications with aliases, same-name website aliases or tags, in ascending order.
    std::vector<std::uint32_t> m_withExtras;
    // The rows a keystroke's first walk keeps, kept for the next keystroke.
    std::vector<std::uint32_t> m_candidateScratch;
    // What the last keystroke asked for, and the names it could not rule out: every name whose
    // keyed text holds one of its texts in order, whose reading filters let it through, or that
    // has aliases or tags. A name that matches a longer query (each of its texts holding one of
    // these in order, its readings starting with these) is among them, so such a keystroke reads
    // only these names. Forgotten when the keys are made again.
    struct NarrowedQuery {
        bool valid = false;
        std::vector<QString> texts;
        std::optional<QString> romaji;
        std::optional<QString> skeleton;
        std::vector<std::uint32_t> rows; // ascending

        // Whether every name that matches `query` is among `rows`.
        bool holdsEveryMatchOf(const SearchQuery& query) const;
    };
    NarrowedQuery m_lastQuery;
    std::vector<std::uint32_t> m_rowsScratch;
    // The keyed texts side by side (not inside the prepared applications), for the scorer.
    std::vector<SearchKey> m_textKeys;
    std::vector<NameRecord> m_records; // one per prepared application
    std::vector<char16_t> m_keyTexts;
    // Every application's readings laid out in one buffer, in the order of the applications, so
    // that scoring a reading reads neither the application nor its lists.
    std::vector<Reading> m_readings;
    std::vector<char16_t> m_readingTexts;
    bool m_filingWebsites = false;
    // Last: it goes (waiting for the filing under way) first.
    OwnedThreadPool m_worker{1};
};
