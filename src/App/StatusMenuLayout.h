#pragma once

#include "Models/AppLanguage.h"

#include <QList>
#include <QString>

// What the tray menu and the Edit menu hold, in order, as data; the delegate builds the menus
// from it and rebuilds them when the interface language changes.
struct StatusMenuEntry {
    enum class Kind { item, separator };
    enum class Action { openLauncher, openSettings, restart, quit };

    Kind kind = Kind::separator;
    QString title;
    Action action = Action::openLauncher;
    QString keyEquivalent; // with the primary modifier; empty for none

    bool operator==(const StatusMenuEntry&) const = default;
};

struct EditMenuEntry {
    enum class Action { undo, cut, copy, paste, selectAll, separator };
    Action action;
    QString title;
    QString keyEquivalent;
    bool operator==(const EditMenuEntry&) const = default;
};

namespace StatusMenuLayout {
QList<StatusMenuEntry> entries(AppLanguage language);
QString editMenuTitle(AppLanguage language);
QList<EditMenuEntry> editEntries(AppLanguage language);
} // namespace StatusMenuLayout
