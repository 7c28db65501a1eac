#pragma once

#include "Models/FileProblem.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <stdexcept>

// Strict typed reading of the program's JSON documents, shared by every store: a value of the
// wrong type is an error, a missing (or null) optional key takes its default, a missing required
// key is an error. Unknown keys are ignored. Decoders throw JsonReadError; the store catches it
// and treats the whole file as unreadable.
class JsonReadError : public std::runtime_error {
public:
    explicit JsonReadError(const QString& message, qint64 syntaxOffset = -1)
        : std::runtime_error(message.toStdString()), m_message(message), m_syntaxOffset(syntaxOffset)
    {}
    // The reader's own words, for logs and the English interface.
    QString message() const { return m_message; }
    // Where reading stopped when the text is not JSON at all; -1 when it is JSON of the wrong shape.
    qint64 syntaxOffset() const { return m_syntaxOffset; }
    // What the user reads about the file at `path`.
    FileProblem problem(const QString& path) const
    {
        return m_syntaxOffset >= 0
                   ? FileProblem{FileProblem::Kind::notJSON, path, 0, m_syntaxOffset, {}}
                   : FileProblem{FileProblem::Kind::unexpectedContent, path, 0, -1, m_message};
    }

private:
    QString m_message;
    qint64 m_syntaxOffset = -1;
};

namespace JsonRead {

// Parses a whole document; a syntax error throws.
QJsonValue parse(const QByteArray& bytes);

QJsonObject object(const QJsonValue& value, const QString& what);
QJsonArray array(const QJsonValue& value, const QString& what);

bool has(const QJsonObject& object, const QString& key); // present and not null

QString string(const QJsonObject& object, const QString& key);
std::optional<QString> optionalString(const QJsonObject& object, const QString& key);
bool boolean(const QJsonObject& object, const QString& key);
std::optional<bool> optionalBoolean(const QJsonObject& object, const QString& key);
// A whole number (a JSON number without a fractional part, within the 64-bit range), exact.
qint64 integer(const QJsonObject& object, const QString& key);
std::optional<qint64> optionalInteger(const QJsonObject& object, const QString& key);
// A whole number read like integer(), except that one beyond the 64-bit range saturates to its
// nearest end instead of failing: for counts, where a huge number only means "very many".
qint64 count(const QJsonObject& object, const QString& key);
// Any number as an integer: the fraction dropped, values beyond the 64-bit range pinned to its
// ends (a plain conversion of those would be undefined).
qint64 truncatedInteger(double number);
double number(const QJsonObject& object, const QString& key);
std::optional<double> optionalNumber(const QJsonObject& object, const QString& key);
QDateTime date(const QJsonObject& object, const QString& key);
std::optional<QDateTime> optionalDate(const QJsonObject& object, const QString& key);
QUuid uuid(const QJsonObject& object, const QString& key);
std::optional<QUuid> optionalUuid(const QJsonObject& object, const QString& key);
QJsonObject childObject(const QJsonObject& object, const QString& key);
std::optional<QJsonObject> optionalChildObject(const QJsonObject& object, const QString& key);
QJsonArray childArray(const QJsonObject& object, const QString& key);
std::optional<QJsonArray> optionalChildArray(const QJsonObject& object, const QString& key);
QStringList stringList(const QJsonObject& object, const QString& key);
std::optional<QStringList> optionalStringList(const QJsonObject& object, const QString& key);

// Element readers for arrays.
QString stringElement(const QJsonValue& value, const QString& what);
QStringList strings(const QJsonArray& array, const QString& what);

} // namespace JsonRead
