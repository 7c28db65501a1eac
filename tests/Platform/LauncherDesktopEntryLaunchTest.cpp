/*
 * These tests start programs through desktop entries and compare the arguments that arrive with
 * those that were meant. Each entry's Exec line runs a small recording script, which writes its
 * arguments to a file named after the entry; the test waits for that file and reads it back. The
 * arguments contain commands that would create a marker file if a shell ever interpreted them, so
 * its absence is checked last.
 */
#include "Platform/Linux/DesktopEntryApplications.h"
#include "Services/Launcher/LauncherServiceComposition.h"
#include "Support/FakeAccessibilityTrust.h"
#include "Support/FakeAlertPresenter.h"
#include "Support/FakeDesktopServices.h"
#include "Support/FakeFileSearchBackend.h"
#include "Support/FakeKeyEventPoster.h"
#include "Support/FakeRunningApplications.h"
#include "Support/FakeTextClipboard.h"
#include "Support/FakeUserDefaults.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

// Launching from the launcher hands every argument over as it is: no shell ever reads the Exec
// line, the typed text or the address.
class LauncherDesktopEntryLaunchTest : public TemporaryHomeTest {
protected:
    void SetUp() override
    {
        // The script takes its first argument as the output path and writes the others there, one
        // per line. It fills a temporary file and renames it, so that a waiting test never reads a
        // half-written list.
        m_recorder =
            m_home.writeFile("bin/record", "#!/bin/sh\nout=\"$1\"; shift\n"
                                           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                                           "mv \"$out.tmp\" \"$out\"\n");
        // The Exec line names the script itself, so it needs the execute permission.
        QFile::setPermissions(m_recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Writes a desktop entry and returns its path. For "browser" with "--new-window %u" the Exec
    // line is the recorder, then browser.out in the home folder, then --new-window %u.
    QString entry(const QString& name, const QByteArray& execArguments)
    {
        return m_home.writeFile(".local/share/applications/" + name + ".desktop",
                                "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                                    "\nExec=" + m_recorder.toUtf8() + " " + output(name).toUtf8() + " " +
                                    execArguments + "\n");
    }
    QString output(const QString& name) const { return m_home.home() + "/" + name + ".out"; }

    // The program runs on its own, so its output is polled for up to ten seconds. Empty parts are
    // skipped to drop the piece after the last line break; an empty argument would therefore not
    // show up here.
    QStringList waitForArguments(const QString& name) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(output(name)) && timer.elapsed() < 10'000) {
            QThread::msleep(20);
        }
        return QString::fromUtf8(readWholeFile(output(name))).split('\n', Qt::SkipEmptyParts);
    }
    // The marker that the touch commands in the tests' arguments would create in the home folder.
    bool pwned() const { return QFile::exists(m_home.home() + "/PWNED"); }

    // The desktop's own application starter; every other layer is a fake.
    LauncherServiceComposition composition()
    {
        return LauncherServiceComposition::personal({m_desktop,
                                                     m_clipboard,
                                                     m_defaults,
                                                     m_running,
                                                     m_alerts,
                                                     m_trust,
                                                     m_keys,
                                                     m_applications,
                                                     std::make_shared<FakeFileSearchBackend>(),
                                                     {}});
    }

    QString m_recorder;
    FakeUserDefaults m_defaults;
    FakeDesktopServices m_desktop;
    FakeTextClipboard m_clipboard;
    FakeRunningApplications m_running;
    FakeAlertPresenter m_alerts;
    FakeAccessibilityTrust m_trust;
    FakeKeyEventPoster m_keys;
    DesktopEntryApplications m_applications;
};

TEST_F(LauncherDesktopEntryLaunchTest, ShellMetacharactersInArgumentsStayPlainText)
{
    const QByteArray hostile =
        R"x("a; touch $HOME/PWNED" "b && touch ~/PWNED" "\\$(touch ~/PWNED)" "\\`touch ~/PWNED\\`" "c|d>e")x";
    const QString app = entry("hostile", hostile);
    composition().sideEffects->open(QUrl::fromLocalFile(app), [](bool) {});

    // Five quoted arguments arrive as five, with their spaces, semicolons and pipes intact.
    EXPECT_EQ(waitForArguments("hostile"), (QStringList{"a; touch $HOME/PWNED", "b && touch ~/PWNED",
                                                        "$(touch ~/PWNED)", "`touch ~/PWNED`", "c|d>e"}));
    EXPECT_FALSE(pwned());
}

TEST_F(LauncherDesktopEntryLaunchTest, ASearchAddressReachesThePreferredBrowserAsOneArgument)
{
    const QString browser = entry("browser", "--new-window %u");
    // Decoded, the query reads "; touch ~/PWNED; " with its quotes, which would break out of a
    // quoted shell word.
    const QUrl search("https://www.google.com/search?q=%22%3B%20touch%20~%2FPWNED%3B%20%22");
    std::optional<bool> started;
    composition().sideEffects->open(search, QUrl::fromLocalFile(browser),
                                    [&started](bool opened) { started = opened; });
    // No events are run in between, so the callback must have been called before open returned.
    EXPECT_EQ(started, true);
    // The address went straight to the chosen browser's entry and not through the desktop's own
    // opener.
    EXPECT_TRUE(m_desktop.opened.isEmpty());

    // The address replaces %u as a single argument, with its percent escapes still in place.
    EXPECT_EQ(waitForArguments("browser"),
              (QStringList{"--new-window", search.toString(QUrl::FullyEncoded)}));
    EXPECT_FALSE(pwned());
}

} // namespace
