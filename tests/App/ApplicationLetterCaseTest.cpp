/*
 * Runs one table of checks twice, once per spelling of the extension. Each row pairs a description
 * with a callable that feeds an entry's path to one consumer and reports whether the application
 * branch was reached. The verdict comes from a stub callback, a recording fake or the save result.
 * Flags are local to a callable, so a launch seen in one row can't make a later one pass, while
 * the three stores serve both passes.
 */
#include "App/GlobalShortcutController.h"

#include "Services/ApplicationAliasStore.h"
#include "Services/Launcher/PersonalLauncherSideEffects.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowInputEnvironment.h"
#include "Services/WorkflowStore.h"
#include "Support/FakeAppEnvironment.h"
#include "Support/FakeInstalledApplications.h"
#include "Support/TemporaryHome.h"
#include "Views/Launcher/CandidateIconProvider.h"

#include <gtest/gtest.h>

#include <QDir>

#include <functional>

namespace {

// Every place that decides whether a location is an application answers alike for an entry whose
// extension is written in capitals ("Editor.DESKTOP") and for one written in small letters.
class ApplicationLetterCaseTest : public TemporaryHomeTest {
protected:
    QString desktopEntry(const QString& fileName)
    {
        // The content is the same for both entries, so only the file name can make their results
        // differ.
        return m_home.writeFile(".local/share/applications/" + fileName,
                                "[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
    }

    FakeAppEnvironment m_fakes;
};

TEST_F(ApplicationLetterCaseTest, EveryPlaceTakesTheExtensionInAnyLetterCase)
{
    WorkflowStore workflows(m_home.dataFolder());
    WebsiteStore websites(QDir(m_home.dataFolder()).filePath("websites.json"));
    ApplicationAliasStore aliases(m_home.dataFolder());

    // Each place, given an installed entry's path: whether it took it as an application.
    const std::pair<const char*, std::function<bool(const QString&)>> places[] = {
        {"a global shortcut starts it",
         [&](const QString& path) {
             bool launched = false;
             GlobalShortcutController::Actions actions;
             actions.launchApplication = [&launched](const QString&) { launched = true; };
             // The flag is read as soon as perform returns, so this row needs the launch callback
             // to run synchronously.
             GlobalShortcutController(*m_fakes.hotKeys, workflows, websites, aliases, actions)
                 .perform({GlobalShortcutAssignment::Application{path}, "Editor", {}});
             return launched;
         }},
        {"the launcher starts it rather than opening it as a document",
         [&](const QString& path) {
             bool launched = false;
             FakeAppEnvironment& f = m_fakes;
             PersonalLauncherSideEffects effects(
                 {*f.desktop, *f.clipboard, *f.defaults, *f.running, *f.alertPresenter,
                  TextInsertionService(*f.clipboard, *f.trust, *f.running, *f.keys),
                  [&launched](const QString&, const QList<QUrl>&) {
                      launched = true;
                      return true;
                  },
                  1});
             // The completion callback is ignored: only the launch callback sets the flag, so a
             // path opened as a document leaves it false and fails the row.
             effects.open(QUrl::fromLocalFile(path), [](bool) {});
             return launched;
         }},
        {"a running command starts it",
         [&](const QString& path) {
             FakeInstalledApplications applications;
             // The first three dependencies are null, so this row holds only while opening a local
             // file needs none of them.
             WorkflowInputEnvironment::live({nullptr, nullptr, nullptr, &applications, m_fakes.desktop.get()})
                 .open(QUrl::fromLocalFile(path));
             return !applications.launched.isEmpty();
         }},
        {"its icon is the entry's own",
         [&](const QString& path) {
             bool asked = false;
             CandidateIconProvider([&asked](const QString&) {
                 asked = true;
                 // The empty answer is enough, since the row checks that the lookup was asked, not
                 // which icon results.
                 return QString();
             }).icon(QUrl::fromLocalFile(path));
             return asked;
         }},
        {"its aliases and shortcut are saved",
         [&](const QString& path) {
             const QString id = QFileInfo(path).fileName();
             // A result that tests true means failure, hence the negation. The second pass saves
             // the same alias "ed" under another id, "Editor.DESKTOP", in the same store.
             return !aliases.save(IndexedApplication("Editor", id, QUrl::fromLocalFile(path)), {"ed"},
                                  QString(), std::nullopt);
         }},
    };
    for (const QString& fileName : {QStringLiteral("editor.desktop"), QStringLiteral("Editor.DESKTOP")}) {
        const QString path = desktopEntry(fileName);
        for (const auto& [place, takes] : places) {
            // EXPECT rather than ASSERT lets the remaining places run after a failure, and the
            // message names the place and file.
            EXPECT_TRUE(takes(path)) << place << ", " << fileName.toStdString();
        }
    }
}

} // namespace
