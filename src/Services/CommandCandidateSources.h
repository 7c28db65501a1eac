#pragma once

#include "Core/Clock.h"
#include "Platform/RunningApplications.h"
#include "Services/SearchCoordinator.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class CallWordStore;
class QuickCommandStore;
class WorkflowStore;

// Plugs the call-word row, the settings command, the quit rows, the commands, the intents and
// the quick commands into a search coordinator. Each source reads its store afresh on every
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
    // This program's own desktop-file id: never offered for quitting.
    std::optional<QString> ownBundleIdentifier;
    Clock clock = systemClock();
};

LocalCandidateSources make(const SearchCoordinator& coordinator, const Wiring& wiring);

} // namespace CommandCandidateSources
