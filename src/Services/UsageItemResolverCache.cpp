/*
 * Builds a usage item resolver on demand and keeps it until something behind it changes. The
 * stores' signals drop it at once, while a new application list is noticed only when resolver() is
 * next called and compares it with the one last used. Callers get a copy, so one they already hold
 * keeps its old names until they ask again.
 */
#include "Services/UsageItemResolverCache.h"

#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

UsageItemResolverCache::UsageItemResolverCache(Sources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources))
{
    // The resolver goes before the signal, so a slot that asks for one right away gets a new one.
    const auto forget = [this] {
        m_resolver.reset();
        emit sourcesChanged();
    };
    if (m_sources.websites) {
        connect(m_sources.websites, &WebsiteStore::websitesChanged, this, forget);
        connect(m_sources.websites, &WebsiteStore::websitesLoaded, this, forget);
    }
    if (m_sources.workflows) {
        connect(m_sources.workflows, &WorkflowStore::workflowsChanged, this, forget);
    }
}

UsageItemResolver UsageItemResolverCache::resolver() const
{
    // With an index lookup this list stays empty, so the comparison below finds no difference and
    // only the stores' signals cause a rebuild.
    const QList<IndexedApplication> applications =
        m_sources.applications && !m_sources.applicationByIdentifier ? m_sources.applications()
                                                                     : QList<IndexedApplication>();
    // A list with other data is another scan of the index, even of the same length.
    if (m_resolver && (applications.constData() != m_tabledApplications.constData() ||
                       applications.size() != m_tabledApplications.size())) {
        m_resolver.reset();
    }
    if (!m_resolver) {
        WebsiteStore* websites = m_sources.websites;
        // A resolver built before the sites are in has none of them; websitesLoaded drops it, so
        // the next call includes them.
        m_resolver.emplace(
            // Sites still being read are resolved once they are in (asking would wait for them).
            applications,
            websites && websites->isLoaded() ? websites->websites() : QList<RegisteredWebsite>(),
            [websites](const RegisteredWebsite& website) -> std::optional<QUrl> {
                return websites ? websites->resolvedIconURL(website) : std::nullopt;
            },
            m_sources.workflows ? m_sources.workflows->workflows() : QList<WorkflowDefinition>(),
            m_sources.applicationByIdentifier ? m_sources.applicationByIdentifier
                                              : m_sources.lookupApplication);
        // Holding the list also keeps its data allocated, so a different later list cannot turn up
        // at the same address and pass for this one.
        m_tabledApplications = applications;
    }
    if (m_sources.installedApplications) {
        // The scan's lookup is set on a copy, so its result serves this caller only and the kept
        // resolver never holds on to an old scan.
        UsageItemResolver resolver = *m_resolver;
        resolver.setApplicationLookup(UsageItemResolver::lookupFromOneScan(m_sources.installedApplications));
        return resolver;
    }
    return *m_resolver;
}
