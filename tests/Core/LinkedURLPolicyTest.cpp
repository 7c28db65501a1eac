#include "Core/LinkedURLPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkedURLPolicyTest, AcceptsWebLinksOnly)
{
    using Kind = LinkedURLValidation::Kind;
    struct Case {
        QString text;
        Kind kind;
        QString stored;
    } cases[] = {
        {" \n\t ", Kind::empty, ""},
        {"example.com/team/thread?id=4#top", Kind::valid, "https://example.com/team/thread?id=4#top"},
        // Host names compare without case; the path keeps what was typed.
        {"  HTTPS://Example.com:8443/Path ", Kind::valid, "https://example.com:8443/Path"},
        {"http://example.com", Kind::valid, "http://example.com"},
        {"ftp://example.com/file", Kind::invalid, ""},
        {"https://", Kind::invalid, ""},
        {"https://user@example.com/", Kind::credentials, ""},
        {"https://user:secret@example.com/", Kind::credentials, ""},
        {"user:secret@example.com", Kind::credentials, ""},
        {u"\u200Bhttps:user:secret@example.com/"_qs, Kind::credentials, ""},
        {"example.com/search?next=https://other.example", Kind::invalid, ""},
        {"javascript://example.com/%0Aalert(1)", Kind::invalid, ""},
    };
    for (const Case& c : cases) {
        const LinkedURLValidation result = LinkedURLPolicy::validate(c.text);
        EXPECT_EQ(result.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(result.isInvalid(), c.kind == Kind::invalid || c.kind == Kind::credentials);
        if (c.kind == Kind::valid) {
            EXPECT_EQ(result.url.toString(), c.stored) << c.text.toStdString();
        }
    }
}

} // namespace
