/*
 * Picks the web browsers out of a list of applications by comparing text alone; no file is opened.
 * browsersOf keeps the entries flagged as opening web addresses and hands them to catalog, which
 * drops repeated locations, puts the rest to shouldInclude and sorts what passes. The word lists
 * are built on first use and only read afterwards, and no other state lasts between calls.
 */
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
    // Identifiers as the browsers' own packages name their desktop entries (Flatpak uses the
    // reverse-domain names too).
    static const QStringList prefixes{
        QStringLiteral("com.apple.safari"),       QStringLiteral("com.google.chrome"),
        QStringLiteral("org.mozilla.firefox"),    QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.brave.browser"),      QStringLiteral("company.thebrowser.browser"),
        QStringLiteral("com.vivaldi.vivaldi"),    QStringLiteral("com.operasoftware.opera"),
        QStringLiteral("com.kagi.kagimacos"),     QStringLiteral("com.duckduckgo.macos.browser"),
        QStringLiteral("com.sigmaos.sigmaos"),    QStringLiteral("app.zen-browser.zen"),
        QStringLiteral("company.thebrowser.dia"), QStringLiteral("org.chromium.chromium")};
    // "chromium": Debian's own build of the Chrome engine, named neither Chrome nor by a prefix above.
    static const QStringList keywords{
        QStringLiteral("safari"),     QStringLiteral("chrome"),  QStringLiteral("firefox"),
        QStringLiteral("edge"),       QStringLiteral("brave"),   QStringLiteral("arc"),
        QStringLiteral("vivaldi"),    QStringLiteral("opera"),   QStringLiteral("orion"),
        QStringLiteral("duckduckgo"), QStringLiteral("sigmaos"), QStringLiteral("zen browser"),
        QStringLiteral("dia"),        QStringLiteral("chromium")};
    // All three texts are joined and lowered once so that each marker needs a single search. The
    // space in " copy" has to match too: "Firefox Copy" becomes "firefox copy ..." and is caught,
    // while a name that merely starts with "copy" is not.
    const QString joined = (name + QLatin1Char(' ') + bundleIdentifier + QLatin1Char(' ') + path).toLower();
    // Markers come first so that they outrank a known identifier: "com.google.chrome" stored under
    // a folder named "backup" is left out.
    if (std::any_of(markers.cbegin(), markers.cend(),
                    [&joined](const QString& marker) { return joined.contains(marker); })) {
        return false;
    }
    const QString identifier = bundleIdentifier.toLower();
    // Comparing only the beginning lets variants through, such as "com.google.chrome.beta" for
    // "com.google.chrome".
    if (std::any_of(prefixes.cbegin(), prefixes.cend(),
                    [&identifier](const QString& prefix) { return identifier.startsWith(prefix); })) {
        return true;
    }
    const QString lowerName = name.toLower();
    // Keywords are looked for in the name alone, so a browser's name in the path or identifier
    // does not count here.
    return std::any_of(keywords.cbegin(), keywords.cend(),
                       [&lowerName](const QString& keyword) { return lowerName.contains(keyword); });
}

QList<IndexedApplication> catalog(const QList<IndexedApplication>& httpsHandlers)
{
    QList<IndexedApplication> kept;
    QSet<QString> seen;
    for (const IndexedApplication& application : httpsHandlers) {
        // Cleaning makes different spellings of one path equal, so "/opt/a/./b" and "/opt/a/b"
        // count once. It works on the text only and does not resolve symbolic links.
        const QString path = QDir::cleanPath(application.url.toLocalFile());
        if (seen.contains(path)) {
            continue;
        }
        // The location is recorded before the filter runs, so the first entry decides for it: if
        // that one is rejected, a later entry with the same path is skipped even if its name would
        // have passed.
        seen.insert(path);
        if (shouldInclude(application.name, application.bundleIdentifier, path)) {
            kept.append(application);
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const IndexedApplication& a, const IndexedApplication& b) {
        // The test must stay a strict "less than": returning true for equal names would break the
        // ordering the sort requires.
        return LocalizedStandardOrder::compare(a.name, b.name) < 0;
    });
    return kept;
}

QList<IndexedApplication> browsersOf(const QList<IndexedApplication>& applications)
{
    QList<IndexedApplication> handlers;
    for (const IndexedApplication& application : applications) {
        if (application.opensWebAddresses) {
            handlers.append(application);
        }
    }
    return catalog(handlers);
}

} // namespace BrowserApplicationCatalog
