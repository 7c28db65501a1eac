#include "Services/CommandCandidateSources.h"

#include "Core/CallWordCandidates.h"
#include "Core/IntentCandidates.h"
#include "Core/QuickCommandCandidates.h"
#include "Core/RunningApplicationQuitPolicy.h"
#include "Core/SearchSourceContext.h"
#include "Core/WorkflowCandidates.h"
#include "Services/CallWordStore.h"
#include "Services/QuickCommandStore.h"
#include "Services/WorkflowStore.h"

#include <QPointer>

#include <memory>

namespace CommandCandidateSources {

LocalCandidateSources make(const SearchCoordinator& coordinator, const Wiring& wiring)
{
    const QPointer<const SearchCoordinator> owner(&coordinator);
    const auto context = std::make_shared<SearchSourceContext>(
        SearchSourceContext{wiring.settings, wiring.clock, [owner](const QString& id, const QString& query) {
                                return owner ? owner->learningScore(id, query) : 0.0;
                            }});
    const QPointer<WorkflowStore> workflowStore(wiring.workflowStore);
    const QPointer<QuickCommandStore> quickCommandStore(wiring.quickCommandStore);
    const QPointer<CallWordStore> callWordStore(wiring.callWordStore);
    const auto workflows = [workflowStore] {
        return workflowStore ? workflowStore->workflows() : QList<WorkflowDefinition>();
    };

    LocalCandidateSources sources;
    sources.callWordCandidate = [context, callWordStore](const CallWordMatch& match) {
        const bool noteHandledByCommand = callWordStore && callWordStore->noteWordsAreHandledByCommand();
        return CallWordCandidates::candidate(match, noteHandledByCommand, *context);
    };
    sources.commandCandidates = [context](const QString& query) {
        return CallWordCandidates::settingsCommandCandidates(query, *context);
    };
    sources.quitCandidates = [context, running = wiring.runningApplications,
                              own = wiring.ownBundleIdentifier](const QString& query) {
        if (!running || !RunningApplicationQuitPolicy::filter(query)) {
            return QList<SearchCandidate>();
        }
        return RunningApplicationQuitPolicy::candidates(query, running(), own,
                                                        context->settings.appLanguage());
    };
    sources.workflowCandidates = [context, workflows](const QString& query) {
        return WorkflowCandidates::candidates(query, workflows(), *context);
    };
    sources.intentCandidates = [context](const QString& query) {
        return IntentCandidates::candidates(query, *context);
    };
    sources.quickCommandCandidates = [context, quickCommandStore, workflows](const QString& query) {
        if (!quickCommandStore) {
            return QList<SearchCandidate>();
        }
        return QuickCommandCandidates::candidates(query, quickCommandStore->rules(), workflows(), *context);
    };
    return sources;
}

} // namespace CommandCandidateSources
