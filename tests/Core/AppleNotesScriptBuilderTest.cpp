/*
 * Checks how typed text becomes a note request with a title, an HTML body, a plain text, a folder
 * and an account. Line breaks around the text are dropped first, so the title is also the first
 * line of the body.
 */
#include "Core/AppleNotesScriptBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(AppleNotesScriptBuilderTest, TitleIsTheFirstLineAndTheBodyIsEscaped)
{
    const AppleNotesScriptRequest r = AppleNotesScriptBuilder::request(
        "\n\nShopping list\nmilk & eggs <2> \"x\" 'y'\r\n", "Quorlin", "iCloud");
    EXPECT_EQ(r.title, "Shopping list");
    EXPECT_EQ(r.body, "Shopping list<br>milk &amp; eggs &lt;2&gt; &quot;x&quot; &#39;y&#39;");
    // Plain-text stores get what was typed, lines as lines.
    EXPECT_EQ(r.text, "Shopping list\nmilk & eggs <2> \"x\" 'y'");
}

TEST(AppleNotesScriptBuilderTest, TitlesOfBlankLongAndOtherwiseBrokenText)
{
    EXPECT_EQ(AppleNotesScriptBuilder::title(" \n\t "), "Quorlinメモ");
    // Longer than a title may be: 100 characters are cut to 60.
    const QString line = QString(100, QChar(u'あ'));
    EXPECT_EQ(AppleNotesScriptBuilder::title(line + "\nmore"), QString(60, QChar(u'あ')));
    // A flag is one character however many code units it takes.
    EXPECT_EQ(AppleNotesScriptBuilder::title(QString(59, 'a') + "🇯🇵🇯🇵"), QString(59, 'a') + "🇯🇵");
    // U+2028, the Unicode line separator, ends the title as a newline does.
    EXPECT_EQ(AppleNotesScriptBuilder::title("first\u2028second"), "first");
    const AppleNotesScriptRequest blank = AppleNotesScriptBuilder::request("", "", "");
    EXPECT_EQ(blank.body, "");
    EXPECT_EQ(blank.title, "Quorlinメモ");
}

// A blank folder name becomes "Quorlin", but " Inbox " keeps its spaces. Account names are
// trimmed: "  Work  " gives "Work", and "\n" leaves nothing and gives "iCloud".
TEST(AppleNotesScriptBuilderTest, FolderAndAccountDefaults)
{
    struct Case {
        QString folder, account, expectedFolder, expectedAccount;
    } cases[] = {
        {"   ", "", "Quorlin", "iCloud"},
        {" Inbox ", "  Work  ", " Inbox ", "Work"},
        {"Ideas", "\n", "Ideas", "iCloud"},
    };
    for (const Case& c : cases) {
        const AppleNotesScriptRequest r = AppleNotesScriptBuilder::request("x", c.folder, c.account);
        EXPECT_EQ(r.folderName, c.expectedFolder);
        EXPECT_EQ(r.accountName, c.expectedAccount);
    }
}

} // namespace
