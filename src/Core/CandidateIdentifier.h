#pragma once

#include <QString>
#include <QUuid>

// The identifiers of launcher rows, made in one place so that every source writes the same form:
// the prefix names the source and is compared as plain text.
namespace CandidateIdentifier {
QString application(const QString& bundleIdentifier); // "app:" + bundle identifier
QString website(const QUuid& id);                     // "website:" + lower-case UUID
QString file(const QString& absolutePath);            // "file:" + absolute path
QString workflow(const QString& commandIdentifier);   // "workflow:" + command identifier
QString quickCommand(const QUuid& ruleId);            // "quick:" + upper-case UUID
QString intent(const QString& name);                  // "intent:" + intent name
// "quit:" + bundle identifier, or the process number when the application has none.
QString quit(const QString& bundleIdentifier, qint32 processID);

inline const QString callWordReminder = QStringLiteral("callword:reminder");
inline const QString callWordCalendar = QStringLiteral("callword:calendar");
inline const QString callWordNote = QStringLiteral("callword:note");
inline const QString settingsCommand = QStringLiteral("command:settings");
} // namespace CandidateIdentifier
