#pragma once

#include "Core/Builder/WorkflowBuilderDraft.h"
#include "Core/Builder/WorkflowBuilderFormatting.h"
#include "Core/Builder/WorkflowBuilderHistory.h"
#include "Core/Builder/WorkflowBuilderSessionSnapshot.h"
#include "Models/AppLanguage.h"
#include "Models/WorkflowDefinition.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

class WorkflowStore;
class WorkflowStoreError;
enum class BuilderText;

// The user's answer for a draft made from an older version of its command, the stored one having
// been changed since: store the draft over it, show the stored command (the draft goes), or keep
// the draft unsaved for now.
enum class NewerCommandChoice { replaceWithDraft, openStored, keepDraft };

// The life of the command shown in the builder: the draft and the stored original it came from,
// unsaved drafts of other commands, the quiet save 450 ms after the last edit, block undo and
// redo, and every list and canvas operation. Holds no widget, so all of it is tested directly;
// the builder's panes draw from it and call into it. Main thread only.
class WorkflowBuilderSession : public QObject {
    Q_OBJECT

public:
    static constexpr int autoSaveDelayMs = 450;

    struct Options {
        AppLanguage language = AppLanguage::japanese;
        // Whether the application at a path is a terminal (for the terminal-sending warning).
        std::function<bool(const QString&)> isTerminal;
        // Asked before a loud save stores a command that newly types into a terminal; the save goes
        // on once `save` is called (never when the user declined). The answer may come later.
        std::function<void(std::function<void()> save)> confirmTerminalSave;
        // The installed application's display name for a desktop-entry path, when it is known.
        std::function<std::optional<QString>(const QString& path)> applicationName;
        // Writes the editing state to the session file (absent: nothing is written).
        std::function<void(const WorkflowBuilderSessionSnapshot&)> preserveSession;
        // Asked before a draft restored from the session file is stored over its command changed
        // since (`name` is the stored command's); the save goes on with the choice given to `answer`,
        // at once or later. Absent: the draft is kept unsaved.
        std::function<void(const QString& name, std::function<void(NewerCommandChoice)> answer)>
            chooseOverNewerCommand;
        // Why a global shortcut (canonical text) cannot go to the command with that id: the launcher
        // or another command, website or application holds it. Absent: nothing holds it.
        std::function<std::optional<QString>(const QString& canonical, const QString& commandID)>
            globalShortcutHolder;
    };

    WorkflowBuilderSession(WorkflowStore& store, Options options, QObject* parent = nullptr);

    WorkflowStore& store() const { return m_store; }
    AppLanguage language() const { return m_options.language; }
    // What a step opening this application shows: its installed name, else its file name.
    QString applicationName(const QString& path) const;

    const std::optional<WorkflowBuilderDraft>& draft() const { return m_draft; }
    const std::optional<WorkflowDefinition>& original() const { return m_original; }
    const QHash<QString, WorkflowBuilderDraft>& cachedDrafts() const { return m_cachedDrafts; }
    const WorkflowBuilderHistory& history() const { return m_history; }
    std::optional<QUuid> selectedStepID() const { return m_selectedStepID; }
    bool triggerIsSelected() const { return m_triggerIsSelected; }
    const QString& statusMessage() const { return m_statusMessage; }
    // The status line is a word about what the user put in, not a done thing (see `showNotice`).
    bool statusIsNotice() const { return m_statusIsNotice; }
    const QString& errorMessage() const { return m_errorMessage; }
    bool isDirty() const;
    bool autoSavePending() const { return m_autoSave.isActive(); }
    // True while the shown draft types keys or text into a terminal; the canvas keeps its warning
    // up for as long as that holds.
    bool sendsInputToTerminal() const;
    // The command as the list shows it: with the shown or cached unsaved edits.
    WorkflowDefinition visibleDefinition(const WorkflowDefinition& workflow) const;
    QList<WorkflowDefinition> visibleWorkflows() const;
    std::optional<WorkflowDefinition> storedWorkflow(const QString& id) const;

    // Shows the first command (or a new one when there is none) unless one is shown already.
    void loadInitialWorkflow();
    // Starts from a restored session instead. Nothing is saved at once: a restored draft with
    // unsaved edits is saved quietly after the user's next change, but one made from an older
    // version of its command (changed since) is stored over it only once the user chooses so
    // (`chooseOverNewerCommand`).
    void restore(const WorkflowBuilderSessionRestore& restored);
    // Whether the kept or shown draft of that command was made from an older version of it.
    bool draftPredatesStored(const QString& id) const { return m_olderOriginals.contains(id); }
    // The status and error lines, for outcomes reached outside the session (file transfer).
    void showMessages(const QString& status, const QString& error) { setMessages(status, error); }
    // A word on the status line that reports neither a done thing nor a failure (a paste cut to a
    // field's limit, or refused by a full one), beside the error line as it is: drawn neutral.
    void showNotice(const QString& notice) { setMessages(notice, m_errorMessage, true); }
    // Shows the stored command with that id, keeping the current draft's unsaved edits.
    void selectWorkflow(const QString& id);
    // Replaces the shown draft by an edited one: the quiet save follows 450 ms after the last edit.
    void edit(const WorkflowBuilderDraft& draft);
    void setName(const QString& id, const QString& name);
    // The draft is stored now when it passes validation, else kept unsaved in memory.
    void cacheCurrentDraft();
    // True when stored now. A save that needs the user's word first returns false and goes on
    // once answered (true when the answer came at once and the command was stored).
    bool saveDraft(bool quietly);
    // Leaving the page: no save is left pending, a valid edited draft is stored.
    void close();

    // The inspector's edits: each writes the draft at once, clears the status and error lines and
    // records no undo step (a field undoes its own typing); the quiet save follows as for any edit.
    void editFields(const WorkflowBuilderDraft& draft);
    std::optional<WorkflowBuilderStepDraft> step(const QUuid& id) const;
    // Replaces the step with the same id in place; nothing when it is gone.
    void setStep(const WorkflowBuilderStepDraft& step);
    void changeStepKind(const QUuid& id, WorkflowStep::Kind kind);
    // A recorded global shortcut: empty removes it; a combination without ⌘, ⌥ or ⌃, or one that the
    // launcher or another owner holds, is refused with `globalShortcutRefused` and changes nothing.
    void setGlobalShortcut(const QString& recorded);
    // A library suggestion: a key step takes its keys; after an opening step a key step (behind
    // the suggested wait) is inserted and selected, within the step limit.
    void applySuggestion(const QString& shortcut, double minimumDelay, const QUuid& stepID);

    void undoStructuralChange();
    void redoStructuralChange();
    void selectStep(const QUuid& id);
    void selectTrigger();
    void insertStep(WorkflowStep::Kind kind, int position);
    void duplicateStep(const QUuid& id);
    void removeStep(const QUuid& id);
    void moveStepBy(const QUuid& id, int offset);
    void moveStepOnto(const QUuid& dragged, const QUuid& target);
    void moveStepToInsertionIndex(const QUuid& id, int position);
    void applyPickedResource(const std::optional<ResourcePickerTarget>& target, WorkflowStep::Kind kind,
                             const QString& value);
    void addRecommendedWaits();
    QList<WorkflowTimingWarning> timingWarnings() const;

    // The list's actions. Each true when a new command is shown.
    bool createNewWorkflow();
    bool duplicateCurrentWorkflow();
    void reloadWorkflows();
    void moveWorkflow(const QString& dragged, const QString& before);
    void deleteWorkflow(const QString& id);
    void deleteWorkflows(const QSet<QString>& ids);
    void restoreInitialCommands();

signals:
    // The draft changed (an edit, another command, undo); the canvas and list redraw.
    void draftChanged();
    void selectionChanged();
    void messagesChanged();
    // A command was created or copied and wants its name typed.
    void renameRequested(const QString& id);
    // The reason a recorded global shortcut was not taken, for an alert.
    void globalShortcutRefused(const QString& message);

private:
    void load(const WorkflowDefinition& workflow);
    void applyRestored(const WorkflowBuilderDraft& draft);
    void recordHistory();
    // Adds a step through `add` (which answers the new step's id) with an undo step, unless the
    // command is full, which `limitMessage` then says.
    void addStep(BuilderText limitMessage,
                 const std::function<std::optional<QUuid>(WorkflowBuilderDraft&)>& add);
    void persistCachedDraftWhenValid(const QString& id);
    // Puts a dirty draft into the cache and writes the session file.
    void preserveBuilderSession();
    void startAfresh();
    void scheduleAutoSave();
    // A status kept as it is stays the kind it was.
    void setMessages(const QString& status, const QString& error);
    void setMessages(const QString& status, const QString& error, bool statusIsNotice);
    void setSelection(std::optional<QUuid> step, bool trigger);
    // Edits the shown draft in place through `change`, then treats it as an edit.
    template <typename Change> void change(Change&& change);
    QString describe(const WorkflowStoreError& error) const;
    // For a draft made from an older version of its command: asks, once for each showing of it
    // unless `always`, and acts on the answer. True when the draft may be stored.
    // What the user already answered for the save in progress.
    struct SaveAnswers {
        std::optional<NewerCommandChoice> overNewer;
        bool terminalConfirmed = false;
    };
    bool saveDraft(bool quietly, const SaveAnswers& answers);
    // Puts a question of the save; its answer goes on with the same save while that draft is shown.
    bool saveOnceAnswered(bool quietly,
                          const std::function<void(std::function<void(const SaveAnswers&)>)>& ask);
    bool mayStoreOverNewer(NewerCommandChoice choice);
    // Why the draft cannot be saved when an address of it was left out of the session file for
    // its user or password (WorkflowBuilderStepDraft::addressWithheld); nothing otherwise.
    std::optional<QString> withheldAddressReason() const;
    // The version of its command a draft was made from: the older one it predates, the stored one
    // for the draft in view, the one recorded when a kept draft was left.
    std::optional<WorkflowDefinition> draftMadeFrom(const QString& id) const;
    // A draft was stored as `stored` over `before`.
    void noteStored(const std::optional<WorkflowDefinition>& before, const WorkflowDefinition& stored);
    // Whether an address of the draft in view, other than one stored as it is, may be a user and
    // password being typed (WorkflowValidator::mayOpenAddressWithCredentialsBeingTyped).
    bool holdsAddressMaybeBeingTypedWithCredentials() const;
    // Stores the command in view as it stood before this page first changed its addresses, unless it
    // was changed elsewhere since.
    void takeBackAddressesStoredWhileTyped();

    WorkflowStore& m_store;
    Options m_options;
    std::optional<WorkflowBuilderDraft> m_draft;
    std::optional<WorkflowDefinition> m_original;
    QHash<QString, WorkflowBuilderDraft> m_cachedDrafts;
    // Command id -> the older version its draft was made from, while that draft is not stored.
    QHash<QString, WorkflowDefinition> m_olderOriginals;
    // Command id -> the version of it a kept draft was made from, recorded when it was left.
    QHash<QString, WorkflowDefinition> m_cachedOriginals;
    // Command id -> that command as stored before this page first changed an address of it, and as
    // this page last stored it. Any save may have stored a password of digits as a port: the quiet
    // save, the user's own, leaving the command.
    struct TypedAddressBaseline {
        WorkflowDefinition before;
        WorkflowDefinition lastStored;
    };
    QHash<QString, TypedAddressBaseline> m_typedAddressBaselines;
    // The shown draft's question was answered "keep it" (or nobody could be asked).
    bool m_keptOverNewer = false;
    WorkflowBuilderHistory m_history{50};
    std::optional<QUuid> m_selectedStepID;
    bool m_triggerIsSelected = false;
    QString m_statusMessage;
    bool m_statusIsNotice = false;
    QString m_errorMessage;
    QTimer m_autoSave;
};
