/*
 * Checks how AppSettings loads from, and saves to, a user defaults store, with FakeUserDefaults
 * standing in for the real one and logging the keys written. Stored values are read and checked
 * when an AppSettings is constructed, so each test fills the store first and constructs
 * afterwards. A missing, wrongly typed or unacceptable value gives the default. Setters work the
 * other way: they store what they are given unchecked, then send the change signal. One value,
 * fileSearchEnabled, is also written by the constructor when the store holds no Boolean for it.
 */
#include "Models/AppSettings.h"
#include "Support/FakeUserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include <functional>

namespace {

using HotKey = AppSettings::HotKeyChoice;

// One reading rule: what to put into the store, and what the settings object must then report.
struct ReadCase {
    // Also becomes the test's name suffix, which GoogleTest requires to be unique and made of
    // letters, digits and underscores. Hence no spaces or dashes in the names below.
    const char* name;
    std::function<void(FakeUserDefaults&)> store;
    std::function<void(const AppSettings&)> check;
};

// GoogleTest finds this through the argument's namespace and uses it to print the parameter.
// Without it, a failure would show the raw bytes of the struct. It has to stay in the same
// namespace as ReadCase.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppSettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

// The store is filled before AppSettings is constructed because that is when the values are read.
// The object keeps a reference to the fake, so the fake is declared first and destroyed last.
TEST_P(AppSettingsReadTest, ReadsStoredValueByItsRule)
{
    FakeUserDefaults defaults;
    GetParam().store(defaults);
    AppSettings settings(defaults);
    GetParam().check(settings);
}

const QString kFolderKind = QStringLiteral("folder");

// The cases fall into three groups. Numbers outside the accepted values fall back to the default:
// 1439 minutes, the last minute of a day, is taken, while 1440 and -1 give 540, which is 9:00.
// Texts have to match a raw value exactly, so "OptionSpace" is not optionSpace. A value of the
// wrong type counts as not stored, with no conversion: "5" under resultLimit gives 60, not 5.
INSTANTIATE_TEST_SUITE_P(
    ReadRules, AppSettingsReadTest,
    ::testing::Values(
        ReadCase{"emptyRows8ReadsDefault", [](auto& d) { d.setInteger("emptyStateVisibleRows", 8); },
                 [](const auto& s) { EXPECT_EQ(s.emptyStateVisibleRows(), 7); }},
        ReadCase{"emptyRows12Taken", [](auto& d) { d.setInteger("emptyStateVisibleRows", 12); },
                 [](const auto& s) { EXPECT_EQ(s.emptyStateVisibleRows(), 12); }},
        ReadCase{"emptyRowsNegative", [](auto& d) { d.setInteger("emptyStateVisibleRows", -5); },
                 [](const auto& s) { EXPECT_EQ(s.emptyStateVisibleRows(), 7); }},
        ReadCase{"reminderTime1439", [](auto& d) { d.setInteger("defaultReminderTimeMinutes", 1439); },
                 [](const auto& s) { EXPECT_EQ(s.defaultReminderTimeMinutes(), 1439); }},
        ReadCase{"reminderTime1440", [](auto& d) { d.setInteger("defaultReminderTimeMinutes", 1440); },
                 [](const auto& s) { EXPECT_EQ(s.defaultReminderTimeMinutes(), 540); }},
        ReadCase{"reminderTimeNegative", [](auto& d) { d.setInteger("defaultReminderTimeMinutes", -1); },
                 [](const auto& s) { EXPECT_EQ(s.defaultReminderTimeMinutes(), 540); }},
        ReadCase{"hotKeyOtherCase", [](auto& d) { d.setString("hotKey", "OptionSpace"); },
                 [](const auto& s) { EXPECT_EQ(s.hotKey(), HotKey::commandSpace); }},
        ReadCase{"hotKeyExact", [](auto& d) { d.setString("hotKey", "controlSpace"); },
                 [](const auto& s) { EXPECT_EQ(s.hotKey(), HotKey::controlSpace); }},
        ReadCase{"languageUpperCase", [](auto& d) { d.setString("appLanguage", "EN"); },
                 [](const auto& s) { EXPECT_EQ(s.appLanguage(), AppLanguage::japanese); }},
        ReadCase{"languageEnglish", [](auto& d) { d.setString("appLanguage", "en"); },
                 [](const auto& s) { EXPECT_EQ(s.appLanguage(), AppLanguage::english); }},
        ReadCase{
            "kindFilterDropsUnknown",
            [](auto& d) {
                // Unknown entries are dropped one by one, so "folder" survives beside "nothing".
                d.setStringList("launcherKindFilter", {"folder", "nothing"});
            },
            [](const auto& s) { EXPECT_EQ(s.launcherKindFilter(), std::set{LauncherFilterKind::folder}); }},
        // Unknown kinds are dropped, whatever is left: every chip off, as with an empty list.
        ReadCase{"kindFilterOnlyUnknownKindsReadsTheEmptySet",
                 [](auto& d) {
                     // Ending up with no kinds is a valid result and does not bring back the
                     // default. Only a value that is not a list, as in kindFilterSingleText below,
                     // gives the five default kinds.
                     d.setStringList("launcherKindFilter", {"apps", "Website"});
                 },
                 [](const auto& s) { EXPECT_TRUE(s.launcherKindFilter().empty()); }},
        ReadCase{"kindFilterEmptyList", [](auto& d) { d.setStringList("launcherKindFilter", {}); },
                 [](const auto& s) { EXPECT_TRUE(s.launcherKindFilter().empty()); }},
        ReadCase{"kindFilterSingleText", [](auto& d) { d.setString("launcherKindFilter", "folder"); },
                 [](const auto& s) { EXPECT_EQ(s.launcherKindFilter().size(), 5u); }},
        ReadCase{"scopesEmptyListKept", [](auto& d) { d.setStringList("searchScopes", {}); },
                 [](const auto& s) { EXPECT_TRUE(s.searchScopes().isEmpty()); }},
        ReadCase{"legacySetupKeyIgnored", [](auto& d) { d.setBool("initialSetupCompleted", true); },
                 [](const auto& s) { EXPECT_FALSE(s.initialSetupCompleted()); }},
        ReadCase{"setupKeyV2", [](auto& d) { d.setBool("initialSetupCompletedV2", true); },
                 [](const auto& s) { EXPECT_TRUE(s.initialSetupCompleted()); }},
        ReadCase{"booleanStoredAsTextIsAbsent", [](auto& d) { d.setString("learningEnabled", "false"); },
                 [](const auto& s) { EXPECT_TRUE(s.learningEnabled()); }},
        ReadCase{"integerStoredAsTextIsAbsent", [](auto& d) { d.setString("resultLimit", "5"); },
                 [](const auto& s) { EXPECT_EQ(s.resultLimit(), 60); }},
        ReadCase{"textStoredAsNumberIsAbsent", [](auto& d) { d.setInteger("appleNotesFolderName", 3); },
                 [](const auto& s) { EXPECT_EQ(s.appleNotesFolderName(), "Quorlin"); }},
        ReadCase{"listWithNonTextIsAbsent",
                 [](auto& d) {
                     // One element that is not text discards the whole list, unlike an unknown
                     // kind in launcherKindFilter, which costs just itself. "a" is therefore not
                     // kept.
                     d.setObject("excludedExtensions", QVariantList{QString("a"), qlonglong(1)});
                 },
                 [](const auto& s) { EXPECT_TRUE(s.excludedExtensions().isEmpty()); }},
        ReadCase{"inputModeKeepCurrent", [](auto& d) { d.setString("launcherInputMode", "keepCurrent"); },
                 [](const auto& s) {
                     EXPECT_EQ(s.launcherInputMode(), AppSettings::LauncherInputMode::keepCurrent);
                 }},
        ReadCase{"webPolicyUnknown", [](auto& d) { d.setString("webExecutionPolicy", "always"); },
                 [](const auto& s) {
                     // An unknown policy falls back to asking, so an unreadable value cannot
                     // switch on direct execution.
                     EXPECT_EQ(s.webExecutionPolicy(), AppSettings::ExternalActionPolicy::askEveryTime);
                 }},
        ReadCase{"aiEngineStored", [](auto& d) { d.setString("aiSearchEngine", "perplexity"); },
                 [](const auto& s) { EXPECT_EQ(s.aiSearchEngine(), AISearchEngine::perplexity); }},
        ReadCase{"searchEngineCapitalised", [](auto& d) { d.setString("searchEngine", "Bing"); },
                 [](const auto& s) { EXPECT_EQ(s.searchEngine(), SearchEngine::google); }},
        ReadCase{"notionKindDataSource", [](auto& d) { d.setString("notionTargetKind", "dataSource"); },
                 [](const auto& s) { EXPECT_EQ(s.notionTargetKind(), NotionTargetKind::dataSource); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the defaults a new user gets. Changing a default in AppSettings means changing it here, and
// in the read cases above that fall back to it.
TEST(AppSettingsTest, EmptyDefaultsGiveEveryDefaultAndWriteOnlyFileSearch)
{
    FakeUserDefaults defaults;
    AppSettings s(defaults);
    const QString home = QDir::homePath();

    EXPECT_EQ(s.appLanguage(), AppLanguage::japanese);
    EXPECT_EQ(s.hotKey(), HotKey::commandSpace);
    EXPECT_EQ(s.launcherInputMode(), AppSettings::LauncherInputMode::alphabet);
    EXPECT_TRUE(s.quorlinPlusOneEnabled());
    EXPECT_EQ(s.preferredSearchBrowserPath(), "");
    EXPECT_EQ(s.searchEngine(), SearchEngine::google);
    EXPECT_EQ(s.aiSearchEngine(), AISearchEngine::chatGPT);
    // The default scopes and the first two excluded paths are built from the home folder at run
    // time. The other two exclusions, node_modules and .git, are bare names without a folder.
    EXPECT_EQ(s.searchScopes(), QStringList({home + "/Desktop", home + "/Documents", home + "/Downloads"}));
    EXPECT_EQ(s.excludedPaths(), QStringList({home + "/Library", home + "/.Trash", "node_modules", ".git"}));
    EXPECT_TRUE(s.excludedExtensions().isEmpty());
    EXPECT_FALSE(s.clipboardEnabled());
    EXPECT_EQ(s.clipboardRetentionDays(), 30);
    EXPECT_EQ(s.resultLimit(), 60);
    EXPECT_EQ(s.visibleResultRows(), 12);
    EXPECT_EQ(s.emptyStateVisibleRows(), 7);
    EXPECT_FALSE(s.fileSearchEnabled());
    EXPECT_EQ(s.launcherKindFilter().size(), 5u);
    EXPECT_EQ(s.recentItemLimit(), 3);
    EXPECT_EQ(s.pinnedItemLimit(), 0);
    EXPECT_EQ(s.activityHistoryRetentionDays(), 30);
    EXPECT_EQ(s.appleNotesFolderName(), "Quorlin");
    EXPECT_EQ(s.appleNotesAccountName(), "iCloud");
    EXPECT_FALSE(s.draftRetentionEnabled());
    EXPECT_EQ(s.defaultCalendarDurationMinutes(), 60);
    EXPECT_EQ(s.defaultReminderTimeMinutes(), 540);
    EXPECT_EQ(s.webExecutionPolicy(), AppSettings::ExternalActionPolicy::askEveryTime);
    EXPECT_FALSE(s.crossAppAutomationEnabled());
    EXPECT_EQ(s.notionTargetKind(), NotionTargetKind::page);
    EXPECT_EQ(s.notionTargetName(), "Notion受信箱");
    EXPECT_EQ(s.notionTargetIdentifier(), "");
    EXPECT_EQ(s.notionTitleProperty(), "Name");

    // Reading defaults must not store them. A stored key such as hotKey or resultLimit marks an
    // earlier install, so writing defaults back would make a new user look like an existing one at
    // the next start.
    EXPECT_EQ(defaults.writes(), QStringList({"fileSearchEnabled"}));
    EXPECT_EQ(defaults.boolValue("fileSearchEnabled"), false);
}

// With no Boolean stored, the constructor takes the value from isExistingInstall() and stores it.
// The decision is thus made once: settings saved later cannot turn a new install's false into
// true.
TEST(AppSettingsTest, FileSearchFollowsAnEarlierInstallAndIsWrittenBack)
{
    FakeUserDefaults onlyFrame;
    // The window frame alone is enough to count as an earlier install. It is the one key of the
    // fourteen that the loop in the next test leaves out.
    onlyFrame.setString(AppSettings::launcherWindowFrameKey, "0 0 100 100");
    EXPECT_TRUE(AppSettings::isExistingInstall(onlyFrame));
    EXPECT_TRUE(AppSettings(onlyFrame).fileSearchEnabled());
    EXPECT_EQ(onlyFrame.boolValue("fileSearchEnabled"), true);

    // A text under the key is treated as absent and replaced by the computed Boolean.
    FakeUserDefaults asText;
    // The result is false even though the text says "true": it is neither converted nor counted as
    // a sign of an earlier install.
    asText.setString("fileSearchEnabled", "true");
    EXPECT_FALSE(AppSettings(asText).fileSearchEnabled());
    EXPECT_EQ(asText.boolValue("fileSearchEnabled"), false);

    // A stored Boolean is read and nothing is written.
    FakeUserDefaults stored;
    stored.setBool("fileSearchEnabled", true);
    // Empties the log, so that anything found in it afterwards can only come from the constructor.
    stored.clearWrites();
    EXPECT_TRUE(AppSettings(stored).fileSearchEnabled());
    EXPECT_TRUE(stored.writes().isEmpty());
}

// Only the presence of a key counts, not its type or value: "anything" is a valid value for none
// of the numbers and Booleans here, yet each key on its own is enough.
TEST(AppSettingsTest, ExistingInstallLooksAtTheFourteenKeysOfAnyType)
{
    for (const char* key :
         {"initialSetupCompletedV2", "hotKey", "appLanguage", "launcherInputMode", "searchScopes",
          "excludedPaths", "visibleResultRows", "recentItemLimit", "pinnedItemLimit", "resultLimit",
          "learningEnabled", "includeFoldersInSearch", "activityHistoryEnabled"}) {
        FakeUserDefaults defaults;
        defaults.setString(key, "anything");
        EXPECT_TRUE(AppSettings::isExistingInstall(defaults)) << key;
    }
    // Keys outside the list do not count, whatever they hold. That includes the older
    // initialSetupCompleted, which the settings do not read either.
    FakeUserDefaults other;
    other.setBool("updateCheckEnabled", false);
    other.setBool("initialSetupCompleted", true);
    EXPECT_FALSE(AppSettings::isExistingInstall(other));
}

// Enumerations are stored as their raw texts, numbers and Booleans in their own types. These forms
// must stay stable, because a raw value renamed in the code would make stored settings fall back
// to their defaults.
TEST(AppSettingsTest, AssignmentsWriteTheirStoredForms)
{
    FakeUserDefaults d;
    AppSettings s(d);

    s.setAppLanguage(AppLanguage::english);
    s.setHotKey(HotKey::optionSpace);
    s.setLauncherInputMode(AppSettings::LauncherInputMode::keepCurrent);
    s.setSearchEngine(SearchEngine::yahooJapan);
    s.setAiSearchEngine(AISearchEngine::googleAIMode);
    s.setWebExecutionPolicy(AppSettings::ExternalActionPolicy::executeDirectly);
    s.setNotionTargetKind(NotionTargetKind::dataSource);
    s.setResultLimit(25);
    s.setLearningEnabled(false);
    s.setExcludedExtensions({"tmp", "log"});
    s.setInitialSetupCompleted(true);
    // Given out of order on purpose. The filter is a set, so the stored list has its own fixed
    // order, checked below as application, folder, website.
    s.setLauncherKindFilter(
        {LauncherFilterKind::website, LauncherFilterKind::folder, LauncherFilterKind::application});

    EXPECT_EQ(d.stringValue("appLanguage"), "en");
    EXPECT_EQ(d.stringValue("hotKey"), "optionSpace");
    EXPECT_EQ(d.stringValue("launcherInputMode"), "keepCurrent");
    EXPECT_EQ(d.stringValue("searchEngine"), "yahooJapan");
    EXPECT_EQ(d.stringValue("aiSearchEngine"), "googleAIMode");
    EXPECT_EQ(d.stringValue("webExecutionPolicy"), "executeDirectly");
    EXPECT_EQ(d.stringValue("notionTargetKind"), "dataSource");
    EXPECT_EQ(d.integerValue("resultLimit"), 25);
    EXPECT_EQ(d.boolValue("learningEnabled"), false);
    EXPECT_EQ(d.stringListValue("excludedExtensions"), QStringList({"tmp", "log"}));
    EXPECT_EQ(d.boolValue("initialSetupCompletedV2"), true);
    // The setter writes the V2 key alone and leaves the older one untouched.
    EXPECT_FALSE(d.contains("initialSetupCompleted"));
    EXPECT_EQ(d.stringListValue("launcherKindFilter"), QStringList({"application", "folder", "website"}));

    // Everything written reads back unchanged.
    AppSettings again(d);
    EXPECT_EQ(again.appLanguage(), AppLanguage::english);
    EXPECT_EQ(again.hotKey(), HotKey::optionSpace);
    EXPECT_EQ(again.aiSearchEngine(), AISearchEngine::googleAIMode);
    EXPECT_EQ(again.resultLimit(), 25);
    EXPECT_EQ(again.launcherKindFilter(), s.launcherKindFilter());
    EXPECT_TRUE(again.initialSetupCompleted());
}

// The accepted values are enforced on reading, not on assignment. A caller that sets an unaccepted
// number sees it work until the next start and then finds the default, so callers have to pass
// acceptable values themselves.
TEST(AppSettingsTest, OutOfRangeAssignmentIsStoredUncheckedAndReadAsDefaultNextTime)
{
    FakeUserDefaults d;
    AppSettings s(d);
    s.setEmptyStateVisibleRows(8);
    // The live object keeps 8 and so does the store. Only the new AppSettings below, reading that
    // same 8, turns it into 7.
    EXPECT_EQ(s.emptyStateVisibleRows(), 8);
    EXPECT_EQ(d.integerValue("emptyStateVisibleRows"), 8);
    EXPECT_EQ(AppSettings(d).emptyStateVisibleRows(), 7);
}

// Setters do not compare with the current value. A slot that assigns the same setting again from
// its own change signal would therefore recurse without end.
TEST(AppSettingsTest, AssigningTheSameValueStillWritesAndNotifies)
{
    FakeUserDefaults d;
    AppSettings s(d);
    // The constructor has just written fileSearchEnabled. Without this, that key would head the
    // list compared at the end.
    d.clearWrites();
    QSignalSpy spy(&s, &AppSettings::resultLimitChanged);
    // A second signal is watched to show that a setter notifies for its own setting and no other.
    QSignalSpy other(&s, &AppSettings::hotKeyChanged);

    s.setResultLimit(s.resultLimit());
    s.setResultLimit(s.resultLimit());

    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(other.count(), 0);
    EXPECT_EQ(d.writes(), QStringList({"resultLimit", "resultLimit"}));
}

// Fixes the order inside a setter: first the member, then the store, or the reverse, but both
// before the signal. Observers may therefore read from either one.
TEST(AppSettingsTest, ObserversSeeTheNewValueWhenNotified)
{
    FakeUserDefaults d;
    AppSettings s(d);
    int seen = -1;
    bool storedBeforeSignal = false;
    // The lambda runs directly inside setRecentItemLimit(), so both variables are filled in by the
    // time the setter returns. They start with values that would fail the checks if the signal
    // never came.
    QObject::connect(&s, &AppSettings::recentItemLimitChanged, [&] {
        seen = s.recentItemLimit();
        storedBeforeSignal = d.integerValue("recentItemLimit") == 9;
    });
    s.setRecentItemLimit(9);
    EXPECT_EQ(seen, 9);
    EXPECT_TRUE(storedBeforeSignal);
}

TEST(AppSettingsTest, HotKeyChoicesAreSpaceWithOneModifier)
{
    EXPECT_EQ(HotKeyChoices::allCases(),
              (std::array{HotKey::commandSpace, HotKey::optionSpace, HotKey::controlSpace}));
    EXPECT_EQ(HotKeyChoices::displayName(HotKey::commandSpace), "⌘ Space");
    EXPECT_EQ(HotKeyChoices::displayName(HotKey::optionSpace), "⌥ Space");
    EXPECT_EQ(HotKeyChoices::displayName(HotKey::controlSpace), "⌃ Space");
    // The generic fromRaw() is as strict as the settings: a different letter case gives no value
    // rather than the nearest choice.
    EXPECT_EQ(fromRaw<HotKey>("commandspace"), std::nullopt);
    EXPECT_EQ(fromRaw<AppSettings::ExternalActionPolicy>("executeDirectly"),
              AppSettings::ExternalActionPolicy::executeDirectly);
}

} // namespace
