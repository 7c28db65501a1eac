#pragma once

#include <QString>
#include <QStringList>

// A keyboard-shortcut profile of an application or web service in the shortcut library; the parts
// that tell which steps of a command go to it.
struct WorkflowShortcutProfile {
    QString id;
    QString name;
    QString symbol;                 // system symbol name
    QStringList applicationAliases; // names that identify the application in a path
    QStringList webHosts;           // hosts that identify the web service

    bool operator==(const WorkflowShortcutProfile&) const = default;
};
