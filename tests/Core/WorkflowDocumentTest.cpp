/*
 * Checks the JSON form of a command: what decoding accepts, fills in or refuses, and what encoding
 * writes back. A small valid document is the base, and the refusal tests spoil one key at a time
 * in a fresh copy of it. Decoding judges only shape and types, while rules such as the supported
 * version are left to validation. The later tests cover the texts tied to the same types: step
 * titles, the input placeholder and error messages in both interface languages.
 */
#include "Core/Workflow/WorkflowDocument.h"
#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Models/AppLanguage.h"
#include "Models/WorkflowErrorText.h"
#include "Models/WorkflowStoreError.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Kind = WorkflowStep::Kind;

// Holds the keys a document must have and none of the optional ones, plus one unknown key. An
// empty description is fine, but leaving the key out is refused further down.
const QByteArray minimal = R"({
    "schemaVersion": 3, "id": "user.abc", "name": "Note", "description": "",
    "keywords": ["n"], "isEnabled": true,
    "steps": [{"kind": "saveAppleNote", "value": "{query}"}],
    "somethingNewer": {"ignored": true}
})";

// Parses anew on each call, so a change made for one case cannot leak into the next.
QJsonObject minimalObject()
{
    return QJsonDocument::fromJson(minimal).object();
}

TEST(WorkflowDocumentTest, MissingOptionalKeysTakeDefaultsAndAreWrittenBackExceptTheTwoTexts)
{
    const WorkflowDefinition read = WorkflowDocument::decode(minimal);
    EXPECT_TRUE(read.triggerPhrases.isEmpty());
    EXPECT_TRUE(read.removablePhrases.isEmpty());
    EXPECT_FALSE(read.acceptsAnyInput);
    EXPECT_FALSE(read.importedFromFile);
    EXPECT_FALSE(read.importRunConfirmed);
    // Missing optional texts stay absent rather than becoming empty strings, which is what later
    // keeps them out of the written document.
    EXPECT_EQ(read.globalShortcut, std::nullopt);
    EXPECT_EQ(read.importApprovedDigest, std::nullopt);
    EXPECT_EQ(read.steps, (QList<WorkflowStep>{{Kind::saveAppleNote, "{query}"}}));

    const QJsonObject written = WorkflowDocument::encode(read);
    // Defaults are written out in full, so a saved document states these values even when the one
    // it was read from did not.
    for (const char* key : {"triggerPhrases", "removablePhrases", "acceptsAnyInput", "importedFromFile",
                            "importRunConfirmed"}) {
        EXPECT_TRUE(written.contains(key)) << key;
    }
    EXPECT_FALSE(written.contains("globalShortcut"));
    EXPECT_FALSE(written.contains("importApprovedDigest"));
    // An unknown key is tolerated on reading but not carried along, so it is gone once the command
    // is written again.
    EXPECT_FALSE(written.contains("somethingNewer"));
    // Looks for the letters anywhere in the encoded text, so the sample document must not contain
    // the word itself.
    EXPECT_FALSE(QuorlinJson::encode(written).contains("null"));
}

TEST(WorkflowDocumentTest, EveryFieldRoundTrips)
{
    WorkflowDefinition full;
    // Differs from the 3 in the minimal document, to show that the stored version is written back
    // and not replaced.
    full.schemaVersion = 2;
    full.id = "user.imported.5d1c";
    full.name = "翻訳";
    full.description = "説明";
    full.keywords = {"tr", "t-2"};
    full.triggerPhrases = {"翻訳して"};
    full.removablePhrases = {"翻訳して", "please"};
    full.acceptsAnyInput = true;
    full.globalShortcut = "command+shift+t";
    full.isEnabled = false;
    // Takes the kinds from allKinds, so a kind added there is tested without a change here. Each
    // value contains its own kind's name, so steps that swapped values would be noticed.
    for (Kind kind : WorkflowStep::allKinds()) {
        full.steps.append({kind, toRaw(kind) + " {query}"});
    }
    full.importedFromFile = true;
    full.importRunConfirmed = true;
    full.importApprovedDigest = QString(64, 'a');

    const QByteArray bytes = WorkflowDocument::encodedBytes(full);
    const WorkflowDefinition again = WorkflowDocument::decode(bytes);
    EXPECT_EQ(again, full);
    // Writing what was just read must give the same bytes, so key order and spacing may not vary
    // between two encodings of equal commands.
    EXPECT_EQ(WorkflowDocument::encodedBytes(again), bytes);
    // The space before the colon belongs to the written format; a writer that leaves it out fails
    // here even though the JSON means the same.
    EXPECT_TRUE(bytes.contains("\"kind\" : \"createCalendarEvent\""));
}

TEST(WorkflowDocumentTest, DocumentsThatAreNotCommandsAreUnreadable)
{
    // One way to spoil the minimal document: the key to change, its new value, and a label for the
    // failure message.
    struct Case {
        const char* what;
        const char* key;
        QJsonValue value; // undefined removes the key
    };
    // Each row breaks a single key and leaves the rest valid, so the error can only come from that
    // key. Values are not converted: the text "true" is no flag, nor is the number 1, and
    // "openUrl" is not the kind "openURL".
    const Case cases[] = {
        {"string flag", "isEnabled", "true"},
        {"missing required", "description", QJsonValue(QJsonValue::Undefined)},
        {"null required", "keywords", QJsonValue(QJsonValue::Null)},
        {"number in a list", "keywords", QJsonArray{1}},
        {"optional of the wrong type", "acceptsAnyInput", 1},
        {"optional text of the wrong type", "globalShortcut", false},
        {"fractional version", "schemaVersion", 3.5},
        {"wrong-case kind", "steps", QJsonArray{QJsonObject{{"kind", "openUrl"}, {"value", "https://a.b"}}}},
        {"step without value", "steps", QJsonArray{QJsonObject{{"kind", "openURL"}}}},
        {"step value not text", "steps", QJsonArray{QJsonObject{{"kind", "wait"}, {"value", 1}}}},
    };
    for (const Case& c : cases) {
        QJsonObject object = minimalObject();
        // Undefined means that the key is missing, whereas null stays in the object as a value, so
        // the two are separate cases.
        if (c.value.isUndefined()) {
            object.remove(c.key);
        } else {
            object.insert(c.key, c.value);
        }
        EXPECT_THROW(WorkflowDocument::decode(QJsonValue(object)), JsonReadError) << c.what;
    }
    // An array is valid JSON but not a command, and it raises the same error type as text that
    // does not parse at all.
    EXPECT_THROW(WorkflowDocument::decode(QByteArray("[]")), JsonReadError);
    EXPECT_THROW(WorkflowDocument::decode(QByteArray("not json")), JsonReadError);

    QJsonObject future = minimalObject();
    future.insert("schemaVersion", 4);
    EXPECT_EQ(WorkflowDocument::decode(QJsonValue(future)).schemaVersion, 4)
        << "the version is validation's business";
    QJsonObject nullOptional = minimalObject();
    // Null counts as absent for an optional key, while the table above shows it refused for the
    // required keywords.
    nullOptional.insert("globalShortcut", QJsonValue::Null);
    EXPECT_EQ(WorkflowDocument::decode(QJsonValue(nullOptional)).globalShortcut, std::nullopt);
}

TEST(WorkflowDocumentTest, StepTitlesAndTheirEnglishTexts)
{
    // Titles are Japanese in the code and are looked up for English. The loop visits only the
    // kinds listed here, so a new kind needs its own row.
    const std::pair<Kind, const char*> english[] = {
        {Kind::openURL, "Open Web Page"},
        {Kind::openApplication, "Open Application"},
        {Kind::copyText, "Copy to Clipboard"},
        {Kind::keyboardShortcut, "Keyboard Shortcut"},
        {Kind::wait, "Wait"},
        {Kind::pasteText, "Paste Input Text"},
        {Kind::googleSearch, "Search in Browser"},
        {Kind::saveAppleNote, "Save to Apple Notes"},
        {Kind::saveToNotion, "Save to Notion"},
        {Kind::createReminder, "Create Reminder"},
        {Kind::createCalendarEvent, "Create Calendar Event"},
        {Kind::runApprovedScript, "Approved Script"},
    };
    for (const auto& [kind, text] : english) {
        EXPECT_EQ(AppLanguage(AppLanguage::english).localized(WorkflowStep::title(kind)), text);
    }
    EXPECT_EQ(WorkflowStep::title(Kind::openURL), "Webページを開く");
    // Raw names must match in case; a name that fits no kind gives an empty optional instead of a
    // default kind.
    EXPECT_EQ(fromRaw<Kind>("runApprovedScript"), Kind::runApprovedScript);
    EXPECT_EQ(fromRaw<Kind>("RunApprovedScript"), std::nullopt);
}

TEST(WorkflowDocumentTest, RequiresInputTextLooksAtEveryStepCaseSensitively)
{
    WorkflowDefinition definition;
    // The placeholder sits in the second step, and in a wait, whose value is normally a number.
    // The step's position and kind therefore play no part in the search.
    definition.steps = {{Kind::copyText, "plain"}, {Kind::wait, "{query}"}};
    EXPECT_TRUE(definition.requiresInputText());
    definition.steps = {{Kind::copyText, "{Query}"}};
    EXPECT_FALSE(definition.requiresInputText());
}

TEST(WorkflowDocumentTest, ErrorMessagesReadInTheInterfaceLanguage)
{
    using Validation = WorkflowValidationError;
    using Transfer = WorkflowTransferError;
    using File = WorkflowStoreError::FileFailure;
    // Validation, transfer and file errors all convert to the store error, so a single table can
    // check the wording of each in both languages.
    const struct {
        WorkflowStoreError error;
        const char* japanese;
        const char* english;
    } cases[] = {
        {Validation::unsupportedSchemaVersion(4), "未対応のコマンドバージョンです: 4",
         "This command version isn’t supported: 4"},
        {Validation(Validation::invalidDelay), "待ち時間は0〜10秒で指定してください。",
         "Use a wait of 0 to 10 seconds."},
        // The key as written, even one that looks like a placeholder, is put in once.
        {Transfer::shortcutNotAllowedFor("command+%1"),
         "安全のため、共有コマンドでは「command+%"
         "1」のキー操作は使えません。アプリの切り替えやシステムの操作につ"
         "ながるキーは、自分で作ったコマンドでだけ使えます。",
         "For safety, shared commands can’t press “command+%1”. Keys that switch applications or control the "
         "system work only in commands you made yourself."},
        {Transfer(Transfer::invalidFile), "Quorlinのコマンドファイルとして読み込めませんでした。",
         "Couldn’t read this as a Quorlin command file."},
        {WorkflowStoreError(File::orderNotKept, "disk full"),
         "コマンドは保存しましたが、並び順を保存できませんでした: disk full",
         "The command was saved, but its place in the list couldn’t be saved: disk full"},
        // The system's own message is shown as it came.
        {WorkflowStoreError(File::fileSystem, "Permission denied"), "Permission denied", "Permission denied"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.errorDescription(AppLanguage::japanese), QString::fromUtf8(c.japanese));
        EXPECT_EQ(c.error.errorDescription(AppLanguage::english), QString::fromUtf8(c.english));
    }
    EXPECT_TRUE(WorkflowErrorTexts::isInKeyOrder());
    EXPECT_EQ(Transfer::shortcutNotAllowedFor("a"), Transfer::shortcutNotAllowedFor("a"));
    // The key is part of the comparison, so two refusals of the same sort differ when they name
    // different keys.
    EXPECT_NE(Transfer::shortcutNotAllowedFor("a"), Transfer::shortcutNotAllowedFor("b"));
}

} // namespace
