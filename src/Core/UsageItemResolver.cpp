/*
 * Resolves usage identifiers to a title and an icon through lookup tables built once in the
 * constructor. `resolve` classifies the identifier, strips its prefix and consults the table of
 * that kind; only applications have a second source, the optional lookup function.
 * `lookupFromOneScan` makes such a function, with its scan delayed until it is first needed.
 * Whatever cannot be named, scheduling included, gives nothing.
 */
#include "Core/UsageItemResolver.h"

#include "Core/Workflow/WorkflowDestinationClassifier.h"

#include <QFileInfo>

#include <memory>

UsageItemResolver::UsageItemResolver(const QList<IndexedApplication>& applications,
                                     const QList<RegisteredWebsite>& websites, WebsiteIconURL websiteIconURL,
                                     const QList<WorkflowDefinition>& workflows,
                                     ApplicationLookup lookupApplication)
    : m_websiteIconURL(std::move(websiteIconURL)), m_lookupApplication(std::move(lookupApplication))
{
    for (const IndexedApplication& application : applications) {
        if (!m_applications.contains(application.bundleIdentifier)) {
            m_applications.insert(application.bundleIdentifier, application);
        }
    }
    // The sites stay the caller's shared list; the table holds where each id is (a later site with
    // the same id replacing an earlier one), so tens of thousands of sites cost no copies and no
    // text per site.
    m_websites = websites;
    m_websiteRows.reserve(websites.size());
    for (qsizetype i = 0; i < websites.size(); ++i) {
        // The rows are positions in `m_websites`, so that list must not be reordered or shortened
        // without rebuilding this table.
        m_websiteRows.insert(websites[i].id, i);
    }
    for (const WorkflowDefinition& workflow : workflows) {
        if (workflow.isEnabled) {
            m_workflows.insert(workflow.id, workflow);
        }
    }
}

std::optional<UsageItemInfo> UsageItemResolver::resolve(const QString& identifier) const
{
    const std::optional<UsageItemKind> kind = UsageItemKinds::classify(identifier);
    if (!kind) {
        return std::nullopt;
    }
    switch (*kind) {
    case UsageItemKind::application: {
        // Drops the four characters of "app:". The other kinds do the same below with 8 for
        // "website:" and 9 for "workflow:", so a changed prefix needs its number changed too.
        const QString key = identifier.mid(4);
        std::optional<IndexedApplication> application;
        if (const auto found = m_applications.constFind(key); found != m_applications.cend()) {
            // The lookup is asked only when the list lacks the application, and an empty function
            // is skipped because calling it would throw.
            application = *found;
        } else if (m_lookupApplication) {
            application = m_lookupApplication(key);
        }
        if (!application) {
            return std::nullopt;
        }
        return UsageItemInfo{identifier, *kind, application->name,
                             UsageItemIcon::file(application->url.toLocalFile())};
    }
    case UsageItemKind::website: {
        // Only the id's own spelling (any case, without braces) names a site.
        const QString key = identifier.mid(8).toLower();
        const QUuid id = QUuid::fromString(key);
        const auto row = m_websiteRows.constFind(id);
        // `QUuid::fromString` also reads the braced form, so finding a row is not enough. Writing
        // the id back in its plain lower-case form and comparing it with the key refuses a braced
        // spelling of a known site.
        if (row == m_websiteRows.cend() || id.toString(QUuid::WithoutBraces) != key) {
            return std::nullopt;
        }
        const auto found = m_websites.cbegin() + *row;
        return websiteItem(identifier, *found, m_websiteIconURL ? m_websiteIconURL(*found) : std::nullopt);
    }
    case UsageItemKind::command: {
        const auto found = m_workflows.constFind(identifier.mid(9));
        if (found == m_workflows.cend()) {
            return std::nullopt;
        }
        // The icon is worked out anew at each call, so an application installed or removed since
        // the last one is noticed.
        return UsageItemInfo{identifier, *kind, found->name, commandIcon(*found)};
    }
    case UsageItemKind::scheduling:
        break;
    }
    return std::nullopt;
}

// The identifier is passed through as given, not rebuilt from the site's id, so the item matches
// the spelling its caller uses. A site without an icon gets the globe symbol.
UsageItemInfo UsageItemResolver::websiteItem(const QString& identifier, const RegisteredWebsite& website,
                                             const std::optional<QUrl>& icon)
{
    return UsageItemInfo{identifier, UsageItemKind::website, website.name,
                         icon ? UsageItemIcon::image(icon->toString())
                              : UsageItemIcon::symbol(QStringLiteral("globe"))};
}

UsageItemResolver::ApplicationLookup UsageItemResolver::lookupFromOneScan(ApplicationScan scan)
{
    struct Table {
        ApplicationScan scan;
        std::optional<QHash<QString, IndexedApplication>> byIdentifier;
    };
    // The table is shared by pointer because `std::function` copies its target: every copy of the
    // lookup then sees the one scan. It is filled without a lock, so copies must not make the
    // first call from several threads at once.
    auto table = std::make_shared<Table>(Table{std::move(scan), std::nullopt});
    return [table](const QString& bundleIdentifier) -> std::optional<IndexedApplication> {
        if (!table->byIdentifier) {
            // Set before the scan runs, so a scan that finds nothing is remembered too and not
            // repeated at the next miss.
            table->byIdentifier.emplace();
            const QList<IndexedApplication> scanned =
                table->scan ? table->scan() : QList<IndexedApplication>();
            for (const IndexedApplication& application : scanned) {
                // The first of an identifier wins, as in the list the resolver is built from.
                if (!table->byIdentifier->contains(application.bundleIdentifier)) {
                    table->byIdentifier->insert(application.bundleIdentifier, application);
                }
            }
        }
        const auto found = table->byIdentifier->constFind(bundleIdentifier);
        if (found == table->byIdentifier->cend()) {
            return std::nullopt;
        }
        return *found;
    };
}

// Looks at where the command leads. A single destination gives its application's file if that
// exists on disk, else its symbol; several give the layers symbol; none, or a single one without a
// descriptor, gives the plain command symbol.
UsageItemIcon UsageItemResolver::commandIcon(const WorkflowDefinition& workflow)
{
    const WorkflowDestinationSummary summary = WorkflowDestinationClassifier::classify(workflow, {});
    switch (summary.kind) {
    case WorkflowDestinationSummary::single:
        // The application's own icon when it is installed there. The fixed destinations (notes,
        // reminders, events, Notion) name the other platform's application, which is never a file
        // here: their symbol stands for them rather than a blank document.
        if (summary.descriptor && summary.descriptor->applicationPath &&
            QFileInfo::exists(*summary.descriptor->applicationPath)) {
            return UsageItemIcon::file(*summary.descriptor->applicationPath);
        }
        return UsageItemIcon::symbol(summary.descriptor ? summary.descriptor->systemSymbol
                                                        : QStringLiteral("command"));
    case WorkflowDestinationSummary::composite:
        return UsageItemIcon::symbol(QStringLiteral("square.3.layers.3d"));
    case WorkflowDestinationSummary::none:
        break;
    }
    return UsageItemIcon::symbol(QStringLiteral("command"));
}
