#include "Services/WebsiteLibraryMirroring.h"

#include "Services/ShortcutLibraryMirror.h"
#include "Services/WebsiteStore.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

void mirrorWebsitesIntoLibrary(const QString& dataFolder, const Clock& clock,
                               const QList<RegisteredWebsite>& websites, const WebsiteIconLookup& icons)
{
    ShortcutLibraryMirror(dataFolder, clock).mirror(websites, [&icons](const RegisteredWebsite& site) {
        return icons.resolvedIconURL(site);
    });
}

} // namespace

WebsiteLibraryMirroring::WebsiteLibraryMirroring(WebsiteStore& store, QString dataFolder, Clock clock,
                                                 QObject* parent)
    : QObject(parent), m_store(&store), m_dataFolder(std::move(dataFolder)), m_clock(std::move(clock))
{
    connect(&m_running, &QFutureWatcher<void>::finished, this, &WebsiteLibraryMirroring::runFinished);
}

WebsiteLibraryMirroring::~WebsiteLibraryMirroring()
{
    m_running.waitForFinished();
    if (m_waiting && m_store) {
        mirrorWebsitesIntoLibrary(m_dataFolder, m_clock, m_store->websites(), m_store->iconLookup());
    }
}

void WebsiteLibraryMirroring::request()
{
    if (m_running.isRunning()) {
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
    m_running.setFuture(QtConcurrent::run(
        [folder = m_dataFolder, clock = m_clock, websites = m_store->websites(),
         icons = m_store->iconLookup()] { mirrorWebsitesIntoLibrary(folder, clock, websites, icons); }));
}

void WebsiteLibraryMirroring::runFinished()
{
    if (m_waiting) {
        start();
        return;
    }
    emit idle();
}
