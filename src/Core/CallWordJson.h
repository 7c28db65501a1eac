#pragma once

#include "Models/CallWordSettings.h"

#include <QJsonObject>

// The form of "call-words.json": missing lists read as empty, a missing version as 1; a present
// key of the wrong type or an unknown target makes the whole document unreadable (JsonReadError).
namespace CallWordJson {
QJsonObject encode(const CallWordSettings& settings);
CallWordSettings decode(const QJsonValue& value);
} // namespace CallWordJson
