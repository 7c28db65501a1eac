#include "Core/SharedCommandPolicy.h"
#include "Support/AsciiText.h"

#include <gtest/gtest.h>

namespace {

using Kind = WorkflowStep::Kind;
using Violation = SharedCommandPolicy::Violation;

const QString terminal = "/Applications/Terminal.app";
const QString browser = "/usr/share/applications/firefox.desktop";

WorkflowDefinition commandOf(QList<WorkflowStep> steps, const QString& name = "X")
{
    WorkflowDefinition definition;
    definition.id = "user.imported.x";
    definition.name = name;
    definition.steps = std::move(steps);
    return definition;
}

struct ViolationCase {
    const char* label;
    QList<WorkflowStep> steps;
    QList<Violation> expected;
};

void PrintTo(const ViolationCase& c, std::ostream* os)
{
    *os << asciiText(c.label);
}

class SharedCommandViolations : public ::testing::TestWithParam<ViolationCase> {};

TEST_P(SharedCommandViolations, AreFoundStepByStep)
{
    EXPECT_EQ(SharedCommandPolicy::violations(commandOf(GetParam().steps)), GetParam().expected)
        << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedCommandViolations,
    ::testing::Values(
        ViolationCase{"opens and copies only",
                      {{Kind::openApplication, terminal}, {Kind::copyText, "x"}, {Kind::wait, "1"}},
                      {}},
        ViolationCase{"terminal paste",
                      {{Kind::openApplication, terminal}, {Kind::pasteText, "ls"}},
                      {{Violation::commandCapableDestination, 2, {}}}},
        ViolationCase{"web page after terminal",
                      {{Kind::openApplication, terminal},
                       {Kind::openURL, "https://a.example/"},
                       {Kind::pasteText, "x"}},
                      {}},
        ViolationCase{"note clears the target",
                      {{Kind::openApplication, terminal}, {Kind::saveAppleNote, "x"}, {Kind::pasteText, "x"}},
                      {{Violation::untargetedInput, 3, {}}}},
        ViolationCase{"first-step paste", {{Kind::pasteText, "x"}}, {{Violation::untargetedInput, 1, {}}}},
        ViolationCase{"paste after browser search",
                      {{Kind::googleSearch, "x"}, {Kind::pasteText, "x"}},
                      {{Violation::untargetedInput, 2, {}}}},
        ViolationCase{"allowed keys",
                      {{Kind::openURL, "https://a.example/"}, {Kind::keyboardShortcut, "shift+command+z"}},
                      {}},
        ViolationCase{"keys outside the list",
                      {{Kind::openURL, "https://a.example/"},
                       {Kind::keyboardShortcut, "option+enter"},
                       {Kind::keyboardShortcut, "command+q"},
                       {Kind::keyboardShortcut, "command+f1"}},
                      {{Violation::shortcutNotAllowed, 2, "option+enter"},
                       {Violation::shortcutNotAllowed, 3, "command+q"},
                       {Violation::shortcutNotAllowed, 4, "command+f1"}}},
        ViolationCase{"disallowed key into a terminal reports only the key",
                      {{Kind::openApplication, terminal}, {Kind::keyboardShortcut, "command+q"}},
                      {{Violation::shortcutNotAllowed, 2, "command+q"}}},
        ViolationCase{"script",
                      {{Kind::runApprovedScript, "a.sh"}, {Kind::pasteText, "x"}},
                      {{Violation::script, 1, {}}, {Violation::untargetedInput, 2, {}}}},
        // Linux terminals and editors with a terminal inside, by desktop-file id.
        ViolationCase{"gnome terminal",
                      {{Kind::openApplication, "/usr/share/applications/org.gnome.Terminal.desktop"},
                       {Kind::pasteText, "x"}},
                      {{Violation::commandCapableDestination, 2, {}}}},
        ViolationCase{"konsole",
                      {{Kind::openApplication, "/usr/share/applications/org.kde.konsole.desktop"},
                       {Kind::keyboardShortcut, "return"}},
                      {{Violation::commandCapableDestination, 2, {}}}},
        ViolationCase{
            "vs code",
            {{Kind::openApplication, "/usr/share/applications/code.desktop"}, {Kind::pasteText, "x"}},
            {{Violation::commandCapableDestination, 2, {}}}},
        ViolationCase{"jetbrains",
                      {{Kind::openApplication, "~/.local/share/applications/jetbrains-idea.desktop"},
                       {Kind::pasteText, "x"}},
                      {{Violation::commandCapableDestination, 2, {}}}},
        ViolationCase{
            "an ordinary application", {{Kind::openApplication, browser}, {Kind::pasteText, "x"}}, {}}));

TEST(SharedCommandPolicy, EntriesDeclaringTheTerminalCategoryAreTerminals)
{
    const QString custom = "/usr/share/applications/my-shell.desktop";
    const auto definition = commandOf({{Kind::openApplication, custom}, {Kind::pasteText, "x"}});
    const SharedCommandPolicy::TerminalEntryTest declared = [&](const QString& path) {
        return path == custom;
    };
    EXPECT_TRUE(SharedCommandPolicy::violations(definition).isEmpty());
    EXPECT_EQ(SharedCommandPolicy::violations(definition, declared),
              QList<Violation>({{Violation::commandCapableDestination, 2, {}}}));
    EXPECT_TRUE(SharedCommandPolicy::sendsInputToTerminal(definition, declared));
    EXPECT_EQ(SharedCommandPolicy::importRejection(definition, declared),
              WorkflowTransferError(WorkflowTransferError::terminalInputNotAllowed));
}

TEST(SharedCommandPolicy, ImportRefusalTakesTheWorstViolation)
{
    using Error = WorkflowTransferError;
    const QString page = "https://a.example/";
    EXPECT_EQ(
        SharedCommandPolicy::importRejection(commandOf(
            {{Kind::openApplication, terminal}, {Kind::pasteText, "x"}, {Kind::runApprovedScript, "a"}})),
        Error(Error::scriptImportNotAllowed));
    EXPECT_EQ(SharedCommandPolicy::importRejection(commandOf({{Kind::keyboardShortcut, "command+q"},
                                                              {Kind::openApplication, terminal},
                                                              {Kind::pasteText, "x"}})),
              Error(Error::terminalInputNotAllowed));
    EXPECT_EQ(SharedCommandPolicy::importRejection(commandOf({{Kind::openURL, page},
                                                              {Kind::googleSearch, "x"},
                                                              {Kind::pasteText, "x"},
                                                              {Kind::openURL, page},
                                                              {Kind::keyboardShortcut, "command+q"}})),
              Error(Error::untargetedInputNotAllowed));
    EXPECT_EQ(SharedCommandPolicy::importRejection(commandOf({{Kind::openURL, page},
                                                              {Kind::keyboardShortcut, "command+q"},
                                                              {Kind::googleSearch, "x"},
                                                              {Kind::pasteText, "x"}})),
              Error::shortcutNotAllowedFor("command+q"));
    EXPECT_EQ(
        SharedCommandPolicy::importRejection(commandOf({{Kind::openURL, page}, {Kind::pasteText, "x"}})),
        std::nullopt);
}

TEST(SharedCommandPolicy, TerminalInputWalkKeepsTheTargetThroughNotes)
{
    EXPECT_TRUE(SharedCommandPolicy::sendsInputToTerminal(
        commandOf({{Kind::openApplication, terminal}, {Kind::saveAppleNote, "x"}, {Kind::pasteText, "x"}})));
    EXPECT_TRUE(SharedCommandPolicy::sendsInputToTerminal(
        commandOf({{Kind::openApplication, terminal}, {Kind::keyboardShortcut, "command+q"}})));
    EXPECT_FALSE(SharedCommandPolicy::sendsInputToTerminal(
        commandOf({{Kind::openApplication, terminal}, {Kind::googleSearch, "x"}, {Kind::pasteText, "x"}})));
    EXPECT_FALSE(SharedCommandPolicy::sendsInputToTerminal(commandOf({{Kind::pasteText, "x"}})));
}

// The digest is taken over these exact bytes; a stored approval must keep matching them.
struct DigestCase {
    QList<WorkflowStep> steps;
    QByteArray json;
    const char* digest;
};

TEST(SharedCommandPolicy, ApprovalDigestsOfExactJson)
{
    const DigestCase cases[] = {
        {{{Kind::openURL, "https://chatgpt.com/"},
          {Kind::wait, "1.2"},
          {Kind::pasteText, "{query}"},
          {Kind::wait, "0.3"},
          {Kind::keyboardShortcut, "return"}},
         R"([{"kind":"openURL","value":"https:\/\/chatgpt.com\/"},{"kind":"wait","value":"1.2"},{"kind":"pasteText","value":"{query}"},{"kind":"wait","value":"0.3"},{"kind":"keyboardShortcut","value":"return"}])",
         "ab5e0f6890140fe629bcb0ded8fe0c42f00f9a5d6c8833a6d6e932d671b30cf3"},
        {{{Kind::copyText, "こんにちは \"x\" \\ a\nb\tc"}},
         QString(R"([{"kind":"copyText","value":"こんにちは \"x\" \\ a\nb\tc"}])").toUtf8(),
         "59e1568ca65cc2a8db34841c31367487249c4e8fccae36f18c16705a60d55e32"},
        {{{Kind::openApplication, "/usr/share/applications/firefox.desktop"},
          {Kind::pasteText, QString("a\x01"
                                    "b")}},
         R"([{"kind":"openApplication","value":"\/usr\/share\/applications\/firefox.desktop"},{"kind":"pasteText","value":"a\u0001b"}])",
         "38606a28f2b0001bdd068e73209a4e20b604f8d5b0fad150de317190e4224353"},
    };
    for (const DigestCase& c : cases) {
        const auto definition = commandOf(c.steps);
        EXPECT_EQ(SharedCommandPolicy::approvalDigestInput(definition), c.json);
        EXPECT_EQ(SharedCommandPolicy::approvalDigest(definition), QString(c.digest));
    }
}

TEST(SharedCommandPolicy, DigestFollowsTheStepsAlone)
{
    auto a = commandOf({{Kind::openURL, "https://a.example/"}, {Kind::wait, "1"}}, "A");
    auto b = a;
    b.name = "B";
    b.description = "other";
    b.keywords = {"k"};
    b.triggerPhrases = {"p"};
    b.globalShortcut = "command+option+k";
    EXPECT_EQ(SharedCommandPolicy::approvalDigest(a), SharedCommandPolicy::approvalDigest(b));
    b.steps.swapItemsAt(0, 1);
    EXPECT_NE(SharedCommandPolicy::approvalDigest(a), SharedCommandPolicy::approvalDigest(b));
}

TEST(SharedCommandPolicy, VisibleFormShowsHiddenCharacters)
{
    EXPECT_EQ(SharedCommandPolicy::visible(QString("a\u200Bb\u202Ec\td\u0007\uFEFF")),
              QString("a⟨U+200B⟩b⟨U+202E⟩c\td⟨U+0007⟩⟨U+FEFF⟩"));
    EXPECT_EQ(SharedCommandPolicy::visible(""), "");
}

TEST(SharedCommandPolicy, ReviewInBothLanguages)
{
    auto definition = commandOf({{Kind::openURL, "https://a.example/?q={query}"},
                                 {Kind::wait, "0.5"},
                                 {Kind::pasteText, "line one\r\nline two\rthree"},
                                 {Kind::keyboardShortcut, "command+return"},
                                 {Kind::copyText, "{query}"}},
                                "Ask");
    definition.keywords = {"ask", "q"};
    definition.description = "first\nsecond";

    const auto japanese = SharedCommandPolicy::review(definition, AppLanguage::japanese);
    EXPECT_EQ(japanese.summary,
              "手順は5件です。下の欄に全文を省略せずに出しています。最後まで確かめてください。\n"
              "送信・確定キー: 手順4（⌘↩）。読み込んだコマンドでは Quorlin が自動で押すことはありません。\n"
              "読み込んだコマンドは、他のアプリへ文字やキーを自動で送りません。最初の貼り付け・キー操作の手前"
              "で止まり、"
              "貼り付ける文章はコピーしておきます。貼り付けと送信はご自身で行ってください。\n"
              "知らない人から受け取ったファイルなら、中身を確かめるまで実行しないでください。");
    EXPECT_EQ(japanese.fullText,
              "コマンド名: Ask\n"
              "キーワード: ask, q\n"
              "説明: first\n      second\n"
              "\n"
              "1. Webページを開く: https://a.example/?q={query}\n"
              "2. 指定した秒数待つ: 0.5秒\n"
              "3. 入力文を貼り付ける: 「line one\n      line two\n      three」\n"
              "4. キーボードショートカット: command+return  ⚠︎ 送信・確定キー\n"
              "5. クリップボードへコピー: 入力した文章\n"
              "\n"
              "{query} は、実行するときに入力した文章に置き換わります。");

    const auto english = SharedCommandPolicy::review(definition, AppLanguage::english);
    EXPECT_TRUE(english.summary.startsWith("5 step(s). Every step is shown in full below"));
    EXPECT_TRUE(english.summary.contains(
        "Submit keys: step 4 (⌘↩). Quorlin never presses them for a shared command."));
    const QStringList lines = SharedCommandPolicy::reviewLines(definition, AppLanguage::english);
    EXPECT_EQ(lines[0], "1. Open Web Page: https://a.example/?q={query}");
    EXPECT_TRUE(lines[1].endsWith(": 0.5 s"));
    EXPECT_EQ(lines[3], "4. Keyboard Shortcut: command+return  ⚠︎ submit key");
    EXPECT_TRUE(lines[4].endsWith(": the text you type"));
    EXPECT_TRUE(
        english.fullText.endsWith("{query} is replaced with the text you type when you run the command."));

    const auto plain = SharedCommandPolicy::review(commandOf({{Kind::copyText, "x"}}), AppLanguage::english);
    EXPECT_EQ(plain.summary.split('\n')[1], "Submit keys: none.");
    EXPECT_EQ(plain.fullText, "Command name: X\n\n1. Copy to Clipboard: 「x」");
}

TEST(SharedCommandPolicy, MessagesForBlockedRunsAndStops)
{
    EXPECT_EQ(SharedCommandPolicy::blockedRunDetail({Violation::shortcutNotAllowed, 4, "command+q"},
                                                    AppLanguage::japanese),
              "手順4の「command+"
              "q」は、アプリの切り替えやシステムの操作につながるキーです。共有コマンドではこの操作を使え"
              "ないため、実行しませんでした。コマンドは削除していません。手順を直すか、自分でコマンドを作り直"
              "してください。");
    EXPECT_EQ(
        SharedCommandPolicy::blockedRunDetail({Violation::script, 2, {}}, AppLanguage::english),
        "Step 2 runs a script. Shared commands can’t do this, so Quorlin didn’t run it. The command was not "
        "deleted. Edit its steps, or create the command yourself.");
    EXPECT_EQ(SharedCommandPolicy::stoppedBeforeInputMessage(3, true, AppLanguage::english),
              "Shared commands don’t type into other apps. Step 3’s text is on the clipboard: click where it "
              "should "
              "go, press ⌘V, and send it yourself.");
    EXPECT_EQ(SharedCommandPolicy::stoppedBeforeInputMessage(2, false, AppLanguage::japanese),
              "読み込んだコマンドは、他のアプリへキーを自動で送らないため、手順2の手前で止めました。残りの手"
              "順はご自身で"
              "行ってください。");
}

} // namespace
