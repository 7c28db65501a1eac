#include "App/UnixSignalQuit.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_sockets[2] = {-1, -1};
}

UnixSignalQuit::UnixSignalQuit(std::function<void()> quit, QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sockets) != 0) {
        qWarning("Quorlin: unable to watch for termination signals");
        return;
    }
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [quit = std::move(quit)] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(g_sockets[1], &byte, 1);
        if (quit) {
            quit();
        } else {
            QCoreApplication::exit(0);
        }
    });
    struct sigaction action {};
    action.sa_handler = &UnixSignalQuit::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Closing the terminal it was started from ends it the same way, unless it was started to
    // outlive that terminal (nohup leaves SIGHUP ignored).
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) {
        m_watchesHangUp = sigaction(SIGHUP, &action, nullptr) == 0;
    }
}

UnixSignalQuit::~UnixSignalQuit()
{
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (m_watchesHangUp) {
        signal(SIGHUP, SIG_DFL);
    }
}

void UnixSignalQuit::handle(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_sockets[0], &byte, 1);
}
