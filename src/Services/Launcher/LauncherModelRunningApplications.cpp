#include "Core/RunningApplicationQuitPolicy.h"
#include "Models/AppSettings.h"
#include "Models/BundleInfo.h"
#include "Models/LauncherActionText.h"
#include "Services/Launcher/LauncherModel.h"
#include "Services/Launcher/LauncherSideEffecting.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

// Quitting and restarting the running applications listed by the quit rows and the row menus.
// Neither records a use. The side effects check, before anything is sent, that the process is
// still the program that was listed.

std::optional<RunningApplicationSnapshot>
LauncherModel::runningApplication(const SearchCandidate& candidate) const
{
    if (candidate.kind != CandidateKind::application) {
        return std::nullopt;
    }
    const auto* open = std::get_if<CandidateActions::OpenApplication>(&candidate.action);
    if (!open || open->url.isEmpty()) {
        return std::nullopt;
    }
    const QString location = RunningApplicationQuitPolicy::normalizedPath(open->url);
    const QString own = BundleInfo::bundleIdentifier();
    // Our own row is told by the process id: the desktop file id a Linux listing carries is the
    // entry's file name, never the bundle identifier.
    const qint64 ownProcessId = QCoreApplication::applicationPid();
    for (const RunningApplicationSnapshot& snapshot : m_runningApplicationsSnapshot) {
        if (!snapshot.bundleURL ||
            RunningApplicationQuitPolicy::normalizedPath(*snapshot.bundleURL) != location) {
            continue;
        }
        if (snapshot.processID == ownProcessId) {
            continue;
        }
        if (snapshot.bundleIdentifier && (*snapshot.bundleIdentifier == own ||
                                          RunningApplicationQuitPolicy::excludedBundleIdentifiers().contains(
                                              *snapshot.bundleIdentifier))) {
            continue;
        }
        return snapshot;
    }
    return std::nullopt;
}

void LauncherModel::quitApplication(const RunningApplicationSnapshot& application)
{
    const AppLanguage language = m_services.settings.appLanguage();
    if (!m_sideEffects->requestQuit(application)) {
        setStatusMessage(
            LauncherActionTexts::text(LauncherActionText::quitFailed, language, {application.name}));
        return;
    }
    setStatusMessage(
        LauncherActionTexts::text(LauncherActionText::quitRequested, language, {application.name}));
    // The application needs a moment to close its windows; a newer query refreshes on its own.
    const QString query = m_query;
    QPointer<LauncherModel> self(this);
    QTimer::singleShot(quitRefreshDelayMs, this, [self, query] {
        if (!self || self->m_query != query) {
            return;
        }
        self->refresh();
        self->setSelectedIndex(
            std::min(self->m_selectedIndex, std::max<qsizetype>(self->m_presentedResults.size() - 1, 0)));
    });
}

void LauncherModel::restartRunningApplication(const SearchCandidate& candidate)
{
    const std::optional<RunningApplicationSnapshot> application = runningApplication(candidate);
    if (!application || !application->bundleURL) {
        return;
    }
    const AppLanguage language = m_services.settings.appLanguage();
    const QString name = application->name;
    setStatusMessage(LauncherActionTexts::text(LauncherActionText::restarting, language, {name}));
    QPointer<LauncherModel> self(this);
    m_sideEffects->restartApplication(*application, [self, language, name](bool restarted) {
        if (!self) {
            return;
        }
        self->setStatusMessage(LauncherActionTexts::text(
            restarted ? LauncherActionText::restarted : LauncherActionText::restartFailed, language, {name}));
        self->refresh();
    });
}
