/*
 * Runs a store that loads quick command rules from one JSON file and records in a second one which
 * one-time changes it has already applied. The tests work on the data folder of a temporary home:
 * a first store writes both files, the test edits, removes or replaces them, and a store made
 * afterwards shows what loading does with the result. Edits through the store are checked by
 * reading the files back as bytes or decoded rules. A store is often confined to a helper or a
 * block so that it is gone before the files change.
 */
#include "Services/QuickCommandStore.h"
#include "Core/JsonRead.h"
#include "Core/QuickCommandJson.h"
#include "Core/QuorlinJson.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Placement = QuickCommandRule::Placement;
using Action = QuickCommandRule::ActionKind;

class QuickCommandStoreTest : public TemporaryHomeTest {
protected:
    QString rulesPath() const { return m_home.dataFolder() + "/quick-commands.json"; }
    QString additionsPath() const { return m_home.dataFolder() + "/quick-commands-additions.json"; }

    // Replaces the whole file, since WriteOnly truncates, and closes it when the local QFile goes,
    // so a store made after the call reads complete JSON. A failed assertion here returns from
    // this helper and not from the calling test.
    void writeRules(const QList<QuickCommandRule>& rules) const
    {
        QDir().mkpath(m_home.dataFolder());
        QFile file(rulesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QuorlinJson::encode(QuickCommandJson::encode(rules)));
    }
    void writeAdditions(const QByteArray& content) const
    {
        QFile file(additionsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QStringList readAdditions(const QString& path)
    {
        return JsonRead::strings(JsonRead::array(JsonRead::parse(readWholeFile(path)), "keys"), "key");
    }
    // Joins the name and the placement, as in "Web検索/fallback", so one list comparison checks the
    // rules, their order and where they apply.
    static QStringList names(const QList<QuickCommandRule>& rules)
    {
        QStringList result;
        for (const auto& rule : rules) {
            result.append(rule.name + "/" + toRaw(rule.placement));
        }
        return result;
    }
    // The first start's file, with every one-time key already remembered.
    QList<QuickCommandRule> settledStart() const
    {
        // The store is local: it is gone before the caller rewrites the files, and the returned
        // list belongs to the caller.
        QuickCommandStore first(m_home.dataFolder());
        return first.rules();
    }
    // Compared byte for byte, so spacing and order count. The order is that of a first start; keys
    // that run again on an existing file are recorded in another order.
    static const QByteArray allKeys;
};

const QByteArray QuickCommandStoreTest::allKeys =
    R"(["2026-09-28.reminder-fallback","2026-09-28.chatgpt-web-fallback","2026-09-28.remove-relay-fallbacks","2026-09-28.fallback-order"])";

TEST_F(QuickCommandStoreTest, FirstStartWritesTheBuiltInRulesAndEveryOneTimeKey)
{
    QuickCommandStore store(m_home.dataFolder());
    ASSERT_EQ(store.rules().size(), 18);
    const auto stored = QuickCommandJson::decodeRules(JsonRead::parse(readWholeFile(rulesPath())));
    ASSERT_EQ(stored.size(), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(stored[i].order, i);
    }
    EXPECT_EQ(readWholeFile(additionsPath()), allKeys);
    EXPECT_EQ(store.lastError(), std::nullopt);

    // Loading what the first start wrote must change nothing, or each start would alter the rules
    // again.
    QuickCommandStore reloaded(m_home.dataFolder());
    EXPECT_EQ(reloaded.rules(), store.rules());
    EXPECT_EQ(names(store.fallbackRules()),
              (QStringList{"Web検索/fallback", "Appleメモに保存/fallback", "リマインダーに登録/fallback",
                           "AIで検索/fallback"}));
}

TEST_F(QuickCommandStoreTest, LoadingSortsMigratesAndDropsDuplicatesAndRetiredRules)
{
    QList<QuickCommandRule> rules = settledStart();
    std::reverse(rules.begin(), rules.end()); // stored out of order
    writeRules(rules);
    // The bytes of the reversed file. Loading sorts the rules by their order value in memory, and
    // sorting alone must not cause a save.
    const QByteArray outOfOrder = readWholeFile(rulesPath());
    {
        QuickCommandStore store(m_home.dataFolder());
        EXPECT_EQ(store.rules().first().order, 0);
        EXPECT_EQ(readWholeFile(rulesPath()), outOfOrder) << "nothing changed: not rewritten";
    }

    QuickCommandRule copy = rules.last(); // the "Google" prefix rule
    copy.id = QUuid::createUuid();
    // Differs from the built-in name in case and outer spaces, and the copy also has its own id,
    // state and order. It still has to count as a duplicate and go.
    copy.name = "  GOOGLE ";
    copy.isEnabled = false;
    copy.order = 99;
    QuickCommandRule retired = copy;
    retired.action = Action::localAI;
    retired.name = "Local";
    QuickCommandRule renamed = copy;
    renamed.name = "メモに保存";
    renamed.placement = Placement::fallback;
    renamed.action = Action::web;
    renamed.urlTemplate = "https://chatgpt.com/?q={query}";
    renamed.keyword = "";
    // Makes room for the migrated rule. Of the three rules appended below, the copy and the
    // retired one are dropped and the renamed web fallback becomes the AI search, so the count
    // returns to 18 with the orders renumbered from 0 to 17.
    rules.removeIf([](const QuickCommandRule& r) { return r.action == Action::aiSearch; });
    rules.append({copy, retired, renamed});
    writeRules(rules);
    QuickCommandStore store(m_home.dataFolder());
    EXPECT_EQ(store.rules().size(), 18);
    EXPECT_EQ(store.rules().last().name, "AIで検索") << "the legacy web fallback became an AI search";
    EXPECT_EQ(store.rules().last().action, Action::aiSearch);
    for (int i = 0; i < store.rules().size(); ++i) {
        EXPECT_EQ(store.rules()[i].order, i);
    }
    EXPECT_EQ(QuickCommandJson::decodeRules(JsonRead::parse(readWholeFile(rulesPath()))), store.rules());
}

TEST_F(QuickCommandStoreTest, RelayRulesWithTheSameTargetShareAKey)
{
    // Taken by position: the test needs a rule with an application target here, so it depends on
    // the order of the built-in rules.
    QuickCommandRule a = QuickCommandStore::defaultRules()[12];
    QuickCommandRule b = a;
    // Path, submission policy and id differ between the two rules, yet the key is the same; a
    // different URL template is enough to part them.
    a.appTarget->applicationPath = "";
    b.appTarget->applicationPath = "/Applications/ChatGPT.app";
    b.appTarget->submissionPolicy = AppPromptTarget::SubmissionPolicy::pasteOnly;
    b.id = QUuid::createUuid();
    EXPECT_EQ(QuickCommandStore::semanticKey(a), QuickCommandStore::semanticKey(b));
    b.urlTemplate = "x";
    EXPECT_NE(QuickCommandStore::semanticKey(a), QuickCommandStore::semanticKey(b));

    QuickCommandRule legacy = a;
    // The older form has no policy, just the flag. Migration turns the set flag into asking every
    // time and clears it.
    legacy.appTarget->submissionPolicy.reset();
    legacy.appTarget->submitAfterPaste = true;
    const QuickCommandRule migrated = QuickCommandStore::migrate(legacy);
    EXPECT_EQ(migrated.appTarget->submissionPolicy, AppPromptTarget::SubmissionPolicy::askEveryTime);
    EXPECT_FALSE(migrated.appTarget->submitAfterPaste);
}

TEST_F(QuickCommandStoreTest, MissingSuffixRulesComeBackButPrefixRulesDoNot)
{
    QList<QuickCommandRule> rules = settledStart();
    // Leaves 16 of the 18 rules. "ChatGPT" is added again at the end and "YouTube" is not, which
    // gives 17.
    rules.removeIf([](const QuickCommandRule& r) { return r.name == "ChatGPT" || r.name == "YouTube"; });
    rules.first().isEnabled = false;
    writeRules(rules);
    QuickCommandStore store(m_home.dataFolder());
    EXPECT_EQ(store.rules().size(), 17);
    EXPECT_EQ(store.rules().last().name, "ChatGPT");
    EXPECT_FALSE(store.rules().first().isEnabled) << "a switched-off rule stays off";
}

TEST_F(QuickCommandStoreTest, ForgottenOneTimeKeysRunAgainAndAreRecordedInOrder)
{
    QList<QuickCommandRule> rules = settledStart();
    QuickCommandRule relay = QuickCommandStore::defaultRules()[12];
    relay.id = QUuid::createUuid();
    relay.placement = Placement::fallback;
    relay.keyword = "";
    QuickCommandRule custom = relay;
    custom.id = QUuid::createUuid();
    // The custom preset is what sets this rule apart from the relay: the one-time removal takes
    // the relay out of the fallbacks and must leave this one.
    custom.appTarget->preset = AppPromptTarget::Preset::custom;
    custom.name = "Custom";
    rules.prepend(relay);
    rules.removeIf([](const QuickCommandRule& r) {
        return r.action == Action::reminder || r.action == Action::aiSearch;
    });
    rules.append(custom);
    // Loading sorts by the order value, and both added rules carry the one they were copied with,
    // so the positions have to be written into the rules.
    for (int i = 0; i < rules.size(); ++i) {
        rules[i].order = i;
    }
    writeRules(rules);
    QFile::remove(additionsPath());

    QuickCommandStore store(m_home.dataFolder());
    EXPECT_EQ(names(store.fallbackRules()),
              (QStringList{"Web検索/fallback", "Appleメモに保存/fallback", "リマインダーに登録/fallback",
                           "AIで検索/fallback", "Custom/fallback"}));
    EXPECT_EQ(readAdditions(additionsPath()),
              (QStringList{"2026-09-28.remove-relay-fallbacks", "2026-09-28.reminder-fallback",
                           "2026-09-28.chatgpt-web-fallback", "2026-09-28.fallback-order"}));
}

TEST_F(QuickCommandStoreTest, TheUsersFallbackOrderSurvivesRestarts)
{
    {
        QuickCommandStore store(m_home.dataFolder());
        // Moves the last of the four fallbacks to the front. The next start must not put the
        // built-in order back.
        store.moveFallback(3, 0);
    }
    QuickCommandStore again(m_home.dataFolder());
    EXPECT_EQ(again.fallbackRules().first().action, Action::aiSearch);
}

TEST_F(QuickCommandStoreTest, SomethingElseWhereTheAdditionsGoIsKeptAsideAndTheKeysAreRecorded)
{
    // A folder stands where the additions file goes: it is moved aside whole, not written into or
    // lost, and the keys are recorded in a file of their own.
    QDir().mkpath(additionsPath() + "/inside");
    {
        QuickCommandStore store(m_home.dataFolder());
    }
    EXPECT_TRUE(QFileInfo(additionsPath()).isFile());
    EXPECT_FALSE(readAdditions(additionsPath()).isEmpty());
    const QStringList aside = QDir(m_home.dataFolder())
                                  .entryList({QFileInfo(additionsPath()).fileName() + ".unreadable-*"},
                                             QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFileInfo(m_home.dataFolder() + "/" + aside.first() + "/inside").isDir());
}

TEST_F(QuickCommandStoreTest, MovingAndSwitchingWriteTheFile)
{
    QuickCommandStore store(m_home.dataFolder());
    const QByteArray before = readWholeFile(rulesPath());
    // Moves that must do nothing: onto itself, from below the range, and to or from 4, which is
    // one past the last of the four fallbacks.
    for (const auto& [from, to] : {std::pair{1, 1}, {-1, 0}, {0, 4}, {4, 0}}) {
        store.moveFallback(from, to);
    }
    EXPECT_EQ(readWholeFile(rulesPath()), before);
    const QList<QuickCommandRule> all = store.rules();
    store.moveFallback(3, 0);
    EXPECT_EQ(names(store.fallbackRules()).first(), "AIで検索/fallback");
    // Fallbacks share one list with the other rules, so moving one must leave every other rule at
    // its index.
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].placement != Placement::fallback) {
            EXPECT_EQ(store.rules()[i].id, all[i].id);
        }
    }
    store.setEnabled(QUuid::createUuid(), false);
    const QByteArray moved = readWholeFile(rulesPath());
    EXPECT_NE(moved, before);
    // With the file gone, its return proves that setting an unchanged value still saves.
    QFile::remove(rulesPath());
    store.setEnabled(store.rules().first().id, true); // same value: written all the same
    EXPECT_EQ(readWholeFile(rulesPath()), moved);
}

TEST_F(QuickCommandStoreTest, AnUnreadableFileGivesTheBuiltInRulesAndIsKeptAsideBeforeAnEdit)
{
    settledStart();
    // Valid JSON with an unknown action. The store works with the built-in rules in memory, leaves
    // this file as it is and records no one-time keys.
    const QByteArray broken = R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"x","action":"nope"}])";
    m_home.writeFile(".local/share/Quorlin Public/quick-commands.json", broken);
    QFile::remove(additionsPath());
    QuickCommandStore store(m_home.dataFolder());
    EXPECT_EQ(store.rules().size(), 18);
    EXPECT_EQ(readWholeFile(rulesPath()), broken);
    EXPECT_FALSE(QFile::exists(additionsPath()));
    EXPECT_EQ(store.lastError(), std::nullopt);

    // The first edit is what writes the file, so the unread content has to be moved to another
    // name before that.
    store.setEnabled(store.rules().first().id, false);
    const QStringList aside = QDir(m_home.dataFolder()).entryList({"quick-commands.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readWholeFile(m_home.dataFolder() + "/" + aside.first()), broken);
}

TEST_F(QuickCommandStoreTest, AFailedSaveIsPublishedAsLastError)
{
    QuickCommandStore store(m_home.dataFolder());
    QFile::remove(rulesPath());
    // A folder at the path makes the save fail. It is put there after loading, so the store
    // already holds its rules; once the folder is gone, the next successful save clears the error.
    QDir().mkpath(rulesPath());
    store.setEnabled(store.rules().first().id, false);
    EXPECT_TRUE(store.lastError().has_value());
    EXPECT_FALSE(store.rules().first().isEnabled) << "the change stays in memory";
    QDir(rulesPath()).removeRecursively();
    store.setEnabled(store.rules().first().id, true);
    EXPECT_EQ(store.lastError(), std::nullopt);
}

} // namespace
