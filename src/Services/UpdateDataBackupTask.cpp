/*
 * Carries out a planned backup on a worker thread and brings its result back to the object's own
 * thread. The worker settles the write gate, stores the outcome and queues conclude, which joins
 * the thread, records, logs and signals. waitForFinished calls conclude directly, so whichever
 * call comes first does that work.
 */
#include "Services/UpdateDataBackupTask.h"

#include "Platform/DataWriteGate.h"

#include <QDebug>

UpdateDataBackupTask::UpdateDataBackupTask(UpdateDataBackupService::Plan plan, UserDefaults& defaults,
                                           UpdateDataBackupService::CopyItem copy, QObject* parent)
    : QObject(parent), m_plan(std::move(plan)), m_defaults(defaults), m_copy(std::move(copy))
{}

UpdateDataBackupTask::~UpdateDataBackupTask()
{
    // Whoever listens may be going away too: the outcome is recorded without telling anyone.
    blockSignals(true);
    waitForFinished();
}

void UpdateDataBackupTask::start()
{
    if (m_thread.joinable() || m_concluded) {
        return;
    }
    // Held before the thread exists, so that no guarded write slips in between the start and the
    // first copied file.
    DataWriteGate::shared().hold(UpdateDataBackupService::guardedPaths(m_plan.dataFolder));
    m_thread = std::thread([this] {
        UpdateDataBackupService::Outcome outcome = UpdateDataBackupService::run(m_plan, m_copy);
        if (outcome.backupFolder) {
            // Whole (a failed prune of older backups leaves this one whole too).
            DataWriteGate::shared().release();
        } else {
            DataWriteGate::shared().refuse(
                QStringLiteral("not written: the backup of the data before this version failed (%1)")
                    .arg(outcome.error.value_or(QString())));
        }
        // Stored before conclude is queued and read there after the join, so it needs no lock.
        m_outcome = std::move(outcome);
        QMetaObject::invokeMethod(this, &UpdateDataBackupTask::conclude, Qt::QueuedConnection);
    });
}

void UpdateDataBackupTask::waitForFinished()
{
    if (m_thread.joinable()) {
        conclude();
    }
}

void UpdateDataBackupTask::conclude()
{
    // The queued call can still arrive after waitForFinished has concluded; it must then do
    // nothing, or the join would fail and the signal come twice.
    if (m_concluded || !m_thread.joinable()) {
        return;
    }
    m_thread.join();
    m_concluded = true;
    UpdateDataBackupService::record(m_plan, m_outcome, m_defaults);
    if (m_outcome.error) {
        qWarning().noquote()
            << QStringLiteral("Quorlin: unable to prepare the local update backup: %1").arg(*m_outcome.error);
    } else {
        qInfo().noquote() << QStringLiteral("Quorlin: update backup made in %1").arg(*m_outcome.backupFolder);
    }
    emit finished();
}
