/*
 * Gives launcher view tests a model whose rows come from a table the test fills in. A test puts
 * candidates under the exact query text in the search object, then calls model(), which joins that
 * search to the stores of the base fixture and to the fake effects. Rows that arrive late are
 * played by hand through a flag and a stored callback.
 */
#pragma once

#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeLauncherSideEffects.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/LauncherStoresTest.h"

#include <QHash>

#include <functional>
#include <memory>

// Answers fixed lists per query, so that the views show known rows.
class FixedLauncherSearch : public LauncherSearching {
public:
    // Matched on the exact query text; a query with no entry answers with an empty list.
    QHash<QString, QList<SearchCandidate>> byQuery;

    QList<SearchCandidate> localCandidates(const QString& query) override { return byQuery.value(query); }
    QList<SearchCandidate> taggedCandidates(const QString&) override { return {}; }
    // Rows still on their way until `arrived` is called.
    bool pending = false;
    // Calling this does not clear `pending`, so a test sets the flag itself. It is empty until
    // setRowsArrived has run, and calling an empty std::function throws.
    std::function<void()> arrived;
    bool rowsPending() override { return pending; }
    void setRowsArrived(std::function<void()> callback) override { arrived = std::move(callback); }
};

// Fields not named here keep the defaults of SearchCandidate.
inline SearchCandidate launcherRow(const QString& id, const QString& title, CandidateKind kind,
                                   CandidateAction action = CandidateActions::None{},
                                   const QString& subtitle = QString())
{
    SearchCandidate candidate;
    candidate.id = id;
    candidate.title = title;
    candidate.subtitle = subtitle;
    candidate.kind = kind;
    candidate.action = std::move(action);
    return candidate;
}

// A launcher model over a temporary home, fixed search answers and fake side effects.
class LauncherViewsTest : public LauncherStoresTest {
protected:
    // Built on the first call and then kept, so whatever a test puts in the stores before that
    // call is there when the model is constructed.
    LauncherModel& model()
    {
        if (!m_model) {
            m_model = std::make_unique<LauncherModel>(LauncherModel::Services{
                m_settings, m_usage, m_workflows, m_clipboard, m_history, m_draft, nullptr, m_search,
                LauncherServiceComposition{m_effects, nullptr, nullptr}, m_clock.clock(), nullptr, nullptr});
        }
        return *m_model;
    }

    std::shared_ptr<FixedLauncherSearch> m_search = std::make_shared<FixedLauncherSearch>();
    // Declared after m_search, so it is destroyed first, and before the base fixture's stores.
    std::unique_ptr<LauncherModel> m_model;
};
