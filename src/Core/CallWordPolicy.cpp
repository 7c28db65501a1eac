/*
 * Decides which words may serve as call words and recognizes them at the start of a typed query.
 * reservedWords flattens the words of commands, aliases and prefix rules into one list;
 * validateAddition, validate and removingConflicts look words up in it through ownersOf, the first
 * two giving an error, the last leaving the clashing words out. match reads the settings alone and
 * does not consult the reserved words.
 */
#include "Core/CallWordPolicy.h"

#include "Core/Graphemes.h"
#include "Core/QuickCommandMatcher.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace CallWordPolicy {

namespace {

// The owner of each of `keys` (normalized words): the first entry holding it. One pass over the
// reserved words, which hold every alias of every site, whatever the number of keys; an entry
// whose first character, lower-cased, starts no key is passed over without normalizing it (the
// whole lower-casing of a text starts with the lower-casing of its first character).
QHash<QString, const ReservedCallWord*> ownersOf(const QSet<QString>& keys,
                                                 const QList<ReservedCallWord>& reserved)
{
    QSet<QChar> starts;
    for (const QString& key : keys) {
        if (!key.isEmpty()) {
            starts.insert(key.front());
        }
    }
    QHash<QString, const ReservedCallWord*> owners;
    for (const ReservedCallWord& entry : reserved) {
        // `keys` is a set, so equal sizes mean that each key has its owner; with no keys the loop
        // ends at once.
        if (owners.size() == keys.size()) {
            break;
        }
        // A view, so an entry passed over costs no copy. Half of a surrogate pair cannot be
        // lower-cased alone, so an entry starting with one is normalized in full.
        const QStringView trimmed = QStringView(entry.word).trimmed();
        if (!trimmed.isEmpty() && !trimmed.front().isSurrogate() &&
            !starts.contains(trimmed.front().toLower())) {
            continue;
        }
        const QString key = normalized(entry.word);
        if (keys.contains(key) && !owners.contains(key)) {
            // Points into `reserved`: the result must not outlive that list or see it change.
            owners.insert(key, &entry);
        }
    }
    return owners;
}

// Every word of `settings`, normalized.
QSet<QString> normalizedWords(const CallWordSettings& settings)
{
    QSet<QString> keys;
    for (const CallWordTarget target : CallWordTargets::allCases()) {
        for (const QString& word : settings.words(target)) {
            keys.insert(normalized(word));
        }
    }
    return keys;
}

} // namespace

QString normalized(const QString& word)
{
    return word.trimmed().toLower();
}

// The order of the checks picks the error: "my word" is reported for its whitespace, not for an
// invalid character, and 30 Japanese letters as too long. Surrounding spaces pass, as only the
// trimmed text is checked.
std::optional<CallWordValidationError> validateSyntax(const QString& word)
{
    using Kind = CallWordValidationError::Kind;
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty()) {
        return CallWordValidationError::simple(Kind::empty);
    }
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); })) {
        return CallWordValidationError::simple(Kind::containsWhitespace);
    }
    if (Graphemes::count(trimmed) > 24) {
        return CallWordValidationError::simple(Kind::tooLong);
    }
    // Compiled once, on the first call. `$` would also match before a final newline, but trimmed
    // text cannot end in one.
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9_-]+$"));
    if (!allowed.match(trimmed).hasMatch()) {
        return CallWordValidationError::simple(Kind::invalidCharacters);
    }
    return std::nullopt;
}

// Looks at the stored lists before the reserved words, so a word found in both is reported as a
// duplicate. A word may stand in one list only: "Memo" is refused while any target holds "memo".
std::optional<CallWordValidationError> validateAddition(const QString& word, CallWordTarget,
                                                        const CallWordSettings& settings,
                                                        const QList<ReservedCallWord>& reserved)
{
    if (auto error = validateSyntax(word)) {
        return error;
    }
    const QString key = normalized(word);
    for (const CallWordTarget target : CallWordTargets::allCases()) {
        for (const QString& stored : settings.words(target)) {
            if (normalized(stored) == key) {
                return CallWordValidationError::duplicate(key, target);
            }
        }
    }
    if (const auto owners = ownersOf({key}, reserved); !owners.isEmpty()) {
        return CallWordValidationError::reserved(key, owners.cbegin().value()->owner());
    }
    return std::nullopt;
}

// Each word goes through all three checks before the next is read, so a reserved word early in the
// lists is reported ahead of a malformed one further on.
std::optional<CallWordValidationError> validate(const CallWordSettings& settings,
                                                const QList<ReservedCallWord>& reserved)
{
    // Looked up for the whole set at once, so the reserved list is not walked again for each word.
    const auto owners = ownersOf(normalizedWords(settings), reserved);
    QHash<QString, CallWordTarget> seen;
    for (const CallWordTarget target : CallWordTargets::allCases()) {
        for (const QString& word : settings.words(target)) {
            if (auto error = validateSyntax(word)) {
                return error;
            }
            const QString key = normalized(word);
            if (const auto first = seen.find(key); first != seen.end()) {
                return CallWordValidationError::duplicate(key, first.value());
            }
            seen.insert(key, target);
            if (const auto owner = owners.constFind(key); owner != owners.cend()) {
                return CallWordValidationError::reserved(key, owner.value()->owner());
            }
        }
    }
    return std::nullopt;
}

// Rebuilds each list from normalized words. Only reserved words are reported in `skipped`;
// malformed words and repeats are dropped without a record. If two targets hold "Memo" and "memo",
// the first in allCases order keeps "memo" and the other loses it.
ConflictRemoval removingConflicts(const CallWordSettings& settings, const QList<ReservedCallWord>& reserved)
{
    ConflictRemoval result{settings, {}};
    const auto owners = ownersOf(normalizedWords(settings), reserved);
    QSet<QString> kept;
    for (const CallWordTarget target : CallWordTargets::allCases()) {
        QStringList cleaned;
        for (const QString& word : settings.words(target)) {
            const QString key = normalized(word);
            if (key.isEmpty() || validateSyntax(key)) {
                continue;
            }
            // Tested before `kept`, so a reserved word stored twice gives two skipped entries.
            if (const auto owner = owners.constFind(key); owner != owners.cend()) {
                // Stored with the settings file, as the other stored texts are: in Japanese.
                result.skipped.append({key, target, owner.value()->owner().japanese()});
                continue;
            }
            if (!kept.contains(key)) {
                kept.insert(key);
                cleaned.append(key);
            }
        }
        result.settings.setWords(target, cleaned);
    }
    return result;
}

// Tries longer words first: with "add" and "add-note" stored, "add-note milk" is tested against
// "add-note" before "add". The result carries the normalized word, not the stored spelling. A bare
// "memo " gives nothing, since trimming removes its only space.
std::optional<CallWordMatch> match(const QString& query, const CallWordSettings& settings)
{
    const QString trimmed = query.trimmed();
    // A call word is followed by a space and the text it acts on: without a space inside, no word
    // can start the query (most keystrokes; nothing is listed or sorted for them).
    if (std::none_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); })) {
        return std::nullopt;
    }
    struct Candidate {
        CallWordTarget target;
        QString word;
        qsizetype length;
    };
    QList<Candidate> candidates;
    for (const CallWordTarget target : CallWordTargets::allCases()) {
        for (const QString& word : settings.words(target)) {
            const QString key = normalized(word);
            if (!key.isEmpty()) {
                candidates.append({target, key, Graphemes::count(key)});
            }
        }
    }
    // Stable, so words of equal length keep the order of the targets and of their lists. The
    // lengths were counted beforehand, which spares the comparisons from counting again.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.length > b.length; });
    // The characters of the query are found once for every word.
    const QuickCommandMatcher::KeywordInput input(trimmed);
    for (const Candidate& candidate : candidates) {
        // The word is already lower-case, so comparing without case is comparing the lower-cased
        // start of the query with it.
        if (const auto rest = QuickCommandMatcher::payloadByRemovingKeyword(candidate.word, input, true)) {
            return CallWordMatch{candidate.target, candidate.word, *rest};
        }
    }
    return std::nullopt;
}

// The order of the result decides ownership, because ownersOf keeps the first entry it meets: an
// alias shared by a command and a website is reported as the command's, and prefix rules come
// last.
QList<ReservedCallWord> reservedWords(const QList<NamedWords>& commands,
                                      const QList<NamedWords>& websiteAliases,
                                      const QList<NamedWords>& applicationAliases,
                                      const QList<NamedWord>& prefixRules)
{
    QList<ReservedCallWord> reserved;
    // An upper bound, since prefix rules without a keyword are counted but not added.
    qsizetype count = prefixRules.size();
    for (const QList<NamedWords>* owners : {&commands, &websiteAliases, &applicationAliases}) {
        for (const auto& named : *owners) {
            count += named.second.size();
        }
    }
    reserved.reserve(count);
    const auto addAll = [&reserved](const QList<NamedWords>& owners, FailureText label) {
        for (const auto& [name, words] : owners) {
            for (const QString& word : words) {
                reserved.append(ReservedCallWord(word, label, name));
            }
        }
    };
    addAll(commands, FailureText::callWordOwnerCommand);
    addAll(websiteAliases, FailureText::callWordOwnerWebsite);
    addAll(applicationAliases, FailureText::callWordOwnerApplication);
    for (const auto& [name, keyword] : prefixRules) {
        if (!keyword.isEmpty()) {
            reserved.append(ReservedCallWord(keyword, FailureText::callWordOwnerQuickCommand, name));
        }
    }
    return reserved;
}

} // namespace CallWordPolicy
