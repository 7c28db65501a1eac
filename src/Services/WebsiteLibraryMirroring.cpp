#include "Services/WebsiteLibraryMirroring.h"

#include "Platform/BackgroundPriority.h"
#include "Platform/FreedMemory.h"
#include "Services/ShortcutLibraryMirror.h"
#include "Services/WebsiteStore.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

void mirrorWebsitesIntoLibrary(const std::shared_ptr<ShortcutLibraryFile>& library,
                               const QList<RegisteredWebsite>& websites, const WebsiteIconLookup& icons,
                               const ShortcutLibraryMirror::RemovedSites& removedOnly)
{
    ShortcutLibraryMirror(library).mirror(
        websites, [&icons](const RegisteredWebsite& site) { return icons.resolvedIconURL(site); },
        removedOnly);
}

} // namespace

WebsiteLibraryMirroring::WebsiteLibraryMirroring(WebsiteStore& store, QString dataFolder, Clock clock,
                                                 QObject* parent)
    : QObject(parent), m_store(&store), m_dataFolder(std::move(dataFolder)), m_clock(std::move(clock))
{
    connect(&m_running, &QFutureWatcher<void>::finished, this, &WebsiteLibraryMirroring::runFinished);
    connect(&store, &WebsiteStore::websitesLoaded, this, [this] {
        if (m_waiting && !m_running.isRunning()) {
            start();
        }
    });
    connect(&store, &WebsiteStore::websitesChanged, this, &WebsiteLibraryMirroring::noteRemovals);
}

WebsiteLibraryMirroring::~WebsiteLibraryMirroring()
{
    m_running.waitForFinished();
    m_worker.stop();
    if (m_waiting && m_store && !m_store->listStandsIn()) {
        mirrorWebsitesIntoLibrary(ShortcutLibraryFile::open(m_dataFolder, m_clock), m_store->websites(),
                                  m_store->iconLookup(), removable());
    }
}

void WebsiteLibraryMirroring::noteRemovals()
{
    const std::optional<WebsiteListChange::Sites>& sites = m_store->lastChange().sites;
    if (!sites) {
        return; // a list replaced whole: no site in it was taken out by the user one by one
    }
    for (const RegisteredWebsite& website : sites->removed) {
        m_removed.insert(website.id);
    }
    for (const RegisteredWebsite& website : sites->added) {
        m_removed.remove(website.id);
    }
}

ShortcutLibraryMirror::RemovedSites WebsiteLibraryMirroring::removable() const
{
    return m_store->listMayLackSites() ? ShortcutLibraryMirror::RemovedSites(m_removed) : std::nullopt;
}

void WebsiteLibraryMirroring::request()
{
    // Sites still being read are mirrored once they are in: asking for them now would hold the
    // window until then.
    if (m_running.isRunning() || (m_store && !m_store->isLoaded())) {
        m_waiting = true;
        return;
    }
    start();
}

void WebsiteLibraryMirroring::start()
{
    m_waiting = false;
    if (!m_store) {
        return;
    }
    if (m_store->listStandsIn()) {
        // The built-in sites stand in for a websites file that could not be read: mirrored, they
        // would take the place of the user's own sites' profiles and the shortcuts recorded there.
        QMetaObject::invokeMethod(this, &WebsiteLibraryMirroring::idle, Qt::QueuedConnection);
        return;
    }
    m_running.setFuture(
        QtConcurrent::run(m_worker.pool(), [library = ShortcutLibraryFile::open(m_dataFolder, m_clock),
                                            websites = m_store->websites(), icons = m_store->iconLookup(),
                                            removedOnly = removable()] {
            BackgroundPriority::lowerCurrentThread();
            mirrorWebsitesIntoLibrary(library, websites, icons, removedOnly);
            // The library read and written whole is freed here, on a thread whose heap keeps it.
            FreedMemory::giveBackSoon();
        }));
}

void WebsiteLibraryMirroring::runFinished()
{
    if (m_waiting) {
        start();
        return;
    }
    emit idle();
}
