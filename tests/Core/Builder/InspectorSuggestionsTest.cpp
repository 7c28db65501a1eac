/*
 * Checks what the inspector offers for a builder step: quick key texts, library profiles and the
 * context for the library sheet, and also how the wait slider writes its number. Drafts and stored
 * commands are built in memory by two helpers. The profile test passes its own matcher that knows
 * two entries, so it tests which steps are consulted and not what the library contains.
 */
#include "Core/Builder/InspectorSuggestions.h"
#include "Core/Builder/WaitSeconds.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkflowStep::Kind;

WorkflowBuilderDraft draftOf(const QList<std::pair<Kind, QString>>& steps)
{
    WorkflowBuilderDraft draft;
    draft.id = "user.a";
    for (const auto& [kind, value] : steps) {
        // Each step gets a fresh id, so tests read the id back from the draft when they ask about
        // a step.
        draft.steps.append({QUuid::createUuid(), kind, value});
    }
    return draft;
}

WorkflowDefinition storedWithKeys(const QStringList& keys)
{
    WorkflowDefinition workflow;
    workflow.id = "user.stored";
    for (const QString& key : keys) {
        workflow.steps.append({Kind::keyboardShortcut, key});
    }
    return workflow;
}

TEST(InspectorSuggestionsTest, QuickShortcutsPutTheDraftFirstListEachOnceAndStopAtTwelve)
{
    const QStringList defaults{"control+g", "command+n", "command+t", "return"};
    EXPECT_EQ(InspectorSuggestions::quickShortcuts(std::nullopt, {}), defaults);
    // The step's kind counts, not its text: a wait step holding "command+k" adds nothing.
    EXPECT_EQ(InspectorSuggestions::quickShortcuts(draftOf({{Kind::wait, "command+k"}}), {}), defaults);

    // A text in the draft and in a stored command is listed once, where the draft has it; texts are
    // compared as stored ("Return" is not "return").
    const auto draft =
        draftOf({{Kind::keyboardShortcut, "command+k"}, {Kind::keyboardShortcut, "command+n"}});
    // The draft gives command+k and command+n, the stored command adds only Return, and the
    // defaults add the three texts not listed yet. That makes six, with command+n at its first
    // place.
    EXPECT_EQ(
        InspectorSuggestions::quickShortcuts(draft, {storedWithKeys({"command+n", "Return", "command+k"})}),
        QStringList({"command+k", "command+n", "Return", "control+g", "command+t", "return"}));

    QStringList many;
    for (int i = 0; i < 14; ++i) {
        many.append(QStringLiteral("command+%1").arg(i));
    }
    // Fourteen stored texts overfill the twelve places, so the last two are cut and no default
    // gets in.
    const QStringList capped = InspectorSuggestions::quickShortcuts(std::nullopt, {storedWithKeys(many)});
    EXPECT_EQ(capped, many.mid(0, 12));
}

// For a key step the search walks backwards and stops at the first step with a profile. With the
// key step at index 2, step 1 is asked first; "unknown.example" yields nothing there, so step 0
// supplies "Notes".
TEST(InspectorSuggestionsTest, AKeyStepBorrowsFromTheNearestOpeningStepThatHasProfiles)
{
    const auto profileFor = [](const QString& name) {
        WorkflowShortcutProfile profile;
        profile.id = name;
        profile.name = name;
        return QList<WorkflowShortcutProfile>{profile};
    };
    // Only the application "notes" and the site "chat.example" are known to the library.
    const InspectorSuggestions::ProfileMatcher matching = [&](Kind kind, const QString& value) {
        if (kind == Kind::openApplication && value.contains("notes")) {
            return profileFor("Notes");
        }
        if (kind == Kind::openURL && value.contains("chat.example")) {
            return profileFor("Chat");
        }
        // An empty list means nothing is known for this step, which lets the search go on to an
        // earlier one.
        return QList<WorkflowShortcutProfile>{};
    };
    struct Case {
        const char* name;
        QList<std::pair<Kind, QString>> steps;
        int shown; // the step the inspector shows
        // Left empty where no profile may be found.
        QString expected;
    };
    const Case cases[] = {
        {"nearer opening step wins",
         {{Kind::openApplication, "/a/notes.desktop"},
          {Kind::openURL, "https://chat.example/"},
          {Kind::keyboardShortcut, "return"}},
         2,
         "Chat"},
        {"falls back to the farther one",
         {{Kind::openApplication, "/a/notes.desktop"},
          {Kind::openURL, "https://unknown.example/"},
          {Kind::keyboardShortcut, "return"}},
         2,
         "Notes"},
        {"opening steps after the key step do not count",
         {{Kind::keyboardShortcut, "return"}, {Kind::openURL, "https://chat.example/"}},
         0,
         ""},
        {"an opening step consults itself only",
         {{Kind::openApplication, "/a/notes.desktop"}, {Kind::openURL, "https://unknown.example/"}},
         1,
         ""},
        {"other kinds consult nothing",
         {{Kind::openApplication, "/a/notes.desktop"}, {Kind::pasteText, "{query}"}},
         1,
         ""},
    };
    for (const Case& c : cases) {
        const WorkflowBuilderDraft draft = draftOf(c.steps);
        const auto profiles = InspectorSuggestions::catalogProfiles(draft.steps[c.shown].id, draft, matching);
        EXPECT_EQ(profiles.isEmpty() ? QString() : profiles.first().name, c.expected) << c.name;
    }
    const WorkflowBuilderDraft draft = draftOf({{Kind::openURL, "https://chat.example/"}});
    // An id that is not in the draft gives an empty list, even though the draft's only step has a
    // profile.
    EXPECT_TRUE(InspectorSuggestions::catalogProfiles(QUuid::createUuid(), draft, matching).isEmpty());

    // The library sheet opens on the step alone when nothing fits, named after the profile otherwise.
    const WorkflowBuilderDraft unknown = draftOf({{Kind::openURL, "https://Unknown.example/?q={query}"}});
    // With no profiles the name comes from the address: its host alone, without the query, in the
    // letter case it was typed in.
    const auto context = InspectorSuggestions::editorContext(unknown.steps[0].id, unknown, {});
    ASSERT_TRUE(context);
    EXPECT_EQ(context->name, "Unknown.example");
    EXPECT_EQ(context->webHost, "Unknown.example");
    EXPECT_EQ(InspectorSuggestions::editorContext(draft.steps[0].id, draft, profileFor("Chat"))->name,
              "Chat");
}

TEST(InspectorSuggestionsTest, TheWaitSliderWritesWholeSecondsBareAndTenthsWithAPoint)
{
    // Values are rounded to tenths before the test for a whole number: 0.96 becomes 1.0 and is
    // written "1". The tie 2.25 goes up to "2.3".
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {1, "1"}, {10, "10"}, {1.5, "1.5"}, {0.3, "0.3"}, {2.25, "2.3"}, {0.96, "1"},
    };
    // German writes a decimal comma, so a result that followed the default locale would be "1,5"
    // and fail.
    QLocale::setDefault(QLocale(QLocale::German));
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(WaitSeconds::write(seconds), expected) << seconds;
    }
    // The default locale belongs to the whole process, so it is set to C again for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

} // namespace
