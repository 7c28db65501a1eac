/*
 * Loads the copied texts from clipboard.json, trims them by age and count, and writes the list
 * back when it is cleared. The writer encodes m_items at the time it takes its snapshot, so the
 * list must be changed before persist() is called.
 */
#include "Services/ClipboardStore.h"

#include "Core/QuorlinJson.h"
#include "Core/TextStoreJson.h"
#include "Models/AppSettings.h"

#include <QDir>

ClipboardStore::ClipboardStore(const AppSettings& settings, const QString& baseDirectory, Clock clock,
                               QObject* parent)
    : QObject(parent), m_settings(settings),
      m_file(QDir(baseDirectory).filePath(QStringLiteral("clipboard.json")), clock),
      m_clock(std::move(clock)),
      m_writer(m_file, QStringLiteral("clipboard metadata"), DeferredFileWriter::encodedAtOnce([this] {
                   return QuorlinJson::encode(TextStoreJson::encode(m_items));
               }))
{
    if (const auto items = m_file.readJson<QList<ClipboardItem>>(TextStoreJson::decodeClipboard)) {
        m_items = *items;
        prune();
    }
}

void ClipboardStore::prune()
{
    // The same clock time the retention number of calendar days ago, in the user's calendar.
    const QDateTime cutoff = m_clock().toLocalTime().addDays(-qint64(m_settings.clipboardRetentionDays()));
    QList<ClipboardItem> kept;
    for (const ClipboardItem& item : m_items) {
        // An invalid cutoff keeps every item instead of dropping them all.
        if (!cutoff.isValid() || item.capturedAt >= cutoff) {
            kept.append(item);
        }
    }
    if (kept.size() > kMaximumItems) {
        // Cuts from the end: of 2,005 kept items, the last five go.
        kept.resize(kMaximumItems);
    }
    m_items = kept;
    emit itemsChanged();
}

void ClipboardStore::clear()
{
    m_items.clear();
    emit itemsChanged();
    persist();
}

void ClipboardStore::persist()
{
    // Writes at once, without the writer's delay.
    m_writer.writeNow();
}
