#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"
#include "Core/LinkedURLPolicy.h"
#include "Core/NaturalLanguageParser.h"
#include "Core/SensitiveTextPolicy.h"
#include "Core/WebAddressRule.h"
#include "Core/WebsiteBulkImportPolicy.h"
#include "Core/Workflow/ShortcutLibraryImport.h"
#include "Core/Workflow/WorkflowDocument.h"
#include "Services/WebsiteBulkImport.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every place that takes a web address from the user, each answering whether it refuses the
// address and with which text (empty where the place has no text of its own).
struct AddressRefusal {
    bool refused = false;
    QString text;
};

AddressRefusal websiteEditorRefusal(const QString& address, AppLanguage language)
{
    RegisteredWebsite website;
    website.id = QUuid::createUuid();
    website.name = QStringLiteral("Wiki");
    website.urlString = address;
    const auto checked = WebsiteStore::prepared(website);
    if (const auto* refusal = std::get_if<WebsiteStoreError>(&checked)) {
        return {true, description(*refusal, language)};
    }
    return {};
}

// As the import sheet does: the pasted line planned against the registered sites (a refused line
// is listed with its reason), the plan's new sites imported.
AddressRefusal bulkImportRefusal(const QString& address, AppLanguage language)
{
    QTemporaryDir folder;
    WebsiteStore store(folder.filePath(QStringLiteral("websites.json")));
    const WebsiteBulkImportPolicy::Plan plan =
        WebsiteBulkImportPolicy::plan(QStringLiteral("Wiki\t") + address, store.websites());
    if (!plan.refused.isEmpty()) {
        return {true, WebsiteBulkImportPolicy::refusalReason(plan.refused.first(), language)};
    }
    const QList<RegisteredWebsite> planned = plan.newWebsites;
    if (planned.isEmpty()) {
        return {true, {}};
    }
    auto* import = new WebsiteBulkImport(store, planned);
    // The import goes once finished: its outcome is read as it ends.
    std::optional<WebsiteBulkImport::Outcome> outcome;
    QObject::connect(import, &WebsiteBulkImport::finished,
                     [import, &outcome] { outcome = import->outcome(); });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000)) {
        return {};
    }
    const bool listed = std::any_of(store.websites().cbegin(), store.websites().cend(),
                                    [](const RegisteredWebsite& site) { return site.name == "Wiki"; });
    if (!outcome->failure) {
        return {!listed, {}};
    }
    return {!listed, description(*outcome->failure, language)};
}

AddressRefusal libraryImportRefusal(const QString& address, AppLanguage language)
{
    ShortcutLibraryImportDocument document;
    document.format = QStringLiteral("quorlin-hotkeys");
    document.version = 1;
    document.services = {{QStringLiteral("Wiki"),
                          std::nullopt,
                          std::nullopt,
                          address,
                          {{QStringLiteral("k"), QStringLiteral("command+k"), std::nullopt, std::nullopt}}}};
    const auto validated = document.validatedProfiles();
    if (const auto* error = std::get_if<ShortcutLibraryImportError>(&validated)) {
        return {true, error->description(language)};
    }
    return {};
}

WorkflowDefinition addressEntryCommand(const QString& address)
{
    WorkflowDefinition definition;
    definition.id = QStringLiteral("wiki");
    definition.name = QStringLiteral("Wiki");
    definition.steps = {{WorkflowStep::Kind::openURL, address}};
    return definition;
}

AddressRefusal commandOutcome(const std::optional<WorkflowStoreError>& error, AppLanguage language)
{
    return error ? AddressRefusal{true, error->errorDescription(language)} : AddressRefusal{};
}

// What the builder's save (and the quiet save after each edit in its inspector) hands the store.
AddressRefusal builderSaveRefusal(const QString& address, AppLanguage language)
{
    QTemporaryDir folder;
    WorkflowStore store(folder.path());
    return commandOutcome(store.add(addressEntryCommand(address)), language);
}

AddressRefusal commandImportRefusal(const QString& address, AppLanguage language)
{
    QTemporaryDir folder;
    WorkflowStore store(folder.path());
    const auto imported = store.importWorkflow(WorkflowDocument::encodedBytes(addressEntryCommand(address)));
    const auto* error = std::get_if<WorkflowStoreError>(&imported);
    return commandOutcome(error ? std::optional(*error) : std::nullopt, language);
}

// A command typed into the launcher ("workflow Name | word | address"): its row, once chosen, hands
// the command to the store. A line whose address Qt's strict reading refuses gets no row, so nothing
// is stored.
AddressRefusal launcherRefusal(const QString& address, AppLanguage language)
{
    QString typed = QStringLiteral("workflow Wiki | wk | ") + address;
    qsizetype end = typed.size();
    while (end > 0 && typed[end - 1].isSpace()) {
        --end;
    }
    const auto command = NaturalLanguageParser::workflow(typed.insert(end, QStringLiteral("?q={query}")));
    if (!command) {
        return {true, {}};
    }
    QTemporaryDir folder;
    WorkflowStore store(folder.path());
    return commandOutcome(store.add(*command), language);
}

AddressRefusal linkRefusal(const QString& address, AppLanguage)
{
    return {LinkedURLPolicy::validate(address).isInvalid(), {}};
}

// The builder's unsaved draft, as its session file keeps it across a quit: the address is left out.
AddressRefusal builderSessionRefusal(const QString& address, AppLanguage)
{
    const WorkflowBuilderDraft kept = WorkflowBuilderSessionSnapshot::withoutAddressCredentials(
        WorkflowBuilderDraft(addressEntryCommand(address)), std::nullopt);
    return {kept.steps.first().value.isEmpty(), {}};
}

// A text typed into the panel that holds the address with a password is kept nowhere (draft,
// history, usage); a user name alone is no secret there.
AddressRefusal panelTextRefusal(const QString& address, AppLanguage)
{
    return {SensitiveTextPolicy::shouldExclude(QStringLiteral("open ") + address), {}};
}

struct EntryPoint {
    const char* name;
    AddressRefusal (*check)(const QString&, AppLanguage);
    bool namesTheSite;            // its refusal is the shared text, naming "Wiki"
    bool readsWhatQtRefuses;      // false: it offers nothing for an address Qt's strict reading refuses
    bool refusesUserAlone = true; // false: only a password counts
};

const EntryPoint kAddressEntryPoints[] = {
    {"website editor", websiteEditorRefusal, true, true},
    {"bulk import", bulkImportRefusal, true, true},
    {"library import", libraryImportRefusal, true, true},
    {"reminder or event link", linkRefusal, false, true},
    {"command builder's open-URL step", builderSaveRefusal, true, true},
    {"command import", commandImportRefusal, true, true},
    {"command typed into the launcher", launcherRefusal, true, false},
    {"command builder's session file", builderSessionRefusal, false, true},
    {"text typed into the panel", panelTextRefusal, false, true, false},
};

// A command stored before the rule keeps loading and stays listed.
TEST(WebAddressEntryPointsTest, ACommandStoredWithANameInItsAddressKeepsLoading)
{
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(QStringLiteral("Workflows")));
    QFile file(folder.filePath(QStringLiteral("Workflows/wiki.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        WorkflowDocument::encodedBytes(addressEntryCommand(QStringLiteral("https://user@wiki.example/"))));
    file.close();
    WorkflowStore store(folder.path());
    EXPECT_TRUE(std::any_of(store.workflows().cbegin(), store.workflows().cend(),
                            [](const WorkflowDefinition& command) { return command.id == "wiki"; }));
}

// Each address is read as a browser reads it: after "https:" any run of slashes and backslashes
// leads to the host, and the user information is all before the host's last "@". What is judged is
// the address as it is stored, after every trimming: a full-width space typed by a Japanese input
// method, a no-break space or any other white space around it hides nothing.
TEST(WebAddressEntryPointsTest, EveryPlaceRefusesAnAddressWithANameOrPasswordInOneWords)
{
    const QStringList withPassword{"https://user:secret@wiki.example/start",
                                   "https://:secret@wiki.example/",
                                   "https:user:secret@wiki.example/",
                                   "https:///user:secret@wiki.example/",
                                   u"\u3000https://user:secret@wiki.example/"_qs,
                                   u"\u00A0https://user:secret@wiki.example/"_qs,
                                   u"\u3000https:user:secret@wiki.example/\u3000"_qs,
                                   u"\t\u2003HTTPS://USER:SECRET@WIKI.EXAMPLE/\u00A0"_qs,
                                   u"\u202F\u205F\u1680Https://:secret@wiki.example/ \u3000"_qs};
    const QStringList withUserAlone{"https://user@wiki.example/", "https://@wiki.example/",
                                    "HTTPS:/user@wiki.example/", " https:user@wiki.example/\t",
                                    u"\u2009https://@wiki.example/"_qs};
    // Forms Qt's strict reading refuses outright.
    const QStringList unreadByQt{"https:\\\\user:secret@wiki.example/", "https:\\/user@wiki.example/",
                                 "http:/\\:secret@wiki.example/", "https://a@b@wiki.example/"};
    const QStringList unreadByQtUserAlone{"https:\\/user@wiki.example/", "https://a@b@wiki.example/"};
    for (const EntryPoint& entry : kAddressEntryPoints) {
        for (const AppLanguage language : {AppLanguage::japanese, AppLanguage::english}) {
            // An "@" after the host is no user's.
            for (const QString address : {"https://wiki.example/start", "https://wiki.example/@team",
                                          "https://wiki.example/start?mail=a@b.example"}) {
                EXPECT_FALSE(entry.check(address, language).refused)
                    << entry.name << " refused " << address.toStdString();
            }
            for (const QString& address : withPassword + withUserAlone + unreadByQt) {
                const AddressRefusal refusal = entry.check(address, language);
                const bool userAlone =
                    withUserAlone.contains(address) || unreadByQtUserAlone.contains(address);
                if (userAlone && !entry.refusesUserAlone) {
                    EXPECT_FALSE(refusal.refused) << entry.name << " refused " << address.toStdString();
                    continue;
                }
                EXPECT_TRUE(refusal.refused) << entry.name << " took " << address.toStdString();
                if (!entry.readsWhatQtRefuses && unreadByQt.contains(address)) {
                    EXPECT_EQ(refusal.text, QString()) << entry.name << " " << address.toStdString();
                } else if (entry.namesTheSite) {
                    EXPECT_EQ(refusal.text,
                              WebAddressRule::credentialsRefusal(QStringLiteral("Wiki"), language))
                        << entry.name << " " << address.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(WebAddressRule::credentialsRefusal(QStringLiteral("Wiki"), AppLanguage::japanese),
              QStringLiteral("Wiki のURLは認証情報を含まない http/https を指定してください。"));
    EXPECT_EQ(WebAddressRule::credentialsRefusal(QStringLiteral("Wiki"), AppLanguage::english),
              QStringLiteral("Give Wiki an http/https URL without credentials."));
}

// The invisible format characters (zero-width space, joiners, word joiner, byte order mark) show
// nothing: before the address, inside or after its scheme, or after it, they hide no user or
// password from any place, and each refuses with the text it gives the plain address.
TEST(WebAddressEntryPointsTest, NoInvisibleCharacterHidesANameOrPasswordFromAnyPlace)
{
    for (const char16_t invisible : {u'\u200B', u'\u200C', u'\u200D', u'\u2060', u'\uFEFF'}) {
        const QString c(QChar{invisible});
        const QString userAlone = "https:" + c + "//user@wiki.example/";
        const QStringList forms{c + "https://user:secret@wiki.example/",
                                c + c + "https:user:secret@wiki.example/" + c,
                                "ht" + c + "tps://user:secret@wiki.example/",
                                "https:" + c + "//user:secret@wiki.example/",
                                userAlone,
                                u"\u3000"_qs + c + "HTTPS://:secret@wiki.example/start"};
        for (const EntryPoint& entry : kAddressEntryPoints) {
            for (const QString& address : forms) {
                if (address == userAlone && !entry.refusesUserAlone) {
                    continue;
                }
                SCOPED_TRACE(QStringLiteral("%1, U+%2 in %3")
                                 .arg(QString::fromUtf8(entry.name))
                                 .arg(int(invisible), 4, 16, QLatin1Char('0'))
                                 .arg(QString(address).remove(c))
                                 .toStdString());
                const AddressRefusal refusal = entry.check(address, AppLanguage::english);
                EXPECT_TRUE(refusal.refused);
                if (entry.namesTheSite && (entry.readsWhatQtRefuses || !refusal.text.isEmpty())) {
                    EXPECT_EQ(refusal.text, WebAddressRule::credentialsRefusal(QStringLiteral("Wiki"),
                                                                               AppLanguage::english));
                }
            }
        }
    }
}

} // namespace
