#pragma once

#include "Platform/UserDefaults.h"

#include <QHash>
#include <QVariant>

// Preferences kept in memory, so that a benchmark reads and writes no preferences file.
class MemoryDefaults : public UserDefaults {
public:
    QVariant object(const QString& key) const override { return m_values.value(key); }
    void setObject(const QString& key, const QVariant& value) override { m_values.insert(key, value); }
    void removeObject(const QString& key) override { m_values.remove(key); }

private:
    QHash<QString, QVariant> m_values;
};
