#pragma once

#include "Models/CustomShortcutProfile.h"

#include <QJsonArray>
#include <QJsonValue>

// The form of "shortcut-library.json": one array of services, no wrapper and no version. Reading is
// strict: a missing required key or a wrong type anywhere throws JsonReadError, so one bad row
// makes the whole file unreadable. Absent optional values are left out when writing.
namespace ShortcutLibraryJson {

QList<CustomShortcutProfile> decode(const QJsonValue& value);
QJsonArray encode(const QList<CustomShortcutProfile>& profiles);
// One service as encode writes it.
QJsonObject encodeProfile(const CustomShortcutProfile& profile);

} // namespace ShortcutLibraryJson
