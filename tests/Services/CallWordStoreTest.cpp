/*
 * Checks how call words are chosen on a first start, loaded, validated and saved, and how the note
 * words are kept equal to the keywords of one stored command. A test builds the store over a
 * temporary data folder, with a command store where needed and a provider of words that are
 * already taken, then compares the settings in memory with the file decoded afresh. The failure
 * tests block one of the two writes and check that the file, the settings and the command don't
 * drift apart.
 */
#include "Services/CallWordStore.h"
#include "Core/CallWordJson.h"
#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Core/WebsiteJson.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Support/Eventually.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

class CallWordStoreTest : public TemporaryHomeTest {
protected:
    QString filePath() const { return m_home.dataFolder() + "/call-words.json"; }
    // Reads the file past the store, so a change that was made in memory but never written shows
    // up.
    CallWordSettings onDisk() const
    {
        return CallWordJson::decode(JsonRead::parse(readWholeFile(filePath())));
    }

    // The command store with its starter commands, the Apple-note command's keywords set as given.
    std::unique_ptr<WorkflowStore> commandsWithNoteKeywords(const std::optional<QStringList>& keywords)
    {
        auto store = std::make_unique<WorkflowStore>(m_home.dataFolder());
        store->installInitialCommandsIfNeeded();
        WorkflowDefinition note = noteCommand(*store).value();
        // No list at all takes the command away, while an empty list keeps it without keywords.
        // The changed copy takes effect through add(), which replaces the stored command with the
        // same id.
        if (!keywords) {
            EXPECT_FALSE(store->remove(note.id).has_value());
        } else {
            note.keywords = *keywords;
            EXPECT_FALSE(store->add(note).has_value());
        }
        return store;
    }
    static std::optional<WorkflowDefinition> noteCommand(const WorkflowStore& store)
    {
        for (const auto& command : store.workflows()) {
            if (command.id == CallWordStore::kAppleNoteCommandID) {
                return command;
            }
        }
        return std::nullopt;
    }
    // A provider that reports no word as taken, for tests where conflicts play no part.
    CallWordStore::ReservedProvider none()
    {
        return [] { return QList<ReservedCallWord>(); };
    }
};

TEST_F(CallWordStoreTest, FirstStartWithoutTheNoteCommandWritesTheDefaults)
{
    CallWordStore store(m_home.dataFolder(), nullptr, none());
    EXPECT_EQ(store.settings(), CallWordSettings::defaults());
    EXPECT_EQ(onDisk(), CallWordSettings::defaults());
    EXPECT_TRUE(readWholeFile(filePath()).contains("\"schemaVersion\" : 1"));
    EXPECT_FALSE(store.noteWordsAreHandledByCommand());
    EXPECT_EQ(store.lastError(), std::nullopt);
}

TEST_F(CallWordStoreTest, FirstStartTakesTheNoteWordsFromTheCommand)
{
    // The command's keywords stand in for the default "m", and the default "n" is added behind
    // them: "memo" gives "memo", "n", without "m". A command without keywords gets both defaults.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"m", "memo"}, {"m", "memo", "n"}},
        {{"memo"}, {"memo", "n"}},
        {{}, {"m", "n"}},
    };
    for (const auto& [keywords, expected] : cases) {
        // Clears the words file left by the case before; with it in place the store would load
        // instead of making a first start.
        QDir(m_home.dataFolder()).removeRecursively();
        auto commands = commandsWithNoteKeywords(keywords);
        CallWordStore store(m_home.dataFolder(), commands.get(), none());
        EXPECT_EQ(store.settings().note, expected) << keywords.join(",").toStdString();
        EXPECT_EQ(onDisk().note, expected);
        EXPECT_EQ(noteCommand(*commands)->keywords, expected) << "the command carries the note words";
        EXPECT_TRUE(store.noteWordsAreHandledByCommand());
    }
}

TEST_F(CallWordStoreTest, FirstStartSkipsDefaultsOtherFeaturesOwn)
{
    auto commands = commandsWithNoteKeywords(QStringList{"m"});
    WorkflowDefinition taken = commands->workflows().first();
    taken.keywords = {"t"};
    ASSERT_FALSE(commands->add(taken).has_value());
    // This provider reports the keywords of the stored commands, so the defaults "t" and "n" meet
    // an owner. Each is left out of its target's words and recorded with the word, the target and
    // the owner's label.
    CallWordStore store(m_home.dataFolder(), commands.get(),
                        CallWordStore::providerFor(commands.get(), nullptr, nullptr, nullptr));
    EXPECT_EQ(store.settings().reminder, (QStringList{"r", "todo"}));
    // The starter Notion command owns "n" as well.
    EXPECT_EQ(store.settings().skippedDefaults,
              (QList<SkippedCallWord>{{"t", CallWordTarget::reminder, "コマンド「" + taken.name + "」"},
                                      {"n", CallWordTarget::note, "コマンド「Notionへ記録」"}}));
    EXPECT_EQ(store.settings().note, (QStringList{"m"}));
    EXPECT_EQ(onDisk(), store.settings());
}

// A long list of sites is read on a thread of its own: a first start does not wait for it. The
// words are written once the sites are in, leaving out a default a site owns; with the built-in
// sites standing in for a websites file that could not be read, they are not written at all.
TEST_F(CallWordStoreTest, AFirstStartWritesItsWordsOnceTheSitesAreIn)
{
    // The threshold is static and would stay changed for later tests. The guard puts it back even
    // when an assertion leaves the test early.
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    WebsiteStore::setBackgroundReadBytes(0);
    RegisteredWebsite tasks;
    tasks.id = QUuid::createUuid();
    tasks.name = "Tasks";
    tasks.urlString = "https://tasks.example/";
    tasks.aliases = {"t"};
    const QString sitesFile = m_home.dataFolder() + "/websites.json";
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "sites read" : "sites unreadable");
        QDir(m_home.dataFolder()).removeRecursively();
        const QByteArray sites = QuorlinJson::encode(WebsiteJson::encodeWebsites({tasks}));
        // Cutting off the last 9 bytes leaves the JSON unfinished, so the file exists but can't be
        // read.
        m_home.writeFile(".local/share/Quorlin Public/websites.json", readable ? sites : sites.chopped(9));
        WebsiteStore websites(sitesFile);
        CallWordStore store(m_home.dataFolder(), nullptr,
                            CallWordStore::providerFor(nullptr, &websites, nullptr, nullptr), &websites);
        EXPECT_FALSE(websites.isLoaded()) << "the start waited for the sites";
        EXPECT_FALSE(QFile::exists(filePath()));
        EXPECT_TRUE(store.settings().reminder.contains("t"));
        ASSERT_TRUE(eventually([&] { return websites.isLoaded(); }));
        // Being loaded and having told the others are two steps; this turn of the event loop lets
        // the call-word store act on the sites before its words are checked.
        afterTimersDueWithin(0);
        // With the sites read, the alias "t" of Tasks pushes the default out of the reminder
        // words. With the file unreadable nobody is known to own it, so it stays in memory and
        // nothing is written.
        EXPECT_EQ(store.settings().reminder.contains("t"), !readable);
        if (readable) {
            ASSERT_EQ(store.settings().skippedDefaults.size(), 1);
            EXPECT_EQ(store.settings().skippedDefaults.first().word, "t");
            EXPECT_EQ(onDisk(), store.settings());
        } else {
            EXPECT_FALSE(QFile::exists(filePath()));
        }
    }
}

// Words the user saves on a first start before the sites are in are the words: the defaults worked
// out once the sites arrive do not take their place.
TEST_F(CallWordStoreTest, WordsSavedBeforeTheSitesAreInStay)
{
    const auto restore =
        qScopeGuard([] { WebsiteStore::setBackgroundReadBytes(WebsiteStore::kBackgroundReadBytes); });
    WebsiteStore::setBackgroundReadBytes(0);
    m_home.writeFile(".local/share/Quorlin Public/websites.json",
                     QuorlinJson::encode(WebsiteJson::encodeWebsites(DefaultWebsites::values())));
    WebsiteStore websites(m_home.dataFolder() + "/websites.json");
    CallWordStore store(m_home.dataFolder(), nullptr,
                        CallWordStore::providerFor(nullptr, &websites, nullptr, nullptr), &websites);
    CallWordSettings mine = store.settings();
    mine.reminder = {"later"};
    // The save falls between the start and the arrival of the sites. The wait below matters, since
    // the defaults could take the place of these words only once the sites are in.
    ASSERT_FALSE(store.save(mine));
    ASSERT_TRUE(eventually([&] { return websites.isLoaded(); }));
    afterTimersDueWithin(0);
    EXPECT_EQ(store.settings().reminder, QStringList{"later"});
    EXPECT_EQ(onDisk().reminder, QStringList{"later"});
}

TEST_F(CallWordStoreTest, LoadingTakesTheCommandsKeywordsAsNoteWords)
{
    auto commands = commandsWithNoteKeywords(QStringList{"m", "memo"});
    // An existing file, even an empty object, is a load and not a first start: missing reminder
    // words stay empty instead of becoming the defaults, and no "n" is added to the note words.
    // The command's keywords win and are written back to the file.
    m_home.writeFile(".local/share/Quorlin Public/call-words.json", "{}");
    CallWordStore store(m_home.dataFolder(), commands.get(), none());
    EXPECT_TRUE(store.settings().reminder.isEmpty());
    EXPECT_EQ(store.settings().note, (QStringList{"m", "memo"}));
    EXPECT_EQ(onDisk().note, (QStringList{"m", "memo"}));
}

TEST_F(CallWordStoreTest, AnUndecodableFileIsReportedUntouchedAndKeptAsideBeforeTheNextSave)
{
    // This is well-formed JSON, so it is the decoding of its values that fails, not the parsing.
    const QByteArray broken =
        R"({"reminder":["x"],"skippedDefaults":[{"word":"t","target":"task","conflictingOwner":"o"}]})";
    m_home.writeFile(".local/share/Quorlin Public/call-words.json", broken);
    CallWordStore store(m_home.dataFolder(), nullptr, none());
    EXPECT_EQ(store.lastError(), CallWordStore::kUnreadableMessage);
    EXPECT_EQ(store.lastError(AppLanguage::japanese), CallWordStore::kUnreadableMessage);
    EXPECT_EQ(store.lastError(AppLanguage::english),
              AppLanguage(AppLanguage::english).localized(CallWordStore::kUnreadableMessage));
    // Without this check a missing translation could pass unseen, if the lookup gave back the
    // Japanese sentence it was asked for.
    EXPECT_NE(store.lastError(AppLanguage::english), CallWordStore::kUnreadableMessage);
    EXPECT_EQ(store.settings(), CallWordSettings::defaults());
    EXPECT_EQ(readWholeFile(filePath()), broken);

    CallWordSettings next = CallWordSettings::defaults();
    next.reminder = {"x"};
    ASSERT_FALSE(store.save(next).has_value());
    EXPECT_EQ(store.lastError(), std::nullopt);
    EXPECT_EQ(store.lastError(AppLanguage::english), std::nullopt);
    // The first save moves the broken file aside under a longer name before writing its own, so
    // what the user had can still be recovered byte for byte.
    const QStringList aside = QDir(m_home.dataFolder()).entryList({"call-words.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(m_home.dataFolder() + "/" + aside.first()), broken);
}

TEST_F(CallWordStoreTest, SaveCleansValidatesAndWritesVersionOne)
{
    CallWordStore store(m_home.dataFolder(), nullptr, none());
    CallWordSettings proposed = CallWordSettings::defaults();
    proposed.schemaVersion = 7;
    // "R" becomes "r", the second "r" is then a duplicate, and the blank word is dropped, which
    // leaves a single "r". The schema version 7 given above isn't kept either: the file says 1.
    proposed.reminder = {"R", "r", " "};
    ASSERT_FALSE(store.save(proposed).has_value());
    EXPECT_EQ(store.settings().reminder, (QStringList{"r"}));
    EXPECT_EQ(onDisk().schemaVersion, 1);
    EXPECT_TRUE(readWholeFile(filePath()).contains("\"schemaVersion\" : 1"));
    EXPECT_EQ(CallWordStore(m_home.dataFolder(), nullptr, none()).settings(), store.settings());

    const QByteArray before = readWholeFile(filePath());
    proposed.reminder = {"x"};
    // "x" now stands for both reminder and calendar. The error names the reminder as the holder,
    // and the refused save must leave both the file and the settings in memory alone.
    proposed.calendar = {"x"};
    const auto error = store.save(proposed);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(std::get<CallWordValidationError>(*error),
              CallWordValidationError::duplicate("x", CallWordTarget::reminder));
    EXPECT_EQ(readWholeFile(filePath()), before);
    EXPECT_EQ(store.settings().reminder, (QStringList{"r"}));
}

TEST_F(CallWordStoreTest, SavedNoteWordsBecomeTheCommandsKeywords)
{
    auto commands = commandsWithNoteKeywords(QStringList{"m"});
    CallWordStore store(m_home.dataFolder(), commands.get(), none());
    CallWordSettings next = store.settings();
    next.note = {"m", "memo2"};
    ASSERT_FALSE(store.save(next).has_value());
    EXPECT_EQ(noteCommand(*commands)->keywords, (QStringList{"m", "memo2"}));
    EXPECT_EQ(onDisk().note, (QStringList{"m", "memo2"}));

    // The spy is set up after the first save, so it counts only what the second save, with equal
    // words, causes.
    QSignalSpy commandChanges(commands.get(), &WorkflowStore::workflowsChanged);
    ASSERT_FALSE(store.save(next).has_value());
    EXPECT_EQ(commandChanges.count(), 0) << "the same words leave the command untouched";
}

TEST_F(CallWordStoreTest, ACommandThatCannotTakeTheWordsLeavesTheFileAsItWas)
{
    auto commands = commandsWithNoteKeywords(QStringList{"m"});
    CallWordStore store(m_home.dataFolder(), commands.get(), none());
    const QByteArray before = readWholeFile(filePath());
    const CallWordSettings settingsBefore = store.settings();

    // The commands folder disappears behind the store's back: the command cannot be written.
    const QString folder = m_home.dataFolder() + "/Workflows";
    ASSERT_TRUE(QDir().rename(folder, folder + ".moved"));
    // A plain file in the folder's place keeps the folder from simply being made again, so writing
    // the command has to fail.
    m_home.writeFile(".local/share/Quorlin Public/Workflows", "not a folder");

    CallWordSettings next = store.settings();
    next.note = {"memo3"};
    const auto error = store.save(next);
    ASSERT_TRUE(error.has_value());
    // The type held by the error tells which write failed: here the command's, in the next test
    // the words file's.
    EXPECT_TRUE(std::holds_alternative<WorkflowStoreError>(*error));
    EXPECT_EQ(readWholeFile(filePath()), before);
    EXPECT_EQ(store.settings(), settingsBefore);
}

TEST_F(CallWordStoreTest, AFileThatCannotBeWrittenLeavesTheCommandAlone)
{
    auto commands = commandsWithNoteKeywords(QStringList{"m"});
    CallWordStore store(m_home.dataFolder(), commands.get(), none());
    QFile::remove(filePath());
    // A folder at the file's path blocks the words file while the commands stay writable, the
    // reverse of the test above.
    QDir().mkpath(filePath());
    CallWordSettings next = store.settings();
    next.note = {"memo3"};
    const auto error = store.save(next);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(std::holds_alternative<FileWriteError>(*error));
    // "m" and "n" are the words from the first start, "m" from the command and "n" from the
    // defaults. The refused "memo3" must reach neither the command nor the settings.
    EXPECT_EQ(noteCommand(*commands)->keywords, (QStringList{"m", "n"}));
    EXPECT_EQ(store.settings().note, (QStringList{"m", "n"}));
}

} // namespace
