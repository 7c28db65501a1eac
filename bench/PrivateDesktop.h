#pragma once

// For the benchmarks that time what a user sees: an X server of their own (Xvfb) with a window
// manager (openbox), and a watch on a window's new pixels as the X server reports them (DAMAGE).

#include <QTemporaryDir>
#include <QtGlobal>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

extern char** environ;

namespace BenchDesktop {

// The DAMAGE extension spoken directly: the headers of its library are not installed here, and
// two requests are all this needs.
class DamageWatch {
public:
    explicit DamageWatch(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
    {}
    ~DamageWatch() { xcb_disconnect(m_connection); }

    bool watch(quint32 window)
    {
        xcb_query_extension_reply_t* extension =
            xcb_query_extension_reply(m_connection, xcb_query_extension(m_connection, 6, "DAMAGE"), nullptr);
        if (!extension || !extension->present) {
            std::free(extension);
            return false;
        }
        m_majorOpcode = extension->major_opcode;
        m_firstEvent = extension->first_event;
        std::free(extension);
        // QueryVersion (minor 0), which must come first.
        quint32 version[3] = {0, 1, 1};
        void* reply = xcb_wait_for_reply(m_connection, send(version, sizeof version, 0, false), nullptr);
        std::free(reply);
        // Create (minor 1): a report for every rectangle drawn.
        quint32 create[4] = {0, xcb_generate_id(m_connection), window, 0};
        send(create, sizeof create, 1, true);
        xcb_flush(m_connection);
        return true;
    }

    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            std::free(event);
        }
    }

    bool damaged()
    {
        bool seen = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            seen = seen || (event->response_type & 0x7f) == m_firstEvent;
            std::free(event);
        }
        return seen;
    }

private:
    unsigned int send(void* request, size_t size, quint8 minor, bool isVoid)
    {
        auto* bytes = static_cast<quint8*>(request);
        bytes[1] = minor;
        struct iovec parts[4] = {};
        parts[2].iov_base = request;
        parts[2].iov_len = size;
        xcb_protocol_request_t protocol{2, nullptr, m_majorOpcode, quint8(isVoid ? 1 : 0)};
        return xcb_send_request(m_connection, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &protocol);
    }

    xcb_connection_t* m_connection;
    quint8 m_majorOpcode = 0;
    quint8 m_firstEvent = 0;
};

// The benchmark's own X server with a window manager, so that nothing else draws or lists windows,
// and a session bus of its own, as a desktop has (without one, D-Bus clients fork the program to
// run dbus-launch, which no user's desktop makes them do).
class PrivateDesktop {
public:
    PrivateDesktop()
    {
        startSessionBus();
        // Xvfb writes the number of the display it took to the descriptor it is given.
        const std::string number = spawnAndReadLine(m_xvfb, [](const std::string& writeEnd) {
            return std::vector<std::string>{"Xvfb", "-displayfd",   writeEnd,    "-screen",
                                            "0",    "1280x1024x24", "-nolisten", "tcp"};
        });
        if (number.empty()) {
            return;
        }
        m_display = ":" + number;
        setenv("DISPLAY", m_display.c_str(), 1);
        // openbox reads and writes nothing of the user's.
        setenv("HOME", m_home.path().toLocal8Bit().constData(), 1);
        const char* openbox[] = {"openbox", "--sm-disable", nullptr};
        if (posix_spawnp(&m_openbox, "openbox", nullptr, nullptr, const_cast<char**>(openbox), environ) !=
            0) {
            m_openbox = 0;
        }
    }
    ~PrivateDesktop()
    {
        for (const pid_t pid : {m_openbox, m_xvfb, m_bus}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }

    // True once the window manager has announced itself on the root window.
    bool waitUntilReady()
    {
        if (m_display.empty() || m_openbox == 0) {
            return false;
        }
        xcb_connection_t* c = xcb_connect(m_display.c_str(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_intern_atom_reply_t* check =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr);
        bool announced = false;
        for (int tries = 0; check && !announced && tries < 250; ++tries) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, check->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            announced = reply && xcb_get_property_value_length(reply) == 4;
            std::free(reply);
            if (!announced) {
                usleep(20000);
            }
        }
        std::free(check);
        xcb_disconnect(c);
        return announced;
    }

private:
    void startSessionBus()
    {
        const std::string address = spawnAndReadLine(m_bus, [](const std::string& writeEnd) {
            return std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                            "--print-address=" + writeEnd};
        });
        if (!address.empty()) {
            setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        }
    }

    // Starts the program `arguments` names (given the number of a descriptor to write to), and
    // reads the first line it writes there; empty when it did not start or wrote nothing.
    template <typename Arguments> static std::string spawnAndReadLine(pid_t& pid, Arguments arguments)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return {};
        }
        const std::vector<std::string> words = arguments(std::to_string(fds[1]));
        std::vector<char*> argv;
        for (const std::string& word : words) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid = 0;
        }
        close(fds[1]);
        std::string line;
        char c = 0;
        while (pid && read(fds[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        close(fds[0]);
        return line;
    }

    QTemporaryDir m_home;
    pid_t m_bus = 0;
    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
    std::string m_display;
};

} // namespace BenchDesktop
