#pragma once

#include "Models/CallWordSettings.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Rules of call words: syntax, validation of additions and whole sets, the words other features
// own, conflict removal and matching a typed query. Every comparison is between normalized words
// (trimmed, lower-cased). The validators give the first problem found, or nothing.
namespace CallWordPolicy {

QString normalized(const QString& word);

std::optional<CallWordValidationError> validateSyntax(const QString& word);
// `target` names the list the caller is about to add to; the checks do not depend on it.
std::optional<CallWordValidationError> validateAddition(const QString& word, CallWordTarget target,
                                                        const CallWordSettings& settings,
                                                        const QList<ReservedCallWord>& reserved);
std::optional<CallWordValidationError> validate(const CallWordSettings& settings,
                                                const QList<ReservedCallWord>& reserved);

struct ConflictRemoval {
    CallWordSettings settings;
    QList<SkippedCallWord> skipped;
};
ConflictRemoval removingConflicts(const CallWordSettings& settings, const QList<ReservedCallWord>& reserved);

std::optional<CallWordMatch> match(const QString& query, const CallWordSettings& settings);

using NamedWords = QPair<QString, QStringList>; // owner name, its words
using NamedWord = QPair<QString, QString>;      // rule name, its keyword
QList<ReservedCallWord> reservedWords(const QList<NamedWords>& commands,
                                      const QList<NamedWords>& websiteAliases,
                                      const QList<NamedWords>& applicationAliases,
                                      const QList<NamedWord>& prefixRules);

} // namespace CallWordPolicy
