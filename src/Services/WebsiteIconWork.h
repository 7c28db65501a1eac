#pragma once

#include "Core/OwnedThreadPool.h"
#include "Models/RegisteredWebsite.h"
#include "Services/WebsiteIconFetcher.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class WebsiteIconLookup;
class WebsiteStore;

// The website icon fetches that the settings page starts, kept for the life of the program so that
// rebuilding the page (another page, the other language) never loses one under way. One site is
// fetched at a time per request; a site is never fetched twice at once. Every written icon file
// ends up referred to by a website or an editor, or is deleted again. Main thread; the blocking
// fetches run on this object's own worker threads, which it stops and waits for when it goes.
class WebsiteIconWork : public QObject {
    Q_OBJECT

public:
    // Up to this many sites being fetched, a site is found by a walk over the list, not a look-up.
    static constexpr qsizetype kFewSites = 16;

    // Blocking; runs on a worker thread.
    // Takes a site's address as the user wrote it.
    using Fetch = std::function<WebsiteIconFetcher::Result(const QString&)>;
    // Called on the main thread after a run stored an icon in a website, so that its mirror follows.
    using Stored = std::function<void()>;
    // The page that shows an editor: takes a fetched icon file for the site it edits (true), or
    // refuses it because it shows another site by now (false).
    using DraftTaker = std::function<bool(const QUuid& id, const QString& filename)>;

    // `stopFetches`, when given, is the flag the fetch reads to give up early: it is raised when
    // this object goes, so that going waits for no network time-out.
    WebsiteIconWork(WebsiteStore& store, Fetch fetch, Stored stored = {},
                    std::shared_ptr<std::atomic_bool> stopFetches = {}, QObject* parent = nullptr);
    ~WebsiteIconWork() override;

    bool isFetching(const QUuid& id) const { return m_fetching.contains(id); }
    bool isFetchingMissingIcons() const { return m_announcedRuns > 0; }

    // The editor now showing; the taker is dropped with `page`.
    void setDraftTaker(QObject* page, DraftTaker taker);

    // Fetches the edited site's icon for its editor; a failure is told in `language`. False when the
    // address is unusable or the site is already being fetched.
    bool fetchDraftIcon(const QUuid& id, const QString& address,
                        AppLanguage language = AppLanguage::japanese);
    // Fetches, one after another, icons for the listed sites that are registered, have an address
    // and show no icon (their own file is missing too), storing each in the store at once. False
    // when no listed site qualifies.
    bool fetchMissingIcons(const QList<QUuid>& ids, bool announces);
    // The same for a list of any length: the sites are looked over on a worker thread and the run
    // starts once that is done (missingIconsFinished follows only when a site qualified).
    void fetchMissingIconsInBackground(const QList<QUuid>& ids, bool announces);

    // The listed sites that a run would fetch now.
    QList<QUuid> sitesMissingIcons(const QList<QUuid>& ids) const;
    // The same over `websites` and `icons` as of one moment, with `fetching` under way; each site
    // is found in one look-up, so a list of tens of thousands costs a moment, not minutes.
    static QList<QUuid> sitesMissingIcons(const QList<QUuid>& ids, const QList<RegisteredWebsite>& websites,
                                          const WebsiteIconLookup& icons, const QSet<QUuid>& fetching);

signals:
    void fetchingChanged();
    // The single fetch failed; the page shows it when it still edits that site.
    void draftIconFailed(const QUuid& id, const QString& message);
    // A run stored a site's icon.
    void missingIconStored(const QUuid& id, const QString& filename);
    // A run ended, having stored `count` icons. `sitesLeft`: some of its sites are still registered;
    // none are when every one was removed meanwhile, or when the whole list was replaced (the
    // built-in sites restored, whatever ids they carry), and the run then has nothing to tell about.
    void missingIconsFinished(int count, bool announced, bool sitesLeft);

private:
    struct Run {
        QList<QUuid> sites; // all of them, to tell at the end whether any is still registered
        std::deque<QUuid> ids;
        bool announces = false;
        int count = 0;
        quint64 replacements = 0; // the store's list replacements when the run started
    };
    bool startRun(const QList<QUuid>& kept, bool announces);
    void fetchInBackground(const QString& address,
                           std::function<void(const WebsiteIconFetcher::Result&)> done);
    void continueRun(std::shared_ptr<Run> run);
    void finishSite(const QUuid& id);
    // Whether the store's whole list was replaced since the run started.
    bool overtaken(const Run& run) const;
    // Whether any of `ids` is registered now: one walk over the list.
    bool anyRegistered(const QList<QUuid>& ids) const;
    // The registered site with that id (the first one listed). While many sites are being fetched
    // (a run over the sites of a long import asks for each of them) it is found in one look-up.
    std::optional<RegisteredWebsite> registered(const QUuid& id);
    // Deletes an icon file written here that nothing took.
    void discard(const QString& filename) const;

    WebsiteStore& m_store;
    Fetch m_fetch;
    Stored m_stored;
    QPointer<QObject> m_takerOwner;
    DraftTaker m_taker;
    QSet<QUuid> m_fetching;
    // Each site's place in the store's list, and the list it was made for (its revision, elements
    // and length): made again only once that list changed.
    QHash<QUuid, qsizetype> m_places;
    quint64 m_placesRevision = 0;
    const RegisteredWebsite* m_placesElements = nullptr;
    qsizetype m_placesLength = -1;
    int m_announcedRuns = 0;
    // How often the store's whole list was replaced: a run that a replacement overtook stops.
    quint64 m_replacements = 0;
    std::shared_ptr<std::atomic_bool> m_stopFetches;
    // The fetches wait on the network, not on a core: a few side by side even on one core, so
    // that an editor's fetch never waits for a run's. Last: goes first, before anything its jobs'
    // answers use.
    OwnedThreadPool m_worker{4};
};
