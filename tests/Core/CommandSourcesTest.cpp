/*
 * Checks which command rows a query brings up together, and in what order, when call words,
 * intents, quick commands and quit rows compete. The fixture fills one Inputs value, ids() passes
 * it to CommandSources::candidates(), and the tests compare the ids that come back.
 */
#include "Core/CommandSources.h"

#include "SearchSourceFixture.h"

namespace {

class CommandSourcesTest : public SearchSourceTest {
protected:
    CommandSources::Inputs inputs = [this] {
        CommandSources::Inputs in;
        CallWordSettings words;
        words.reminder = {"r"};
        words.calendar = {"c"};
        words.note = {"n"};
        in.callWords = words;
        QuickCommandRule remind;
        remind.id = QUuid::createUuid();
        remind.name = "Reminder";
        remind.keyword = "";
        remind.placement = QuickCommandRule::Placement::fallback;
        remind.action = QuickCommandRule::ActionKind::reminder;
        // Differs from the reminder rule in id and action. Its row stays where the reminder row is
        // dropped, which shows that the action decides.
        QuickCommandRule copy = remind;
        copy.id = QUuid::createUuid();
        copy.action = QuickCommandRule::ActionKind::copy;
        in.quickCommands = {remind, copy};
        // Counts its calls, so a test can tell that the running applications were not even asked
        // for. It must not run while inputs is being initialized, because runningAsked is set to 0
        // after that.
        in.runningApplications = [this] {
            ++runningAsked;
            RunningApplication app;
            app.processId = 42;
            app.name = "Firefox";
            app.desktopFileId = QString("firefox.desktop");
            return QList<RunningApplication>{app};
        };
        return in;
    }();
    int runningAsked = 0;

    // Quick command ids hold random UUIDs, so the title takes the UUID's place; other rows keep
    // their id.
    QStringList ids(const QString& query)
    {
        QStringList out;
        for (const SearchCandidate& row : CommandSources::candidates(query, inputs, context)) {
            out.append(row.id.startsWith("quick:") ? "quick:" + row.title : row.id);
        }
        return out;
    }
};

TEST_F(CommandSourcesTest, SchedulingCallWordsDropTheMatchingIntentsAndQuickReminders)
{
    EXPECT_EQ(ids("r 明日 会議"), QStringList({"callword:reminder", "quick:クリップボードへコピー"}));
    // A calendar call word offers no reminder, so the quick reminder row stays.
    EXPECT_EQ(ids("c 会議のリマインド"),
              QStringList({"callword:calendar", "quick:「c 会議のリマインド」をリマインダーに登録",
                           "quick:クリップボードへコピー"}));
    // A note call word leaves them in place.
    EXPECT_EQ(ids("n 会議のリマインド"),
              QStringList({"callword:note", "intent:create-reminder", "intent:create-event",
                           "quick:クリップボードへコピー"}));
    // Without a call word the reminder intent alone removes the quick reminder row.
    EXPECT_EQ(ids("todo 牛乳"), QStringList({"intent:create-reminder", "quick:クリップボードへコピー"}));
    EXPECT_EQ(ids("牛乳"),
              QStringList({"quick:「牛乳」をリマインダーに登録", "quick:クリップボードへコピー"}));
    // With no call words "r" is plain text again, and the event intent that the reminder row had
    // displaced comes first.
    inputs.callWords.reset();
    EXPECT_EQ(ids("r 明日 会議").value(0), "intent:create-event");
}

TEST_F(CommandSourcesTest, RunningApplicationsAreListedOnlyForQuitQueries)
{
    EXPECT_FALSE(ids("fire").contains("quit:firefox.desktop"));
    EXPECT_EQ(runningAsked, 0);
    // The id is built from the desktop file id, not from process id 42. On an empty list value(0)
    // gives an empty string, so a missing row fails the check instead of reading out of range.
    EXPECT_EQ(ids("quit fire").value(0), "quit:firefox.desktop");
    EXPECT_EQ(ids("設定").value(0), "command:settings");
    // The one call came from "quit fire"; 設定 is no quit query and did not ask again.
    EXPECT_EQ(runningAsked, 1);
}

} // namespace
