#pragma once

#include "Core/IndexedApplication.h"
#include "Models/RegisteredWebsite.h"
#include "Models/UsageItemInfo.h"
#include "Models/WorkflowDefinition.h"

#include <QHash>
#include <QList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// Turns candidate identifiers ("app:", "website:", "workflow:") into titled items with icons, for
// the dock, its settings page and the usage dashboard. Each screen builds one from its current
// lists; a resolver is a plain value and never reads files itself beyond the functions it is given.
class UsageItemResolver {
public:
    using WebsiteIconURL = std::function<std::optional<QUrl>(const RegisteredWebsite&)>;
    using ApplicationLookup =
        std::function<std::optional<IndexedApplication>(const QString& bundleIdentifier)>;
    using ApplicationScan = std::function<QList<IndexedApplication>()>;

    UsageItemResolver() = default;
    // The first application with a bundle identifier wins; a later website or command with the
    // same key replaces an earlier one. Disabled commands are left out, so they never resolve.
    UsageItemResolver(const QList<IndexedApplication>& applications, const QList<RegisteredWebsite>& websites,
                      WebsiteIconURL websiteIconURL, const QList<WorkflowDefinition>& workflows,
                      ApplicationLookup lookupApplication = {});

    std::optional<UsageItemInfo> resolve(const QString& identifier) const;
    // Replaces the lookup asked for applications the list lacks; the tables stay as they are.
    void setApplicationLookup(ApplicationLookup lookupApplication)
    {
        m_lookupApplication = std::move(lookupApplication);
    }
    // A lookup that runs `scan` once, at its first call, and answers that call and every later one
    // (of it or its copies) from the scan's result: a scan of the desktop entries takes a tenth of a
    // second, so a screen with many uninstalled items must not scan once per item.
    static ApplicationLookup lookupFromOneScan(ApplicationScan scan);
    static UsageItemIcon commandIcon(const WorkflowDefinition& workflow);
    // A site as an item, named by `identifier`, with its icon's file when it has one.
    static UsageItemInfo websiteItem(const QString& identifier, const RegisteredWebsite& website,
                                     const std::optional<QUrl>& icon);

private:
    QHash<QString, IndexedApplication> m_applications;
    QList<RegisteredWebsite> m_websites;
    QHash<QUuid, qsizetype> m_websiteRows;
    QHash<QString, WorkflowDefinition> m_workflows;
    WebsiteIconURL m_websiteIconURL;
    ApplicationLookup m_lookupApplication;
};
