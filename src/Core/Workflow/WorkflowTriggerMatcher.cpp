/*
 * Decides whether a query calls a command and what text the command then receives. The work is
 * split so that a command's keys and a query's words and keys are made beforehand, and the
 * three-argument match combines the two without changing either. Callers are tried first, then
 * trigger phrases, then the any-input fallback, and the first rule that applies ends the search.
 * The two-argument match does both preparations itself for a single use.
 */
#include "Core/Workflow/WorkflowTriggerMatcher.h"

#include "Core/Graphemes.h"
#include "Core/Workflow/WorkflowTextMatcher.h"

#include <QRegularExpression>

#include <algorithm>

namespace WorkflowTriggerMatcher {

namespace {

bool isEdgeCharacter(QChar c)
{
    static const QString quotesAndStops = QStringLiteral("。、「」『』\"'");
    return c.isSpace() || quotesAndStops.contains(c);
}

// Strips blanks, quotes and stops from both ends but leaves those inside: "「買い物、明日」。" becomes
// "買い物、明日". A text of nothing else becomes empty, which the caller treats as no input.
QString trimEdges(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isEdgeCharacter(text[start])) {
        ++start;
    }
    while (end > start && isEdgeCharacter(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

// Code units whose status as a blank is plain: ASCII, the CJK punctuation, kana and ideographs,
// and the full- and half-width forms. Among them only the ASCII blanks and the ideographic space
// are blanks, so a text of nothing else is split without the expression.
bool triggerWordUnitIsPlain(char16_t u)
{
    return u < 0x80 || (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFFEF);
}

bool isPlainTriggerBlank(char16_t u)
{
    return u == u' ' || (u >= 0x09 && u <= 0x0D) || u == 0x3000;
}

QStringList wordsOf(const QString& query)
{
    if (std::all_of(query.cbegin(), query.cend(),
                    [](QChar c) { return triggerWordUnitIsPlain(c.unicode()); })) {
        QStringList words;
        qsizetype start = 0;
        // Runs one past the last unit so that the end of the text closes the final word.
        // Neighbouring blanks give i == start and add no empty word.
        for (qsizetype i = 0; i <= query.size(); ++i) {
            if (i == query.size() || isPlainTriggerBlank(query[i].unicode())) {
                if (i > start) {
                    words.append(query.mid(start, i - start));
                }
                start = i + 1;
            }
        }
        return words;
    }
    // Reached when some unit lies outside the plain ranges, such as a no-break space, which is a
    // blank that the quick path would not recognise.
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return query.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

PreparedCommand prepare(const WorkflowDefinition& definition)
{
    PreparedCommand prepared;
    QStringList callers = definition.keywords;
    callers.append(definition.name);
    for (const QString& caller : std::as_const(callers)) {
        if (caller.isEmpty()) {
            continue;
        }
        // A caller may become empty by normalising. Such a key is dropped, since it would equal
        // the empty key of a query without usable words.
        const QString key = WorkflowTextMatcher::normalized(caller);
        if (!key.isEmpty()) {
            prepared.callerKeys.append(key);
        }
    }
    for (const QString& phrase : definition.triggerPhrases) {
        prepared.triggerKeys.append(WorkflowTextMatcher::PhraseKey(WorkflowTextMatcher::normalized(phrase)));
    }
    for (const QString& phrase : definition.removablePhrases) {
        if (!phrase.isEmpty()) {
            prepared.removablePhrases.append(phrase);
        }
    }
    // Length is counted in user-perceived characters, and the stable sort keeps phrases of equal
    // length in the definition's order.
    std::stable_sort(
        prepared.removablePhrases.begin(), prepared.removablePhrases.end(),
        [](const QString& a, const QString& b) { return Graphemes::count(a) > Graphemes::count(b); });
    return prepared;
}

// The words and the normalised form are built from m_query, so it must stay declared before them:
// members are initialised in declaration order.
PreparedInput::PreparedInput(const QString& input)
    : m_query(input.trimmed()), m_words(wordsOf(m_query)), m_normalized(m_query)
{
    if (!m_words.isEmpty()) {
        m_firstKey = WorkflowTextMatcher::normalized(m_words.first());
        m_lastKey = m_words.size() == 1 ? m_firstKey : WorkflowTextMatcher::normalized(m_words.last());
    }
}

std::optional<WorkflowMatch> match(const WorkflowDefinition& definition, const PreparedCommand& command,
                                   const PreparedInput& input)
{
    if (!definition.isEnabled || input.m_query.isEmpty()) {
        return std::nullopt;
    }
    const QStringList& words = input.m_words;
    // With the key "g", both "g red shoes" and "red shoes g" give "red shoes". The remaining words
    // are joined by single blanks, so wider gaps in the query are lost. The caller alone is a
    // match with empty input. The first key that fits wins, even as the last word when a later key
    // fits the first.
    for (const QString& key : command.callerKeys) {
        if (input.m_firstKey == key) {
            return WorkflowMatch{words.mid(1).join(QLatin1Char(' ')), true, 0};
        }
        if (input.m_lastKey == key) {
            return WorkflowMatch{words.mid(0, words.size() - 1).join(QLatin1Char(' ')), true, 0};
        }
    }

    int hits = 0;
    for (const WorkflowTextMatcher::PhraseKey& phrase : command.triggerKeys) {
        // A phrase adds one hit however often it occurs in the query.
        if (input.m_normalized.approximateRangeOfKey(phrase)) {
            ++hits;
        }
    }
    if (hits > 0) {
        const QString remaining = trimEdges(
            WorkflowTextMatcher::withoutPhrases(input.m_query, input.m_normalized, command.removablePhrases));
        // A query made up of removable phrases and edge marks is no match, even for a command that
        // accepts any input, because this returns before that rule is reached.
        if (remaining.isEmpty()) {
            return std::nullopt;
        }
        return WorkflowMatch{remaining, false, hits};
    }
    if (definition.acceptsAnyInput) {
        return WorkflowMatch{input.m_query, false, 0};
    }
    return std::nullopt;
}

std::optional<WorkflowMatch> match(const WorkflowDefinition& definition, const QString& input)
{
    // Tested here as well, to spare the preparation for a command or query that cannot match.
    if (!definition.isEnabled || input.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return match(definition, prepare(definition), PreparedInput(input));
}

} // namespace WorkflowTriggerMatcher
