/*
 * Declares the conversions between website or icon-rule values and their JSON; the functions for
 * whole documents build on those for a single item, which can also be called on their own.
 */
#pragma once

#include "Models/RegisteredWebsite.h"

#include <QJsonObject>

// The forms of "websites.json" and "website-icon-rules.json". Decoding throws JsonReadError.
namespace WebsiteJson {
QJsonObject encode(const RegisteredWebsite& website);
RegisteredWebsite decodeWebsite(const QJsonObject& object);
QJsonObject encode(const WebsiteIconRule& rule);
WebsiteIconRule decodeRule(const QJsonObject& object);
QJsonObject encodeWebsites(const QList<RegisteredWebsite>& websites);
WebsiteDocument decodeWebsites(const QJsonValue& value);
QJsonObject encodeRules(const QList<WebsiteIconRule>& rules);
WebsiteIconRuleDocument decodeRules(const QJsonValue& value);
} // namespace WebsiteJson
