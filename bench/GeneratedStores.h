#pragma once

// Stores filled with many items, written as files at once: adding them one by one through the
// stores would rewrite the whole file per item and take longer than what is measured.

#include "Core/QuorlinJson.h"
#include "Core/WebsiteJson.h"
#include "Core/Workflow/ShortcutLibraryJson.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "Models/WorkflowStep.h"
#include "Services/ShortcutLibraryMirror.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QUuid>

namespace GeneratedStores {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// Names that vary in their first letters, so that searches keep some rows and drop others.
inline QString itemName(const char* kind, int n)
{
    static const char* const words[] = {"Alpha", "Bravo", "Charlie", "天気", "ニュース", "Delta",
                                        "Echo",  "資料",  "Foxtrot", "Golf", "会議",     "Hotel"};
    return QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(words[n % 12]), QString::fromLatin1(kind)).arg(n);
}

// A number drawn for site `n`'s `k`th choice: the same on every run and in bench/probe-websites,
// which writes the same sites for the program run from outside.
inline quint32 siteDraw(int n, int k)
{
    quint32 x = quint32(n) * 8u + quint32(k);
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    x = (x ^ (x >> 16)) * 0x45d9f3bu;
    return x ^ (x >> 16);
}

// The aliases a user gives site `n`: none on one site in four, one to three on the others, in
// every form users give them: short letters and digits ("w123", "alpha123", "dev45"), long
// hyphenated ones, words, numbers and kana or kanji.
inline QStringList siteAliases(int n)
{
    static const char* const shortPrefixes[] = {"w", "alpha", "dev", "g", "m", "doc", "k", "x"};
    static const char* const longWords[] = {"team",    "project",   "dashboard", "internal",
                                            "archive", "quarterly", "customer",  "release"};
    static const char* const words[] = {"mail", "wiki", "todo",  "letter", "news",  "maps",
                                        "cal",  "gh",   "drive", "photos", "notes", "search"};
    static const char* const kana[] = {"かれ",     "ぐぐ", "めーる", "にゅーす", "てんき",
                                       "よみます", "東京", "会議",   "しりょう", "天気"};
    const quint32 draw = siteDraw(n, 1);
    QStringList aliases;
    if (draw % 4 == 3) {
        return aliases;
    }
    const int count = 1 + int(draw / 4 % 3);
    for (int i = 0; i < count; ++i) {
        const quint32 pick = siteDraw(n, 2 + i);
        const quint32 value = pick / 8;
        QString alias;
        switch (pick % 8) {
        case 0:
        case 1:
        case 2:
            alias = QString::fromLatin1(shortPrefixes[value % 8]) + QString::number(value / 8 % 1000);
            break;
        case 3:
            alias = QStringLiteral("%1-%2-%3")
                        .arg(QString::fromLatin1(longWords[value % 8]),
                             QString::fromLatin1(longWords[value / 8 % 8]))
                        .arg(n);
            break;
        case 4:
            alias = QString::fromLatin1(words[value % 12]);
            break;
        case 5:
            alias = QString::number(value % 100000);
            break;
        default:
            alias = QString::fromUtf8(kana[value % 10]);
            break;
        }
        if (!aliases.contains(alias, Qt::CaseInsensitive)) {
            aliases.append(alias);
        }
    }
    return aliases;
}

// The tags of site `n`: one on nine sites in ten, a second on a third of those.
inline QStringList siteTags(int n)
{
    static const char* const tags[] = {"work",   "news",     "daily", "仕事",  "資料",
                                       "travel", "shopping", "dev",   "レシピ"};
    const quint32 draw = siteDraw(n, 0);
    QStringList list;
    if (draw % 10 == 9) {
        return list;
    }
    list.append(QString::fromUtf8(tags[draw / 10 % 9]));
    const QString second = QString::fromUtf8(tags[draw / 300 % 9]);
    if (draw / 100 % 3 == 0 && second != list.first()) {
        list.append(second);
    }
    return list;
}

// `count` sites as users give them (tags on most, aliases on three in four), numbered from `first`,
// the same on every run: their ids too are derived from their numbers.
inline QList<RegisteredWebsite> websites(int count, int first = 0)
{
    static const QUuid space(QStringLiteral("{6f0b7c52-3c1e-4f57-9a51-2a4bd7d0e7a1}"));
    QList<RegisteredWebsite> list;
    list.reserve(count);
    for (int n = first; n < first + count; ++n) {
        RegisteredWebsite site;
        site.id = QUuid::createUuidV5(space, QString::number(n));
        site.name = itemName("site", n);
        site.urlString = QStringLiteral("https://site-%1.example.com/path").arg(n);
        site.tags = siteTags(n);
        site.aliases = siteAliases(n);
        list.append(site);
    }
    return list;
}

// "websites.json" at `path`.
inline void writeWebsites(const QString& path, const QList<RegisteredWebsite>& sites)
{
    writeFile(path, QuorlinJson::encode(WebsiteJson::encodeWebsites(sites)));
}

// "websites.json" of a data folder holding `sites`, and the shortcut library holding their mirrors,
// as the settings window leaves it.
inline void writeMirroredWebsites(const QString& dataFolder, const QList<RegisteredWebsite>& sites)
{
    writeWebsites(QDir(dataFolder).filePath(QStringLiteral("websites.json")), sites);
    writeFile(QDir(dataFolder).filePath(QStringLiteral("shortcut-library.json")),
              QuorlinJson::encode(ShortcutLibraryMirror::mirrored(QJsonArray(), sites, {})));
}

// The shortcut library of a data folder holding the mirrors of `count` websites, as the settings
// window leaves it.
inline void writeMirroredLibrary(const QString& dataFolder, int count)
{
    QList<CustomShortcutProfile> profiles;
    profiles.reserve(count);
    for (int n = 0; n < count; ++n) {
        CustomShortcutProfile profile;
        profile.id = QStringLiteral("website.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        profile.name = itemName("site", n);
        profile.webHosts = {QStringLiteral("site-%1.example.com").arg(n)};
        profile.webURL = QStringLiteral("https://site-%1.example.com/").arg(n);
        profiles.append(profile);
    }
    writeFile(QDir(dataFolder).filePath(QStringLiteral("shortcut-library.json")),
              QuorlinJson::encode(ShortcutLibraryJson::encode(profiles)));
}

// `count` commands in the command folder of a data folder, with keywords and trigger phrases.
inline void writeCommands(const QString& dataFolder, int count)
{
    const QDir folder(QDir(dataFolder).filePath(QStringLiteral("Workflows")));
    QStringList ids;
    for (int n = 0; n < count; ++n) {
        WorkflowDefinition command;
        command.id = QStringLiteral("user.generated-%1").arg(n);
        command.name = itemName("command", n);
        command.description = QStringLiteral("開いて検索します %1").arg(n);
        command.keywords = {QStringLiteral("k%1").arg(n)};
        command.triggerPhrases = {QStringLiteral("%1で調べて").arg(itemName("word", n % 50))};
        command.removablePhrases = {QStringLiteral("で調べて")};
        command.steps = {{WorkflowStep::Kind::openURL,
                          QStringLiteral("https://site-%1.example.com/?q={query}").arg(n % 300)}};
        writeFile(folder.filePath(command.id + QStringLiteral(".json")),
                  WorkflowDocument::encodedBytes(command));
        ids.append(command.id);
    }
    writeFile(folder.filePath(QStringLiteral(".workflow-order.json")),
              QuorlinJson::encode(QJsonArray::fromStringList(ids)));
    // The starter commands count as installed already.
    writeFile(folder.filePath(QStringLiteral(".initial-commands-v1")), QByteArray());
}

// A desktop of `entries` applications in `folder`/applications: "Tool N" ("ツール N" in Japanese),
// and when `browserEvery` is above 0, every such entry a browser ("Chromium N", opening https
// addresses). The XDG variables then name this desktop's folders alone, whatever the machine has
// installed.
inline void writeDesktop(const QString& folder, int entries, int browserEvery = 0)
{
    const QString applications = folder + "/applications";
    QDir().mkpath(applications);
    for (int i = 0; i < entries; ++i) {
        const bool browser = browserEvery > 0 && i % browserEvery == 0;
        writeFile(applications + QStringLiteral("/tool%1.desktop").arg(i),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=%1 %2\nName[ja]=%3 %2\n"
                                 "Comment=A tool\nExec=/bin/true %u\nIcon=utilities-terminal\n"
                                 "Categories=Utility;\nMimeType=%4\n")
                      .arg(browser ? QStringLiteral("Chromium") : QStringLiteral("Tool"))
                      .arg(i)
                      .arg(browser ? QStringLiteral("Chromium") : QStringLiteral("ツール"))
                      .arg(browser ? QStringLiteral("text/html;x-scheme-handler/https;")
                                   : QStringLiteral("text/plain;"))
                      .toUtf8());
    }
    qputenv("XDG_DATA_HOME", folder.toUtf8());
    qputenv("XDG_DATA_DIRS", (folder + "/none").toUtf8());
}

} // namespace GeneratedStores
