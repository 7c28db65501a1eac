/*
 * Checks how installed applications are found from desktop entry files and how other parts use
 * that list. Each test writes entries into a temporary home, in a user and a system folder, and
 * scans both. The scan decides which entries are listed, under which id and with which localized
 * texts. Its result then feeds the browser choice and the naming of running windows, neither of
 * which has to read the files again.
 */
#include "Platform/Linux/ApplicationIndex.h"
#include "Core/BrowserApplicationCatalog.h"
#include "Services/RecommendationExclusionLabel.h"
#include "Services/RunningApplicationNaming.h"

#include "Platform/Linux/DesktopEntry.h"
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Support/TemporaryHome.h"
#include "Support/TextLiterals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

// Builds a minimal valid entry. The extra lines join the same group, so each one needs its own
// line end if another is to follow, as where NoDisplay is appended to a MimeType line.
QByteArray entry(const QByteArray& name, const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\n" + extra;
}

// Joins name and id, so that one list comparison covers names, ids and order together.
QStringList names(const QList<IndexedApplication>& applications)
{
    QStringList out;
    for (const IndexedApplication& application : applications) {
        out.append(application.name + "=" + application.bundleIdentifier);
    }
    return out;
}

class ApplicationIndexTest : public TemporaryHomeTest {
protected:
    QString user() const { return m_home.dataHome() + "/applications"; }
    QString system() const { return m_home.home() + "/system/applications"; }
    // The helper behind it takes paths relative to the home folder, so the absolute folder is
    // converted first.
    void write(const QString& folder, const QString& relative, const QByteArray& content) const
    {
        m_home.writeFile(QDir(m_home.home()).relativeFilePath(folder + "/" + relative), content);
    }
    // The user folder comes first, and that order matters: for an id found in both folders, the
    // first one wins.
    QList<IndexedApplication> scan(const QString& locale = "C", const QStringList& desktops = {"GNOME"}) const
    {
        return ApplicationIndex::scan({user(), system()}, locale, desktops);
    }
};

// Eleven of the files below must not be listed. The order ignores case and compares numbers by
// value, so "app 2" comes before "App 10". The id is the path below the applications folder with
// slashes turned into dashes: kde/konsole.desktop becomes kde-konsole.desktop.
TEST_F(ApplicationIndexTest, ListsShownApplicationsOncePerIdSortedByName)
{
    write(user(), "editor.desktop", entry("Editor (mine)"));
    write(system(), "editor.desktop", entry("Editor"));
    write(system(), "App 10.desktop", entry("App 10"));
    write(system(), "app2.desktop", entry("app 2"));
    write(system(), "kde/konsole.desktop", entry("Konsole"));
    write(system(), "a/b/c/d/deep.desktop", entry("Too deep"));
    write(system(), ".hidden.desktop", entry("Hidden file"));
    write(system(), "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://x\n");
    write(system(), "nodisplay.desktop", entry("No display", "NoDisplay=true\n"));
    write(system(), "masked.desktop", entry("Masked"));
    // A hidden user entry still claims its id. It removes the system entry of the same name
    // instead of letting it through.
    write(user(), "masked.desktop", entry("Masked", "Hidden=true\n"));
    write(system(), "kdeonly.desktop", entry("KDE only", "OnlyShowIn=KDE;\n"));
    write(system(), "notgnome.desktop", entry("Not GNOME", "NotShowIn=GNOME;\n"));
    write(system(), "gnomeonly.desktop", entry("GNOME only", "OnlyShowIn=XFCE;GNOME;\n"));
    write(system(), "tryexec.desktop", entry("Missing", "TryExec=no-such-program-anywhere\n"));
    write(system(), "broken.desktop", "not a desktop entry");
    // An entry without a Name is still listed, under its file name without the suffix.
    write(system(), "noname.desktop", "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
    QDir().mkpath(m_home.home() + "/elsewhere");
    m_home.writeFile("elsewhere/linked.desktop", entry("Through a link"));
    // The entry behind this link is valid, so its absence from the result shows that linked
    // folders are not followed.
    QFile::link(m_home.home() + "/elsewhere", system() + "/linked");

    const auto applications = scan();
    EXPECT_EQ(names(applications),
              QStringList({"app 2=app2.desktop", "App 10=App 10.desktop", "Editor (mine)=editor.desktop",
                           "GNOME only=gnomeonly.desktop", "Konsole=kde-konsole.desktop",
                           "noname=noname.desktop"}));
    // The URL confirms that the user's copy was taken, not just its name.
    EXPECT_EQ(applications[2].url, QUrl::fromLocalFile(user() + "/editor.desktop"));
    EXPECT_EQ(applications[0].searchKeys, SearchNameKeys::forName("app 2"));
}

TEST_F(ApplicationIndexTest, AFifoAmongTheEntriesIsSkippedWithoutWaiting)
{
    write(user(), "editor.desktop", entry("Editor"));
    // Nothing ever writes into it: a blocking open would stop the scan for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(user() + "/evil.desktop").constData(), 0600), 0);
    // The ordinary entry beside the FIFO shows that the scan goes on to list the rest of the
    // folder.
    EXPECT_EQ(names(scan()), QStringList{"Editor=editor.desktop"});
}

// A localized value is used only if its tag fits the locale. ja_JP.UTF-8 falls back to ja and
// sr_RS@latin to sr@latin, but pt_PT does not take pt_BR and gets the plain name. Name and Comment
// are chosen separately, so Brazilian Portuguese pairs its own name with the plain comment. The
// double space in that comment is reduced to one.
TEST_F(ApplicationIndexTest, NamesAndCommentsFollowTheLocale)
{
    write(user(), "calc.desktop",
          entry("Calculator", u8("Name[ja]=電卓\nName[pt_BR]=Calculadora\nName[sr@latin]=Kalkulator\n"
                                 "Comment=Perform  calculations\nComment[ja]=計算をします\n")
                                  .toUtf8()));
    write(user(), "plain.desktop", entry("Plain"));
    const struct {
        const char* locale;
        const char* name;
        const char* comment;
    } cases[] = {{"ja_JP.UTF-8", "電卓", "計算をします"},
                 {"pt_BR", "Calculadora", "Perform calculations"},
                 {"pt_PT", "Calculator", "Perform calculations"},
                 {"sr_RS@latin", "Kalkulator", "Perform calculations"},
                 {"C", "Calculator", "Perform calculations"},
                 {"", "Calculator", "Perform calculations"}};
    for (const auto& c : cases) {
        const auto applications = scan(c.locale);
        ASSERT_EQ(applications.size(), 2);
        // The list is sorted by the localized name, so the position of this entry can change with
        // the locale. It is found by its id instead.
        const bool calcFirst = applications.first().bundleIdentifier == "calc.desktop";
        const IndexedApplication& calc = applications[calcFirst ? 0 : 1];
        EXPECT_EQ(calc.name, u8(c.name)) << c.locale;
        EXPECT_EQ(calc.comment, u8(c.comment)) << c.locale;
        EXPECT_EQ(applications[calcFirst ? 1 : 0].comment, "") << "an entry without a Comment says nothing";
    }
}

TEST_F(ApplicationIndexTest, ExcludedRecommendationsAreLabelledWithInstalledNames)
{
    write(user(), "quorlin-test-tool.desktop", entry("Test Tool"));
    // No folders are passed in, so the object has to find the entry in the user's data folder by
    // itself.
    DesktopEntryApplications applications;
    EXPECT_EQ(
        RecommendationExclusionLabel::installedApplicationName(applications, "quorlin-test-tool.desktop"),
        "Test Tool");
    // An id that is not installed gives no name, and the caller has to handle that.
    EXPECT_FALSE(
        RecommendationExclusionLabel::installedApplicationName(applications, "quorlin-no-such-tool.desktop"));
}

// The browser choice is a filter of the index's own scan; it lists what a walk reading each entry's
// MimeType listed: the entries that open https addresses and are known browsers, sorted by name.
TEST_F(ApplicationIndexTest, BrowsersOfTheScanAreTheEntriesThatOpenHttpsAddresses)
{
    const QByteArray https = "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n";
    write(system(), "firefox.desktop", entry("Firefox", https));
    write(system(), "chromium.desktop", entry("Chromium", "MimeType=x-scheme-handler/https\n"));
    write(user(), "org.mozilla.firefox.Nightly.desktop", entry("Nightly", https));
    // Handling http alone is not enough: the https scheme has to be declared.
    write(system(), "brave-http-only.desktop", entry("Brave", "MimeType=x-scheme-handler/http;\n"));
    write(system(), "vivaldi.desktop", entry("Vivaldi"));
    // Declares https but is not a known browser. The next entry shows that a browser's name at the
    // start of an id does not make it one either.
    write(system(), "mailer.desktop", entry("Mailer", https));
    write(system(), "opera-backup.desktop", entry("Opera backup", https));
    // Entries dropped by the scan cannot come back through the browser filter, although this one
    // and the masked one below declare https.
    write(system(), "edge.desktop", entry("Edge", https + "NoDisplay=true\n"));
    write(system(), "masked.desktop", entry("Chrome", https));
    write(user(), "masked.desktop", entry("Chrome", https + "Hidden=true\n"));

    const QList<IndexedApplication> index = scan();
    const QList<IndexedApplication> browsers = BrowserApplicationCatalog::browsersOf(index);
    EXPECT_EQ(names(browsers), (QStringList{"Chromium=chromium.desktop", "Firefox=firefox.desktop",
                                            "Nightly=org.mozilla.firefox.Nightly.desktop"}));
    EXPECT_EQ(browsers.first().url, QUrl::fromLocalFile(system() + "/chromium.desktop"));

    // The same as reading each listed entry's MimeType again.
    QList<IndexedApplication> handlers;
    for (const IndexedApplication& application : index) {
        const auto read = DesktopEntry::read(application.url.toLocalFile());
        // read() may fail, so its result is tested before the list is used.
        if (read && read->list("MimeType").contains("x-scheme-handler/https")) {
            handlers.append(application);
        }
    }
    EXPECT_EQ(browsers, BrowserApplicationCatalog::catalog(handlers));
}

// A window is tied to the entry that declares its class, whatever the entry's file is called: the
// scan reads the declaration and the running-application naming goes by it before any guess.
TEST_F(ApplicationIndexTest, AnEntryDeclaringAWindowClassNamesThatClassesWindows)
{
    write(user(), "com.example.Helper.desktop", entry("Helper", "StartupWMClass=assistant_stand_in\n"));
    // Its file name begins with the class that the entry above declares, which would mislead a
    // guess by file name. The space at the end of the declaration is deliberate and has to be
    // trimmed.
    write(system(), "assistant_stand_in-old.desktop", entry("Old Helper", "StartupWMClass=Old-Helper \n"));
    write(system(), "editor.desktop", entry("Editor"));
    const QList<IndexedApplication> index = scan();
    const auto resolve = RunningApplicationNaming::resolver(index);
    const struct {
        const char* label;
        QString windowClass;
        QString instance;
        QString hint;
        QString executable;
        // Empty when no entry may be named, which is different from naming a wrong one.
        std::optional<QString> entry; // the desktop-file id named, if any
    } cases[] = {
        {"class declared",
         "assistant_stand_in",
         "Assistant_stand_in",
         {},
         "/opt/helper/bin/assistant_stand_in",
         "com.example.Helper.desktop"},
        {"instance declared", "Helper", "assistant_stand_in", {}, {}, "com.example.Helper.desktop"},
        {"declaration trimmed", "Old-Helper", {}, {}, {}, "assistant_stand_in-old.desktop"},
        {"declarations are exact", "ASSISTANT_STAND_IN", {}, {}, {}, std::nullopt},
        {"an announced id comes first", "assistant_stand_in", {}, "editor", {}, "editor.desktop"},
        {"guesses still name the rest", "Editor", {}, {}, {}, "editor.desktop"},
    };
    // Each case sets only the window's clues. An announced id outranks a declared class: with both
    // present, "editor" wins over the entry declaring assistant_stand_in. The upper-case class
    // finds nothing, because declarations are matched exactly and no guess fits either.
    for (const auto& c : cases) {
        RunningApplication running;
        running.windowClass = c.windowClass;
        running.windowInstance = c.instance;
        running.desktopFileIdHint = c.hint;
        running.executablePath = c.executable;
        const std::optional<ResolvedDesktopEntry> found = resolve(running);
        EXPECT_EQ(found ? std::optional(found->desktopFileId) : std::nullopt, c.entry) << c.label;
    }
    // The list is sorted by name, so the entry is looked up by id rather than by position.
    const auto declared = std::find_if(index.cbegin(), index.cend(), [](const IndexedApplication& a) {
        return a.bundleIdentifier == "com.example.Helper.desktop";
    });
    ASSERT_NE(declared, index.cend());
    EXPECT_EQ(declared->startupWMClass, "assistant_stand_in");
    RunningApplication declaring;
    declaring.windowClass = "assistant_stand_in";
    // The result also carries the path of the entry's file, here the one in the user folder.
    EXPECT_EQ(resolve(declaring)->path, user() + "/com.example.Helper.desktop");
}

} // namespace
