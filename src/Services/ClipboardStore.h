#pragma once

#include "Core/Clock.h"
#include "Models/ClipboardItem.h"
#include "Platform/DataFile.h"
#include "Services/DeferredFileWriter.h"

#include <QList>
#include <QObject>

class AppSettings;

// The list of copied texts, newest first, cut by age and size when it is loaded. The only writer
// of "clipboard.json".
class ClipboardStore : public QObject {
    Q_OBJECT

public:
    ClipboardStore(const AppSettings& settings, const QString& baseDirectory, Clock clock = systemClock(),
                   QObject* parent = nullptr);

    const QList<ClipboardItem>& items() const { return m_items; }
    void clear();

    static constexpr qsizetype kMaximumItems = 2000;

signals:
    void itemsChanged();

private:
    void prune();
    void persist();

    const AppSettings& m_settings;
    DataFile m_file;
    Clock m_clock;
    QList<ClipboardItem> m_items;
    // Last: it reads m_items until it is gone.
    DeferredFileWriter m_writer;
};
