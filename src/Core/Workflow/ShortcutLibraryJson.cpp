/*
 * Converts the stored list of shortcut profiles to a JSON array and back. Both directions go
 * profile by profile and then row by row, keeping the order. Reading takes the values as they
 * stand, with no trimming and no limits on lengths or delays, and a read error in one row ends the
 * whole decoding, so no partial library is returned.
 */
#include "Core/Workflow/ShortcutLibraryJson.h"

#include "Core/JsonRead.h"

#include <QJsonObject>

namespace ShortcutLibraryJson {

namespace {

CustomShortcutEntry decodeEntry(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("shortcut"));
    // Filled by position, in the field order of CustomShortcutEntry; the first four are all
    // strings, so a swap would go unnoticed by the compiler. The id is the stored one, which keeps
    // a row's identity across saving and loading.
    return {JsonRead::string(object, "id"), JsonRead::string(object, "title"),
            JsonRead::string(object, "shortcut"), JsonRead::string(object, "detail"),
            JsonRead::number(object, "minimumDelay")};
}

CustomShortcutProfile decodeProfile(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("profile"));
    CustomShortcutProfile profile;
    profile.id = JsonRead::string(object, "id");
    profile.name = JsonRead::string(object, "name");
    profile.applicationAliases = JsonRead::stringList(object, "applicationAliases");
    profile.webHosts = JsonRead::stringList(object, "webHosts");
    profile.applicationPath = JsonRead::optionalString(object, "applicationPath");
    profile.webURL = JsonRead::optionalString(object, "webURL");
    profile.customIconPath = JsonRead::optionalString(object, "customIconPath");
    // Kept as an optional so that "not set" remains distinct from false.
    profile.replacesCatalogSuggestions = JsonRead::optionalBoolean(object, "replacesCatalogSuggestions");
    for (const QJsonValue& row : JsonRead::childArray(object, "shortcuts")) {
        profile.shortcuts.append(decodeEntry(row));
    }
    return profile;
}

} // namespace

QList<CustomShortcutProfile> decode(const QJsonValue& value)
{
    QList<CustomShortcutProfile> profiles;
    for (const QJsonValue& element : JsonRead::array(value, QStringLiteral("shortcut library"))) {
        profiles.append(decodeProfile(element));
    }
    return profiles;
}

// The library is a bare array, with no object around it and no schema version.
QJsonArray encode(const QList<CustomShortcutProfile>& profiles)
{
    QJsonArray array;
    for (const CustomShortcutProfile& profile : profiles) {
        array.append(encodeProfile(profile));
    }
    return array;
}

QJsonObject encodeProfile(const CustomShortcutProfile& profile)
{
    // These keys are written even when the lists are empty, since decodeProfile reads them without
    // a fallback.
    QJsonObject object{{"id", profile.id},
                       {"name", profile.name},
                       {"applicationAliases", QJsonArray::fromStringList(profile.applicationAliases)},
                       {"webHosts", QJsonArray::fromStringList(profile.webHosts)}};
    if (profile.applicationPath) {
        object.insert("applicationPath", *profile.applicationPath);
    }
    if (profile.webURL) {
        object.insert("webURL", *profile.webURL);
    }
    if (profile.customIconPath) {
        object.insert("customIconPath", *profile.customIconPath);
    }
    // Tests whether a value is set, not whether it is true: a stored false is written, and only an
    // unset one leaves the key out.
    if (profile.replacesCatalogSuggestions) {
        object.insert("replacesCatalogSuggestions", *profile.replacesCatalogSuggestions);
    }
    QJsonArray rows;
    for (const CustomShortcutEntry& row : profile.shortcuts) {
        rows.append(QJsonObject{{"id", row.id},
                                {"title", row.title},
                                {"shortcut", row.shortcut},
                                {"detail", row.detail},
                                {"minimumDelay", row.minimumDelay}});
    }
    object.insert("shortcuts", rows);
    return object;
}

} // namespace ShortcutLibraryJson
