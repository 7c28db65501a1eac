#pragma once

#include "Core/CandidateSource.h"
#include "Core/Clock.h"
#include "Platform/RunningApplications.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettings;
class CallWordStore;
class QuickCommandStore;
class SearchCoordinator;
class WorkflowStore;

// The call-word row, the settings command, the quit rows, the commands, the intents and the quick
// commands as search sources, in that merge order. Each source reads its store afresh on every
// query; an absent (or destroyed) store gives no rows of its kind. The learned score is the
// coordinator's.
namespace CommandCandidateSources {

struct Wiring {
    AppSettings& settings;
    WorkflowStore* workflowStore = nullptr;
    QuickCommandStore* quickCommandStore = nullptr;
    CallWordStore* callWordStore = nullptr;
    // The running applications, asked only when a query asks to quit one.
    std::function<QList<RunningApplication>()> runningApplications;
    // This program's own process: never offered for quitting (0 for none).
    qint32 ownProcessId = 0;
    Clock clock = systemClock();
};

std::vector<std::shared_ptr<CandidateSource>> make(const SearchCoordinator& coordinator,
                                                   const Wiring& wiring);

} // namespace CommandCandidateSources
