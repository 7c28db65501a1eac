#include "Services/ActivityHistoryStore.h"

#include "Core/ActivityJson.h"
#include "Core/Graphemes.h"
#include "Core/QuorlinJson.h"
#include "Core/SensitiveTextPolicy.h"
#include "Models/AppSettings.h"

#include <QDir>

ActivityHistoryStore::ActivityHistoryStore(const AppSettings& settings, const QString& baseDirectory,
                                           Clock clock, QObject* parent)
    : QObject(parent), m_settings(settings),
      m_file(QDir(baseDirectory).filePath(QStringLiteral("activity-history.json")), clock),
      m_clock(std::move(clock)),
      m_writer(
          m_file, QStringLiteral("activity history"),
          [this] {
              // The list is shared with the worker, not encoded here: a thousand inputs of up to
              // 100,000 characters are hundreds of megabytes of JSON, and a run is recorded on the
              // launcher's Return.
              return [items = m_items] { return QuorlinJson::encode(ActivityJson::encodeHistory(items)); };
          },
          kWriteDelayMs)
{
    if (const auto items = m_file.readJson<QList<ActivityHistoryItem>>(ActivityJson::decodeHistory)) {
        m_items = *items;
        prune();
    }
}

std::optional<QUuid> ActivityHistoryStore::record(const QString& input, const QString& actionTitle,
                                                  const QString& actionKind)
{
    if (!m_settings.activityHistoryEnabled()) {
        return std::nullopt;
    }
    const QString trimmed = input.trimmed();
    // Counting clusters is only needed near the limit: a text has at most as many as UTF-16 units.
    if (trimmed.isEmpty() ||
        (trimmed.size() > kMaximumInputCharacters && Graphemes::count(trimmed) > kMaximumInputCharacters)) {
        return std::nullopt;
    }
    if (SensitiveTextPolicy::shouldExclude(trimmed)) {
        return std::nullopt;
    }
    ActivityHistoryItem item;
    item.id = QUuid::createUuid();
    item.input = trimmed;
    item.actionTitle = actionTitle;
    item.actionKind = actionKind;
    item.executedAt = m_clock().toUTC();
    m_items.prepend(item);
    prune();
    persist();
    return item.id;
}

void ActivityHistoryStore::updateWorkflowSummary(const std::optional<QUuid>& id,
                                                 const WorkflowExecutionSummary& summary)
{
    if (!id) {
        return;
    }
    for (ActivityHistoryItem& item : m_items) {
        if (item.id == *id) {
            item.workflowSummary = summary;
            emit itemsChanged();
            persist();
            return;
        }
    }
}

void ActivityHistoryStore::clear()
{
    m_items.clear();
    emit itemsChanged();
    persist();
}

void ActivityHistoryStore::prune()
{
    // The same clock time the retention number of calendar days ago, in the user's calendar.
    // Absurd stored values are clamped so that the date arithmetic stays meaningful.
    const qint64 days = qBound(0, m_settings.activityHistoryRetentionDays(), 36'500);
    const QDateTime cutoff = m_clock().toLocalTime().addDays(-days);
    QList<ActivityHistoryItem> kept;
    for (const ActivityHistoryItem& item : m_items) {
        if (!cutoff.isValid() || item.executedAt >= cutoff) {
            kept.append(item);
        }
    }
    if (kept.size() > kMaximumItems) {
        kept.resize(kMaximumItems);
    }
    m_items = kept;
    emit itemsChanged();
}

void ActivityHistoryStore::persist()
{
    m_writer.schedule();
}
