#pragma once

#include "Models/DockDocument.h"

#include <QJsonObject>
#include <QJsonValue>

// The form of "dock.json". Reading is tolerant where older files differ (no "schemaVersion", or
// one below 2, reads as a manual dock of 5) and strict where a value has the wrong type: a bad
// "schemaVersion", "items" or "mode" throws JsonReadError; a bad "automaticCount" takes 5.
namespace DockJson {

struct Decoded {
    DockDocument document;
    bool countUnreadable = false; // "automaticCount" held something other than a whole number
};

Decoded decode(const QJsonValue& value);
QJsonObject encode(const DockDocument& document);

} // namespace DockJson
