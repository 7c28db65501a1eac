/*
 * Checks which search results pass the launcher's filter and how its chips change the stored
 * settings. LauncherKindFilter::allows looks first at the file type, which decides alone when set,
 * and otherwise at the chips and the tag. LauncherKindFilterState holds the stored chips with two
 * file search switches; effective derives from them the filter that is shown and applied, and
 * toggle works from that shown state. A stored chip can therefore be on while it is hidden.
 */
#include "Core/LauncherKindFilterState.h"

#include <gtest/gtest.h>

namespace {

using FilterKind = LauncherFilterKind;

// The defaults give an untagged candidate with no action, so a test names just the parts its rule
// depends on.
SearchCandidate filterCandidate(CandidateKind kind, const QString& id = QStringLiteral("x"),
                                CandidateAction action = CandidateActions::None{}, QStringList tags = {})
{
    SearchCandidate c;
    c.id = id;
    c.kind = kind;
    c.action = std::move(action);
    c.tags = std::move(tags);
    return c;
}

// The path goes into an OpenFile action, which is where a file type finds it; an id alone would
// not do.
SearchCandidate file(const QString& path, CandidateKind kind = CandidateKind::file)
{
    return filterCandidate(kind, QStringLiteral("file:") + path,
                           CandidateActions::OpenFile{QUrl::fromLocalFile(path)});
}

TEST(LauncherKindFilterTest, KindChipsDecideTheirKindsOnly)
{
    LauncherKindFilter filter;
    filter.enabled = {FilterKind::application};
    EXPECT_TRUE(filter.allows(filterCandidate(CandidateKind::application)));
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::website)));
    EXPECT_FALSE(filter.allows(file(QStringLiteral("/a/b.pdf"))));
    EXPECT_FALSE(filter.allows(file(QStringLiteral("/a/b"), CandidateKind::folder)));
    // A workflow is judged by its id: a stored one needs its chip, while an intent row, which
    // offers to create something, passes whatever chips are on.
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::workflow, QStringLiteral("workflow:user.1"))));
    EXPECT_TRUE(
        filter.allows(filterCandidate(CandidateKind::workflow, QStringLiteral("intent:create-workflow"))));
    // These kinds are not held back by chips. That includes CandidateKind::command, although a
    // chip named command exists and is off here.
    for (const auto kind : {CandidateKind::command, CandidateKind::snippet, CandidateKind::webSearch,
                            CandidateKind::agent, CandidateKind::integration, CandidateKind::note}) {
        EXPECT_TRUE(filter.allows(filterCandidate(kind))) << toRaw(kind).toStdString();
    }
    EXPECT_TRUE(LauncherKindFilter::everything().allows(file(QStringLiteral("/a/b"), CandidateKind::folder)));
}

TEST(LauncherKindFilterTest, FileTypeDecidesAlone)
{
    LauncherKindFilter filter = LauncherKindFilter::everything();
    filter.fileType = LauncherFileType::image;
    filter.tag = QStringLiteral("work"); // not consulted while a file type is chosen
    // The extension is compared without regard to case. A file merely named jpg has no extension
    // and fails.
    EXPECT_TRUE(filter.allows(file(QStringLiteral("/p/Photo.JPG"))));
    EXPECT_FALSE(filter.allows(file(QStringLiteral("/p/notes.txt"))));
    EXPECT_FALSE(filter.allows(file(QStringLiteral("/p/jpg"))));
    // The path ends in png, but the action reveals the file and does not open it, so it does not
    // count as an image.
    EXPECT_FALSE(filter.allows(
        filterCandidate(CandidateKind::file, QStringLiteral("file:/p/a.png"),
                        CandidateActions::Reveal{QUrl::fromLocalFile(QStringLiteral("/p/a.png"))})));
    // The tag would match, which shows that the file type is asked instead of the tag and not in
    // addition to it.
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::website, QStringLiteral("w"),
                                               CandidateActions::None{}, {QStringLiteral("work")})));
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::application)));
    EXPECT_FALSE(filter.allows(file(QStringLiteral("/p/a.png"), CandidateKind::folder)));
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::workflow, QStringLiteral("workflow:x"))));
    EXPECT_TRUE(filter.allows(filterCandidate(CandidateKind::workflow, QStringLiteral("intent:x"))));
    // With a file type set even an empty chip set changes nothing, and kinds without a chip still
    // pass.
    filter.enabled.clear();
    EXPECT_TRUE(filter.allows(filterCandidate(CandidateKind::snippet)));
}

TEST(LauncherKindFilterTest, TagNarrowsApplicationsAndWebsites)
{
    LauncherKindFilter filter = LauncherKindFilter::everything();
    // The tag and the candidate's tags are compared by a key that drops the mark, full-width or
    // not, and the case, so ＃sns meets SNS.
    filter.tag = QStringLiteral("＃sns");
    const QStringList tags{QStringLiteral("SNS")};
    EXPECT_TRUE(filter.allows(filterCandidate(CandidateKind::application, QStringLiteral("app:a"),
                                              CandidateActions::None{}, tags)));
    EXPECT_TRUE(filter.allows(filterCandidate(CandidateKind::website, QStringLiteral("website:a"),
                                              CandidateActions::None{}, tags)));
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::application)));
    // Files, folders and stored workflows are shut out while a tag is chosen, although their chips
    // are on.
    EXPECT_FALSE(filter.allows(file(QStringLiteral("/a/b.pdf"))));
    EXPECT_FALSE(filter.allows(file(QStringLiteral("/a/b"), CandidateKind::folder)));
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::workflow, QStringLiteral("workflow:x"))));
    EXPECT_TRUE(filter.allows(filterCandidate(CandidateKind::command)));
    // A tagged application still needs its chip.
    filter.enabled.erase(FilterKind::application);
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::application, QStringLiteral("app:a"),
                                               CandidateActions::None{}, tags)));
    // A tag of marks only has no key: nothing tagged passes.
    filter = LauncherKindFilter::everything();
    filter.tag = QStringLiteral("##");
    // Both tags reduce to an empty key, and two empty keys must not count as a match.
    EXPECT_FALSE(filter.allows(filterCandidate(CandidateKind::website, QStringLiteral("w"),
                                               CandidateActions::None{}, {QStringLiteral("#")})));
}

TEST(LauncherKindFilterStateTest, EffectiveHidesFileChipsWhileFileSearchIsOff)
{
    const auto all = LauncherKindFilter::everything().enabled;
    // The values are the stored chips, whether file search is on, and whether folders are
    // searched. With file search off both file chips disappear, even though the folder switch is
    // on.
    LauncherKindFilterState state{all, false, true};
    EXPECT_EQ(state.effective().enabled,
              (std::set{FilterKind::website, FilterKind::application, FilterKind::command}));
    state.fileSearchEnabled = true;
    // With file search on and folders not searched, the folder chip alone stays hidden.
    state.includeFoldersInSearch = false;
    EXPECT_EQ(state.effective().enabled, (std::set{FilterKind::website, FilterKind::application,
                                                   FilterKind::command, FilterKind::file}));
    EXPECT_EQ(state.effective().tag, std::nullopt);
    EXPECT_EQ(state.effective().fileType, std::nullopt);
}

TEST(LauncherKindFilterStateTest, Toggles)
{
    const auto all = LauncherKindFilter::everything().enabled;

    LauncherKindFilterState state{all, false, false};
    // The file chip was stored as on but shown as off, so the toggle turns it on and file search
    // with it. The folder chip, also shown as off, is taken out of the stored set so that it does
    // not come on as well.
    state.toggle(FilterKind::file);
    EXPECT_EQ(state, (LauncherKindFilterState{{FilterKind::website, FilterKind::application,
                                               FilterKind::command, FilterKind::file},
                                              true,
                                              false}));
    EXPECT_EQ(state.effective().enabled.count(FilterKind::folder), 0u);

    state = {all, false, false};
    // The mirror case: folders need both switches, so both turn on, and the hidden file chip
    // leaves the set.
    state.toggle(FilterKind::folder);
    EXPECT_EQ(state, (LauncherKindFilterState{{FilterKind::website, FilterKind::application,
                                               FilterKind::command, FilterKind::folder},
                                              true,
                                              true}));

    state = {all, true, true};
    // Here the chip is shown as on, so the toggle removes it. File search stays on because folders
    // still need it.
    state.toggle(FilterKind::file);
    EXPECT_EQ(state, (LauncherKindFilterState{{FilterKind::website, FilterKind::application,
                                               FilterKind::command, FilterKind::folder},
                                              true,
                                              true}));

    // A folder stored as on but hidden (folders not searched) is off as shown: toggling turns it on.
    state = {all, true, false};
    state.toggle(FilterKind::folder);
    // The file chip was visible and on, so unlike in the cases above it stays in the set.
    EXPECT_EQ(state, (LauncherKindFilterState{all, true, true}));

    state = {all, false, false};
    // Chips unrelated to files leave the file and folder entries in the stored set, although both
    // are hidden at this moment.
    state.toggle(FilterKind::website);
    state.toggle(FilterKind::command);
    EXPECT_EQ(state.enabled, (std::set{FilterKind::application, FilterKind::file, FilterKind::folder}));
    state.toggle(FilterKind::website);
    EXPECT_EQ(state.enabled,
              (std::set{FilterKind::website, FilterKind::application, FilterKind::file, FilterKind::folder}));
}

} // namespace
