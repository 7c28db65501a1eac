#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The program's preferences: typed values under text keys. A value keeps its exact type
// (Boolean, integer, double, text, list, dictionary, date, data), so a reader can tell a Boolean
// stored as text from a real Boolean and fall back to its default.
//
// Stored QVariant types: bool, qlonglong, double, QString, QVariantList, QVariantMap, QDateTime,
// QByteArray. Other integer types are normalised to qlonglong by `setValue`.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored object, or an invalid QVariant when the key is absent.
    virtual QVariant object(const QString& key) const = 0;
    // Stores the value at once (each assignment is written through).
    virtual void setObject(const QString& key, const QVariant& value) = 0;
    virtual void removeObject(const QString& key) = 0;
    // Makes sure everything written so far is on disk; assignments already write through.
    virtual void synchronize() {}

    bool contains(const QString& key) const { return object(key).isValid(); }

    std::optional<bool> boolValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() == QMetaType::Bool) {
            return v.toBool();
        }
        return std::nullopt;
    }

    std::optional<qint64> integerValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() == QMetaType::LongLong) {
            return v.toLongLong();
        }
        return std::nullopt;
    }

    std::optional<double> doubleValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() == QMetaType::Double) {
            return v.toDouble();
        }
        return std::nullopt;
    }

    std::optional<QString> stringValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() == QMetaType::QString) {
            return v.toString();
        }
        return std::nullopt;
    }

    // A list whose every element is a text; anything else counts as absent.
    std::optional<QStringList> stringListValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() != QMetaType::QVariantList) {
            return std::nullopt;
        }
        QStringList texts;
        for (const QVariant& element : v.toList()) {
            if (element.typeId() != QMetaType::QString) {
                return std::nullopt;
            }
            texts.append(element.toString());
        }
        return texts;
    }

    std::optional<QDateTime> dateValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() == QMetaType::QDateTime) {
            return v.toDateTime();
        }
        return std::nullopt;
    }

    std::optional<QVariantMap> dictionaryValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() == QMetaType::QVariantMap) {
            return v.toMap();
        }
        return std::nullopt;
    }

    std::optional<QByteArray> dataValue(const QString& key) const
    {
        const QVariant v = object(key);
        if (v.typeId() == QMetaType::QByteArray) {
            return v.toByteArray();
        }
        return std::nullopt;
    }

    void setBool(const QString& key, bool value) { setObject(key, QVariant(value)); }
    void setInteger(const QString& key, qint64 value) { setObject(key, QVariant(qlonglong(value))); }
    void setDouble(const QString& key, double value) { setObject(key, QVariant(value)); }
    void setString(const QString& key, const QString& value) { setObject(key, QVariant(value)); }
    void setStringList(const QString& key, const QStringList& value)
    {
        QVariantList list;
        list.reserve(value.size());
        for (const QString& text : value) {
            list.append(text);
        }
        setObject(key, list);
    }
    void setDate(const QString& key, const QDateTime& value) { setObject(key, QVariant(value.toUTC())); }
    void setDictionary(const QString& key, const QVariantMap& value) { setObject(key, value); }
    void setData(const QString& key, const QByteArray& value) { setObject(key, value); }
};
