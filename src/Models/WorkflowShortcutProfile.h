#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One shortcut row of a profile: what it does and the key combination in the program's notation.
struct WorkflowShortcutSuggestion {
    // How far the row is confirmed; the raw texts are also the labels shown for them.
    enum class Verification { official, localPreset };

    QString id; // unique within its profile
    QString title;
    QString shortcut; // canonical notation ("command+shift+n"); a bare key name has no modifier
    QString detail;
    double minimumDelay = 0.5; // seconds to wait before the key when inserted with a wait
    Verification verification = Verification::official;

    bool operator==(const WorkflowShortcutSuggestion&) const = default;

    static QString toRaw(Verification verification);
    static std::optional<Verification> verificationFromRaw(const QString& raw);
};

// A keyboard-shortcut profile of an application or web service in the shortcut library; the parts
// that tell which steps of a command go to it, and its shortcut rows.
struct WorkflowShortcutProfile {
    QString id;
    QString name;
    QString symbol;                 // system symbol name
    QStringList applicationAliases; // names that identify the application in a path
    QStringList webHosts;           // hosts that identify the web service
    // Desktop-file ids (without ".desktop") of the application's Linux builds; a step that opens
    // one of them fits the profile even when its name holds none of the aliases.
    QStringList desktopEntryIds = {};
    QUrl sourceURL = {}; // the help page the rows come from; empty when there is none
    QString sourceLabel = {};
    QList<WorkflowShortcutSuggestion> suggestions = {};

    bool operator==(const WorkflowShortcutProfile&) const = default;
};
