/*
 * Checks the rules for call words, the short words that open a query, on settings and word lists
 * that each test passes in. match() reads a query; validateSyntax(), validateAddition() and
 * validate() judge words; removingConflicts() repairs a set instead of refusing it. The last three
 * weigh words against the list from reservedWords(), which ties each word to its owner. Words are
 * compared in normalized form, so case and outer spaces do not tell two of them apart. The last
 * test covers the JSON form of the settings.
 */
#include "Core/CallWordPolicy.h"
#include "Core/CallWordJson.h"
#include "Core/JsonRead.h"

#include <gtest/gtest.h>

namespace {

using CallWordErrorKind = CallWordValidationError::Kind;

// White space must follow the word and some text must be left after trimming, so "r", "r    " and
// "rmilk" give no match. The ideographic space U+3000 counts as white space. The match reports "r"
// for a typed "R", while the rest keeps its capitals.
TEST(CallWordPolicyTest, MatchesTheLongestWordFollowedByWhiteSpace)
{
    CallWordSettings handEdited = CallWordSettings::defaults();
    handEdited.reminder.append("to");
    // With both words present, "to do list" must match "to do" and leave "list", not match "to"
    // and leave "do list". validateSyntax() refuses a word with a space inside, but match() can
    // still meet one in settings that did not pass through it.
    handEdited.note.append("to do");
    handEdited.note.append("r"); // also a reminder word: the reminder list wins

    struct Case {
        QString query;
        CallWordSettings settings;
        std::optional<CallWordMatch> match;
    } cases[] = {
        {"r milk", CallWordSettings::defaults(), CallWordMatch{CallWordTarget::reminder, "r", "milk"}},
        {"R  Milk Tea ", CallWordSettings::defaults(),
         CallWordMatch{CallWordTarget::reminder, "r", "Milk Tea"}},
        {"r", CallWordSettings::defaults(), std::nullopt},
        {"r    ", CallWordSettings::defaults(), std::nullopt},
        {"rmilk", CallWordSettings::defaults(), std::nullopt},
        {u"r\u3000牛乳"_qs, CallWordSettings::defaults(),
         CallWordMatch{CallWordTarget::reminder, "r", "牛乳"}},
        {"c 会議 10時", CallWordSettings::defaults(),
         CallWordMatch{CallWordTarget::calendar, "c", "会議 10時"}},
        {"todo buy", CallWordSettings::defaults(), CallWordMatch{CallWordTarget::reminder, "todo", "buy"}},
        {"to do list", handEdited, CallWordMatch{CallWordTarget::note, "to do", "list"}},
        {"r x", handEdited, CallWordMatch{CallWordTarget::reminder, "r", "x"}},
        {"", CallWordSettings::defaults(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallWordPolicy::match(c.query, c.settings), c.match) << c.query.toStdString();
    }
}

// The first rule broken is the one reported: the space in "a b" is also outside the allowed
// characters, yet the error names the white space. Outer spaces do not count, so " r " passes and
// a blank word is empty. The longest word accepted has 24 characters.
TEST(CallWordPolicyTest, SyntaxRuleInItsOrder)
{
    struct Case {
        QString word;
        std::optional<CallWordErrorKind> error;
    } cases[] = {
        {"", CallWordErrorKind::empty},
        {"   ", CallWordErrorKind::empty},
        {"a b", CallWordErrorKind::containsWhitespace},
        {QString(24, 'a'), std::nullopt},
        {QString(25, 'a'), CallWordErrorKind::tooLong},
        {"メモ", CallWordErrorKind::invalidCharacters},
        {"ｒ", CallWordErrorKind::invalidCharacters},
        {"ToDo_1-x", std::nullopt},
        {" r ", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto error = CallWordPolicy::validateSyntax(c.word);
        // Both sides must agree on whether there is an error, or c.error could be dereferenced
        // while empty.
        ASSERT_EQ(error.has_value(), c.error.has_value()) << c.word.toStdString();
        if (error) {
            EXPECT_EQ(error->kind, *c.error) << c.word.toStdString();
        }
    }
    EXPECT_EQ(description(CallWordValidationError::simple(CallWordErrorKind::tooLong)),
              "呼び出し語は24文字以内にしてください。");
    EXPECT_EQ(description(CallWordValidationError::simple(CallWordErrorKind::invalidCharacters)),
              "呼び出し語には半角英数字と「-」「_」だけを使えます。");
}

TEST(CallWordPolicyTest, AdditionsAndSetsReportDuplicatesAndReservedWords)
{
    const auto defaults = CallWordSettings::defaults();
    // "C" is compared and reported as "c", and the error names the list that already holds it, not
    // the one being added to.
    const auto duplicate = CallWordPolicy::validateAddition("C", CallWordTarget::reminder, defaults, {});
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(*duplicate, CallWordValidationError::duplicate("c", CallWordTarget::calendar));
    EXPECT_EQ(description(*duplicate), "「c」はすでにカレンダーの呼び出し語です。");

    const auto reserved = CallWordPolicy::reservedWords({{"買い物", {"T"}}}, {}, {}, {});
    // "t" is a default reminder word. It is taken out here so that the reservation, not a
    // duplicate, is what refuses it.
    CallWordSettings withoutT = defaults;
    withoutT.reminder = {"r", "todo"};
    const auto taken = CallWordPolicy::validateAddition("t", CallWordTarget::note, withoutT, reserved);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, CallWordValidationError::reserved("t", reserved.first().owner()));
    EXPECT_EQ(description(*taken), "「t」はコマンド「買い物」で使われています。別の語にしてください。");

    // Held as written by its owner: spaced, in capitals, or with a letter whose lower case is "k".
    for (const QString& held : {QString(" T "), QString(QChar(0x212A))}) {
        const auto heldBy = CallWordPolicy::reservedWords({}, {{"Site", {held}}}, {}, {});
        const QString word = CallWordPolicy::normalized(held);
        EXPECT_EQ(CallWordPolicy::validateAddition(word, CallWordTarget::note, {}, heldBy),
                  CallWordValidationError::reserved(word, heldBy.first().owner()))
            << held.toStdString();
    }

    // The two spellings are one word once normalized. The error names calendar, the first of the
    // two lists to hold it.
    CallWordSettings twice;
    twice.calendar = {"x"};
    twice.note = {"X"};
    EXPECT_EQ(CallWordPolicy::validate(twice, {}),
              CallWordValidationError::duplicate("x", CallWordTarget::calendar));
    EXPECT_EQ(CallWordPolicy::validate(defaults, reserved),
              CallWordValidationError::reserved("t", reserved.first().owner()));
    EXPECT_EQ(CallWordPolicy::validate(defaults, {}), std::nullopt);
}

TEST(CallWordPolicyTest, RemovingConflictsReportsReservedWordsAndDropsBadOnes)
{
    // A word held twice is said to be the first holder's, however it was written there.
    const auto reserved =
        CallWordPolicy::reservedWords({{"買い物", {" T "}}, {"在庫", {"t"}}}, {{"Site", {"t"}}}, {}, {});
    CallWordSettings settings = CallWordSettings::defaults();
    // "a b" breaks the syntax rule and "R" repeats the reminder word "r"; both are dropped without
    // a report. The reserved "t" is the one word listed in skipped, with the label of its first
    // owner.
    settings.calendar = {"c", "a b", "R"};
    const auto result = CallWordPolicy::removingConflicts(settings, reserved);
    EXPECT_EQ(result.settings.reminder, (QStringList{"r", "todo"}));
    EXPECT_EQ(result.settings.calendar, (QStringList{"c"}));
    EXPECT_EQ(result.skipped,
              (QList<SkippedCallWord>{{"t", CallWordTarget::reminder, "コマンド「買い物」"}}));
}

TEST(CallWordPolicyTest, ReservedWordsAreLabelledByOwner)
{
    // The arguments are commands, sites, applications and quick operations, and the result keeps
    // that order. An empty command word stays as an entry, while a quick operation with an empty
    // keyword gives none.
    const auto reserved = CallWordPolicy::reservedWords(
        {{"A", {"x", ""}}}, {{"Site", {"s"}}}, {{"Safari", {"m"}}}, {{"YouTube", "yt"}, {"Empty", ""}});
    QList<QPair<QString, QString>> labelled;
    for (const ReservedCallWord& entry : reserved) {
        labelled.append({entry.word, entry.owner().japanese()});
    }
    EXPECT_EQ(labelled, (QList<QPair<QString, QString>>{{"x", "コマンド「A」"},
                                                        {"", "コマンド「A」"},
                                                        {"s", "Webサイト「Site」の別名"},
                                                        {"m", "アプリ「Safari」の別名"},
                                                        {"yt", "クイック操作「YouTube」"}}));
}

// A missing list reads as empty, but an entry in skippedDefaults must be complete. The version
// comes back as 1 after the round trip although the settings held 7.
TEST(CallWordPolicyTest, FileFormatReadsMissingKeysAsEmptyAndRefusesWrongOnes)
{
    const CallWordSettings empty = CallWordJson::decode(QJsonObject{});
    EXPECT_EQ(empty.schemaVersion, 1);
    EXPECT_TRUE(empty.reminder.isEmpty() && empty.note.isEmpty() && empty.skippedDefaults.isEmpty());

    CallWordSettings settings = CallWordSettings::defaults();
    settings.schemaVersion = 7;
    settings.skippedDefaults = {{"t", CallWordTarget::reminder, "owner"}};
    CallWordSettings expected = settings;
    expected.schemaVersion = 1;
    EXPECT_EQ(CallWordJson::decode(CallWordJson::encode(settings)), expected);

    // A string where a list belongs, an unknown target, and an entry without its conflicting
    // owner: each must throw rather than be read as empty.
    const QJsonObject broken[] = {
        {{"reminder", "r"}},
        {{"skippedDefaults",
          QJsonArray{QJsonObject{{"word", "t"}, {"target", "task"}, {"conflictingOwner", "x"}}}}},
        {{"skippedDefaults", QJsonArray{QJsonObject{{"word", "t"}, {"target", "reminder"}}}}},
    };
    for (const QJsonObject& object : broken) {
        EXPECT_THROW(CallWordJson::decode(object), JsonReadError);
    }
}

} // namespace
