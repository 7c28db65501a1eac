/*
 * Checks which applications are offered as browsers and in what order. shouldInclude judges one
 * entry by name, identifier and path, while catalog turns a list of handlers into a filtered,
 * sorted list with one entry per location. The entries are built in memory, so their desktop files
 * need not exist.
 */
#include "Core/BrowserApplicationCatalog.h"

#include <gtest/gtest.h>

namespace {

IndexedApplication catalogEntry(const QString& name, const QString& path, const QString& id = QString())
{
    // Without an identifier the file name serves as one: "/usr/share/applications/firefox.desktop"
    // gives "firefox.desktop".
    return IndexedApplication(name, id.isEmpty() ? path.section('/', -1) : id, QUrl::fromLocalFile(path));
}

QStringList catalogNames(const QList<IndexedApplication>& applications)
{
    QStringList result;
    for (const IndexedApplication& application : applications) {
        result.append(application.name);
    }
    return result;
}

TEST(BrowserApplicationCatalogTest, BackupsAndCopiesAreLeftOutEachLocationOnceSortedByName)
{
    // Four of the eight entries stay. "Firefox copy" falls by its name, the one under BackUp by
    // its folder, and "Chrome" by its identifier despite the browser name. The path with "./" is
    // the same location as firefox9.desktop, and the earlier entry is kept.
    const QList<IndexedApplication> handlers{
        catalogEntry("Firefox 10", "/usr/share/applications/firefox10.desktop"),
        catalogEntry("Firefox copy", "/usr/share/applications/firefox-copy.desktop"),
        catalogEntry("Firefox", "/home/u/BackUp/firefox.desktop"),
        catalogEntry("firefox 9", "/usr/share/applications/firefox9.desktop"),
        catalogEntry("Firefox 9 again", "/usr/share/applications/./firefox9.desktop"),
        catalogEntry("Chrome", "/usr/share/applications/tool.desktop", "codex-tool.desktop"),
        catalogEntry("Vivaldi", "/usr/share/applications/vivaldi.desktop"),
        catalogEntry("Firefox", "/usr/share/applications/firefox.desktop"),
    };
    // The order ignores letter case and compares digits as numbers: 9 comes before 10, where plain
    // text order would put "Firefox 10" first.
    EXPECT_EQ(catalogNames(BrowserApplicationCatalog::catalog(handlers)),
              (QStringList{"Firefox", "firefox 9", "Firefox 10", "Vivaldi"}));
}

TEST(BrowserApplicationCatalogTest, BrowsersAreKnownByIdentifierPrefixOrNameKeyword)
{
    // Keywords also match inside a word, which is why "Search Arcade" is listed.
    struct Case {
        const char* name;
        const char* identifier;
        bool listed;
    };
    const Case cases[] = {
        // Known identifiers, whatever the name says.
        {"Navigator", "org.mozilla.firefox.desktop", true},
        {"Web", "com.google.Chrome.desktop", true},
        {"B", "com.brave.Browser.desktop", true},
        // Keywords anywhere in the name, in any letter case.
        {"Firefox ESR", "firefox-esr.desktop", true},
        {"Google Chrome", "google-chrome.desktop", true},
        {"Chromium", "chromium.desktop", true},
        {"Microsoft Edge", "microsoft-edge.desktop", true},
        {"Search Arcade", "arcade.desktop", true},
        // Opens https addresses, but no browser: a mail client, a chat, a text editor.
        {"Thunderbird", "org.mozilla.Thunderbird.desktop", false},
        {"Element", "im.riot.Riot.desktop", false},
        {"Text Editor", "org.gnome.TextEditor.desktop", false},
        {"", "", false},
        // Markers win over a browser's identifier.
        {"Firefox.old", "org.mozilla.firefox.desktop", false},
        {"ブラウザ（コピー）", "com.google.chrome.desktop", false},
    };
    // The path is the same harmless one for each case, so only name and identifier can change the
    // result.
    for (const Case& c : cases) {
        EXPECT_EQ(BrowserApplicationCatalog::shouldInclude(QString::fromUtf8(c.name), c.identifier,
                                                           "/usr/share/applications/x.desktop"),
                  c.listed)
            << c.name << " " << c.identifier;
    }
}

} // namespace
