/*
 * Pins down the text form of candidate ids: the builders put a source prefix before a value, and
 * parse() and isPinnable() read the id back. The forms are checked to the letter, since an id with
 * another prefix or letter case is a different id.
 */
#include "Core/CandidateIdentifier.h"

#include <gtest/gtest.h>

namespace {

// Website ids write the UUID in lower case and quick command ids in upper case, both without
// braces. quit() uses the application's identifier and falls back to the process id, here 42, when
// that is empty.
TEST(CandidateIdentifierTest, FormsCarryTheirSourcePrefixAndUuidCase)
{
    const QUuid id(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    EXPECT_EQ(CandidateIdentifier::website(id), "website:6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(CandidateIdentifier::quickCommand(id), "quick:6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(CandidateIdentifier::application("org.gnome.Nautilus.desktop"),
              "app:org.gnome.Nautilus.desktop");
    EXPECT_EQ(CandidateIdentifier::file("/home/a/b c.pdf"), "file:/home/a/b c.pdf");
    EXPECT_EQ(CandidateIdentifier::workflow("user.1"), "workflow:user.1");
    EXPECT_EQ(CandidateIdentifier::intent("relay:chatGPT"), "intent:relay:chatGPT");
    EXPECT_EQ(CandidateIdentifier::quit("org.example.App", 42), "quit:org.example.App");
    EXPECT_EQ(CandidateIdentifier::quit(QString(), 42), "quit:42");
}

// One prefix is taken off and the rest is left alone: "file:/home/a/app:b.pdf" is a file whose
// value still holds "app:".
TEST(CandidateIdentifierTest, ParseTakesOffTheKnownPrefixAndSaysWhatPins)
{
    using Kind = CandidateIdentifier::Kind;
    struct Case {
        const char* id;
        Kind kind;
        const char* value;
        // Follows from the kind alone: applications, websites and files can be pinned, so "app:"
        // is pinnable although its value is empty.
        bool pinnable;
    };
    const Case cases[] = {
        {"app:firefox.desktop", Kind::application, "firefox.desktop", true},
        {"website:6f9619ff", Kind::website, "6f9619ff", true},
        {"file:/home/a/app:b.pdf", Kind::file, "/home/a/app:b.pdf", true},
        {"workflow:user.1", Kind::workflow, "user.1", false},
        {"quick:AB", Kind::quickCommand, "AB", false},
        {"intent:relay:chatGPT", Kind::intent, "relay:chatGPT", false},
        {"quit:42", Kind::quit, "42", false},
        {"callword:reminder", Kind::callWord, "reminder", false},
        {"command:settings", Kind::command, "settings", false},
        // Prefixes are exact and case-sensitive; an unknown one is left whole.
        {"App:firefox.desktop", Kind::other, "App:firefox.desktop", false},
        {"recent:/home/a.pdf", Kind::other, "recent:/home/a.pdf", false},
        {"app", Kind::other, "app", false},
        {"app:", Kind::application, "", true},
    };
    for (const Case& c : cases) {
        const auto parsed = CandidateIdentifier::parse(QString::fromUtf8(c.id));
        EXPECT_EQ(parsed.kind, c.kind) << c.id;
        EXPECT_EQ(parsed.value, QString::fromUtf8(c.value)) << c.id;
        EXPECT_EQ(CandidateIdentifier::isPinnable(QString::fromUtf8(c.id)), c.pinnable) << c.id;
    }
}

} // namespace
