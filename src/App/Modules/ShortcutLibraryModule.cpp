#include "App/Modules/ShortcutLibraryModule.h"

#include "App/AppEnvironment.h"
#include "Models/AppSettings.h"
#include "Platform/InstalledApplications.h"
#include "Services/SearchCoordinator.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/Shared/KeyCombinationRecorder.h"
#include "Views/ShortcutLibrary/ShortcutLibraryEditorSheet.h"

#include <QDir>
#include <QVBoxLayout>

namespace {

QIcon applicationIcon(InstalledApplications* applications, const QString& path)
{
    const QString name = applications ? applications->iconName(path) : QString();
    if (name.isEmpty()) {
        return {};
    }
    return QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name);
}

} // namespace

void ShortcutLibraryModule::install(FeatureInstallation& installation)
{
    KeyCombinationRecorder::setKeyboardHoldFactory(installation.environment.recorderKeyboardHold);
    // The hold points at the program's X connection: forget it when the program's objects go.
    auto guard = std::make_unique<QObject>();
    QObject::connect(guard.get(), &QObject::destroyed,
                     [] { KeyCombinationRecorder::setKeyboardHoldFactory({}); });
    installation.keep(std::move(guard));

    SearchCoordinator* search = &installation.search;
    installation.settingsPages.add(
        SettingsPage::hotkeys, [search](SettingsContext& context, SettingsPageHost&) -> QWidget* {
            if (context.dataFolder.isEmpty()) {
                return new QWidget; // no data folder, no library to show
            }
            // The page owns the library it shows; it reads the file afresh each time it is built, in
            // the background, and writes its changes in the background too.
            auto* page = new QWidget;
            auto* store = new WorkflowShortcutLibraryStore(
                context.dataFolder, systemClock(), page, WorkflowShortcutLibraryStore::Reading::inBackground,
                WorkflowShortcutLibraryStore::Classifying::onRequest,
                WorkflowShortcutLibraryStore::Writing::inBackground);
            InstalledApplications* applications = context.applications;
            const AppLanguage language = context.settings.appLanguage();
            ShortcutLibraryEditorSheet::Environment environment;
            // The launcher's index, as the command builder's library sheet has it: a scan here
            // would walk every desktop entry on the main thread each time the page opens.
            environment.scanApplications = [search] { return search->applications(); };
            environment.rescanApplications = [search] { search->refreshApplications(); };
            environment.applicationIcon = [applications](const QString& path) {
                return applicationIcon(applications, path);
            };
            environment.dialogs = ShortcutLibrarySheetDialogs::standard(page, language);
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* sheet =
                new ShortcutLibraryEditorSheet(*store, std::move(environment), std::nullopt, false, language);
            layout->addWidget(sheet);
            QObject::connect(search, &SearchCoordinator::applicationsRefreshed, sheet,
                             &ShortcutLibraryEditorSheet::applicationsChanged);
            return page;
        });
}
