#include "Services/Launcher/LauncherModel.h"

#include <gtest/gtest.h>

namespace {

TEST(LauncherModelPinsTest, PinnableRows)
{
    struct Case {
        const char* id;
        CandidateKind kind;
        bool pinnable;
    };
    const Case cases[] = {
        {"app:editor.desktop", CandidateKind::application, true},
        {"website:1", CandidateKind::website, true},
        {"file:/home/me/a.pdf", CandidateKind::file, true},
        {"file:/home/me/Photos", CandidateKind::folder, true},
        {"recent:/home/me/a.pdf", CandidateKind::file, false},
        {"quit:42", CandidateKind::command, false},
        {"workflow:user.1", CandidateKind::workflow, false},
    };
    for (const Case& c : cases) {
        SearchCandidate candidate;
        candidate.id = QString::fromUtf8(c.id);
        candidate.kind = c.kind;
        EXPECT_EQ(LauncherModel::isPinnable(candidate), c.pinnable) << c.id;
    }
}

} // namespace
