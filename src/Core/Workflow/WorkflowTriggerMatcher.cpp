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

std::optional<WorkflowMatch> keywordMatch(const WorkflowDefinition& definition, const QStringList& words)
{
    const QString first = WorkflowTextMatcher::normalized(words.first());
    const QString last = WorkflowTextMatcher::normalized(words.last());
    QStringList callers = definition.keywords;
    callers.append(definition.name);
    for (const QString& caller : callers) {
        if (caller.isEmpty()) {
            continue;
        }
        const QString key = WorkflowTextMatcher::normalized(caller);
        if (key.isEmpty()) {
            continue;
        }
        if (first == key) {
            return WorkflowMatch{words.mid(1).join(QLatin1Char(' ')), true, 0};
        }
        if (last == key) {
            return WorkflowMatch{words.mid(0, words.size() - 1).join(QLatin1Char(' ')), true, 0};
        }
    }
    return std::nullopt;
}

QString withoutRemovablePhrases(const QString& text,
                                const WorkflowTextMatcher::NormalizedInput& normalizedText,
                                const QStringList& removablePhrases)
{
    QStringList phrases;
    for (const QString& phrase : removablePhrases) {
        if (!phrase.isEmpty()) {
            phrases.append(phrase);
        }
    }
    std::stable_sort(phrases.begin(), phrases.end(), [](const QString& a, const QString& b) {
        return Graphemes::count(a) > Graphemes::count(b);
    });
    return WorkflowTextMatcher::withoutPhrases(text, normalizedText, phrases);
}

} // namespace

std::optional<WorkflowMatch> match(const WorkflowDefinition& definition, const QString& input)
{
    if (!definition.isEnabled) {
        return std::nullopt;
    }
    const QString query = input.trimmed();
    if (query.isEmpty()) {
        return std::nullopt;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = query.split(blanks, Qt::SkipEmptyParts);
    if (auto keyword = keywordMatch(definition, words)) {
        return keyword;
    }

    int hits = 0;
    const WorkflowTextMatcher::NormalizedInput normalizedQuery(query);
    for (const QString& phrase : definition.triggerPhrases) {
        if (normalizedQuery.approximateRange(phrase)) {
            ++hits;
        }
    }
    if (hits > 0) {
        const QString remaining =
            trimEdges(withoutRemovablePhrases(query, normalizedQuery, definition.removablePhrases));
        if (remaining.isEmpty()) {
            return std::nullopt;
        }
        return WorkflowMatch{remaining, false, hits};
    }
    if (definition.acceptsAnyInput) {
        return WorkflowMatch{query, false, 0};
    }
    return std::nullopt;
}

} // namespace WorkflowTriggerMatcher
