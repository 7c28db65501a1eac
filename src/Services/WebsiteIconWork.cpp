/*
 * Runs icon fetches on worker threads and handles their results on the main thread, both for an
 * editor's single site and for runs over many sites. The two paths share fetchInBackground and
 * m_fetching, the set of sites taken up; an id put into that set has to reach finishSite, or its
 * site could not be fetched again. A run drives itself: each answer stores or discards its file,
 * releases the site and calls continueRun for the next one.
 */
#include "Services/WebsiteIconWork.h"

#include "Core/Identifiers.h"
#include "Platform/DataWriteGate.h"
#include "Services/WebsiteStore.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

QString iconIdentifier(const QUuid& id)
{
    return QStringLiteral("website-") + Identifiers::lowerUuid(id);
}

QString failureText(const WebsiteIconFetcher::Result& result, AppLanguage language)
{
    if (const auto* error = std::get_if<WebsiteIconFetchError>(&result)) {
        return description(*error, language);
    }
    if (const auto* error = std::get_if<WebsiteStoreError>(&result)) {
        return description(*error, language);
    }
    return {};
}

} // namespace

WebsiteIconWork::WebsiteIconWork(WebsiteStore& store, Fetch fetch, Stored stored,
                                 std::shared_ptr<std::atomic_bool> stopFetches, QObject* parent)
    : QObject(parent), m_store(store), m_fetch(std::move(fetch)), m_stored(std::move(stored)),
      m_stopFetches(std::move(stopFetches))
{
    // A counter rather than a flag, so that runs started at different times can each compare it
    // with the value they noted.
    connect(&m_store, &WebsiteStore::websitesReplaced, this, [this] { ++m_replacements; });
}

WebsiteIconWork::~WebsiteIconWork()
{
    // A fetch under way ends at its next look at the flag rather than at its time-out; what it
    // wrote nowhere is lost with it, as at any quit during a fetch.
    if (m_stopFetches) {
        m_stopFetches->store(true);
    }
    // Must follow the flag: stopping waits for the jobs under way, which can end early only once
    // it is raised.
    m_worker.stop();
}

void WebsiteIconWork::setDraftTaker(QObject* page, DraftTaker taker)
{
    // The QPointer becomes null when the page is destroyed, which keeps fetchDraftIcon from
    // calling a taker whose page is gone.
    m_takerOwner = page;
    m_taker = std::move(taker);
}

void WebsiteIconWork::fetchInBackground(const QString& address,
                                        std::function<void(const WebsiteIconFetcher::Result&)> done)
{
    auto* watcher = new QFutureWatcher<WebsiteIconFetcher::Result>(this);
    // Connected before the future is set, so that a job finishing at once is still reported. The
    // watcher belongs to the main thread, and so `done` runs there.
    connect(watcher, &QFutureWatcher<WebsiteIconFetcher::Result>::finished, this,
            [watcher, done = std::move(done)] {
                // Deletion is deferred because this lambda is running inside the watcher's own
                // signal and still reads its result.
                watcher->deleteLater();
                done(watcher->result());
            });
    // The job takes copies of the fetch and the address, so it does not read this object from a
    // worker thread.
    watcher->setFuture(
        QtConcurrent::run(m_worker.pool(), [fetch = m_fetch, address] { return fetch(address); }));
}

bool WebsiteIconWork::fetchDraftIcon(const QUuid& id, const QString& address, AppLanguage language)
{
    // The parsed URL serves only to turn away unusable input; the fetch is given the text as
    // written.
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty() || m_fetching.contains(id)) {
        return false;
    }
    m_fetching.insert(id);
    emit fetchingChanged();
    fetchInBackground(address, [this, id, language](const WebsiteIconFetcher::Result& result) {
        const auto* png = std::get_if<QByteArray>(&result);
        QString failure = png ? QString() : failureText(result, language);
        if (png) {
            const auto saved = m_store.saveIcon(*png, iconIdentifier(id));
            if (const auto* filename = std::get_if<QString>(&saved)) {
                // A destroyed page, an unset taker and a refusal all count as not taken, and the
                // saved file is then deleted.
                const bool taken = m_takerOwner && m_taker && m_taker(id, *filename);
                if (!taken) {
                    discard(*filename);
                }
            } else {
                failure = description(std::get<WebsiteStoreFailure>(saved), language);
            }
        }
        // Told before finishSite, so isFetching still answers true for this site while listeners
        // handle the failure.
        if (!failure.isEmpty()) {
            emit draftIconFailed(id, failure);
        }
        finishSite(id);
    });
    return true;
}

QList<QUuid> WebsiteIconWork::sitesMissingIcons(const QList<QUuid>& ids) const
{
    return sitesMissingIcons(ids, m_store.websites(), m_store.iconLookup(), m_fetching);
}

QList<QUuid> WebsiteIconWork::sitesMissingIcons(const QList<QUuid>& ids,
                                                const QList<RegisteredWebsite>& websites,
                                                const WebsiteIconLookup& icons, const QSet<QUuid>& fetching)
{
    // Only the sites asked for are looked up: a save asks for one of tens of thousands.
    QHash<QUuid, const RegisteredWebsite*> byID;
    byID.reserve(ids.size());
    for (const QUuid& id : ids) {
        // Null marks an id as wanted but not yet found; the walk below fills in the website.
        byID.insert(id, nullptr);
    }
    for (const RegisteredWebsite& website : websites) {
        const auto wanted = byID.find(website.id);
        if (wanted != byID.end() && !*wanted) { // a repeated id: the first one, as registered() finds it
            *wanted = &website;
        }
    }
    QList<QUuid> kept;
    QSet<QUuid> seen;
    // Walking `ids` rather than the websites keeps the order asked for, and `seen` drops repeats:
    // A, B, A gives A, B.
    for (const QUuid& id : ids) {
        const RegisteredWebsite* website = byID.value(id);
        if (website && !seen.contains(id) && !fetching.contains(id) && website->normalizedURL() &&
            !icons.resolvedIconURL(*website)) {
            seen.insert(id);
            kept.append(id);
        }
    }
    return kept;
}

bool WebsiteIconWork::fetchMissingIcons(const QList<QUuid>& ids, bool announces)
{
    return startRun(sitesMissingIcons(ids), announces);
}

void WebsiteIconWork::fetchMissingIconsInBackground(const QList<QUuid>& ids, bool announces)
{
    auto* watcher = new QFutureWatcher<QList<QUuid>>(this);
    connect(watcher, &QFutureWatcher<QList<QUuid>>::finished, this, [this, watcher, announces] {
        watcher->deleteLater();
        // Sites a run took up meanwhile stay with it.
        QList<QUuid> kept = watcher->result();
        kept.removeIf([this](const QUuid& id) { return m_fetching.contains(id); });
        startRun(kept, announces);
    });
    // The copies are captured here on the main thread, so the worker looks at one moment's list
    // while the store may go on changing.
    watcher->setFuture(
        QtConcurrent::run(m_worker.pool(), [ids, websites = m_store.websites(), icons = m_store.iconLookup(),
                                            fetching = m_fetching] {
            return sitesMissingIcons(ids, websites, icons, fetching);
        }));
}

bool WebsiteIconWork::startRun(const QList<QUuid>& kept, bool announces)
{
    if (kept.isEmpty()) {
        return false;
    }
    // Held from here on by the callback of the fetch under way, so the run lives exactly as long
    // as it has an answer to wait for.
    auto run = std::make_shared<Run>();
    run->sites = kept;
    run->ids.assign(kept.cbegin(), kept.cend());
    run->announces = announces;
    run->replacements = m_replacements;
    if (announces) {
        ++m_announcedRuns;
    }
    // All sites are marked now, not when their turn comes, so that neither an editor nor another
    // run takes one up while it waits.
    for (const QUuid& id : kept) {
        m_fetching.insert(id);
    }
    emit fetchingChanged();
    continueRun(run);
    return true;
}

// Starts at most one fetch and returns; its answer calls this method again from the event loop.
// The closing part is reached only when no ids are left.
void WebsiteIconWork::continueRun(std::shared_ptr<Run> run)
{
    // The sites it was asked for went with the list they were in, even where the new list reuses
    // their ids: nothing more is fetched for them, nor kept.
    if (overtaken(*run)) {
        // Waiting sites are released too, and the emptied queue leads straight to the closing
        // part, so the end of the run is still announced.
        for (const QUuid& id : run->ids) {
            finishSite(id);
        }
        run->ids.clear();
    }
    while (!run->ids.empty()) {
        const QUuid id = run->ids.front();
        run->ids.pop_front();
        // Looked up at its turn, since the site may have been removed or given another address
        // while it waited.
        const auto website = registered(id);
        if (!website || !website->normalizedURL()) {
            finishSite(id);
            continue;
        }
        fetchInBackground(
            website->urlString.trimmed(), [this, run, id](const WebsiteIconFetcher::Result& result) {
                const auto* png = std::get_if<QByteArray>(&result);
                // Asked again because the list may have been replaced during the download; in that
                // case no file is written at all.
                if (png && !overtaken(*run)) {
                    const auto saved = m_store.saveIcon(*png, iconIdentifier(id));
                    if (const auto* filename = std::get_if<QString>(&saved)) {
                        // Read afresh, not kept from before the fetch: the whole record is handed
                        // to the store, and an older copy could undo edits made meanwhile.
                        auto website = registered(id);
                        // A site that got a picture of its own meanwhile keeps it; a name whose file
                        // is gone is no picture, so that site takes the fetched one.
                        const bool hasOwnIcon = website && m_store.storedIconURL(website->iconFilename);
                        bool stored = false;
                        if (website && !hasOwnIcon) {
                            website->iconFilename = *filename;
                            // Any answer from the upsert that tests true counts as not stored, and
                            // the file is then discarded below.
                            stored = !m_store.upsertInBackground(*website);
                        }
                        if (stored) {
                            ++run->count;
                            if (m_stored) {
                                m_stored();
                            }
                            emit missingIconStored(id, *filename);
                        } else {
                            discard(*filename);
                        }
                    }
                }
                // The site is released first, so that after the last one missingIconsFinished goes
                // out with none of this run's sites still marked.
                finishSite(id);
                continueRun(run);
            });
        return;
    }
    // The places are made for a run's sites: none are kept between runs.
    m_places = {};
    // No list has length -1, so registered() cannot mistake the emptied places for current ones.
    m_placesLength = -1;
    // Lowered before the signals, so listeners that ask isFetchingMissingIcons no longer count
    // this run.
    if (run->announces) {
        --m_announcedRuns;
    }
    emit missingIconsFinished(run->count, run->announces, !overtaken(*run) && anyRegistered(run->sites));
    emit fetchingChanged();
}

bool WebsiteIconWork::overtaken(const Run& run) const
{
    return run.replacements != m_replacements;
}

bool WebsiteIconWork::anyRegistered(const QList<QUuid>& ids) const
{
    const QSet<QUuid> wanted(ids.cbegin(), ids.cend());
    const QList<RegisteredWebsite>& websites = m_store.websites();
    return std::any_of(websites.cbegin(), websites.cend(),
                       [&wanted](const RegisteredWebsite& website) { return wanted.contains(website.id); });
}

std::optional<RegisteredWebsite> WebsiteIconWork::registered(const QUuid& id)
{
    const QList<RegisteredWebsite>& websites = m_store.websites();
    const bool placesCurrent = m_placesRevision == m_store.revision() &&
                               m_placesElements == websites.constData() && m_placesLength == websites.size();
    // The number of sites under way stands for the look-ups still to come. With 17 the places are
    // built; once one site finishes, 16 remain, and a list that has changed since is walked
    // instead.
    if (!placesCurrent && m_fetching.size() <= kFewSites) {
        // A few sites to find (a save asks for one): a walk over the list costs less than building
        // places for every site, each time the list changes.
        const auto found = std::find_if(websites.cbegin(), websites.cend(),
                                        [&id](const RegisteredWebsite& website) { return website.id == id; });
        return found == websites.cend() ? std::nullopt : std::optional<RegisteredWebsite>(*found);
    }
    if (!placesCurrent) {
        m_places.clear();
        m_places.reserve(websites.size());
        // From the end, so that an id listed twice keeps its first place.
        for (qsizetype i = websites.size() - 1; i >= 0; --i) {
            m_places.insert(websites.at(i).id, i);
        }
        m_placesRevision = m_store.revision();
        m_placesElements = websites.constData();
        m_placesLength = websites.size();
    }
    const auto found = m_places.constFind(id);
    if (found == m_places.constEnd()) {
        return std::nullopt;
    }
    // The places were checked against this list or just rebuilt from it, so the index is in range.
    return websites.at(*found);
}

void WebsiteIconWork::finishSite(const QUuid& id)
{
    m_fetching.remove(id);
    emit fetchingChanged();
}

void WebsiteIconWork::discard(const QString& filename) const
{
    const QString path = QDir(m_store.iconsDirectory()).filePath(filename);
    // Both conditions come before the removal: a plain name keeps the path inside the icons
    // directory, and the gate has to admit the write.
    if (WebsiteStore::isPlainFileName(filename) && DataWriteGate::shared().admit(path)) {
        QFile::remove(path);
    }
}
