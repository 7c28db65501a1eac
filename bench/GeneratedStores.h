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

inline QList<RegisteredWebsite> websites(int count)
{
    QList<RegisteredWebsite> list;
    list.reserve(count);
    for (int n = 0; n < count; ++n) {
        RegisteredWebsite site;
        site.id = QUuid::createUuid();
        site.name = itemName("site", n);
        site.urlString = QStringLiteral("https://site-%1.example.com/path").arg(n);
        site.tags = {QStringLiteral("tag%1").arg(n % 7)};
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
