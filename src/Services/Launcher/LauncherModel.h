#pragma once

#include "Core/Clock.h"
#include "Core/LauncherKindFilterState.h"
#include "Models/AppLanguage.h"
#include "Models/CalendarEditDraft.h"
#include "Models/FailureReason.h"
#include "Models/LauncherFileType.h"
#include "Models/LauncherFilterKind.h"
#include "Models/ReminderEditDraft.h"
#include "Models/RunningApplicationSnapshot.h"
#include "Models/SearchCandidate.h"
#include "Models/UsageRecord.h"
#include "Models/WorkflowStep.h"
#include "Services/Launcher/LauncherScheduleEdits.h"
#include "Services/Launcher/LauncherSearching.h"
#include "Services/Launcher/LauncherServiceComposition.h"
#include "Services/WorkflowStepError.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ActivityHistoryStore;
class LauncherCaptureActions;
class AppSettings;
class ClipboardStore;
class DraftStore;
class UsageActivityStore;
class UsageStore;
class WorkflowExecutor;
class WorkflowStore;
struct WorkflowDefinition;
struct WorkflowExecutionSummary;

// The one object behind the launcher panel: what was typed, the ranked rows and the rows shown
// after the filters, the highlighted row, the status line, and every store and service through
// which a chosen row acts. Main thread only; the views observe its properties.
class LauncherModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QList<SearchCandidate> results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(qsizetype selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(std::optional<QString> statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(std::optional<RecommendationDismissal> undoableDismissal READ undoableDismissal NOTIFY
                   undoableDismissalChanged)
    Q_PROPERTY(QList<RunningApplicationSnapshot> runningApplicationsSnapshot READ runningApplicationsSnapshot
                   NOTIFY runningApplicationsSnapshotChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(int presentationID READ presentationID NOTIFY presentationIDChanged)
    Q_PROPERTY(std::optional<ReminderEditDraft> pendingReminderEdit READ pendingReminderEdit NOTIFY
                   pendingReminderEditChanged)
    Q_PROPERTY(std::optional<CalendarEditDraft> pendingCalendarEdit READ pendingCalendarEdit NOTIFY
                   pendingCalendarEditChanged)
    Q_PROPERTY(std::optional<QString> selectedTag READ selectedTag NOTIFY selectedTagChanged)
    Q_PROPERTY(
        std::optional<LauncherFileType> selectedFileType READ selectedFileType NOTIFY selectedFileTypeChanged)
    Q_PROPERTY(QList<SearchCandidate> presentedResults READ presentedResults NOTIFY presentedResultsChanged)

public:
    // The stores and services the model works with; the references must outlive it.
    struct Services {
        AppSettings& settings;
        UsageStore& usageStore;
        WorkflowStore& workflowStore;
        ClipboardStore& clipboardStore;
        ActivityHistoryStore& activityHistoryStore;
        DraftStore& draftStore;
        UsageActivityStore* usageActivityStore = nullptr; // absent: no hourly activity is logged
        std::shared_ptr<LauncherSearching> search;
        // What a chosen row acts through; its side effects are required.
        LauncherServiceComposition serviceComposition;
        Clock clock = systemClock();
        // Runs the user's commands; absent: choosing a command says that it cannot run yet.
        std::shared_ptr<WorkflowExecutor> workflowExecutor;
        // Whether an application is a terminal, for the rules of shared commands; absent: only the
        // rules' own table of terminal names decides.
        std::function<bool(const QString& path)> isTerminalEntry;
    };

    explicit LauncherModel(Services services, QObject* parent = nullptr);
    ~LauncherModel() override;

    const QString& query() const { return m_query; }
    // Nothing typed but blanks: the list shows recent, pinned and recommended rows in sections.
    bool isInitialMode() const { return m_query.trimmed().isEmpty(); }
    // Recomputes the presented rows before it returns.
    void setQuery(const QString& query);
    // A keystroke in the search field: the new text, the reset of the status line and the
    // selection, and one search. The field already shows the text, so it is not told again.
    void queryEdited(const QString& text);
    const QList<SearchCandidate>& results() const { return m_results; }
    void setResults(const QList<SearchCandidate>& results);
    qsizetype selectedIndex() const { return m_selectedIndex; }
    const std::optional<QString>& statusMessage() const { return m_statusMessage; }
    // A word about the search field's own text (a paste cut to the field's limit, or one that
    // failed) in the status line, until the next keystroke. `fieldText` is the field's text it is
    // about: the change of the query to that text (a long paste reaches the query a turn later) is
    // the paste's own and keeps the word.
    void showFieldNotice(const QString& message, const QString& fieldText);
    const std::optional<RecommendationDismissal>& undoableDismissal() const { return m_undoableDismissal; }
    const QList<RunningApplicationSnapshot>& runningApplicationsSnapshot() const
    {
        return m_runningApplicationsSnapshot;
    }
    bool isWorking() const { return m_isWorking; }
    int presentationID() const { return m_presentationID; }
    // Whether rows are still on their way (the registered websites, read at start): the rows shown
    // meanwhile lack them, and the panel says so; they are searched again once in.
    bool rowsPending() const { return m_rowsPending; }
    const std::optional<ReminderEditDraft>& pendingReminderEdit() const { return m_pendingReminderEdit; }
    const std::optional<CalendarEditDraft>& pendingCalendarEdit() const { return m_pendingCalendarEdit; }
    // Why the previous save of the pending draft failed; absent for a fresh draft.
    const std::optional<QString>& pendingEditFailure() const { return m_pendingEditFailure; }
    const std::optional<QString>& selectedTag() const { return m_selectedTag; }
    const std::optional<LauncherFileType>& selectedFileType() const { return m_selectedFileType; }
    const QList<SearchCandidate>& presentedResults() const { return m_presentedResults; }

    LauncherSideEffecting& sideEffects() const { return *m_sideEffects; }
    const LauncherServiceComposition& serviceComposition() const { return m_composition; }
    LauncherKindFilterState kindFilterState() const;

    // Presentation and typing.
    void prepareForPresentation();
    void discardPendingEditors();
    void queryDidChange();
    void clearQuery();
    // Searches the current query again and renews the running applications.
    void refresh();
    // Writes a draft that is still waiting for the typing to pause (on hiding and on quitting).
    void flushDraft();
    // How long the typing must pause before the draft is written.
    static constexpr int draftSaveDelayMs = 400;
    void recomputePresentedResults();

    // The chip bar: one tag or one file type (choosing the chosen one again clears it), and the
    // kinds kept in the settings.
    void selectTag(const std::optional<QString>& tag);
    void selectFileType(const std::optional<LauncherFileType>& type);
    void toggleKindFilter(LauncherFilterKind kind);
    QStringList tagCatalog() const { return m_services.search->tagCatalog(); }
    // Starts the file search the typed text and the filters call for, dropping the previous one:
    // the newest files of a chosen type at once, a typed search once the typing pauses.
    void scheduleFileSearch();
    // How long the typing must pause before the files are searched.
    static constexpr int fileSearchDelayMs = 110;
    static constexpr int fileSearchLimit = 40;

    // Selection.
    void moveSelection(int step);
    void select(qsizetype index);
    void executeSelected();
    std::optional<QString> initialSectionTitle(qsizetype index) const;

    // Locations.
    static std::optional<QUrl> locationURL(const SearchCandidate& candidate);
    void reveal(const SearchCandidate& candidate);
    void revealSelected();
    void copyLocation(const SearchCandidate& candidate);

    // Choosing a row: records the use, then acts. `recordedQuery` absent: the current query.
    void execute(const SearchCandidate& candidate,
                 const std::optional<QString>& recordedQuery = std::nullopt);

    // A command bound to a global shortcut, run as if chosen here; its input is the clipboard's
    // text when a step asks for the typed text. The panel need not be shown.
    void runWorkflowFromGlobalShortcut(const WorkflowDefinition& command);
    // The same by the command's identifier, as a global shortcut stores it; false when no stored
    // command has it (deleted since the shortcut was made).
    bool runWorkflowFromGlobalShortcut(const QString& commandID);
    // A website or an application bound to a global shortcut: opened with no panel shown, so a
    // refusal is said in an alert.
    void openFromGlobalShortcut(const QUrl& url);
    // The editor sheets' saves. A save that fails puts the draft back, with the reason, so that the
    // editor reopens with the user's text.
    void saveReminderEdit(const ReminderEditDraft& draft);
    void saveCalendarEdit(const CalendarEditDraft& draft);

    // "「Tasks」へリマインダーを登録しました" / "Saved the reminder to “Tasks”", or the save's own notice.
    static QString successMessage(const QString& target, bool isReminder, AppLanguage language,
                                  const std::optional<FailureReason>& notice = std::nullopt);

    // Pins and recommendations of the empty-query list.
    // Applications and websites, and files or folders found by the file search ("file:").
    static bool isPinnable(const SearchCandidate& candidate);
    const QStringList& pinnedCandidateIDs() const;
    void togglePin(const SearchCandidate& candidate);
    void forgetRecommendation(const SearchCandidate& candidate);
    void undoLastDismissal();

    // Quitting and restarting running applications (the quit rows and the row menus).
    // The running application a row of an installed application stands for, if it runs.
    std::optional<RunningApplicationSnapshot> runningApplication(const SearchCandidate& candidate) const;
    void quitApplication(const RunningApplicationSnapshot& application);
    void restartRunningApplication(const SearchCandidate& candidate);
    // How long a quitting application is given before the list is renewed.
    static constexpr int quitRefreshDelayMs = 700;

    // The location of the browser chosen for web and AI searches, unchecked.
    std::optional<QUrl> preferredSearchBrowserURL() const;

    // The status line of a web or AI search whose address could not be made.
    static QString searchAddressFailureMessage(AppLanguage language);
    // The status lines of an item the desktop would not open, or no file manager would show.
    static QString openFailureMessage(AppLanguage language);
    static QString revealFailureMessage(AppLanguage language);

signals:
    void queryChanged();
    void resultsChanged();
    void selectedIndexChanged();
    void statusMessageChanged();
    void undoableDismissalChanged();
    void runningApplicationsSnapshotChanged();
    void isWorkingChanged();
    void presentationIDChanged();
    void rowsPendingChanged();
    void pendingReminderEditChanged();
    void pendingCalendarEditChanged();
    void selectedTagChanged();
    void selectedFileTypeChanged();
    void presentedResultsChanged();
    // The panel should hide (a row was acted on, Escape).
    void dismissRequested();
    // The panel should hide and the settings window show.
    void settingsRequested();
    // Another program is about to be brought to the front to take the keys (text handed to an
    // assistant): the panel must not take the keyboard back from it.
    void keyboardHandedOn();

private:
    void search(bool renewRunningApplications);
    void rowsArrived();
    void present(const QList<SearchCandidate>* emptyQueryList);
    void computeSectionTitles();
    void scheduleDraftSave();
    void saveDraft();
    void setSelectedIndex(qsizetype index);
    // A command run by its global shortcut, with its input (the clipboard's text, once it is here).
    void runGlobalShortcutWorkflow(const WorkflowDefinition& command, const QString& input);
    void setStatusMessage(const std::optional<QString>& message);
    void setUndoableDismissal(const std::optional<RecommendationDismissal>& dismissal);
    void hidePanel();
    // Opens (with `application` when it is given and there) and hides the panel. A refusal that
    // comes at once keeps the panel with the reason; a handler that says a moment later that no
    // program opens it, after the panel has gone, is told in an alert.
    void openOrReport(const QUrl& url);
    void openOrReport(const QUrl& url, const std::optional<QUrl>& application);
    // The above, for `open` asking the side effects with the answer's callback.
    void openThenReport(const QUrl& url, const std::function<void(std::function<void(bool)>)>& open);
    // What nothing opened is said with once the panel has gone: the status line and an alert.
    void reportOpenFailureAfterThePanel(const QUrl& url);
    // Shows the item in the file manager and hides once it is shown; when nothing can show it, the
    // panel stays with the reason.
    void revealAndReport(const QUrl& url);
    QString text(UiText key) const;

    void performOpenWeb(const QUrl& url);
    void performWebSearch(const std::optional<QUrl>& address, const QString& confirmationTitle,
                          const QString& text);
    void performCreateWorkflow(const WorkflowDefinition& workflow);
    void performClearClipboardHistory();
    void runWorkflow(const WorkflowDefinition& candidateCopy, const QString& input,
                     const std::optional<QUuid>& historyID);
    // The run once a shared command is approved: the question about a secret input first, if any.
    void runApprovedWorkflow(const WorkflowDefinition& command, const QString& input,
                             const std::optional<QUuid>& historyID);
    // The run once nothing is left to ask.
    void startWorkflow(const WorkflowDefinition& command, const QString& input,
                       const std::optional<QUuid>& historyID);
    void setWorking(bool working);
    LauncherScheduleEdits::Report scheduleReport();
    // False, with the reason in the status line, when an edited reminder or event cannot be saved now.
    bool readyToSaveScheduleEdit(const QString& urlString);
    // Saves an edited reminder or event once a secret-looking title is confirmed; a declined one
    // reopens its editor.
    void saveScheduleEditOnceAsked(const QString& title, const QString& urlString,
                                   std::function<void()> reopen, std::function<void()> save);
    // Whether a text may leave the program: answered at once when it holds nothing that looks like a
    // secret (SensitiveTextPolicy), else once the user has answered the question asked for the relay
    // to another application.
    void askIfSecret(const QString& text, std::function<void(bool confirmed)> answered);
    // Saves the text as a note or to Notion once the user has confirmed it.
    void askThenCapture(const QString& text, bool toNotion);
    void captureText(const QString& text, bool toNotion);
    void relayToApplication(const ApplicationRelayRequest& request);
    // The relay once the user has said whether to send.
    void relayDecided(const ApplicationRelayRequest& request, bool secret, bool submit);
    void installBuiltInSteps();
    void performBuiltInStep(WorkflowStep::Kind kind, const QString& text,
                            const std::function<void(std::optional<WorkflowStepError>)>& done);

    // What a file search was started with; a later answer counts only while these still hold.
    struct FileSearchRequest {
        QString query;
        std::optional<LauncherFileType> fileType;
        bool includesFiles = false;
        bool includesFolders = false;
        QStringList scopes;
        QStringList excludedPaths;
        QStringList excludedExtensions;
    };
    void startTypedFileSearch();
    bool isCurrent(const FileSearchRequest& request, quint64 generation) const;
    void mergeFileResults(const QList<QUrl>& urls, const QString& query);

    Services m_services;
    LauncherServiceComposition m_composition;
    std::shared_ptr<LauncherSideEffecting> m_sideEffects;
    std::unique_ptr<LauncherCaptureActions> m_captures;     // absent without the notes and Notion services
    std::unique_ptr<LauncherScheduleEdits> m_scheduleEdits; // absent without the scheduling service

    QString m_query;
    QList<SearchCandidate> m_results;
    qsizetype m_selectedIndex = 0;
    std::optional<QString> m_statusMessage;
    // The field notice shown, and the field's text it is about.
    struct FieldNotice {
        QString message;
        QString fieldText;
    };
    std::optional<FieldNotice> m_fieldNotice;
    std::optional<RecommendationDismissal> m_undoableDismissal;
    QList<RunningApplicationSnapshot> m_runningApplicationsSnapshot;
    bool m_isWorking = false;
    int m_presentationID = 0;
    bool m_rowsPending = false;
    std::optional<ReminderEditDraft> m_pendingReminderEdit;
    std::optional<CalendarEditDraft> m_pendingCalendarEdit;
    std::optional<QString> m_pendingEditFailure;
    // Saves and captures may overlap; the model is working while any of them runs.
    int m_workInFlight = 0;
    std::optional<QString> m_selectedTag;
    std::optional<LauncherFileType> m_selectedFileType;
    QList<SearchCandidate> m_presentedResults;
    // The section title above each presented row of the empty-query list, worked out with the list.
    QList<std::optional<QString>> m_sectionTitles;
    QTimer m_draftTimer;
    QTimer m_fileSearchTimer;
    std::optional<FileSearchRequest> m_waitingFileSearch;
    // Raised by every schedule: an answer of an earlier one is stale.
    quint64 m_fileSearchGeneration = 0;
};
