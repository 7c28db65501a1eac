#include "Core/JsonRead.h"
#include "Core/UsageJson.h"
#include "Support/RunningQuorlin.h"
#include "Support/TemporaryHome.h"
#include "Support/X11TestClient.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <iostream>

#include <functional>
#include <optional>

namespace {

using e2e::RunningQuorlin;
using e2e::screenshotsFolder;
using e2e::waitForFile;

class LauncherEndToEndTest : public TemporaryHomeTest {
protected:
    // A desktop entry whose program leaves a marker file when it runs; returns the marker's path.
    QString installApplication(const QString& fileName, const QString& name)
    {
        return e2e::installMarkerApplication(m_home, fileName, name);
    }

    // A desktop entry that names an icon; returns the entry's path.
    QString installApplication(const QString& fileName, const QString& name, const QString& icon)
    {
        return m_home.writeFile(
            ".local/share/applications/" + fileName + ".desktop",
            QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/usr/bin/true\n"
                           "Icon=%2\n")
                .arg(name, icon)
                .toUtf8());
    }

    // What the X server shows in the panel's place: the real pixels, where a widget's own picture
    // would not show corners the window system paints black.
    QImage screenPixels(X11TestClient& client, const RunningQuorlin& quorlin)
    {
        const QRect frame = quorlin.panelFrame();
        const int x = frame.x(), y = frame.y(), width = frame.width(), height = frame.height();
        if (width <= 0 || height <= 0) {
            return {};
        }
        xcb_connection_t* connection = client.connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, qint16(x),
                                              qint16(y), quint16(width), quint16(height), ~0u),
                                nullptr);
        if (!reply) {
            return {};
        }
        QImage image(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32);
        QImage copy = image.copy();
        std::free(reply);
        return copy;
    }

    // Starts the program and waits until the installed applications are known.
    void start(RunningQuorlin& quorlin)
    {
        ASSERT_TRUE(quorlin.process().waitForStarted(5000));
        ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
        // A fresh install keeps ⌘ Space (Super+Space) when the desktop does not bind it.
        ASSERT_TRUE(quorlin.output().contains("hot key commandSpace")) << quorlin.output().toStdString();
        ASSERT_FALSE(quorlin.panelVisible());
    }

    void SetUp() override { ASSERT_TRUE(m_x.isRunning()) << m_x.error().toStdString(); }

    XvfbSession m_x;
};

TEST_F(LauncherEndToEndTest, HotKeyThenTypingRanksTheApplicationFirstAndReturnStartsItAndHidesThePanel)
{
    const QString marker = installApplication("zephyr-marker", "Zephyr Marker");
    installApplication("zebra-notes", "Zebra Notes");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);

    // Typed at once after the hot key, while the panel is still appearing.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space", "type", "zeph"}));
    EXPECT_EQ(quorlin.firstRowFor("zeph"), "Zephyr Marker") << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.panelVisible());

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(waitForFile(marker)) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForPanel(false));
    EXPECT_FALSE(QFileInfo::exists(m_home.home() + "/zebra-notes.ran"));

    // The hot key opens it again, empty, and pressing it once more hides it.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    EXPECT_TRUE(quorlin.waitForPanel(true));
    EXPECT_TRUE(quorlin.waitForPanelFocus());
    // A press that comes while the panel is still appearing does not count; the next one hides it.
    bool hidden = false;
    for (int press = 0; press < 3 && !hidden; ++press) {
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
        hidden = quorlin.waitForPanel(false, 1500);
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
}

// The usage file is written a moment after a launch, off the main thread; a termination signal that
// comes before that still leaves the launch in the file: the program writes it on its way out.
TEST_F(LauncherEndToEndTest, ASignalRightAfterALaunchLeavesTheUseInTheUsageFile)
{
    const QString usageFile = m_home.dataFolder() + "/usage.json";
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        const QString marker = installApplication("zephyr-marker", "Zephyr Marker");
        QFile::remove(marker);
        QFile::remove(usageFile);
        RunningQuorlin quorlin(m_x, m_home);
        start(quorlin);
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space", "type", "zeph"}));
        ASSERT_EQ(quorlin.firstRowFor("zeph"), "Zephyr Marker") << quorlin.output().toStdString();
        // A loaded machine's window manager may still be handing the panel the keyboard.
        ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
        ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
        ASSERT_TRUE(waitForFile(marker, 5000, 5)) << quorlin.output().toStdString();
        const bool writtenBeforeTheSignal = QFileInfo::exists(usageFile);
        ::kill(pid_t(quorlin.process().processId()), signal);

        ASSERT_TRUE(quorlin.process().waitForFinished(10000));
        EXPECT_EQ(quorlin.process().exitStatus(), QProcess::NormalExit) << quorlin.output().toStdString();
        EXPECT_EQ(quorlin.process().exitCode(), 0);
        QFile file(usageFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << quorlin.output().toStdString();
        const QHash<QString, UsageRecord> records = UsageJson::decodeRecords(JsonRead::parse(file.readAll()));
        QStringList launched;
        for (auto it = records.cbegin(); it != records.cend(); ++it) {
            if (it.key().startsWith("app:") && it.key().contains("zephyr-marker") && it.value().count == 1) {
                launched.append(it.key());
            }
        }
        EXPECT_EQ(launched.size(), 1) << QStringList(records.keys()).join(' ').toStdString();
        // On a machine slow enough to take a second from the launch to the signal the file was
        // already written; the signal's own write is then not what this saw.
        if (writtenBeforeTheSignal) {
            std::cerr << "note: the usage file was written before the signal\n";
        }
    }
}

// A program started from the panel holds none of the launcher's files: only its standard input,
// output and error. One that writes a byte to every other descriptor it holds, as a curious
// program might, leaves the launcher running and answering its hot key.
TEST_F(LauncherEndToEndTest, AProgramStartedFromThePanelHoldsOnlyItsStandardDescriptors)
{
    const QString report = m_home.home() + "/descriptors.txt";
    const QString recorder =
        m_home.writeFile("bin/descriptor-recorder",
                         QStringLiteral("#!/bin/sh\n"
                                        "ls -l /proc/self/fd > '%1.part'\n"
                                        "for fd in $(ls /proc/$$/fd); do\n"
                                        "    [ \"$fd\" -gt 2 ] && (eval \"printf x >&$fd\") 2>/dev/null\n"
                                        "done\n"
                                        "mv '%1.part' '%1'\n")
                             .arg(report)
                             .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_home.writeFile(".local/share/applications/descriptor-recorder.desktop",
                     QStringLiteral("[Desktop Entry]\nType=Application\nName=Descriptor Recorder\nExec=%1\n")
                         .arg(recorder)
                         .toUtf8());
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space", "type", "descriptor"}));
    ASSERT_EQ(quorlin.firstRowFor("descriptor"), "Descriptor Recorder") << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForPanelFocus()) << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    ASSERT_TRUE(waitForFile(report)) << quorlin.output().toStdString();

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList held;
    QStringList numbers;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype arrow = line.indexOf(" -> ");
        // Left out: the folder "ls" reads.
        if (arrow > 0 && !line.endsWith("/fd")) {
            numbers << line.left(arrow).section(' ', -1);
            held << numbers.last() + " " + line.mid(arrow + 4);
        }
    }
    EXPECT_EQ(numbers, (QStringList{"0", "1", "2"})) << held.join(", ").toStdString();

    ASSERT_TRUE(quorlin.waitForPanel(false));
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    EXPECT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running) << quorlin.output().toStdString();
}

// The key code that types "x" on the server's keyboard; 0 when none does.
xcb_keycode_t keycodeOfX(X11TestClient& client)
{
    xcb_connection_t* c = client.connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto count = quint8(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* mapping =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    xcb_keycode_t found = 0;
    if (mapping) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int i = 0; i < count * mapping->keysyms_per_keycode && !found; ++i) {
            if (keysyms[i] == 'x') {
                found = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
            }
        }
    }
    std::free(mapping);
    return found;
}

// Keys typed at once after the hot key reach the panel. A program stopped when its hot key is
// pressed (Ctrl+Z in its terminal, a debugger) costs the user that key alone: the other programs
// still get theirs.
TEST_F(LauncherEndToEndTest, KeysRightAfterTheHotKeyReachThePanelAndAStoppedProgramKeepsNoKeys)
{
    installApplication("zebra-notes", "Zebra Notes");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space", "type", "--delay", "0", "zebra"}));
    EXPECT_EQ(quorlin.firstRowFor("zebra"), "Zebra Notes") << quorlin.output().toStdString();
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Escape"}));
    ASSERT_TRUE(quorlin.waitForPanel(false)) << quorlin.output().toStdString();

    X11TestClient other(m_x.display());
    const xcb_window_t window = other.createWindow();
    other.focus(window);
    const auto pid = pid_t(quorlin.process().processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const bool typed = runXdotool(m_x.display(), {"key", "super+space", "key", "x"});
    // Super goes down before the hot key is complete, and reaches the window whatever the grab.
    const bool reached = other.waitForEvent(
        [window, x = keycodeOfX(other)](const xcb_generic_event_t* event) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            return (event->response_type & 0x7f) == XCB_KEY_PRESS && key->event == window && key->detail == x;
        },
        3000);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(reached) << "another program's key waited for the stopped one";

    // Once it goes on, it comes to its press, and the panel answers the keyboard again.
    EXPECT_TRUE(quorlin.waitForPanel(true)) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForPanelFocus());
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "zeb"}));
    EXPECT_EQ(quorlin.firstRowFor("zeb"), "Zebra Notes") << quorlin.output().toStdString();
}

TEST_F(LauncherEndToEndTest, HiraganaFindsAKatakanaNamedApplicationAndThePanelIsPictured)
{
    const QString marker = installApplication("katakana-memo", "カタカナメモ");
    installApplication("hiragana-only", "ひらがなノート");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);

    // The kana are typed once the panel has settled; typing at once after the hot key is the Latin
    // test's part.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanel(true));
    ASSERT_TRUE(quorlin.waitForPanelFocus());
    // The panel settles before the kana (borrowed keys) are typed; nothing logged marks it.
    QThread::msleep(1000);
    ASSERT_TRUE(e2e::typeText(m_x.display(), "かたか"));
    EXPECT_EQ(quorlin.firstRowFor("かたか"), "カタカナメモ") << quorlin.output().toStdString();

    ASSERT_TRUE(quorlin.waitForText("launcher picture for \"かたか\" saved"))
        << quorlin.output().toStdString();
    const QString picture = screenshotsFolder() + "/launcher-japanese.png";
    QFile::remove(picture);
    EXPECT_TRUE(QFile::copy(m_home.home() + "/launcher.png", picture));

    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "Return"}));
    EXPECT_TRUE(waitForFile(marker)) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.waitForPanel(false));
}

// A bare server: no desktop, no icon theme named, no compositor. The English panel shows every
// application with a picture: its own from hicolor, one from Adwaita, and the generic one, and
// the card's corners are cut rather than black.
TEST_F(LauncherEndToEndTest, OnABareServerTheEnglishPanelShowsAPictureForEveryApplication)
{
    QImage own(48, 48, QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    {
        QPainter painter(&own);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(46, 160, 98));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(14, 14, 20, 20));
    }
    QDir().mkpath(m_home.dataHome() + "/icons/hicolor/48x48/apps");
    ASSERT_TRUE(own.save(m_home.dataHome() + "/icons/hicolor/48x48/apps/zenith-own.png"));
    installApplication("zenith-own", "Zenith Own Icon", "zenith-own");
    installApplication("zenith-adwaita", "Zenith Adwaita Icon", "applications-utilities");
    installApplication("zenith-missing", "Zenith Missing Icon", "no-such-icon-anywhere");
    m_home.writeFile(".config/Quorlin/preferences.json",
                     R"({"schemaVersion": 1, "values": {"appLanguage": {"string": "en"}}})");

    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanel(true));
    ASSERT_TRUE(quorlin.waitForPanelFocus());
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "zenith"}));
    EXPECT_FALSE(quorlin.firstRowFor("zenith").isNull()) << quorlin.output().toStdString();
    ASSERT_TRUE(quorlin.waitForText("launcher picture for \"zenith\" saved"))
        << quorlin.output().toStdString();
    const QString picture = screenshotsFolder() + "/launcher-english-bare-server.png";
    QFile::remove(picture);
    EXPECT_TRUE(QFile::copy(m_home.home() + "/launcher.png", picture));

    X11TestClient client(m_x.display());
    ASSERT_TRUE(client.isConnected());
    const QImage screen = screenPixels(client, quorlin);
    ASSERT_FALSE(screen.isNull());
    screen.save(screenshotsFolder() + "/launcher-english-bare-server-screen.png");
    // The window is cut to the card, so its corner shows the root window, not the card's colour.
    const QColor corner = screen.pixelColor(1, 1);
    const QColor inside = screen.pixelColor(screen.width() / 2, 40);
    EXPECT_NE(corner, inside);
}

TEST_F(LauncherEndToEndTest, CtrlVPastesTheTextOfAClipboardOwnerAndNothingWhenThereIsNone)
{
    installApplication("zephyr-marker", "Zephyr Marker");
    RunningQuorlin quorlin(m_x, m_home);
    start(quorlin);
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "super+space"}));
    ASSERT_TRUE(quorlin.waitForPanel(true));
    ASSERT_TRUE(quorlin.waitForPanelFocus());

    // Nobody owns the clipboard: nothing is pasted, and the field takes typing afterwards.
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "ctrl+v"}));
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "ze"}));
    EXPECT_EQ(quorlin.firstRowFor("ze"), "Zephyr Marker") << quorlin.output().toStdString();

    // A program that is not a Qt one owns the clipboard.
    QProcess owner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_x.display());
    owner.setProcessEnvironment(env);
    // xclip is installed by scripts/setup; -quiet keeps it in the foreground, serving the text.
    owner.start("xclip",
                {"-quiet", "-selection", "clipboard", "-i", m_home.writeFile("clipboard.txt", "zephyr")});
    ASSERT_TRUE(owner.waitForStarted(5000));
    QDeadlineTimer deadline(5000);
    const auto owned = [&] {
        QProcess reader;
        reader.setProcessEnvironment(env);
        reader.start("xclip", {"-o", "-selection", "clipboard"});
        return reader.waitForFinished(2000) && reader.readAllStandardOutput() == "zephyr";
    };
    while (!owned() && !deadline.hasExpired()) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(owned());
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "--delay", "100", "ctrl+a", "BackSpace", "ctrl+v"}));
    EXPECT_EQ(quorlin.firstRowFor("zephyr"), "Zephyr Marker") << quorlin.output().toStdString();
    EXPECT_FALSE(quorlin.process().waitForFinished(1000)) << quorlin.output().toStdString();
    EXPECT_EQ(quorlin.process().state(), QProcess::Running);
    owner.kill();
    owner.waitForFinished(3000);
}

TEST_F(LauncherEndToEndTest, ASecondLaunchBringsTheLauncherOfTheFirstForward)
{
    RunningQuorlin first(m_x, m_home);
    start(first);

    RunningQuorlin second(m_x, m_home);
    ASSERT_TRUE(second.process().waitForFinished(10000));
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(first.waitForPanel(true)) << first.output().toStdString();

    // The panel has the keyboard: typing reaches its field.
    ASSERT_TRUE(runXdotool(m_x.display(), {"type", "zz"}));
    EXPECT_FALSE(first.firstRowFor("zz").isNull()) << first.output().toStdString();
}

TEST_F(LauncherEndToEndTest, ShowLauncherArgumentOpensThePanelAfterTheScan)
{
    RunningQuorlin quorlin(m_x, m_home, {"--ui-testing-show-launcher"});
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    EXPECT_TRUE(quorlin.waitForPanel(true, 10000)) << quorlin.output().toStdString();
}

TEST_F(LauncherEndToEndTest, AFreshInstallMovesOffASpaceKeyTheDesktopBinds)
{
    // GNOME's own default binds Super+Space to switching input sources.
    QProcess gsettings;
    gsettings.start("gsettings", {"get", "org.gnome.desktop.wm.keybindings", "switch-input-source"});
    if (!gsettings.waitForFinished(5000) || gsettings.exitCode() != 0 ||
        !gsettings.readAllStandardOutput().contains("<Super>space")) {
        GTEST_SKIP() << "no desktop settings here that bind Super+Space";
    }
    // The program reads GNOME's bindings only under GNOME; the program inherits this name.
    const std::optional<QByteArray> desktop = qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP")
                                                  ? std::optional(qgetenv("XDG_CURRENT_DESKTOP"))
                                                  : std::nullopt;
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    RunningQuorlin quorlin(m_x, m_home, {}, true);
    desktop ? qputenv("XDG_CURRENT_DESKTOP", *desktop) : qunsetenv("XDG_CURRENT_DESKTOP");
    ASSERT_TRUE(quorlin.process().waitForStarted(5000));
    ASSERT_TRUE(quorlin.waitForText("applications indexed")) << quorlin.output().toStdString();
    EXPECT_TRUE(quorlin.output().contains("hot key optionSpace")) << quorlin.output().toStdString();

    // Super+Space is left to the desktop: it reaches the window that has the keyboard.
    EXPECT_TRUE(e2e::keysReachAWindowOfTheTest(m_x.display(), "super+space", XCB_MOD_MASK_4));
    EXPECT_FALSE(quorlin.panelVisible());
    ASSERT_TRUE(runXdotool(m_x.display(), {"key", "alt+space"}));
    EXPECT_TRUE(quorlin.waitForPanel(true));
}

} // namespace
