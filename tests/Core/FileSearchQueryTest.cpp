/*
 * Follows a file search from typed text to ranked results. Parsing splits the text into name terms
 * and parent folders; the terms become a Spotlight-style predicate, and candidate paths are then
 * scored and sorted. Where it applies, a looser query that ignores separators is derived from the
 * first. The predicate tests parse strings made by the query code, so a change to the builder's
 * syntax must be matched in the evaluator. Folder and extension exclusions are checked separately.
 */
#include "Core/FileSearchQuery.h"
#include "Core/FileSearchExclusion.h"
#include "Core/FileSearchPredicate.h"
#include "Support/TextLiterals.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The stars allow the piece anywhere in the name, and "cd" ignores case and diacritics. Nothing is
// escaped here, so pass pieces without quotes, stars or backslashes.
QString clause(const QString& piece)
{
    return "kMDItemFSName == '*" + piece + "*'cd";
}

TEST(FileSearchQuery, ParsesWordsAndPaths)
{
    const auto quoted = FileSearchQuery::parse(u8("「見積書」"));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted, FileSearchQuery::parse(u8("見積書")));
    EXPECT_EQ(quoted->nameTerms, u8List({"見積書"}));
    // One character is too little to search for, even after a folder ("a/b") or inside quotes. It
    // is fine beside longer words, as the "x" below shows.
    for (const char* none : {"a", "/a", "   ", "/", "./", "a/b", "\"x\""}) {
        EXPECT_FALSE(FileSearchQuery::parse(u8(none))) << none;
    }
    // The ideographic space separates words like an ordinary one, and the doubled space yields no
    // empty term.
    EXPECT_EQ(FileSearchQuery::parse(u8("project\u3000plan  x"))->nameTerms,
              u8List({"project", "plan", "x"}));

    // The tilde becomes the home folder and "." vanishes. The last component is the name to search
    // for, and those before it are the parents.
    const auto home = FileSearchQuery::parse("~/Documents/./plan");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->absolutePath, QDir::homePath() + "/Documents/plan");
    EXPECT_EQ(home->nameTerms, QStringList({"plan"}));
    EXPECT_EQ(home->parentComponents,
              QDir::homePath().split('/', Qt::SkipEmptyParts) + QStringList({"Documents"}));
    EXPECT_FALSE(home->relativePath);

    // A trailing slash adds no empty name: "docs" itself is the term and has no parent.
    const auto docs = FileSearchQuery::parse("docs/");
    ASSERT_TRUE(docs);
    EXPECT_EQ(docs->nameTerms, QStringList({"docs"}));
    EXPECT_TRUE(docs->parentComponents.isEmpty());
    EXPECT_EQ(docs->relativePath, "docs");
    // In a relative path ".." is kept as a component instead of cancelling "docs".
    EXPECT_EQ(FileSearchQuery::parse("docs/../plan.txt")->parentComponents, QStringList({"docs", ".."}));
    // A relative path is tried under each root, without doubling the slash of "/A/". An absolute
    // one ignores the roots, and a plain word has no direct path at all.
    EXPECT_EQ(FileSearchQuery::parse("docs/plan.txt")->directPaths({"/A/", "/B"}),
              QStringList({"/A/docs/plan.txt", "/B/docs/plan.txt"}));
    EXPECT_EQ(FileSearchQuery::parse("//x//plan")->directPaths({"/A"}), QStringList({"/x/plan"}));
    EXPECT_TRUE(FileSearchQuery::parse("plan")->directPaths({"/A"}).isEmpty());
}

TEST(FileSearchQuery, PiecesRunsAndPredicates)
{
    const auto dashed = FileSearchQuery::parse("foo-bar");
    EXPECT_EQ(dashed->queryPieces(), QStringList({"foo", "bar"}));
    // The pieces are joined with "&&" and carry no order or distance, so this predicate admits
    // more names than the typed text.
    EXPECT_EQ(dashed->metadataPredicate(), clause("foo") + " && " + clause("bar"));
    ASSERT_TRUE(dashed->separatorInsensitive());
    EXPECT_EQ(dashed->separatorInsensitive()->metadataPredicate(), dashed->metadataPredicate());
    // The looser query offers no further one, so a caller falling back step by step comes to an
    // end.
    EXPECT_FALSE(dashed->separatorInsensitive()->separatorInsensitive());

    EXPECT_EQ(FileSearchQuery::parse("x-1")->queryPieces(), QStringList({"x", "1"}));
    EXPECT_FALSE(FileSearchQuery::parse("x-1")->separatorInsensitive());
    // The change from letters to digits splits the term here even though no separator was typed.
    EXPECT_EQ(FileSearchQuery::parse("report2024")->separatorInsensitive()->metadataPredicate(),
              clause("report") + " && " + clause("2024"));

    // A run ends where the kind of character changes. The long-vowel mark belongs to the katakana
    // run, which keeps "ラーメン" whole, and punctuation is dropped.
    EXPECT_EQ(FileSearchQuery::scriptRuns(u8("abc123テスト資料")), u8List({"abc", "123", "テスト", "資料"}));
    EXPECT_EQ(FileSearchQuery::scriptRuns(u8("file_名前")), u8List({"file", "名前"}));
    EXPECT_EQ(FileSearchQuery::scriptRuns(u8("ラーメン!!")), u8List({"ラーメン"}));

    // Escapes in order: backslash first, so the later ones are not doubled.
    EXPECT_EQ(FileSearchQuery::namePredicate(R"(it's*?\)"), R"(kMDItemFSName == '*it\'s\*\?\\*'cd)");
    EXPECT_EQ(FileSearchQuery::parse(u8("資料"))->metadataPredicate(), clause(u8("資料")));
    // Hiragana and katakana differ even under "cd", so both spellings are asked for. The brackets
    // keep the "||" together when other clauses are joined on.
    EXPECT_EQ(FileSearchQuery::parse(u8("れぽーと"))->metadataPredicate(),
              "(" + clause(u8("れぽーと")) + " || " + clause(u8("レポート")) + ")");
    // No pieces at all: the term itself is the unit.
    EXPECT_EQ(FileSearchQuery::parse("!!")->metadataPredicate(), clause("!!"));
}

TEST(FileSearchQuery, ScoresAndRanksPaths)
{
    const auto plan = FileSearchQuery::parse("Projects/plan");
    const auto inProjects = plan->score("/Users/x/Projects/plan.key");
    const auto inOther = plan->score("/Users/x/Other/plan.key");
    ASSERT_TRUE(inProjects && inOther);
    // The matching parent folder is worth 250 points but is not required: the file in "Other"
    // still gets a score. A name that does not match gets none, whatever its folder.
    EXPECT_DOUBLE_EQ(*inProjects - *inOther, 250);
    EXPECT_DOUBLE_EQ(*plan->score(u8("/Users/x/ＰＲＯＪＥＣＴＳ/plan.key")), *inProjects);
    EXPECT_FALSE(plan->score("/Users/x/Projects/notes.key"));

    // Deeper paths lose half a point per segment; the typed spelling found as written adds 4.
    const auto report = FileSearchQuery::parse("report");
    EXPECT_DOUBLE_EQ(*report->score("/a/report.pdf") - *report->score("/a/b/report.pdf"), 0.5);
    EXPECT_DOUBLE_EQ(*report->score("/a/report.pdf") - *report->score("/a/Report.pdf"), 4);
    EXPECT_FALSE(report->score("/"));

    // The repeated path is returned once and "/a/other" is dropped. The two equal scores are
    // ordered by path, and the deeper file comes last.
    EXPECT_EQ(report->bestPaths(
                  {"/b/report.pdf", "/a/report.pdf", "/a/report.pdf", "/x/y/report.pdf", "/a/other"}, 10),
              QStringList({"/a/report.pdf", "/b/report.pdf", "/x/y/report.pdf"}));
    EXPECT_TRUE(report->bestPaths({"/a/report.pdf"}, 0).isEmpty());
    // Ties by code point: U+FF21 comes before U+1F600, whose first UTF-16 unit is the smaller.
    EXPECT_EQ(
        report->bestPaths({u8("/\U0001F600/report.pdf"), u8("/\uFF21/report.pdf"), "/z/report.pdf"}, 10),
        QStringList({"/z/report.pdf", u8("/\uFF21/report.pdf"), u8("/\U0001F600/report.pdf")}));

    // The second pass compares names without their separators.
    EXPECT_TRUE(FileSearchQuery::parse("report2024")->separatorInsensitive()->score("/d/report_2024.pdf"));
    // Without its separators "__" has nothing left to compare; it must fail rather than match
    // every name.
    EXPECT_FALSE(FileSearchQuery::parse("report __")->separatorInsensitive()->score("/d/report_2024.pdf"));
    // Several words must each occur in the name.
    EXPECT_TRUE(FileSearchQuery::parse("plan 2024")->score("/d/plan-2024.txt"));
    EXPECT_FALSE(FileSearchQuery::parse("plan 2025")->score("/d/plan-2024.txt"));
}

TEST(FileSearchPredicate, EvaluatesTheClausesTheProgramBuilds)
{
    const QDate today(2026, 6, 11);
    // The extension choice needs its own brackets, since "&&" binds tighter than "||". Its
    // patterns have no star at the end, so "pdf" must finish the name and ".pdf.zip" fails.
    const auto named =
        FileSearchPredicate::parse(FileSearchQuery::parse(u8("れぽーと 2024"))->metadataPredicate() +
                                       " && (kMDItemFSName == '*.pdf'c || "
                                       "kMDItemFSName == '*.md'c)",
                                   today);
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->matches(u8("レポート_2024.PDF"), {}));
    EXPECT_TRUE(named->matches(u8("れぽーと2024.md"), {}));
    EXPECT_FALSE(named->matches(u8("レポート_2024.pdf.zip"), {}));
    EXPECT_FALSE(named->usesDates());

    const auto accents = FileSearchPredicate::parse(clause("resume"), today);
    EXPECT_TRUE(accents->matches(u8("Résumé.txt"), {}));
    const auto escaped = FileSearchPredicate::parse(FileSearchQuery::namePredicate("a*b'c"), today);
    EXPECT_TRUE(escaped->matches("xa*b'cx", {}));
    // If the escaped star were read as a wildcard, this name would match.
    EXPECT_FALSE(escaped->matches("xaZb'cx", {}));

    // With today fixed at 11 June, "$time.today(-7)" is midnight on 4 June. That instant matches
    // and 23:59 the day before does not.
    const auto recent =
        FileSearchPredicate::parse("kMDItemFSName == '*.txt'c && kMDItemFSContentChangeDate >= "
                                   "$time.today(-7)",
                                   today);
    ASSERT_TRUE(recent);
    EXPECT_TRUE(recent->usesDates());
    int reads = 0;
    // The date is handed over as a function, so a caller can put off a costly read; the counter
    // shows when it is really called.
    const auto at = [&reads](QDateTime date) {
        return [&reads, date] {
            ++reads;
            return date;
        };
    };
    EXPECT_TRUE(recent->matches("a.txt", at(QDateTime(QDate(2026, 6, 4), QTime(0, 0)))));
    EXPECT_FALSE(recent->matches("a.txt", at(QDateTime(QDate(2026, 6, 3), QTime(23, 59)))));
    EXPECT_FALSE(recent->matches("a.pdf", at(QDateTime(QDate(2026, 6, 10), QTime(0, 0)))));
    EXPECT_EQ(reads, 2) << "the date is read only when the name matched";

    // Parsing must use up the whole text: an unknown flag, an open bracket or quote, or a dangling
    // "||" rejects it all instead of yielding a partial predicate.
    for (const char* bad :
         {"", "kMDItemFSName == 'x", "kMDItemFSName = 'x'", "(kMDItemFSName == 'x'", "kMDItemFSName == 'x'z",
          "kMDItemDisplayName == 'x'", "kMDItemFSName == 'x' ||"}) {
        EXPECT_FALSE(FileSearchPredicate::parse(bad, today)) << bad;
    }
}

TEST(FileSearchExclusion, FolderEntriesAndExtensions)
{
    // An entry without a slash matches a whole folder name at any depth. One with a path matches
    // as a plain prefix, so "/Users/x/Lib" also covers "LibraryNotes", as the checks with single
    // entries show.
    const QStringList folders = {"Library", "/Users/x/Lib"};
    EXPECT_TRUE(FileSearchExclusion::isExcluded("/Users/x/Library/a.txt", folders, {}));
    EXPECT_TRUE(FileSearchExclusion::isExcluded("/Users/x/Projects/Library/b.txt", folders, {}));
    EXPECT_TRUE(FileSearchExclusion::isExcluded("/Users/x/LibraryNotes/c.txt", folders, {}));
    EXPECT_FALSE(FileSearchExclusion::isExcluded("/Users/x/LibraryNotes/c.txt", {"Library"}, {}));
    EXPECT_FALSE(FileSearchExclusion::isExcluded("/Users/x/Projects/Library/b.txt", {"/Users/x/Lib"}, {}));
    // The path is normalised before the comparison: this one becomes "/a/Library/x".
    EXPECT_TRUE(FileSearchExclusion::isExcluded("/a/./b/../Library/x", {"Library"}, {}));
    EXPECT_TRUE(FileSearchExclusion::isExcluded(QDir::homePath() + "/tmp/x", {"~/tmp"}, {}));

    // Case and a dot at either end of an entry make no difference.
    for (const char* entry : {".PDF", "pdf", "pdf.", ".Md"}) {
        const bool md = QString(entry).contains("Md");
        EXPECT_TRUE(FileSearchExclusion::isExcluded(md ? "/a/notes.md" : "/a/report.pdf", {}, {entry}))
            << entry;
    }
    // Entries with nothing but a dot, or nothing at all, are ignored; otherwise they would exclude
    // files that have no extension.
    EXPECT_FALSE(FileSearchExclusion::isExcluded("/a/Makefile", {}, {"", "."}));
    EXPECT_FALSE(FileSearchExclusion::isExcluded("/a/notes.", {}, {"."}));
}

} // namespace
