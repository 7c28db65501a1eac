#include "Core/CandidateIdentifier.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
