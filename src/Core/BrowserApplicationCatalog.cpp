#include "Core/BrowserApplicationCatalog.h"

#include "Core/LocalizedStandardOrder.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace BrowserApplicationCatalog {

bool shouldInclude(const QString& name, const QString& bundleIdentifier, const QString& path)
{
    static const QStringList markers{QStringLiteral("backup"), QStringLiteral("バックアップ"),
                                     QStringLiteral(".old"),   QStringLiteral(" copy"),
                                     QStringLiteral("コピー"), QStringLiteral("codex-")};
    const QString joined = (name + QLatin1Char(' ') + bundleIdentifier + QLatin1Char(' ') + path).toLower();
    return std::none_of(markers.cbegin(), markers.cend(),
                        [&joined](const QString& marker) { return joined.contains(marker); });
}

QList<IndexedApplication> catalog(const QList<IndexedApplication>& httpsHandlers)
{
    QList<IndexedApplication> kept;
    QSet<QString> seen;
    for (const IndexedApplication& application : httpsHandlers) {
        const QString path = QDir::cleanPath(application.url.toLocalFile());
        if (seen.contains(path)) {
            continue;
        }
        seen.insert(path);
        if (shouldInclude(application.name, application.bundleIdentifier, path)) {
            kept.append(application);
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const IndexedApplication& a, const IndexedApplication& b) {
        return LocalizedStandardOrder::compare(a.name, b.name) < 0;
    });
    return kept;
}

} // namespace BrowserApplicationCatalog
