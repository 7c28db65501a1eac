/*
 * Builds new shortcut services and blank rows, giving each a fresh random id, so that two with the
 * same name or empty fields stay distinct.
 */
#include "Models/CustomShortcutProfile.h"

#include "Core/Identifiers.h"

CustomShortcutEntry CustomShortcutEntry::blank()
{
    return {Identifiers::newLowerUuid(), {}, {}, {}, 0.5};
}

QString CustomShortcutProfile::newId()
{
    return QStringLiteral("user.shortcut.") + Identifiers::newLowerUuid();
}

CustomShortcutProfile CustomShortcutProfile::make(const QString& name)
{
    CustomShortcutProfile profile;
    profile.id = newId();
    profile.name = name;
    profile.shortcuts = {CustomShortcutEntry::blank()};
    return profile;
}
