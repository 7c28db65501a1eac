#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop with exit code 0 on SIGTERM or SIGINT. The signal handler only writes a byte
// to a socket pair; the quit itself happens on the main thread.
class UnixSignalQuit : public QObject {
    Q_OBJECT

public:
    explicit UnixSignalQuit(QObject* parent = nullptr);
    ~UnixSignalQuit() override;

private:
    static void handle(int signal);
    QSocketNotifier* m_notifier = nullptr;
};
