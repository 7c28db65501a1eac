#pragma once

#include "Platform/DataFile.h"
#include "Platform/UserDefaults.h"

#include <QHash>

// The user defaults kept in one JSON file ("preferences.json" in the config folder). Every value
// is stored with its type, so a Boolean, an integer, a double and a text stay apart:
//   { "schemaVersion" : 1, "values" : { "hotKey" : { "string" : "commandSpace" }, ... } }
// The whole file is rewritten atomically on every assignment.
class JsonFileUserDefaults : public UserDefaults {
public:
    explicit JsonFileUserDefaults(const QString& path);

    QVariant object(const QString& key) const override;
    void setObject(const QString& key, const QVariant& value) override;
    void removeObject(const QString& key) override;

    QString path() const { return m_file.path(); }

    // The tagged form of one value, and back; exposed for tests.
    static QJsonValue encodeValue(const QVariant& value);
    static QVariant decodeValue(const QJsonValue& tagged, const QString& key);

private:
    void save();

    DataFile m_file;
    QHash<QString, QVariant> m_values;
};
