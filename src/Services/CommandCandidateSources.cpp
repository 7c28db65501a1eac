#include "Services/CommandCandidateSources.h"

#include "Core/CallWordCandidates.h"
#include "Core/IntentCandidates.h"
#include "Core/QuickCommandCandidates.h"
#include "Core/RunningApplicationQuitPolicy.h"
#include "Core/SearchSourceContext.h"
#include "Core/WorkflowCandidates.h"
#include "Services/CallWordStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/SearchCoordinator.h"
#include "Services/WorkflowStore.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace CommandCandidateSources {

namespace {

using Context = std::shared_ptr<const SearchSourceContext>;

// The row of the call word the query starts with (found once, with the query).
class CallWordSource : public CandidateSource {
public:
    CallWordSource(Context context, QPointer<CallWordStore> store)
        : m_context(std::move(context)), m_store(std::move(store))
    {}
    QList<SearchCandidate> candidates(const SearchQuery& query) override
    {
        if (!query.callWord) {
            return {};
        }
        const bool noteHandledByCommand = m_store && m_store->noteWordsAreHandledByCommand();
        const auto row = CallWordCandidates::candidate(*query.callWord, noteHandledByCommand, *m_context);
        return row ? QList<SearchCandidate>{*row} : QList<SearchCandidate>();
    }
    // A call word says what the user wants done: its row leads at a fixed score.
    bool appliesLearning() const override { return false; }

private:
    Context m_context;
    QPointer<CallWordStore> m_store;
};

class SettingsCommandSource : public CandidateSource {
public:
    explicit SettingsCommandSource(Context context) : m_context(std::move(context)) {}
    QList<SearchCandidate> candidates(const SearchQuery& query) override
    {
        return CallWordCandidates::settingsCommandCandidates(query.text, query.key, *m_context);
    }
    bool appliesLearning() const override { return true; }

private:
    Context m_context;
};

// Running applications are listed (an X11 round trip per window) only for a query that asks to
// quit one.
class QuitSource : public CandidateSource {
public:
    QuitSource(Context context, std::function<QList<RunningApplication>()> running, qint32 ownProcessId)
        : m_context(std::move(context)), m_running(std::move(running)), m_ownProcessId(ownProcessId)
    {}
    QList<SearchCandidate> candidates(const SearchQuery& query) override
    {
        if (!m_running || !RunningApplicationQuitPolicy::filter(query.text)) {
            return {};
        }
        return RunningApplicationQuitPolicy::candidates(query.text, m_running(), m_ownProcessId,
                                                        m_context->settings.appLanguage());
    }
    bool appliesLearning() const override { return false; }

private:
    Context m_context;
    std::function<QList<RunningApplication>()> m_running;
    qint32 m_ownProcessId;
};

QList<WorkflowDefinition> workflowsOf(const QPointer<WorkflowStore>& store)
{
    return store ? store->workflows() : QList<WorkflowDefinition>();
}

// The user's commands, keyed once per change of the store. A short query matches thousands of
// them and the launcher keeps a few dozen rows, each carrying a whole definition: this source hands
// the coordinator scores, and makes a row only for what the list keeps.
class WorkflowSource : public ScoredCandidateSource {
public:
    WorkflowSource(Context context, QPointer<WorkflowStore> store)
        : m_context(std::move(context)), m_store(std::move(store))
    {}
    void hits(const SearchQuery& query, std::vector<Hit>& out) override
    {
        refresh();
        m_matched.clear();
        // The empty launcher lists no commands.
        if (query.isEmpty()) {
            return;
        }
        m_matched = WorkflowCandidates::matches(query.text, query.key, m_prepared);
        out.reserve(out.size() + m_matched.size());
        for (const WorkflowCandidates::WorkflowMatchRow& match : m_matched) {
            const QString& id = m_prepared[match.index].candidateID;
            out.push_back({match.score + m_context->learning(id, query.text), std::size_t(match.index)});
        }
    }
    quint64 revision() const override { return m_revision; }
    std::size_t rowCount() const override { return std::size_t(m_prepared.size()); }
    const QString& identifier(std::size_t row) const override
    {
        return m_prepared[qsizetype(row)].candidateID;
    }
    const QString& title(std::size_t row) const override { return m_prepared[qsizetype(row)].command.name; }
    SearchCandidate candidate(const Hit& hit) const override
    {
        // The matches of the last query, in the commands' order.
        const auto found = std::lower_bound(m_matched.cbegin(), m_matched.cend(), qsizetype(hit.row),
                                            [](const WorkflowCandidates::WorkflowMatchRow& match,
                                               qsizetype row) { return match.index < row; });
        if (found == m_matched.cend() || found->index != qsizetype(hit.row)) {
            return {};
        }
        SearchCandidate made = WorkflowCandidates::row(m_prepared[found->index], *found);
        made.score = hit.score;
        return made;
    }
    bool appliesLearning() const override { return true; }

private:
    // The list kept here shares the store's data until the store changes it, so an unchanged list
    // is the same data; the rows are numbered again only after a change.
    void refresh()
    {
        const QList<WorkflowDefinition> current = workflowsOf(m_store);
        if (m_revision == 0 || current.constData() != m_keyedFrom.constData() ||
            current.size() != m_keyedFrom.size()) {
            m_prepared = WorkflowCandidates::prepare(current);
            m_keyedFrom = current;
            ++m_revision;
        }
    }

    Context m_context;
    QPointer<WorkflowStore> m_store;
    QList<WorkflowDefinition> m_keyedFrom;
    QList<WorkflowCandidates::PreparedWorkflow> m_prepared;
    quint64 m_revision = 0;
    std::vector<WorkflowCandidates::WorkflowMatchRow> m_matched;
};

class IntentSource : public CandidateSource {
public:
    explicit IntentSource(Context context) : m_context(std::move(context)) {}
    QList<SearchCandidate> candidates(const SearchQuery& query) override
    {
        return IntentCandidates::candidates(query.text, *m_context);
    }
    bool appliesLearning() const override { return false; }

private:
    Context m_context;
};

class QuickCommandSource : public CandidateSource {
public:
    QuickCommandSource(Context context, QPointer<QuickCommandStore> store, QPointer<WorkflowStore> workflows)
        : m_context(std::move(context)), m_store(std::move(store)), m_workflows(std::move(workflows))
    {}
    QList<SearchCandidate> candidates(const SearchQuery& query) override
    {
        if (!m_store) {
            return {};
        }
        return QuickCommandCandidates::candidates(query.text, m_store->rules(), workflowsOf(m_workflows),
                                                  *m_context);
    }
    // Keyword rules learn; the fallbacks offered for any text keep their order.
    bool appliesLearning() const override { return true; }

private:
    Context m_context;
    QPointer<QuickCommandStore> m_store;
    QPointer<WorkflowStore> m_workflows;
};

} // namespace

std::vector<std::shared_ptr<CandidateSource>> make(const SearchCoordinator& coordinator, const Wiring& wiring)
{
    const QPointer<const SearchCoordinator> owner(&coordinator);
    // Sources whose rows keep fixed scores get a context without the learned bonus.
    const auto learning = std::make_shared<const SearchSourceContext>(
        SearchSourceContext{wiring.settings, wiring.clock, [owner](const QString& id, const QString& query) {
                                return owner ? owner->learningScore(id, query) : 0.0;
                            }});
    const auto fixed = std::make_shared<const SearchSourceContext>(
        SearchSourceContext{wiring.settings, wiring.clock, LearningScore()});
    const QPointer<WorkflowStore> workflowStore(wiring.workflowStore);
    return {
        std::make_shared<CallWordSource>(fixed, QPointer<CallWordStore>(wiring.callWordStore)),
        std::make_shared<SettingsCommandSource>(learning),
        std::make_shared<QuitSource>(fixed, wiring.runningApplications, wiring.ownProcessId),
        std::make_shared<WorkflowSource>(learning, workflowStore),
        std::make_shared<IntentSource>(fixed),
        std::make_shared<QuickCommandSource>(learning, QPointer<QuickCommandStore>(wiring.quickCommandStore),
                                             workflowStore),
    };
}

} // namespace CommandCandidateSources
