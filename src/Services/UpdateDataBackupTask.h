#pragma once

#include "Services/UpdateDataBackupService.h"

#include <QObject>

#include <mutex>
#include <thread>

class UserDefaults;

// The update backup made on a thread of its own, so that the program is usable while it copies.
// From `start` on, writes to the backed-up paths wait (DataWriteGate); the copying thread itself
// opens the gate when the backup is whole, or turns it to refusing when the backup failed, so a
// main thread waiting at the gate is never needed to open it. The version is recorded on the main
// thread: when `finished` is delivered, or at the latest in `waitForFinished`, which the quit and
// the destructor go through, so quitting during the copy waits for it. Main thread only.
class UpdateDataBackupTask : public QObject {
    Q_OBJECT

public:
    UpdateDataBackupTask(UpdateDataBackupService::Plan plan, UserDefaults& defaults,
                         UpdateDataBackupService::CopyItem copy = UpdateDataBackupService::copyItem,
                         QObject* parent = nullptr);
    ~UpdateDataBackupTask() override;

    void start();
    // Blocks until the copy has ended and its outcome has been recorded. Does nothing when it never
    // started.
    void waitForFinished();
    bool isFinished() const { return m_concluded; }
    const UpdateDataBackupService::Plan& plan() const { return m_plan; }
    // Valid once finished.
    const UpdateDataBackupService::Outcome& outcome() const { return m_outcome; }

signals:
    // Once, on the main thread, after the outcome has been recorded.
    void finished();

private:
    void conclude();

    UpdateDataBackupService::Plan m_plan;
    UserDefaults& m_defaults;
    UpdateDataBackupService::CopyItem m_copy;
    std::thread m_thread;
    UpdateDataBackupService::Outcome m_outcome; // written by the copying thread before it ends
    bool m_concluded = false;
};
