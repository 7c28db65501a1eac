#include "Core/WebsiteBulkImportParser.h"
#include "Core/WebsiteBulkImportPolicy.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* line;
    const char* name; // nullptr: the line gives nothing
    const char* url;
};

const LineCase kLines[] = {
    {"Mail\thttps://mail.example.com", "Mail", "https://mail.example.com"},
    {"https://wiki.example.com | 社内Wiki", "社内Wiki", "https://wiki.example.com"},
    {"ポータル｜https://portal.example.com/p", "ポータル", "https://portal.example.com/p"},
    {"Docs, https://docs.example.com, extra", "Docs", "https://docs.example.com"},
    // A tab wins over the commas inside the address's query.
    {"Search\thttps://s.example.com/?a=1,2", "Search", "https://s.example.com/?a=1,2"},
    // No separator matches without the spaces around the bar, and no word is an address.
    {"Mail|https://mail.example.com", nullptr, nullptr},
    // The first address-like piece has no host: that separator gives nothing, the words neither.
    {"Bad\thttps://\thttps://good.example.com", nullptr, nullptr},
    {"My  Team   Board https://board.example.com", "My Team Board", "https://board.example.com"},
    {"https://only.example.com", nullptr, nullptr},
    {"Plain name without address", nullptr, nullptr},
    {"Files\tftp://files.example.com", nullptr, nullptr},
    {"   ", nullptr, nullptr},
    // Unicode white space separates words like a plain space: full-width, no-break and em spaces.
    {"社内ポータル\u3000https://a.example", "社内ポータル", "https://a.example"},
    {"社内\u3000ポータル https://a.example", "社内 ポータル", "https://a.example"},
    {"https://a.example\u3000\u3000社内ポータル", "社内ポータル", "https://a.example"},
    {"Wiki\u00a0https://w.example", "Wiki", "https://w.example"},
    {"Board\u2003https://b.example\u3000", "Board", "https://b.example"},
    // The invisible format characters a paste leaves around a piece are no part of it.
    {"Wiki\t\uFEFFhttps://w.example", "Wiki", "https://w.example"},
    {"\u200BWiki https://w.example\u2060", "Wiki", "https://w.example"},
    // An address with a user or password is never dropped: it goes on to be refused with its
    // reason, under its host when no name stands beside it.
    {"Wiki | \u200Bhttps://user:secret@wiki.example/", "Wiki", "https://user:secret@wiki.example/"},
    {"Wiki\tht\u200Dtps://user:secret@wiki.example/", "Wiki", "ht\u200Dtps://user:secret@wiki.example/"},
    {"https://user:secret@wiki.example/", "wiki.example", "https://user:secret@wiki.example/"},
    {"Files\tftp://user@files.example.com", "Files", "ftp://user@files.example.com"},
};

TEST(WebsiteBulkImportParserTest, EachLineGivesItsNameAndAddressOrNothing)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        const auto site = WebsiteBulkImportParser::parseLine(QString::fromUtf8(c.line));
        if (!c.name) {
            EXPECT_FALSE(site);
            continue;
        }
        ASSERT_TRUE(site);
        EXPECT_EQ(site->name, QString::fromUtf8(c.name));
        EXPECT_EQ(site->urlString, QString::fromUtf8(c.url));
        EXPECT_FALSE(site->id.isNull());
        EXPECT_TRUE(site->aliases.isEmpty() && site->tags.isEmpty() && !site->iconFilename &&
                    !site->globalShortcut);
    }
}

TEST(WebsiteBulkImportParserTest, EveryKindOfLineBreakSeparatesLines)
{
    const QString text = QStringLiteral(
        "A\thttps://a.example\r\nB\thttps://b.example\u2028C\thttps://c.example\n\nnot a site");
    const QList<RegisteredWebsite> sites = WebsiteBulkImportParser::parse(text);
    ASSERT_EQ(sites.size(), 3);
    EXPECT_EQ(sites.at(0).name, "A");
    EXPECT_EQ(sites.at(2).urlString, "https://c.example");
}

TEST(WebsiteBulkImportPolicyTest, SkipsRegisteredAndRepeatedAddressesByTheirKey)
{
    RegisteredWebsite registered;
    registered.urlString = "https://Example.com/Path/";
    const auto parsed = WebsiteBulkImportParser::parse(
        "Same\tHTTPS://example.COM/Path#top\n"   // case of scheme and host, final "/", fragment
        "Other case\thttps://example.com/path\n" // the path's case counts
        "Query\thttps://example.com/Path?x=1\n"  // so does the query
        "New\thttps://new.example\n"
        "Again\thttps://new.example/\n");
    const WebsiteBulkImportPolicy::Plan plan = WebsiteBulkImportPolicy::plan(parsed, {registered});
    QStringList names;
    for (const RegisteredWebsite& site : plan.newWebsites) {
        names << site.name;
    }
    EXPECT_EQ(names, QStringList({"Other case", "Query", "New"}));
    EXPECT_EQ(plan.skippedCount, 2);
    EXPECT_FALSE(WebsiteBulkImportPolicy::addressKey("example.com"));
    EXPECT_FALSE(WebsiteBulkImportPolicy::addressKey("mailto:someone@example.com"));
}

// An address a browser reads with a user or password in it has no comparison key where Qt sees no
// host; it stays in the plan all the same, in every form, for the import to refuse with its reason
// as it refuses the slashed one. Such a line met twice is still one.
TEST(WebsiteBulkImportPolicyTest, KeepsAnAddressWithAUserOrPasswordForTheImportToRefuse)
{
    const auto parsed = WebsiteBulkImportParser::parse(u"Slashed\thttps://user:secret@wiki.example/\n"
                                                       "Bare\thttps:user:secret@wiki.example/\n"
                                                       "Upper\tHTTPS:USER@WIKI.EXAMPLE\n"
                                                       "Spaced\t\u3000https:user:secret@other.example\u00A0\n"
                                                       "Bare again\thttps:user:secret@wiki.example/\n"_qs);
    const WebsiteBulkImportPolicy::Plan plan = WebsiteBulkImportPolicy::plan(parsed, {});
    QStringList names;
    for (const RegisteredWebsite& site : plan.newWebsites) {
        names << site.name;
    }
    EXPECT_EQ(names, QStringList({"Slashed", "Bare", "Upper", "Spaced"}));
    EXPECT_EQ(plan.skippedCount, 1);

    // A line separator pasted between the name and such an address parts them: the address is
    // still kept, under its host.
    const WebsiteBulkImportPolicy::Plan split = WebsiteBulkImportPolicy::plan(
        WebsiteBulkImportParser::parse(u"Wiki | \u2028https://user:secret@wiki.example/"_qs), {});
    ASSERT_EQ(split.newWebsites.size(), 1);
    EXPECT_EQ(split.newWebsites.first().name, "wiki.example");
    EXPECT_EQ(split.newWebsites.first().urlString, "https://user:secret@wiki.example/");
}

// The plan of a pasted text names every line that registers nothing, with its number and why, and
// counts only the sites the import will store: a line with a user or password in its address is
// refused here, never during the import.
TEST(WebsiteBulkImportPolicyTest, ThePlanOfATextListsEveryRefusedLineWithItsReason)
{
    using Refusal = WebsiteBulkImportPolicy::Refusal;
    using Reason = Refusal::Reason;
    RegisteredWebsite registered;
    registered.urlString = "https://old.example";
    const QString text = u"Mail\thttps://mail.example\r\n"              // 1
                         "Wiki | https://user:secret@wiki.example/\n"   // 2
                         "\n"                                           // 3: blank, nothing said
                         "Old\thttps://OLD.example/\n"                  // 4: registered, skipped
                         "ブックマーク\n"                               // 5: no address
                         "Bare\thttps:user@bare.example\n"              // 6
                         "https://user:secret\u2028@split.example/\n"   // 7 and 8: one address parted
                         "Named | \u2028https://me:pw@named.example/\n" // 9 and 10
                         "News\thttps://news.example"_qs;               // 11
    const WebsiteBulkImportPolicy::Plan plan = WebsiteBulkImportPolicy::plan(text, {registered});
    QStringList names;
    for (const RegisteredWebsite& site : plan.newWebsites) {
        names << site.name;
    }
    EXPECT_EQ(names, QStringList({"Mail", "News"}));
    EXPECT_EQ(plan.skippedCount, 1);
    EXPECT_EQ(plan.refused, (QList<Refusal>{{2, Reason::credentials, "Wiki"},
                                            {5, Reason::noAddress, ""},
                                            {6, Reason::credentials, "Bare"},
                                            {7, Reason::credentials, "split.example"},
                                            {8, Reason::credentials, "split.example"},
                                            {9, Reason::credentials, "Named"},
                                            {10, Reason::credentials, "Named"}}));
    EXPECT_EQ(WebsiteBulkImportPolicy::refusalReason(plan.refused.at(3), AppLanguage::japanese),
              "split.example のURLは認証情報を含まない http/https を指定してください。");
    EXPECT_EQ(WebsiteBulkImportPolicy::refusalReason(plan.refused.at(1), AppLanguage::english),
              "Enter a URL that starts with http:// or https://.");
    // Lines as the plan numbers them.
    EXPECT_EQ(WebsiteBulkImportPolicy::lines(text).size(), 11);
    EXPECT_EQ(WebsiteBulkImportPolicy::lines(text).at(6), "https://user:secret");
    // The same address parted by a plain line break is the same address.
    EXPECT_EQ(WebsiteBulkImportPolicy::plan("https://user:secret\n@split.example/", {}).refused,
              (QList<Refusal>{{1, Reason::credentials, "split.example"},
                              {2, Reason::credentials, "split.example"}}));
    // A site on the next line stands on its own.
    const WebsiteBulkImportPolicy::Plan apart =
        WebsiteBulkImportPolicy::plan("Heading https://user:secret\nNext\thttps://next.example/@team", {});
    EXPECT_EQ(apart.newWebsites.size(), 1);
    EXPECT_EQ(apart.refused, (QList<Refusal>{{1, Reason::noAddress, ""}}));
    // Each line is refused for what is true of it: a line without a scheme is not read into the next
    // line's address with a user or password; an address alone lacks the name, and one glued to its
    // name by a bar lacks the spaces around the bar, not an http(s) address.
    const std::pair<QString, QList<Refusal>> lines[] = {
        {"Notes 39325 notes.example/39325\nNotes 39326 https://user:pw@notes.example/39326",
         {{1, Reason::noAddress, ""}, {2, Reason::credentials, "Notes 39326"}}},
        {"Dee|https://d.example/", {{1, Reason::barUnspaced, ""}}},
        {"https://d.example/|Dee", {{1, Reason::barUnspaced, ""}}},
        {"Dee |https://d.example/", {{1, Reason::barUnspaced, ""}}},
        {"https://d.example/", {{1, Reason::noName, ""}}},
        {"Dee|https:/d.example", {{1, Reason::noAddress, ""}}},
    };
    for (const auto& [pasted, refused] : lines) {
        EXPECT_EQ(WebsiteBulkImportPolicy::plan(pasted, {}).refused, refused) << pasted.toStdString();
    }
    EXPECT_EQ(WebsiteBulkImportPolicy::refusalReason({1, Reason::noName, ""}, AppLanguage::japanese),
              "表示名を入力してください。");
    EXPECT_EQ(WebsiteBulkImportPolicy::refusalReason({1, Reason::noName, ""}, AppLanguage::english),
              "Enter a display name.");
    EXPECT_EQ(WebsiteBulkImportPolicy::refusalReason({1, Reason::barUnspaced, ""}, AppLanguage::japanese),
              "縦線「|」で区切るときは、前後に空白を入れてください（サイト名 | URL）。");
    EXPECT_EQ(WebsiteBulkImportPolicy::refusalReason({1, Reason::barUnspaced, ""}, AppLanguage::english),
              "Put a space on each side of the bar “|” (Name | URL).");
}

} // namespace
