#pragma once

#include "Core/CandidateSource.h"
#include "Core/ContainedAliasIndex.h"
#include "Core/OwnedThreadPool.h"
#include "Core/SearchKey.h"
#include "Core/SearchNameKeys.h"
#include "Models/RegisteredWebsite.h"
#include "Services/WebsiteStore.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

class AppSettings;
class UsageStore;
class WebsiteStore;
struct UsageRecord;

// The registered websites as launcher rows; websites whose address cannot be opened give no row. No
// store, no rows. After a change of the store only the sites that changed are keyed again: keying
// tens of thousands of sites anew would hold the panel's showing for half a second. The list read
// at start is keyed on a worker; until its rows are in, the source has none and says it is pending.
class WebsiteCandidateSource : public QObject, public ScoredCandidateSource {
    Q_OBJECT

public:
    WebsiteCandidateSource(AppSettings& settings, UsageStore& usageStore, WebsiteStore* websiteStore,
                           QObject* parent = nullptr);

    void hits(const SearchQuery& query, std::vector<Hit>& out) override;
    quint64 revision() const override { return m_revision; }
    std::size_t rowCount() const override { return m_prepared.size(); }
    const QString& identifier(std::size_t row) const override { return m_prepared[row]->candidateID; }
    const QString& title(std::size_t row) const override;
    SearchCandidate candidate(const Hit& hit) const override;

    QList<SearchCandidate> taggedCandidates(const QString& tagKey) override;
    QList<QStringList> tagLists() override;
    std::optional<SearchCandidate> rowWithIdentifier(const QString& identifier,
                                                     const QString& query) override;

    // How many times a site has been keyed since the source was made.
    quint64 keyedSites() const { return m_keyedSites; }
    // Whether the store's sites are still being read or keyed: until then no site gives a row.
    bool isPending() const;

signals:
    // The rows of the sites read at start are in (isPending() is false from now on).
    void rowsArrived();

private:
    struct PreparedWebsite {
        QString candidateID;
        QUrl url;
        QString searchableText;
        SearchKey textKey;
        std::vector<ContainedAliasIndex::AliasID> aliasIDs; // in m_aliasIndex
        QStringList tagKeys;
        SearchNameKeys nameKeys;
        std::optional<QUrl> iconURL;
        const UsageRecord* usage = nullptr;
        RegisteredWebsite site; // as keyed
    };
    // The rows of a whole list, keyed on a worker.
    struct KeyedList {
        quint64 storeRevision = 0;
        std::vector<std::unique_ptr<PreparedWebsite>> rows;
        QHash<QUuid, RegisteredWebsite> unopenable;
        ContainedAliasIndex aliasIndex;
    };
    void prepare();
    // The row of a site keyed afresh, or none when its address cannot be opened; its aliases go
    // into `aliasIndex`. Safe on any thread.
    static std::unique_ptr<PreparedWebsite>
    keyedSite(const RegisteredWebsite& site, ContainedAliasIndex& aliasIndex, const WebsiteIconLookup& icons);
    std::unique_ptr<PreparedWebsite> keyed(const RegisteredWebsite& site);
    // Keys the list just read on the worker.
    void keyLoadedList();
    void takeKeyedList(const std::shared_ptr<KeyedList>& keyed);
    // Follows the store's latest change when the rows are those of the list just before it, keying
    // only the sites it added; false (nothing changed) when it cannot be followed here.
    bool followChange(const WebsiteListChange::Sites& change);
    void websitesChanged();
    // Finds each row by its site's id, unless an id is listed twice.
    void indexRows();
    void prepareUsage();
    void invalidate() { m_isPrepared = false; }
    // Every site keyed again at the next use: what no site's own fields show has changed.
    void invalidateAll()
    {
        m_isPrepared = false;
        m_prepared.clear();
        m_unopenable.clear();
        m_takenOut.clear();
        m_rowOfID.clear();
        m_preparedRevision.reset();
        m_aliasIndex.clear();
    }
    const QList<RegisteredWebsite>& websites() const;
    SearchCandidate row(const RegisteredWebsite& website, const QUrl& url) const;

    AppSettings& m_settings;
    UsageStore& m_usageStore;
    QPointer<WebsiteStore> m_websiteStore;
    bool m_isPrepared = false;
    bool m_usagePrepared = false;
    quint64 m_revision = 0;
    // Each row in a place of its own: a change of one site among tens of thousands moves pointers,
    // not the rows' keys.
    std::vector<std::unique_ptr<PreparedWebsite>> m_prepared;
    // The sites last seen whose address cannot be opened, so that they are not parsed again.
    QHash<QUuid, RegisteredWebsite> m_unopenable;
    quint64 m_keyedSites = 0;
    // The store's revision the rows were prepared for or followed to.
    std::optional<quint64> m_preparedRevision;
    // Each prepared row by its site's id; unused when m_idsRepeat (a list with an id twice).
    QHash<QUuid, PreparedWebsite*> m_rowOfID;
    bool m_idsRepeat = false;
    // Rows of sites the latest followed changes took out, aliases still in the index: a site taken
    // out and put back (moved to the end) keeps its keys. A few at most.
    std::vector<std::unique_ptr<PreparedWebsite>> m_takenOut;
    // Drops the rows taken out (and their aliases).
    void forgetTakenOut();
    // The longest tag key and the longest text key of the prepared sites, in units.
    qsizetype m_longestTagKey = 0;
    qsizetype m_longestTextKey = 0;
    void noteKeyLengths(const PreparedWebsite& row);
    // The rows holding an alias the last match found, in order.
    const std::vector<std::size_t>& rowsHoldingFoundAliases();
    // Every row's aliases as (alias, row), in order, made for the rows of m_aliasRowsRevision.
    std::vector<std::pair<ContainedAliasIndex::AliasID, std::size_t>> m_aliasRows;
    std::optional<quint64> m_aliasRowsRevision;
    std::vector<std::size_t> m_foundRows;
    // The aliases of the prepared sites, each site's in as long as its row: a query is walked
    // once for all of them, not once for each.
    ContainedAliasIndex m_aliasIndex;
    bool m_keying = false;
    // The list read at start is still to be keyed on the worker (websitesLoaded not heard yet).
    bool m_listComing = false;
    // Last: it goes (waiting for the keying under way) first.
    OwnedThreadPool m_worker{1};
};
