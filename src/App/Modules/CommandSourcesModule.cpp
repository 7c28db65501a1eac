/*
 * Builds the launcher's command search sources from one bundle of settings, stores and callbacks,
 * and hands each source over to the search coordinator, which owns it from then on. The work is
 * done once, at install.
 */
#include "App/Modules/CommandSourcesModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Services/CommandCandidateSources.h"
#include "Services/SearchCoordinator.h"

#include <QCoreApplication>

void CommandSourcesModule::install(FeatureInstallation& installation)
{
    // Held by the callback below, which asks for the running applications at each call instead of
    // keeping a list from install time.
    std::shared_ptr<RunningApplications> running = installation.environment.runningApplications;
    const CommandCandidateSources::Wiring wiring{installation.settings,
                                                 installation.stores.workflows.get(),
                                                 installation.stores.quickCommands.get(),
                                                 installation.stores.callWords.get(),
                                                 [running] { return running->runningApplications(); },
                                                 qint32(QCoreApplication::applicationPid()),
                                                 installation.environment.clock};
    for (auto& source : CommandCandidateSources::make(installation.search, wiring)) {
        // Sources join in the order in which they were made.
        installation.search.addSource(std::move(source));
    }
}
