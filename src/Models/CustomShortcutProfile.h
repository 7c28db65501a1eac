#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One shortcut row of the user's library.
struct CustomShortcutEntry {
    QString id; // lower-case UUID, or "catalog." + the built-in row's id
    QString title;
    QString shortcut; // as typed or recorded; not checked on its own
    QString detail;
    double minimumDelay = 0.5;

    bool operator==(const CustomShortcutEntry&) const = default;

    // A blank row with a fresh id.
    static CustomShortcutEntry blank();
};

// A service of the user's own library: an application or web service the catalog does not know,
// the user's version of a built-in profile, a registered website's mirror or an imported service.
struct CustomShortcutProfile {
    QString id;
    QString name;
    QStringList applicationAliases; // compared lower-cased
    QStringList webHosts;           // compared lower-cased
    std::optional<QString> applicationPath;
    std::optional<QString> webURL;
    std::optional<QString> customIconPath;
    std::optional<bool> replacesCatalogSuggestions;
    QList<CustomShortcutEntry> shortcuts;

    bool operator==(const CustomShortcutProfile&) const = default;

    bool replacesCatalog() const { return replacesCatalogSuggestions.value_or(false); }

    // "user.shortcut." + a fresh lower-case UUID.
    static QString newId();
    // A new service with the given name, no target, and one blank row.
    static CustomShortcutProfile make(const QString& name);
};
