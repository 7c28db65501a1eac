/*
 * Checks how a document of imported services is either turned into shortcut profiles or refused
 * with a single error. A table of broken documents compares the complete error, and the other
 * tests cover the values of accepted profiles, the JSON round trip and the Japanese messages.
 * Small builders supply a document that is valid by default, so a table row changes little beyond
 * the part it is about. Trouble in the JSON itself is thrown by decode as JsonReadError, while
 * broken rules come back as a value from validatedProfiles.
 */
#include "Core/Workflow/ShortcutLibraryImport.h"
#include "Core/JsonRead.h"
#include "Core/QuorlinJson.h"
#include "Support/AsciiText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ErrorKind = ShortcutLibraryImportError::Kind;

// The default hot key is valid and the target is an application name, so a caller that passes a
// good name gets an acceptable service. The braces fill fields by position: name, application
// name, application path, web address, hot keys.
ShortcutLibraryImportService importService(QString name, QList<ShortcutLibraryImportHotkey> keys = {
                                                             {"新規", "command+n", {}, {}}})
{
    return {name, QString("ChatGPT"), std::nullopt, std::nullopt, keys};
}

// Uses the accepted format tag and version, so a refusal has to come from the services.
ShortcutLibraryImportDocument document(QList<ShortcutLibraryImportService> services)
{
    return {"quorlin-hotkeys", 1, services};
}

std::optional<ShortcutLibraryImportError> importErrorOf(const ShortcutLibraryImportDocument& doc)
{
    const auto result = doc.validatedProfiles();
    // get_if gives null when the variant holds profiles, so an empty optional from this helper
    // means the document was accepted.
    if (const auto* error = std::get_if<ShortcutLibraryImportError>(&result)) {
        return *error;
    }
    return std::nullopt;
}

struct RefusalCase {
    const char* what;
    // A function rather than a finished document, so each document is built when its test runs.
    std::function<ShortcutLibraryImportDocument()> make;
    ShortcutLibraryImportError expected;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << asciiText(c.what);
}

class ImportRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ImportRefusalTest, NamesTheFirstBrokenRule)
{
    const RefusalCase& c = GetParam();
    // The comparison covers the kind and both names, so blaming the right rule on the wrong
    // service also fails.
    EXPECT_EQ(importErrorOf(c.make()), c.expected) << c.what;
}

// The service is always called "A", which is why the expected errors of the hot key rows carry
// that name.
ShortcutLibraryImportDocument withHotkey(ShortcutLibraryImportHotkey key)
{
    return document({importService("A", {key})});
}

// Counts and lengths sit one past a limit: 201 services, 101 characters in a name, 301 hot keys,
// 501 characters in a description. A refused service name is reported as written ("   " stays
// three blanks), while later errors carry trimmed names, so " A " is reported as "A".
INSTANTIATE_TEST_SUITE_P(
    Rules, ImportRefusalTest,
    ::testing::Values(
        RefusalCase{"format case",
                    [] {
                        // Only the case of the tag differs from the accepted one, so the
                        // comparison has to be exact.
                        return ShortcutLibraryImportDocument{"Quorlin-Hotkeys", 1, {importService("A")}};
                    },
                    {ErrorKind::unsupportedFormat, {}, {}}},
        RefusalCase{"version",
                    [] {
                        return ShortcutLibraryImportDocument{"quorlin-hotkeys", 2, {importService("A")}};
                    },
                    {ErrorKind::unsupportedFormat, {}, {}}},
        RefusalCase{"no services", [] { return document({}); }, {ErrorKind::invalidServiceCount, {}, {}}},
        RefusalCase{"201 services",
                    [] { return document(QList<ShortcutLibraryImportService>(201, importService("A"))); },
                    {ErrorKind::invalidServiceCount, {}, {}}},
        RefusalCase{"blank name",
                    [] { return document({importService("   ")}); },
                    {ErrorKind::invalidServiceName, "   ", {}}},
        RefusalCase{"101 characters",
                    [] { return document({importService(QString(101, 'n'))}); },
                    {ErrorKind::invalidServiceName, QString(101, 'n'), {}}},
        RefusalCase{"no hot keys",
                    [] { return document({importService(" A ", {})}); },
                    {ErrorKind::invalidHotkeyCount, "A", {}}},
        RefusalCase{"301 hot keys",
                    [] {
                        return document({importService(
                            "A", QList<ShortcutLibraryImportHotkey>(301, {"k", "slash", {}, {}}))});
                    },
                    {ErrorKind::invalidHotkeyCount, "A", {}}},
        RefusalCase{"both targets",
                    [] {
                        auto s = importService("A");
                        // importService already sets an application name, so adding a web address
                        // gives the service two targets.
                        s.webURL = "https://a.example";
                        return document({s});
                    },
                    {ErrorKind::ambiguousTarget, "A", {}}},
        RefusalCase{
            "no target",
            [] {
                // The target fields are present but blank and count as absent. Having no target
                // gives the same error as having two.
                return document({{"A", QString(" "), QString(""), QString(" "), {{"k", "slash", {}, {}}}}});
            },
            {ErrorKind::ambiguousTarget, "A", {}}},
        RefusalCase{"slash after .app",
                    [] {
                        // The path has to end in the extension itself, so a trailing slash is
                        // enough to refuse it.
                        return document({{"A",
                                          std::nullopt,
                                          QString("/Applications/A.app/"),
                                          std::nullopt,
                                          {{"k", "slash", {}, {}}}}});
                    },
                    {ErrorKind::invalidApplicationPath, "A", {}}},
        RefusalCase{"credentials",
                    [] {
                        // A user name and password in front of the host make the address invalid
                        // even though its scheme is https.
                        return document({{"A",
                                          std::nullopt,
                                          std::nullopt,
                                          QString("https://u:p@a.example"),
                                          {{"k", "slash", {}, {}}}}});
                    },
                    {ErrorKind::invalidWebURL, "A", {}}},
        RefusalCase{"ftp",
                    [] {
                        return document({{"A",
                                          std::nullopt,
                                          std::nullopt,
                                          QString("ftp://a.example"),
                                          {{"k", "slash", {}, {}}}}});
                    },
                    {ErrorKind::invalidWebURL, "A", {}}},
        RefusalCase{"unknown key",
                    [] {
                        // The modifier is a known one, so the refusal comes from the key. The
                        // error carries the trimmed name.
                        return withHotkey({" 開く ", "command+f13", {}, {}});
                    },
                    {ErrorKind::invalidHotkey, "A", "開く"}},
        RefusalCase{"repeated modifier",
                    [] {
                        return withHotkey({"k", "command+command+n", {}, {}});
                    },
                    {ErrorKind::invalidHotkey, "A", "k"}},
        RefusalCase{"long description",
                    [] {
                        // An overlong description has no error kind of its own and is reported as
                        // an invalid hot key.
                        return withHotkey({"k", "slash", QString(501, 'd'), {}});
                    },
                    {ErrorKind::invalidHotkey, "A", "k"}},
        RefusalCase{"wait 60.5",
                    [] {
                        // Just above the upper bound: the valid document further down passes with
                        // exactly 60.
                        return withHotkey({"k", "slash", {}, 60.5});
                    },
                    {ErrorKind::invalidDelay, "A", "k"}},
        RefusalCase{"wait -1",
                    [] {
                        return withHotkey({"k", "slash", {}, -1.0});
                    },
                    {ErrorKind::invalidDelay, "A", "k"}},
        RefusalCase{"third service",
                    [] {
                        // The first two services are valid, so validation has to go on to the
                        // third and name that one. A blank hot key name is reported as an empty
                        // string.
                        return document({importService("A"), importService("B"),
                                         importService("C", {{"", "slash", {}, {}}})});
                    },
                    {ErrorKind::invalidHotkey, "C", ""}}));

TEST(ShortcutLibraryImportTest, ValidServicesBecomeProfiles)
{
    // An application name and a path together count as one target, unlike an application plus a
    // web address. The values also sit on their limits: waits of 0 and 60, a name of 100
    // characters, and an extension in capitals.
    ShortcutLibraryImportDocument doc = document({
        {"Chat",
         QString("ChatGPT"),
         QString("/Applications/ChatGPT.APP"),
         std::nullopt,
         {{" 新規 ", " Cmd+N ", QString(" "), 0.0}, {"待つ", "slash", QString("説明"), 60.0}}},
        {QString(100, 'n'),
         std::nullopt,
         std::nullopt,
         QString("Docs.Example.com/x"),
         {{"k", "slash", {}, {}}}},
    });
    const auto result = doc.validatedProfiles();
    // Has to stop the test on failure, because std::get throws if the variant holds the error
    // instead.
    ASSERT_TRUE(std::holds_alternative<QList<CustomShortcutProfile>>(result));
    const QList<CustomShortcutProfile> profiles = std::get<QList<CustomShortcutProfile>>(result);
    ASSERT_EQ(profiles.size(), 2);
    const CustomShortcutProfile& chat = profiles[0];
    EXPECT_TRUE(chat.id.startsWith("user.shortcut."));
    // The alias is the application name in lower case.
    EXPECT_EQ(chat.applicationAliases, QStringList{"chatgpt"});
    EXPECT_EQ(chat.applicationPath, "/Applications/ChatGPT.APP");
    EXPECT_TRUE(chat.webHosts.isEmpty());
    EXPECT_EQ(chat.shortcuts[0].shortcut, "Cmd+N"); // as written, trimmed
    // The description was a single blank, so the trimmed hot key name takes its place.
    EXPECT_EQ(chat.shortcuts[0].detail, "新規");
    // An explicit zero is kept and not mistaken for a missing wait, which would become 0.5 as in
    // the second profile.
    EXPECT_EQ(chat.shortcuts[0].minimumDelay, 0.0);
    EXPECT_EQ(chat.shortcuts[1].detail, "説明");
    const CustomShortcutProfile& web = profiles[1];
    EXPECT_EQ(web.webURL, "https://docs.example.com/x"); // QUrl lower-cases the host
    EXPECT_EQ(web.webHosts, QStringList{"docs.example.com"});
    EXPECT_EQ(web.shortcuts[0].minimumDelay, 0.5);

    // With only a path given, the alias comes from the file name: the ".desktop" ending is dropped
    // and the rest lower-cased.
    const auto entry = document({{"Term",
                                  std::nullopt,
                                  QString("/usr/share/applications/org.gnome.Terminal.desktop"),
                                  std::nullopt,
                                  {{"k", "slash", {}, {}}}}})
                           .validatedProfiles();
    EXPECT_EQ(std::get<QList<CustomShortcutProfile>>(entry).first().applicationAliases,
              QStringList{"org.gnome.terminal"});

    // 200 is the largest accepted number of services. All of them are called "A", so repeated
    // names are allowed.
    const QList<ShortcutLibraryImportService> many(200, importService("A"));
    EXPECT_FALSE(importErrorOf(document(many)));
}

TEST(ShortcutLibraryImportTest, TheTemplateRoundTripsAndPasses)
{
    const QByteArray bytes = QuorlinJson::encode(ShortcutLibraryImportDocument::templateDocument().encode());
    // The format tag is expected ahead of the services in the written text.
    EXPECT_TRUE(bytes.indexOf("\"format\"") < bytes.indexOf("\"services\""));
    // A hot key without a wait should leave the field out instead of writing null.
    EXPECT_FALSE(bytes.contains("waitAfter\" : null"));
    const ShortcutLibraryImportDocument read = ShortcutLibraryImportDocument::decode(bytes);
    EXPECT_EQ(read, ShortcutLibraryImportDocument::templateDocument());
    EXPECT_FALSE(importErrorOf(read));
    // A missing services field already fails while decoding, whereas an empty list decodes as a
    // document and is refused later by its count.
    EXPECT_THROW(ShortcutLibraryImportDocument::decode("{\"format\":\"quorlin-hotkeys\",\"version\":1}"),
                 JsonReadError);
    EXPECT_THROW(ShortcutLibraryImportDocument::decode("not json"), JsonReadError);
}

TEST(ShortcutLibraryImportTest, MessagesNameTheServiceAndHotKey)
{
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ((ShortcutLibraryImportError{ErrorKind::invalidHotkey, "Chat", "開く"})
                  .description(AppLanguage::japanese),
              "Chat のホットキー「開く」を確認してください。");
    // This message names neither a service nor a hot key, so both are left empty.
    EXPECT_EQ(
        (ShortcutLibraryImportError{ErrorKind::fileTooLarge, {}, {}}).description(AppLanguage::japanese),
        "1MB以下のJSONファイルを選んでください。");
}

} // namespace
