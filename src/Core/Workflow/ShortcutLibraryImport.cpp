/*
 * Reads a hot-key document from JSON, writes it back, and turns it into shortcut profiles. decode
 * settles only the shape and throws when that is wrong; the rules on counts, lengths, targets and
 * waits are applied later by validatedProfiles, which works down from document to service to hot
 * key and returns the first broken rule as a value. Both steps are needed before a document from
 * outside can become profiles, since a decoded one may still break every one of those rules.
 */
#include "Core/Workflow/ShortcutLibraryImport.h"

#include "Core/Graphemes.h"
#include "Core/Identifiers.h"
#include "Core/JsonRead.h"
#include "Core/WebAddressRule.h"
#include "Core/Workflow/WorkflowShortcut.h"
#include "Models/TextTable.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>

#include <algorithm>

namespace {

using Kind = ShortcutLibraryImportError::Kind;

// %1 stands for the service and %2 for the hot key, the order in which description() passes them.
// The limits named in these texts are written again as numbers in the checks below, so a changed
// limit has to be changed in both places and both languages.
constexpr TextEntry<Kind> kImportErrorTexts[] = {
    {Kind::invalidServiceName, "サービス名が正しくありません：%1", "The service name is not valid: %1"},
    {Kind::invalidHotkeyCount, "%1 のホットキーは1〜300件で指定してください。",
     "Give %1 between 1 and 300 hot keys."},
    {Kind::ambiguousTarget, "%1 はアプリまたはWeb URLのどちらか一方を指定してください。",
     "Give %1 either an app or a web URL, not both."},
    {Kind::invalidApplicationPath, "%1 のアプリ場所は .app 形式で指定してください。",
     "Give the app location of %1 in the .app form."},
    {Kind::invalidWebURL, nullptr, nullptr}, // WebAddressRule::credentialsRefusal
    {Kind::invalidHotkey, "%1 のホットキー「%2」を確認してください。", "Check the hot key \"%2\" of %1."},
    {Kind::invalidDelay, "%1 の「%2」の待機は0〜60秒で指定してください。",
     "Give the wait of \"%2\" in %1 between 0 and 60 seconds."},
    {Kind::unsupportedFormat, "Quorlinホットキー形式 version 1 のJSONを選んでください。",
     "Choose a JSON file in the Quorlin hot-key format, version 1."},
    {Kind::invalidServiceCount, "サービスは1〜200件で指定してください。", "Give between 1 and 200 services."},
    {Kind::fileTooLarge, "1MB以下のJSONファイルを選んでください。", "Choose a JSON file of 1 MB or less."},
};

std::optional<QString> trimmedOptional(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

// Works on trimmed text throughout. The service name serves only to fill in the error.
std::variant<CustomShortcutEntry, ShortcutLibraryImportError>
validatedEntry(const ShortcutLibraryImportHotkey& hotkey, const QString& serviceName)
{
    const QString name = hotkey.name.trimmed();
    const QString shortcut = hotkey.shortcut.trimmed();
    const QString description = hotkey.description.value_or(QString()).trimmed();
    // Lengths go through Graphemes::count because QString::size() counts UTF-16 units, where a
    // single emoji takes two or more. A name of 120 passes and one of 121 is refused; the
    // description may be empty, the name may not.
    if (name.isEmpty() || Graphemes::count(name) > 120 || Graphemes::count(description) > 500 ||
        !WorkflowShortcut::parse(shortcut, true)) {
        return ShortcutLibraryImportError{Kind::invalidHotkey, serviceName, name};
    }
    // Only a missing wait becomes 0.5 seconds; an explicit 0 is kept.
    const double delay = hotkey.waitAfter.value_or(0.5);
    // Stated as "not within the range" so that NaN, for which both comparisons are false, is
    // refused as well. Rewriting it as delay < 0 || delay > 60 would let NaN through.
    if (!(delay >= 0 && delay <= 60)) {
        return ShortcutLibraryImportError{Kind::invalidDelay, serviceName, name};
    }
    // Each call makes a new id, so importing the same document twice gives entries with different
    // ids. A blank description falls back to the name.
    return CustomShortcutEntry{Identifiers::newLowerUuid(), name, shortcut,
                               description.isEmpty() ? name : description, delay};
}

std::variant<CustomShortcutProfile, ShortcutLibraryImportError>
validatedProfile(const ShortcutLibraryImportService& service)
{
    const QString name = service.name.trimmed();
    if (name.isEmpty() || Graphemes::count(name) > 100) {
        return ShortcutLibraryImportError{Kind::invalidServiceName, service.name, {}};
    }
    if (service.hotkeys.isEmpty() || service.hotkeys.size() > 300) {
        return ShortcutLibraryImportError{Kind::invalidHotkeyCount, name, {}};
    }
    // Missing and blank targets both end up as an empty string here, so they count alike in the
    // choice below.
    const QString applicationName = trimmedOptional(service.applicationName).value_or(QString());
    const QString applicationPath = trimmedOptional(service.applicationPath).value_or(QString());
    const QString webURL = trimmedOptional(service.webURL).value_or(QString());
    const bool application = !applicationName.isEmpty() || !applicationPath.isEmpty();
    const bool web = !webURL.isEmpty();
    // Equal flags mean that neither target or both were given, and either case is refused. An
    // applicationName of "ChatGPT" with a webURL of two spaces gives true and false, and passes as
    // an application.
    if (application == web) {
        return ShortcutLibraryImportError{Kind::ambiguousTarget, name, {}};
    }
    CustomShortcutProfile profile;
    profile.id = CustomShortcutProfile::newId();
    profile.name = name;
    if (application) {
        QStringList aliases;
        if (!applicationPath.isEmpty()) {
            // An application here is a desktop entry; the ".app" of the format names the same thing.
            const QString lowered = applicationPath.toLower();
            if (!lowered.endsWith(QLatin1String(".app")) && !lowered.endsWith(QLatin1String(".desktop"))) {
                return ShortcutLibraryImportError{Kind::invalidApplicationPath, name, {}};
            }
            // The stored path is cleaned of "." parts and doubled slashes. The alias loses only
            // the last suffix: "/opt/My.Tool.desktop" gives "my.tool".
            profile.applicationPath = QDir::cleanPath(applicationPath);
            aliases.append(QFileInfo(applicationPath).completeBaseName().toLower());
        }
        if (!applicationName.isEmpty()) {
            aliases.append(applicationName.toLower());
        }
        // The path and the name often give the same alias: "/Applications/Foo.app" with the name
        // "Foo" leaves a single "foo". Sorting makes the list independent of the order in which
        // the two were added.
        aliases.removeDuplicates();
        std::sort(aliases.begin(), aliases.end());
        profile.applicationAliases = aliases;
    } else {
        const QString text = WebAddressRule::withWebScheme(webURL);
        // Strict mode leaves a malformed address invalid instead of repairing it, and the
        // isValid() test below depends on that.
        const QUrl url(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Credentials in an address would be written into the library file in the clear: both the
        // text given and Qt's form of it, which is what is stored, are judged.
        if (WebAddressRule::carriesCredentials(text) || !url.isValid() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
            url.host().toLower().isEmpty() || WebAddressRule::carriesCredentials(url.toString())) {
            return ShortcutLibraryImportError{Kind::invalidWebURL, name, {}};
        }
        profile.webURL = url.toString();
        profile.webHosts = {url.host().toLower()};
    }
    // The first hot key that fails ends the service, and the profile built so far is dropped.
    for (const ShortcutLibraryImportHotkey& hotkey : service.hotkeys) {
        auto entry = validatedEntry(hotkey, name);
        if (auto* error = std::get_if<ShortcutLibraryImportError>(&entry)) {
            return *error;
        }
        profile.shortcuts.append(std::get<CustomShortcutEntry>(entry));
    }
    return profile;
}

ShortcutLibraryImportHotkey decodeHotkey(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("hotkey"));
    // Filled by position, in the field order of ShortcutLibraryImportHotkey. The two optional
    // values stay unset here; their fallbacks are applied in validatedEntry.
    return {JsonRead::string(object, "name"), JsonRead::string(object, "shortcut"),
            JsonRead::optionalString(object, "description"), JsonRead::optionalNumber(object, "waitAfter")};
}

ShortcutLibraryImportService decodeService(const QJsonValue& value)
{
    const QJsonObject object = JsonRead::object(value, QStringLiteral("service"));
    ShortcutLibraryImportService service;
    service.name = JsonRead::string(object, "name");
    service.applicationName = JsonRead::optionalString(object, "applicationName");
    service.applicationPath = JsonRead::optionalString(object, "applicationPath");
    service.webURL = JsonRead::optionalString(object, "webURL");
    // An empty array is accepted at this stage and refused later by validatedProfile.
    for (const QJsonValue& hotkey : JsonRead::childArray(object, "hotkeys")) {
        service.hotkeys.append(decodeHotkey(hotkey));
    }
    return service;
}

void insertIfPresent(QJsonObject& object, const char* key, const std::optional<QString>& value)
{
    if (value) {
        object.insert(QLatin1String(key), *value);
    }
}

} // namespace

QString ShortcutLibraryImportError::description(AppLanguage language) const
{
    // Must come before the table lookup, because the table row for this kind holds no texts.
    if (kind == Kind::invalidWebURL) {
        return WebAddressRule::credentialsRefusal(service, language);
    }
    return tableText(kImportErrorTexts, kind, language, {service, hotkey});
}

ShortcutLibraryImportDocument ShortcutLibraryImportDocument::decode(const QByteArray& bytes)
{
    const QJsonObject object = JsonRead::object(JsonRead::parse(bytes), QStringLiteral("hot-key document"));
    ShortcutLibraryImportDocument document;
    // Format and version are read but not judged, so a document of another version with the same
    // shape decodes and is refused only by validatedProfiles.
    document.format = JsonRead::string(object, "format");
    document.version = JsonRead::integer(object, "version");
    for (const QJsonValue& service : JsonRead::childArray(object, "services")) {
        document.services.append(decodeService(service));
    }
    return document;
}

// Writes the document as it is held, without trimming or checking. Unset optionals are left out,
// while a set but empty text is written.
QJsonObject ShortcutLibraryImportDocument::encode() const
{
    QJsonArray services;
    // The local array hides the member of the same name, hence this->.
    for (const ShortcutLibraryImportService& service : this->services) {
        QJsonArray hotkeys;
        for (const ShortcutLibraryImportHotkey& hotkey : service.hotkeys) {
            QJsonObject object{{"name", hotkey.name}, {"shortcut", hotkey.shortcut}};
            insertIfPresent(object, "description", hotkey.description);
            if (hotkey.waitAfter) {
                object.insert("waitAfter", *hotkey.waitAfter);
            }
            hotkeys.append(object);
        }
        QJsonObject object{{"name", service.name}, {"hotkeys", hotkeys}};
        insertIfPresent(object, "applicationName", service.applicationName);
        insertIfPresent(object, "applicationPath", service.applicationPath);
        insertIfPresent(object, "webURL", service.webURL);
        services.append(object);
    }
    return {{"format", format}, {"version", version}, {"services", services}};
}

// Built on the first call and kept until the program ends, so the reference stays valid. Its two
// services show one target of each sort, and the second leaves out the wait, which validation
// turns into 0.5.
const ShortcutLibraryImportDocument& ShortcutLibraryImportDocument::templateDocument()
{
    static const ShortcutLibraryImportDocument document{
        QStringLiteral("quorlin-hotkeys"),
        1,
        {
            {QStringLiteral("ChatGPT"),
             QStringLiteral("ChatGPT"),
             std::nullopt,
             std::nullopt,
             {{QStringLiteral("新しいチャット"), QStringLiteral("command+n"),
               QStringLiteral("新しいチャットを開く"), 0.8}}},
            {QStringLiteral("社内ポータル"),
             std::nullopt,
             std::nullopt,
             QStringLiteral("https://portal.example.com"),
             {{QStringLiteral("検索"), QStringLiteral("slash"), QStringLiteral("検索欄へ移動"),
               std::nullopt}}},
        },
    };
    return document;
}

std::variant<QList<CustomShortcutProfile>, ShortcutLibraryImportError>
ShortcutLibraryImportDocument::validatedProfiles() const
{
    // The comparison is exact, including case. It comes first, so a foreign document is reported
    // as such and not by some rule its services happen to break.
    if (format != QLatin1String("quorlin-hotkeys") || version != 1) {
        return ShortcutLibraryImportError{Kind::unsupportedFormat, {}, {}};
    }
    if (services.isEmpty() || services.size() > 200) {
        return ShortcutLibraryImportError{Kind::invalidServiceCount, {}, {}};
    }
    QList<CustomShortcutProfile> profiles;
    for (const ShortcutLibraryImportService& service : services) {
        auto profile = validatedProfile(service);
        if (auto* error = std::get_if<ShortcutLibraryImportError>(&profile)) {
            // Returning here discards the profiles already collected, which is what makes the
            // import all or nothing.
            return *error;
        }
        // Services are not compared with one another; two with the same name give two profiles.
        profiles.append(std::get<CustomShortcutProfile>(profile));
    }
    return profiles;
}
