#pragma once

#include "Models/RegisteredApplicationAlias.h"

#include <QJsonObject>

// The form of "application-aliases.json". Decoding throws JsonReadError.
namespace ApplicationAliasJson {
QJsonObject encode(const QList<RegisteredApplicationAlias>& applications);
ApplicationAliasDocument decode(const QJsonValue& value);
} // namespace ApplicationAliasJson
