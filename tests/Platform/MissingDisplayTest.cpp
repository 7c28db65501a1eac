#include "Platform/Linux/MissingDisplay.h"
#include "Support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The variables Qt reads to choose its platform and display, set for the life of one value and
// then put back: each named one set (an empty value is set, and empty), every other one unset.
class ToolkitEnvironmentForTest {
public:
    explicit ToolkitEnvironmentForTest(const std::map<QByteArray, QByteArray>& values)
    {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                       : std::nullopt);
            const auto given = values.find(name);
            if (given != values.end()) {
                qputenv(name, given->second);
            } else {
                qunsetenv(name);
            }
        }
    }
    ~ToolkitEnvironmentForTest()
    {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                qputenv(name.constData(), *value);
            } else {
                qunsetenv(name.constData());
            }
        }
    }
    ToolkitEnvironmentForTest(const ToolkitEnvironmentForTest&) = delete;
    ToolkitEnvironmentForTest& operator=(const ToolkitEnvironmentForTest&) = delete;

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// `arguments` after a program name, as main() receives them.
std::vector<const char*> missingDisplayArgv(const QList<QByteArray>& arguments)
{
    std::vector<const char*> argv{"quorlin"};
    for (const QByteArray& argument : arguments) {
        argv.push_back(argument.constData());
    }
    return argv;
}

} // namespace

// The platform and display are read as Qt 6.4 reads them (checked against it with its plugin log):
// its own options first, a value being the next argument whatever it is; "--name" as "-name"; no
// "name=value" form; arguments over QT_QPA_PLATFORM over the Wayland session's preference; then the
// X11 platform's -display among what is left.
TEST(MissingDisplayTest, ThePlatformAndTheDisplayAreReadAsTheToolkitReadsThem)
{
    using Env = std::map<QByteArray, QByteArray>;
    const struct {
        Env environment;
        QList<QByteArray> arguments;
        QByteArray platform;
        QByteArray display;
        bool x11Alone;
    } cases[] = {
        {{{"DISPLAY", ":5"}}, {}, "xcb", ":5", true},
        {{}, {}, "xcb", "", true},
        {{{"DISPLAY", ":5"}}, {"-display", ":7"}, "xcb", ":7", true},
        {{{"DISPLAY", ":5"}}, {"--display", ":7"}, "xcb", ":7", true},
        {{{"DISPLAY", ":5"}}, {"--display", ":6", "-display", ":7"}, "xcb", ":7", true},
        {{{"DISPLAY", ":5"}}, {"file", "-display", ":6"}, "xcb", ":6", true},
        {{{"DISPLAY", ":5"}}, {"--display=:7"}, "xcb", ":5", true},
        {{{"DISPLAY", ":5"}}, {"-display"}, "xcb", ":5", true},
        {{{"DISPLAY", ":5"}}, {"-display", ""}, "xcb", "", true},
        {{{"DISPLAY", ":5"}}, {"-name", "-display", ":9"}, "xcb", ":5", true},
        {{{"DISPLAY", ":5"}}, {"-visual", "-display", ":9"}, "xcb", ":5", true},
        // Qt takes -platform and its value out before the X11 platform looks: "-display" is last.
        {{{"DISPLAY", ":5"}}, {"-display", "-platform", "xcb"}, "xcb", ":5", true},
        {{}, {"-platform", "offscreen"}, "offscreen", "", false},
        {{}, {"--platform", "minimal"}, "minimal", "", false},
        {{}, {"--platform=offscreen"}, "xcb", "", true},
        {{}, {"-platform"}, "xcb", "", true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, "offscreen", "", false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, "xcb", "", true},
        {{{"QT_QPA_PLATFORM", ""}}, {}, "xcb", "", true},
        {{}, {"-platform", "XCB:foo=1"}, "XCB:foo=1", "", true},
        {{}, {"-platform", "xcb;offscreen"}, "xcb;offscreen", "", false},
        {{}, {"-platform", ";;"}, ";;", "", false},
        // A value is taken whatever it looks like; X11's own names only while X11 is first.
        {{}, {"-title", "-platform", "offscreen"}, "xcb", "", true},
        {{{"QT_QPA_PLATFORM", "minimal"}}, {"-title", "-platform", "offscreen"}, "offscreen", "", false},
        {{}, {"-platform", "offscreen", "-title", "-platform", "xcb"}, "xcb", "", true},
        {{}, {"-platformtheme", "-platform", "offscreen"}, "xcb", "", true},
        {{}, {"-qwindowtitle", "-platform", "offscreen"}, "xcb", "", true},
        {{}, {"-plugin", "-platform", "offscreen"}, "offscreen", "", false},
        {{{"XDG_SESSION_TYPE", "wayland"}}, {}, "wayland;xcb", "", false},
        {{{"XDG_SESSION_TYPE", "Wayland"}}, {}, "xcb", "", true},
        {{{"WAYLAND_DISPLAY", ""}}, {}, "wayland;xcb", "", false},
        {{{"XDG_SESSION_TYPE", "wayland"}}, {"-title", "-platform", "offscreen"}, "offscreen", "", false},
        {{{"XDG_SESSION_TYPE", "wayland"}}, {"-platform", "xcb"}, "xcb", "", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE((QList<QByteArray>{each.environment.count("QT_QPA_PLATFORM") != 0
                                            ? "QT_QPA_PLATFORM=" + each.environment.at("QT_QPA_PLATFORM")
                                            : QByteArray()} +
                      each.arguments)
                         .join(' ')
                         .toStdString());
        const ToolkitEnvironmentForTest environment(each.environment);
        const std::vector<const char*> argv = missingDisplayArgv(each.arguments);
        const MissingDisplay::ToolkitChoice choice =
            MissingDisplay::toolkitChoice(int(argv.size()), argv.data());
        EXPECT_EQ(choice.platform, each.platform);
        EXPECT_EQ(choice.display, each.display);
        EXPECT_EQ(choice.x11Alone(), each.x11Alone);
    }
}

// Certain only where X11 alone would be loaded and no X server lets us in on the display named;
// a live one is asked, and answers.
TEST(MissingDisplayTest, ADisplayWithNoServerIsCertainlyMissingWhereX11AloneWouldOpenIt)
{
    XvfbSession x;
    ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
    const QByteArray dead = XvfbSession::displayWithNoServer().toUtf8();
    ASSERT_FALSE(dead.isEmpty());
    const QByteArray live = x.display().toUtf8();
    using Env = std::map<QByteArray, QByteArray>;
    const struct {
        Env environment;
        QList<QByteArray> arguments;
        bool certain;
    } cases[] = {
        {{{"DISPLAY", dead}}, {}, true},
        {{{"DISPLAY", live}}, {}, false},
        {{}, {}, true},
        {{{"DISPLAY", live}}, {"--display", dead}, true},
        {{{"DISPLAY", dead}}, {"-display", live}, false},
        {{{"DISPLAY", dead}}, {"--platform", "offscreen"}, false},
        {{{"DISPLAY", dead}, {"QT_QPA_PLATFORM", "minimal"}}, {}, false},
        {{{"DISPLAY", dead}, {"XDG_SESSION_TYPE", "wayland"}}, {}, false},
        {{{"DISPLAY", dead}, {"QT_QPA_PLATFORM", "offscreen"}}, {"-platform", "xcb"}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(
            (QList<QByteArray>{each.environment.count("DISPLAY") != 0 ? each.environment.at("DISPLAY")
                                                                      : QByteArray("no DISPLAY")} +
             each.arguments)
                .join(' ')
                .toStdString());
        const ToolkitEnvironmentForTest environment(each.environment);
        const std::vector<const char*> argv = missingDisplayArgv(each.arguments);
        MissingDisplay display(int(argv.size()), argv.data());
        EXPECT_EQ(display.certain(), each.certain);
        display.letGo();
    }
}
