#pragma once

#include "Models/QuickCommandRule.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

// The file form of quick commands. Decoding is strict (every always-written key is required, an
// unknown raw value is an error) and throws JsonReadError.
namespace QuickCommandJson {
QJsonObject encode(const AppPromptTarget& target);
AppPromptTarget decodeTarget(const QJsonObject& object);
QJsonObject encode(const QuickCommandRule& rule);
QuickCommandRule decodeRule(const QJsonObject& object);
QJsonArray encode(const QList<QuickCommandRule>& rules);
QList<QuickCommandRule> decodeRules(const QJsonValue& value);
} // namespace QuickCommandJson
