#pragma once

#include "Core/Clock.h"
#include "Models/ActivityHistoryItem.h"
#include "Platform/DataFile.h"
#include "Services/DeferredFileWriter.h"

#include <QList>
#include <QObject>

#include <optional>

class AppSettings;

// The launcher runs the user can review: typed text, chosen row, time and, for a command, how it
// ended. Newest first, cut by the retention setting and to 1,000 runs. The only writer of
// "activity-history.json"; a file it cannot read is kept aside, never overwritten.
class ActivityHistoryStore : public QObject {
    Q_OBJECT

public:
    ActivityHistoryStore(const AppSettings& settings, const QString& baseDirectory,
                         Clock clock = systemClock(), QObject* parent = nullptr);

    const QList<ActivityHistoryItem>& items() const { return m_items; }
    const AppSettings& settings() const { return m_settings; }
    QString filePath() const { return m_file.path(); }

    // Records a run before its action; absent when it is not recorded (history off, empty or too
    // long input, or text that looks like a secret). The id is for `updateWorkflowSummary`.
    std::optional<QUuid> record(const QString& input, const QString& actionTitle, const QString& actionKind);
    void updateWorkflowSummary(const std::optional<QUuid>& id, const WorkflowExecutionSummary& summary);
    void clear();

    static constexpr qsizetype kMaximumItems = 1000;
    // A change is written this soon after it, off the main thread (a command's outcome, which
    // follows its run at once, in the same write).
    static constexpr int kWriteDelayMs = 250;
    static constexpr qsizetype kMaximumInputCharacters = 100'000;

signals:
    void itemsChanged();

private:
    void prune();
    void persist();

    const AppSettings& m_settings;
    DataFile m_file;
    Clock m_clock;
    QList<ActivityHistoryItem> m_items;
    // Last: it reads m_items until it is gone.
    DeferredFileWriter m_writer;
};
