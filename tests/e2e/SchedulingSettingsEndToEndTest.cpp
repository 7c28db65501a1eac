#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <optional>

namespace {

using e2e::RunningQuorlin;
using e2e::WindowManagerSession;

class SchedulingSettingsEndToEndTest : public TemporaryHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    // The calendar's call words as stored; empty while nothing was saved.
    QString storedCalendarWords() const
    {
        const QJsonObject stored =
            QJsonDocument::fromJson(readWholeFile(m_home.dataFolder() + "/call-words.json")).object();
        return QString::fromUtf8(
            QJsonDocument(stored.value("calendar").toArray()).toJson(QJsonDocument::Compact));
    }

    bool key(const QString& name) { return runXdotool(m_x.display(), {"key", name}); }
    bool type(const QString& text) { return runXdotool(m_x.display(), {"type", "--delay", "40", text}); }

    XvfbSession m_x;
};

// Return in a call-word field adds the typed word, on a page with nothing unsaved and on one with
// unsaved edits alike; it never saves the page. Elsewhere on the page Return still saves.
TEST_F(SchedulingSettingsEndToEndTest, ReturnInACallWordFieldAddsTheWordAndSavesNothing)
{
    WindowManagerSession windowManager(m_x, m_home);
    ASSERT_TRUE(windowManager.waitUntilRunning());
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-settings"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.clickControl("settings-sidebar-scheduling")) << quorlin.output().toStdString();
    const qsizetype shown = quorlin.output().size();
    ASSERT_TRUE(quorlin.clickControl("call-word-field-calendar", shown)) << quorlin.output().toStdString();
    const QString before = storedCalendarWords();
    EXPECT_FALSE(before.contains("zq"));

    // The keys are handled in turn: once the keyboard is said to have left the field for the Tab
    // after them, Return has done all it does there. Where that was said, once it has been.
    const auto leftTheField = [&](qsizetype from) {
        std::optional<qsizetype> left;
        e2e::waitUntil([&] {
            quorlin.waitForLine([](const QString&) { return false; }, 50); // reads what the program said
            for (qsizetype said = quorlin.output().indexOf("settings focus ", from); said >= 0;
                 said = quorlin.output().indexOf("settings focus ", said + 1)) {
                if (!quorlin.output().mid(said).startsWith("settings focus call-word-field-calendar ")) {
                    left = said;
                    return true;
                }
            }
            return false;
        });
        return left;
    };

    // Nothing unsaved: the word goes into the page's draft. Unsaved edits then: the next word is
    // added too. An empty field explains itself rather than saving.
    const qsizetype clicked = quorlin.output().size();
    ASSERT_TRUE(type("zq"));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(type("zr"));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(key("Tab"));
    const std::optional<qsizetype> left = leftTheField(clicked);
    ASSERT_TRUE(left) << quorlin.output().mid(clicked).toStdString();
    // The focus is said once the window has painted it, and the explanation with it.
    e2e::saveScreen(m_x.display(), e2e::screenshotsFolder() + "/scheduling-call-word-return-ja.png");
    EXPECT_EQ(storedCalendarWords(), before) << "Return in the field saved the page";

    // Save stores both words. The Tab scrolled the page to the control after the field: the clicks
    // go where the controls were said to be once the window was still again after it.
    ASSERT_TRUE(quorlin.clickControl("scheduling-save", *left)) << quorlin.output().toStdString();
    EXPECT_TRUE(e2e::waitUntil([&] {
        return storedCalendarWords().contains("\"zq\"") && storedCalendarWords().contains("\"zr\"");
    })) << storedCalendarWords().toStdString();

    // Out of the field, Return is the page's save again.
    ASSERT_TRUE(quorlin.clickControl("call-word-field-calendar", *left)) << quorlin.output().toStdString();
    ASSERT_TRUE(type("zs"));
    const qsizetype typed = quorlin.output().size();
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(key("Tab"));
    ASSERT_TRUE(leftTheField(typed)) << quorlin.output().mid(typed).toStdString();
    EXPECT_FALSE(storedCalendarWords().contains("\"zs\""));
    ASSERT_TRUE(key("Return"));
    EXPECT_TRUE(e2e::waitUntil([&] { return storedCalendarWords().contains("\"zs\""); }))
        << storedCalendarWords().toStdString();
}

} // namespace
