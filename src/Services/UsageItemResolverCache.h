#pragma once

#include "Core/UsageItemResolver.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class WebsiteStore;
class WorkflowStore;

// The resolver of a page or of the launcher's dock that names usage items, made once per change of
// the lists behind it rather than at each drawing or presentation: the applications and the
// websites may number tens of thousands, the commands hundreds. The websites' and commands' tables are made
// again when their stores say they changed. Applications are named by the index's own lookup when there is
// one (its table is made once per scan and shared by every page, so opening a page costs nothing per
// application); else from a table of the list, made again when the list handed out is another one. Handing
// out a resolver copies no table: its tables share their data. Main thread only.
class UsageItemResolverCache : public QObject {
    Q_OBJECT

public:
    struct Sources {
        // The installed applications as the launcher's index holds them; never a scan. Not read
        // when `applicationByIdentifier` is given.
        std::function<QList<IndexedApplication>()> applications;
        // The index's lookup of an application by identifier.
        UsageItemResolver::ApplicationLookup applicationByIdentifier;
        WebsiteStore* websites = nullptr;
        WorkflowStore* workflows = nullptr;
        // Applications the list lacks, by identifier; asked only for those.
        UsageItemResolver::ApplicationLookup lookupApplication;
        // Or a walk of every installed application, made at most once per resolver handed out,
        // for the applications the list lacks.
        UsageItemResolver::ApplicationScan installedApplications;
    };

    explicit UsageItemResolverCache(Sources sources, QObject* parent = nullptr);

    UsageItemResolver resolver() const;

signals:
    // The websites or commands behind the resolver changed, or the sites read at start are in: a
    // resolver handed out before names items as they were, so whoever draws with one draws again.
    void sourcesChanged();

private:
    Sources m_sources;
    mutable QList<IndexedApplication> m_tabledApplications;
    mutable std::optional<UsageItemResolver> m_resolver;
};
