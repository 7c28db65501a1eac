#pragma once

#include "Platform/UserDefaults.h"

#include <QHash>
#include <QStringList>

// User defaults in memory, with a record of every write for tests that check write-through.
class FakeUserDefaults : public UserDefaults {
public:
    QVariant object(const QString& key) const override { return m_values.value(key); }
    void setObject(const QString& key, const QVariant& value) override
    {
        m_writes.append(key);
        m_values.insert(key, value);
    }
    void removeObject(const QString& key) override { m_values.remove(key); }

    const QStringList& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

private:
    QHash<QString, QVariant> m_values;
    QStringList m_writes;
};
