#pragma once

#include <QString>
#include <QUuid>

// The identifiers of launcher rows, made and read in one place so that every source writes the
// same form: the prefix names the kind of row and is compared as plain text.
namespace CandidateIdentifier {

enum class Kind {
    application,
    website,
    file,
    workflow,
    quickCommand,
    intent,
    quit,
    callWord,
    command,
    other
};

// An identifier taken apart: its kind and what follows the prefix ("app:firefox.desktop" is
// {application, "firefox.desktop"}); `other` with the whole text when no prefix is known.
struct Parsed {
    Kind kind = Kind::other;
    QString value;
};
Parsed parse(const QString& identifier);
Kind kindOf(const QString& identifier);

// Applications, websites and files can be pinned to the empty launcher.
bool isPinnable(const QString& identifier);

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
