/*
 * Holds the quick command rules in memory and mirrors them to one JSON file, while a second file
 * lists the keys of one-time changes already made. Construction loads at once: stored rules are
 * sorted, migrated, stripped of duplicates, topped up with built-in ones and put through the
 * changes whose key is not recorded. Edits change the list and end in normalizeAndPersist, which
 * renumbers, signals and writes. Loading writes the rules before the keys, so a stop between the
 * two writes repeats a change instead of skipping it.
 */
#include "Services/QuickCommandStore.h"

#include "Core/JsonRead.h"
#include "Core/QuickCommandJson.h"
#include "Core/QuorlinJson.h"
#include "Services/StoreLog.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

using Placement = QuickCommandRule::Placement;
using Action = QuickCommandRule::ActionKind;
using Preset = AppPromptTarget::Preset;

const QString kLegacyChatGPTTemplate = QStringLiteral("https://chatgpt.com/?q={query}");
// Used by semanticKey as the destination of a ChatGPT web target that names none, so leaving it
// out and spelling it out give the same key.
const QString kChatGPTWebStart = QStringLiteral("https://chatgpt.com/");

bool isFallbackWith(const QuickCommandRule& rule, Action action)
{
    return rule.placement == Placement::fallback && rule.action == action;
}

// Matches fallbacks only, so the suffix rules for the same two presets survive the removal in
// load.
bool isRetiredRelayFallback(const QuickCommandRule& rule)
{
    return isFallbackWith(rule, Action::sendToApplication) && rule.appTarget &&
           (rule.appTarget->preset == Preset::chatGPT || rule.appTarget->preset == Preset::notionAI);
}

// Other actions share rank 4, so under a stable sort they keep their relative order behind the
// four named ones: web, aiSearch, google becomes google, aiSearch, web.
int fallbackRank(const QuickCommandRule& rule)
{
    switch (rule.action) {
    case Action::google:
        return 0;
    case Action::memo:
        return 1;
    case Action::reminder:
        return 2;
    case Action::aiSearch:
        return 3;
    default:
        return 4;
    }
}

// Each call makes a new id, so a rule built twice would count as two; defaultRules keeps one set
// for the run. Without a preset the rule gets no target and applicationPath is ignored.
QuickCommandRule builtIn(const char* name, const char* keyword, Placement placement, Action action,
                         const char* urlTemplate = "", std::optional<Preset> preset = std::nullopt,
                         const char* applicationPath = "")
{
    QuickCommandRule rule;
    rule.id = QUuid::createUuid();
    rule.name = QString::fromUtf8(name);
    rule.keyword = QString::fromUtf8(keyword);
    rule.placement = placement;
    rule.action = action;
    rule.urlTemplate = QString::fromUtf8(urlTemplate);
    if (preset) {
        AppPromptTarget target;
        target.preset = *preset;
        target.applicationPath = QString::fromUtf8(applicationPath);
        target.submissionPolicy = AppPromptTarget::SubmissionPolicy::askEveryTime;
        rule.appTarget = target;
    }
    return rule;
}

QStringList decodeKeys(const QJsonValue& value)
{
    return JsonRead::strings(JsonRead::array(value, QStringLiteral("applied keys")), QStringLiteral("key"));
}

} // namespace

// The sequence matters: a new file takes it as its initial order, and load picks the first
// fallback with a given action from it.
const QList<QuickCommandRule>& QuickCommandStore::defaultRules()
{
    static const QList<QuickCommandRule> rules{
        builtIn("Google", "g", Placement::prefix, Action::google),
        builtIn("Google", "g", Placement::suffix, Action::google),
        builtIn("Appleメモ", "m", Placement::prefix, Action::memo),
        builtIn("Appleメモ", "m", Placement::suffix, Action::memo),
        builtIn("YouTube", "yt", Placement::prefix, Action::web,
                "https://www.youtube.com/results?search_query={query}"),
        builtIn("Google Maps", "map", Placement::prefix, Action::web,
                "https://www.google.com/maps/search/{query}"),
        builtIn("Wikipedia", "wiki", Placement::prefix, Action::web,
                "https://ja.wikipedia.org/w/index.php?search={query}"),
        builtIn("Google翻訳", "tr", Placement::prefix, Action::web,
                "https://translate.google.com/?text={query}"),
        builtIn("Web検索", "", Placement::fallback, Action::google),
        builtIn("Appleメモに保存", "", Placement::fallback, Action::memo),
        builtIn("リマインダーに登録", "", Placement::fallback, Action::reminder),
        builtIn("AIで検索", "", Placement::fallback, Action::aiSearch),
        builtIn("ChatGPT", "c", Placement::suffix, Action::sendToApplication, "", Preset::chatGPT,
                "/Applications/ChatGPT.app"),
        builtIn("Codex", "cx", Placement::suffix, Action::sendToApplication, "", Preset::codex,
                "/Applications/ChatGPT.app"),
        builtIn("Codex（新しいタスク）", "cn", Placement::suffix, Action::sendToApplication, "",
                Preset::codexNewTask, "/Applications/ChatGPT.app"),
        builtIn("ChatGPT Web", "cw", Placement::suffix, Action::sendToApplication, "", Preset::chatGPTWeb),
        builtIn("Notion AI", "n", Placement::suffix, Action::sendToApplication, "", Preset::notionAI,
                "/Applications/Notion.app"),
        builtIn("Notion検索", "n", Placement::suffix, Action::sendToApplication, "", Preset::notionSearch,
                "/Applications/Notion.app"),
    };
    return rules;
}

// Yields 8 of the 18 rules. Prefix and fallback rules are left out, so a stored list that lacks
// the YouTube prefix, for example, stays without it.
QList<QuickCommandRule> QuickCommandStore::incrementalRules()
{
    QList<QuickCommandRule> rules;
    for (const QuickCommandRule& rule : defaultRules()) {
        if (rule.placement == Placement::suffix ||
            (rule.appTarget && rule.appTarget->preset == Preset::codexNewTask)) {
            rules.append(rule);
        }
    }
    return rules;
}

// Name and keyword are compared trimmed and in lower case, so " G " equals "g", while the URL
// template must match exactly. Id, switch and order are left out, so load treats two rules that
// differ only there as duplicates.
QString QuickCommandStore::semanticKey(const QuickCommandRule& rule)
{
    QString destination;
    if (rule.appTarget) {
        const std::optional<QString> text =
            rule.appTarget->destinationURL
                ? rule.appTarget->destinationURL
                : (rule.appTarget->preset == Preset::chatGPTWeb ? std::optional<QString>(kChatGPTWebStart)
                                                                : std::nullopt);
        if (text) {
            // Text that is not a strictly valid URL leaves the destination empty, so it does not
            // set two rules apart.
            const QUrl url(*text, QUrl::StrictMode);
            if (url.isValid() && !url.isEmpty()) {
                destination = url.toString(QUrl::FullyEncoded);
            }
        }
    }
    const QStringList parts{
        rule.name.trimmed().toLower(),
        rule.keyword.trimmed().toLower(),
        toRaw(rule.placement),
        toRaw(rule.action),
        rule.urlTemplate,
        rule.workflowID.value_or(QString()),
        rule.appTarget ? toRaw(rule.appTarget->preset) : QString(),
        rule.appTarget ? rule.appTarget->resolvedApplicationPath() : QString(),
        destination,
    };
    // The control character keeps neighbouring fields apart: without it, "ab" and "c" would give
    // the same key as "a" and "bc".
    return parts.join(QChar(0x1F));
}

// Works on its own copy and leaves id, switch and order alone. A rename can make a rule equal to
// another stored one, so load must compute semantic keys after this step.
QuickCommandRule QuickCommandStore::migrate(QuickCommandRule rule)
{
    static const QHash<QString, QString> renames{
        {QStringLiteral("Google（末尾）"), QStringLiteral("Google")},
        {QStringLiteral("メモ（末尾）"), QStringLiteral("Appleメモ")},
        {QStringLiteral("ChatGPT（末尾）"), QStringLiteral("ChatGPT")},
        {QStringLiteral("Notion AI（末尾）"), QStringLiteral("Notion AI")},
        {QStringLiteral("Notion検索（末尾）"), QStringLiteral("Notion検索")},
        {QStringLiteral("ChatGPTに聞く"), QStringLiteral("ChatGPT")},
        {QStringLiteral("Notion AIに聞く"), QStringLiteral("Notion AI")},
        {QStringLiteral("メモに保存"), QStringLiteral("Appleメモに保存")},
    };
    rule.name = renames.value(rule.name, rule.name);
    // The result counts as an aiSearch fallback, so load's later addition finds it and does not
    // add a second one.
    if (isFallbackWith(rule, Action::web) && rule.urlTemplate == kLegacyChatGPTTemplate) {
        rule.name = QStringLiteral("AIで検索");
        rule.action = Action::aiSearch;
        rule.urlTemplate.clear();
    }
    if (rule.appTarget) {
        // A stored policy is kept and only a missing one is filled in, whereas submitAfterPaste is
        // switched off whatever was stored.
        if (!rule.appTarget->submissionPolicy) {
            rule.appTarget->submissionPolicy = AppPromptTarget::SubmissionPolicy::askEveryTime;
        }
        rule.appTarget->submitAfterPaste = false;
    }
    return rule;
}

// Signals emitted while loading reach no outside listener, since nothing can connect before
// construction ends; the loaded state is read through rules() and lastError().
QuickCommandStore::QuickCommandStore(const QString& baseDirectory, Clock clock, QObject* parent)
    : QObject(parent), m_file(QDir(baseDirectory).filePath(QStringLiteral("quick-commands.json")), clock),
      m_additionsFile(QDir(baseDirectory).filePath(QStringLiteral("quick-commands-additions.json")), clock)
{
    load();
}

// A copy in list order; positions in it are the indices moveFallback takes.
QList<QuickCommandRule> QuickCommandStore::fallbackRules() const
{
    QList<QuickCommandRule> fallbacks;
    std::copy_if(m_rules.cbegin(), m_rules.cend(), std::back_inserter(fallbacks),
                 [](const QuickCommandRule& rule) { return rule.placement == Placement::fallback; });
    return fallbacks;
}

void QuickCommandStore::load()
{
    if (m_file.isAbsent()) {
        m_rules = defaultRules();
        normalizeAndPersist();
        // Read before it is written: a damaged record is kept aside and told of, never written
        // over, and the keys it holds (a later version's too) are kept.
        QStringList recorded = m_additionsFile.readJson<QStringList>(decodeKeys).value_or(QStringList());
        // The default rules already include what these changes would bring. Recording every key
        // now keeps the next start from sorting the fallbacks again over an order the user chose
        // meanwhile.
        for (const QString& key :
             {kReminderFallbackKey, kAISearchFallbackKey, kRemoveRelayFallbacksKey, kFallbackOrderKey}) {
            if (!recorded.contains(key)) {
                recorded.append(key);
            }
        }
        recordOneTimeAdditions(recorded);
        return;
    }
    const auto stored = m_file.readJson<QList<QuickCommandRule>>(QuickCommandJson::decodeRules);
    if (!stored || stored->isEmpty()) {
        // The built-in rules for this run only; an unreadable file is kept aside before any
        // later edit writes the list.
        m_rules = defaultRules();
        emit rulesChanged();
        return;
    }
    QList<QuickCommandRule> sorted = *stored;
    // Stability lets rules with equal order numbers keep their file order, which also decides
    // which duplicate survives below.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QuickCommandRule& a, const QuickCommandRule& b) { return a.order < b.order; });

    QList<QuickCommandRule> kept;
    QSet<QString> seen;
    for (const QuickCommandRule& original : sorted) {
        const QuickCommandRule rule = migrate(original);
        if (rule.action == Action::localAI) {
            continue;
        }
        const QString key = semanticKey(rule);
        // The first rule in order wins with its id and switch; those of later duplicates are lost.
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        kept.append(rule);
    }
    bool changed = kept != sorted;
    m_rules = kept;

    for (const QuickCommandRule& builtInRule : incrementalRules()) {
        // Target, template, id and switch are ignored, so a built-in rule the user turned off or
        // pointed at another application is not added again. One with a changed name or keyword no
        // longer matches, and the built-in form is appended at the end.
        const bool present = std::any_of(m_rules.cbegin(), m_rules.cend(), [&](const QuickCommandRule& rule) {
            return rule.name == builtInRule.name && rule.keyword == builtInRule.keyword &&
                   rule.placement == builtInRule.placement && rule.action == builtInRule.action;
        });
        if (!present) {
            m_rules.append(builtInRule);
            changed = true;
        }
    }

    // An absent or unreadable record counts as empty, so all the changes run. The applied list
    // stays as read while recorded grows.
    const QStringList applied = m_additionsFile.readJson<QStringList>(decodeKeys).value_or(QStringList());
    QStringList recorded = applied;
    bool pending = false;

    // The key is recorded even when no rule is removed: then pending is set but changed is not,
    // and this step alone causes no rewrite of the rules.
    if (!applied.contains(kRemoveRelayFallbacksKey)) {
        pending = true;
        const qsizetype before = m_rules.size();
        m_rules.removeIf(isRetiredRelayFallback);
        changed = changed || m_rules.size() != before;
        recorded.append(kRemoveRelayFallbacksKey);
    }

    const std::pair<QString, Action> additions[] = {
        {kReminderFallbackKey, Action::reminder},
        {kAISearchFallbackKey, Action::aiSearch},
    };
    QList<QuickCommandRule> added;
    for (const auto& [key, action] : additions) {
        if (applied.contains(key)) {
            continue;
        }
        pending = true;
        recorded.append(key);
        // Any fallback with the action is enough, even a renamed or disabled one. The key is
        // recorded either way, so a rule that later disappears from the file is not added again.
        const auto passes = [action](const QuickCommandRule& rule) { return isFallbackWith(rule, action); };
        if (std::none_of(m_rules.cbegin(), m_rules.cend(), passes)) {
            const auto source = std::find_if(defaultRules().cbegin(), defaultRules().cend(), passes);
            if (source != defaultRules().cend()) {
                added.append(*source);
            }
        }
    }
    if (!added.isEmpty()) {
        m_rules.append(added);
        changed = true;
    }

    // Runs after the additions so that they are sorted too: memo, google, web plus an added
    // reminder becomes google, memo, reminder, web.
    if (!applied.contains(kFallbackOrderKey)) {
        pending = true;
        recorded.append(kFallbackOrderKey);
        QList<QuickCommandRule> fallbacks = fallbackRules();
        std::stable_sort(fallbacks.begin(), fallbacks.end(),
                         [](const QuickCommandRule& a, const QuickCommandRule& b) {
                             return fallbackRank(a) < fallbackRank(b);
                         });
        replaceFallbacks(fallbacks);
        changed = true;
    }

    if (changed) {
        normalizeAndPersist();
    } else {
        emit rulesChanged();
    }
    if (pending) {
        recordOneTimeAdditions(recorded);
    }
}

void QuickCommandStore::normalizeAndPersist()
{
    // Positions become the order numbers 0, 1, 2 and so on, which the next load sorts by; callers
    // therefore arrange the list and need not set order themselves.
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        m_rules[i].order = i;
    }
    // Listeners hear of the change before the write. If the write fails, the new list stays in
    // memory and only lastError tells of it.
    emit rulesChanged();
    QString error;
    if (m_file.writeJson(QuickCommandJson::encode(m_rules), &error)) {
        setLastError(std::nullopt);
    } else {
        StoreLog::persistFailed(QStringLiteral("quick commands"), error);
        setLastError(error);
    }
}

// Refills only the places fallbacks already occupy, so other rules do not move: prefix, A, suffix,
// B given B, A becomes prefix, B, suffix, A. The list should hold as many rules as there are
// places; a shorter one leaves the last places as they were. Order numbers are stale until
// normalizeAndPersist, which both callers reach next.
void QuickCommandStore::replaceFallbacks(const QList<QuickCommandRule>& fallbacks)
{
    qsizetype next = 0;
    for (QuickCommandRule& rule : m_rules) {
        if (rule.placement == Placement::fallback && next < fallbacks.size()) {
            rule = fallbacks[next++];
        }
    }
    emit rulesChanged();
}

// The file is replaced whole, so keys must include those recorded earlier. A failure here does not
// touch lastError.
void QuickCommandStore::recordOneTimeAdditions(const QStringList& keys)
{
    // Logged rather than silent: an unrecorded change runs again at the next start and would
    // undo what the user changed since (the fallback order above all).
    QString error;
    if (!m_additionsFile.write(
            QuorlinJson::encode(QJsonArray::fromStringList(keys), QuorlinJson::Layout::compact), &error)) {
        StoreLog::persistFailed(QStringLiteral("quick command additions"), error);
    }
}

void QuickCommandStore::setLastError(const std::optional<QString>& error)
{
    // The same error twice in a row signals once.
    if (m_lastError != error) {
        m_lastError = error;
        emit lastErrorChanged();
    }
}

void QuickCommandStore::setEnabled(const QUuid& id, bool enabled)
{
    const auto rule =
        std::find_if(m_rules.begin(), m_rules.end(), [&](const QuickCommandRule& r) { return r.id == id; });
    // An unknown id changes nothing, and neither writes nor signals.
    if (rule == m_rules.end()) {
        return;
    }
    rule->isEnabled = enabled;
    normalizeAndPersist();
}

// Both indices count fallbacks only, not places in the whole list; one out of range, or equal
// indices, does nothing.
void QuickCommandStore::moveFallback(qsizetype from, qsizetype to)
{
    QList<QuickCommandRule> fallbacks = fallbackRules();
    if (from < 0 || to < 0 || from >= fallbacks.size() || to >= fallbacks.size() || from == to) {
        return;
    }
    const QuickCommandRule moving = fallbacks.takeAt(from);
    // The taken rule is already gone, so `to` is its final index: moving 0 to 2 in A, B, C, D
    // gives B, C, A, D.
    fallbacks.insert(to, moving);
    replaceFallbacks(fallbacks);
    normalizeAndPersist();
}
