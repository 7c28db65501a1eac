/*
 * Checks what the bulk pin and add-to-Dock actions report back: a status line with an error flag,
 * and the IDs that ended up in place. Real stores write into temporary home folders, and the
 * actions run against them with exact English or Japanese wording expected. A request that partly
 * succeeds is not an error, while one that places nothing because of a limit, an unsupported kind
 * or a failed write is.
 */
#include "Views/Dock/DockPinBulkActions.h"

#include "Services/Dock/DockStore.h"
#include "Services/UsageStore.h"
#include "Support/TemporaryHome.h"
#include "Views/Dock/DockText.h"

#include <gtest/gtest.h>

namespace {

using Status = std::optional<SettingsSaveBarStatus>;

class DockPinBulkActionsTest : public TemporaryHomeTest {
protected:
    // Builds distinct numbered IDs, so ids("app:", 3) gives app:0, app:1 and app:2.
    static QStringList ids(const char* prefix, int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i) {
            list << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
        }
        return list;
    }
};

TEST_F(DockPinBulkActionsTest, PinningSaysWhatWasPinnedAndWhatCannotBe)
{
    // One store serves all three requests below, so pins add up from one to the next.
    UsageStore usage(m_home.dataFolder());
    usage.pin({"app:old"});
    const auto english = DockPinBulkActions::pin({"app:a", "app:old", "app:b"}, usage, AppLanguage::english);
    EXPECT_EQ(english.status, Status({"Pinned 2. 1 already pinned.", false}));
    // Newly pinned IDs come first in request order, followed by those already pinned, so app:old
    // moves from the middle to the end.
    EXPECT_EQ(english.placedIDs, QStringList({"app:a", "app:b", "app:old"}));

    const auto commands = DockPinBulkActions::pin({"workflow:x"}, usage, AppLanguage::japanese);
    EXPECT_EQ(commands.status, Status({"コマンドはピン留めできません（ドックには入れられます）。", true}));
    EXPECT_TRUE(commands.placedIDs.isEmpty());

    // The same refusal as above, but the flag is false because the website was pinned.
    const auto mixed = DockPinBulkActions::pin({"website:w", "workflow:x"}, usage, AppLanguage::japanese);
    EXPECT_EQ(
        mixed.status,
        Status({"1件をピン留めしました。 コマンドはピン留めできません（ドックには入れられます）。", false}));
}

TEST_F(DockPinBulkActionsTest, AddingToTheDockReportsEachOutcome)
{
    struct Case {
        const char* name;
        DockMode mode;
        QStringList stored; // manual list, or automatic list in automatic mode
        QStringList request;
        AppLanguage language;
        Status status;
        QStringList placed;
    };
    const Case cases[] = {
        {"room for three of five", DockMode::manual, ids("app:", 17), ids("website:", 5),
         AppLanguage::english, Status({"Added 3 to the Dock. 2 not added: the Dock holds up to 20.", false}),
         ids("website:", 3)},
        {"a full dock",
         DockMode::manual,
         ids("app:", 20),
         ids("website:", 2),
         AppLanguage::japanese,
         Status({"上限（20個）のため2件は追加できませんでした。", true}),
         {}},
        {"automatic turns manual",
         DockMode::automatic,
         {"app:a"},
         {"app:b"},
         AppLanguage::english,
         Status(
             {"The Dock switched to Manual, starting from the automatic items. Added 1 to the Dock.", false}),
         {"app:b"}},
        {"already there",
         DockMode::manual,
         {"app:a", "app:b"},
         {"app:b", "app:a"},
         AppLanguage::english,
         Status({"2 already there.", false}),
         {"app:b", "app:a"}},
        // Nothing to say: no line at all rather than an empty success.
        {"nothing the dock can hold",
         DockMode::manual,
         {},
         {"file:/x", "callword:r"},
         AppLanguage::japanese,
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own home, so a Dock saved by one cannot fill up or switch the mode of
        // the next.
        TemporaryHome home;
        DockStore dock(home.dataFolder());
        if (c.mode == DockMode::manual) {
            dock.apply(DockMode::manual, 5, c.stored);
        } else {
            // Automatic items go in through their own setter, after the mode is set. The add then
            // has to carry them into the manual list, yet placedIDs names just the requested
            // app:b.
            dock.apply(DockMode::automatic, 5, {});
            dock.setAutomaticItems(c.stored);
        }
        const auto outcome = DockPinBulkActions::addToDock(c.request, dock, c.language);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.placedIDs, c.placed) << c.name;
    }
}

TEST_F(DockPinBulkActionsTest, AFailedDockWriteIsAnErrorNotASuccess)
{
    // The store is given the path of a plain file as its data folder, so nothing can be created
    // beneath it and saving fails.
    DockStore dock(m_home.writeFile("blocked", "a file, not a folder"));
    const auto outcome = DockPinBulkActions::addToDock({"app:a"}, dock, AppLanguage::japanese);
    // Stops here if there is no status, since the lines below dereference the optional.
    ASSERT_TRUE(outcome.status);
    EXPECT_TRUE(outcome.status->isError);
    // Just the start is compared, leaving the rest of the message free to vary.
    EXPECT_TRUE(outcome.status->text.startsWith("ドックを保存できませんでした"))
        << outcome.status->text.toStdString();
    EXPECT_EQ(dock.itemIDs(), QStringList{"app:a"}) << "the change stays for this run";
}

TEST(DockTextTest, TheTableIsInKeyOrder)
{
    EXPECT_TRUE(dockTextTableIsInKeyOrder());
}

} // namespace
