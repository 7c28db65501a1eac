#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Quits on SIGTERM, SIGINT or SIGHUP (the terminal it runs in is closed) the way the tray's Quit
// does: `quit` (the program's own quit, which ends the event loop with exit code 0), or else ending
// the event loop with exit code 0. The signal handler only writes a byte to a socket pair; the quit
// itself happens on the main thread. A SIGHUP ignored from the start (nohup) stays ignored.
class UnixSignalQuit : public QObject {
    Q_OBJECT

public:
    explicit UnixSignalQuit(std::function<void()> quit = {}, QObject* parent = nullptr);
    ~UnixSignalQuit() override;

private:
    static void handle(int signal);
    QSocketNotifier* m_notifier = nullptr;
    bool m_watchesHangUp = false;
};
