#include "App/Modules/CommandSourcesModule.h"

#include "App/AppEnvironment.h"
#include "App/AppStores.h"
#include "Models/BundleInfo.h"
#include "Services/CommandCandidateSources.h"
#include "Services/SearchCoordinator.h"

void CommandSourcesModule::install(FeatureInstallation& installation)
{
    std::shared_ptr<RunningApplications> running = installation.environment.runningApplications;
    installation.search.setSources(CommandCandidateSources::make(
        installation.search, CommandCandidateSources::Wiring{
                                 installation.settings, installation.stores.workflows.get(),
                                 installation.stores.quickCommands.get(), installation.stores.callWords.get(),
                                 [running] { return running->runningApplications(); },
                                 BundleInfo::bundleIdentifier(), installation.environment.clock}));
}
