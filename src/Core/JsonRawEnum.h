#pragma once

#include "Core/JsonRead.h"
#include "Models/RawEnum.h"

// Strict reading of an enumeration stored as its raw text: a text that names no case makes the
// whole document unreadable, like any other wrong value.
namespace JsonRead {

template <typename E> E rawCase(const QJsonObject& object, const QString& key)
{
    const QString raw = string(object, key);
    const auto value = fromRaw<E>(raw);
    if (!value) {
        throw JsonReadError(QStringLiteral("\"%1\" has the unknown value \"%2\"").arg(key, raw));
    }
    return *value;
}

template <typename E> std::optional<E> optionalRawCase(const QJsonObject& object, const QString& key)
{
    if (!has(object, key)) {
        return std::nullopt;
    }
    return rawCase<E>(object, key);
}

} // namespace JsonRead
