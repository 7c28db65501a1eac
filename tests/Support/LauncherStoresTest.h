#pragma once

#include "Models/AppSettings.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/Launcher/LauncherSearching.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeLauncherSideEffects.h"
#include "Support/FakeUserDefaults.h"
#include "Support/FixedClock.h"
#include "Support/TemporaryHome.h"

#include <memory>

// The stores a launcher model keeps, over a temporary home and a fixed clock, with fake side effects.
// Fixtures that build a launcher model derive from it and add their own search and services.
class LauncherStoresTest : public TemporaryHomeTest {
protected:
    FixedClock m_clock;
    FakeUserDefaults m_defaults;
    AppSettings m_settings{m_defaults};
    UsageStore m_usage{m_home.dataFolder(), m_clock.clock()};
    WorkflowStore m_workflows{m_home.dataFolder(), nullptr, m_clock.clock()};
    ClipboardStore m_clipboard{m_settings, m_home.dataFolder(), m_clock.clock()};
    ActivityHistoryStore m_history{m_settings, m_home.dataFolder(), m_clock.clock()};
    DraftStore m_draft{m_home.dataFolder(), m_clock.clock()};
    std::shared_ptr<FakeLauncherSideEffects> m_effects = std::make_shared<FakeLauncherSideEffects>();

    // A launcher model's services over these stores, searching with `search` and acting through
    // `composition`.
    LauncherModel::Services launcherServices(std::shared_ptr<LauncherSearching> search,
                                             LauncherServiceComposition composition,
                                             std::shared_ptr<WorkflowExecutor> executor = nullptr,
                                             UsageActivityStore* activity = nullptr)
    {
        return LauncherModel::Services{m_settings,
                                       m_usage,
                                       m_workflows,
                                       m_clipboard,
                                       m_history,
                                       m_draft,
                                       activity,
                                       std::move(search),
                                       std::move(composition),
                                       m_clock.clock(),
                                       std::move(executor),
                                       {}};
    }
};

// A launcher search that finds nothing, for tests of the rows the model adds itself.
class NoSearch : public LauncherSearching {
public:
    QList<SearchCandidate> localCandidates(const QString&) override { return {}; }
    QList<SearchCandidate> taggedCandidates(const QString&) override { return {}; }
};
