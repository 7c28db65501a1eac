#include "Views/Builder/WorkflowBuilderSession.h"

#include "Core/Builder/BuilderText.h"
#include "Core/GlobalShortcutPolicy.h"
#include "Core/Identifiers.h"
#include "Core/SharedCommandPolicy.h"
#include "Core/WebAddressRule.h"
#include "Core/Workflow/WorkflowShortcutRecorder.h"
#include "Core/Workflow/WorkflowTimingAdvisor.h"
#include "Core/Workflow/WorkflowValidator.h"
#include "Services/WorkflowStore.h"
#include "Views/Settings/SiteSettingsText.h"

#include <QPointer>

WorkflowBuilderSession::WorkflowBuilderSession(WorkflowStore& store, Options options, QObject* parent)
    : QObject(parent), m_store(store), m_options(std::move(options))
{
    m_autoSave.setSingleShot(true);
    m_autoSave.setInterval(autoSaveDelayMs);
    connect(&m_autoSave, &QTimer::timeout, this, [this] { saveDraft(true); });
}

QString WorkflowBuilderSession::applicationName(const QString& path) const
{
    if (m_options.applicationName) {
        if (const std::optional<QString> name = m_options.applicationName(path)) {
            return *name;
        }
    }
    return WorkflowBuilderFormatting::applicationName(path);
}

bool WorkflowBuilderSession::isDirty() const
{
    // Compared with the stored record itself: a command stored disabled, in an older form,
    // untrimmed or with import markers differs from what its draft saves, and is saved.
    return m_draft && (!m_original || m_draft->definition() != *m_original);
}

bool WorkflowBuilderSession::sendsInputToTerminal() const
{
    return m_draft && SharedCommandPolicy::sendsInputToTerminal(m_draft->definition(), m_options.isTerminal);
}

WorkflowDefinition WorkflowBuilderSession::visibleDefinition(const WorkflowDefinition& workflow) const
{
    if (m_draft && m_draft->id == workflow.id) {
        return m_draft->definition();
    }
    const auto cached = m_cachedDrafts.constFind(workflow.id);
    return cached != m_cachedDrafts.constEnd() ? cached->definition() : workflow;
}

QList<WorkflowDefinition> WorkflowBuilderSession::visibleWorkflows() const
{
    QList<WorkflowDefinition> result;
    for (const WorkflowDefinition& workflow : m_store.workflows()) {
        result.append(visibleDefinition(workflow));
    }
    return result;
}

std::optional<WorkflowDefinition> WorkflowBuilderSession::storedWorkflow(const QString& id) const
{
    for (const WorkflowDefinition& workflow : m_store.workflows()) {
        if (workflow.id == id) {
            return workflow;
        }
    }
    return std::nullopt;
}

void WorkflowBuilderSession::loadInitialWorkflow()
{
    if (m_draft) {
        return;
    }
    if (!m_store.workflows().isEmpty()) {
        load(m_store.workflows().first());
    } else {
        createNewWorkflow();
    }
}

void WorkflowBuilderSession::restore(const WorkflowBuilderSessionRestore& restored)
{
    m_autoSave.stop();
    m_cachedDrafts = restored.cachedDrafts;
    m_cachedOriginals = restored.cachedOriginals;
    m_original = restored.original;
    m_draft = restored.draft;
    // Every kept draft whose command was changed since it was made waits for the user's word.
    m_olderOriginals = restored.olderCachedOriginals;
    if (m_draft && restored.olderOriginal) {
        m_olderOriginals.insert(m_draft->id, *restored.olderOriginal);
    }
    if (m_draft) {
        // The cache may hold a newer unsaved draft of the same command; it wins, as on any load.
        m_draft = m_cachedDrafts.value(m_draft->id, *m_draft);
    }
    // Opening the page stores nothing: an unsaved draft brought back waits for the user's next
    // change (or for leaving the page), as it was left.
    startAfresh();
}

// A newly shown draft starts with no undo history, no selection and no messages.
void WorkflowBuilderSession::startAfresh()
{
    m_history.clear();
    m_selectedStepID.reset();
    m_triggerIsSelected = false;
    m_statusMessage.clear();
    m_statusIsNotice = false;
    m_keptOverNewer = false;
    // A draft whose address the session file left out says so from the start, as it did before.
    m_errorMessage = withheldAddressReason().value_or(QString());
    emit draftChanged();
    emit selectionChanged();
    emit messagesChanged();
}

void WorkflowBuilderSession::preserveBuilderSession()
{
    if (!m_options.preserveSession) {
        return;
    }
    if (isDirty()) {
        m_cachedDrafts.insert(m_draft->id, *m_draft);
    } else if (m_draft) {
        m_cachedDrafts.remove(m_draft->id);
    }
    // A draft made from an older version of its command is written with that version, so that the
    // next start still knows the stored command was changed since.
    std::optional<WorkflowDefinition> original = m_original;
    if (m_draft && m_olderOriginals.contains(m_draft->id)) {
        original = m_olderOriginals.value(m_draft->id);
    }
    // So is every kept draft, the one in view or not.
    QHash<QString, WorkflowDefinition> cachedOriginals;
    for (auto it = m_cachedDrafts.constBegin(); it != m_cachedDrafts.constEnd(); ++it) {
        if (const std::optional<WorkflowDefinition> madeFrom = draftMadeFrom(it.key())) {
            cachedOriginals.insert(it.key(), *madeFrom);
        }
    }
    m_options.preserveSession({m_draft, original, m_cachedDrafts, cachedOriginals});
}

std::optional<WorkflowDefinition> WorkflowBuilderSession::draftMadeFrom(const QString& id) const
{
    if (const auto older = m_olderOriginals.constFind(id); older != m_olderOriginals.constEnd()) {
        return *older;
    }
    if (m_draft && m_draft->id == id) {
        return m_original && m_original->id == id ? m_original : std::nullopt;
    }
    if (const auto kept = m_cachedOriginals.constFind(id); kept != m_cachedOriginals.constEnd()) {
        return *kept;
    }
    return storedWorkflow(id);
}

void WorkflowBuilderSession::load(const WorkflowDefinition& workflow)
{
    m_autoSave.stop();
    if (m_draft && m_original && m_original->id == m_draft->id) {
        // Should the draft in view be kept, it was made from this version of its command.
        m_cachedOriginals.insert(m_draft->id, *m_original);
    }
    const auto cached = m_cachedDrafts.constFind(workflow.id);
    const bool fromCache = cached != m_cachedDrafts.constEnd();
    m_draft = cached != m_cachedDrafts.constEnd() ? *cached : WorkflowBuilderDraft(workflow);
    m_original = workflow;
    startAfresh();
    // Loading writes nothing itself; like any change of the draft it schedules the quiet save,
    // which happens when the draft differs from the stored command: a cached draft still unsaved,
    // or a command whose record the draft changes (stored disabled, say).
    if (fromCache || isDirty()) {
        scheduleAutoSave();
    }
}

void WorkflowBuilderSession::selectWorkflow(const QString& id)
{
    if (m_draft && m_draft->id == id) {
        return;
    }
    // The original is always the stored command, never the list's edited picture of it.
    const std::optional<WorkflowDefinition> stored = storedWorkflow(id);
    if (!stored) {
        return;
    }
    const std::optional<QString> previous = m_draft ? std::optional<QString>(m_draft->id) : std::nullopt;
    if (isDirty() && holdsAddressMaybeBeingTypedWithCredentials()) {
        takeBackAddressesStoredWhileTyped();
    }
    if (isDirty()) {
        m_cachedDrafts.insert(m_draft->id, *m_draft);
    } else if (m_draft) {
        m_cachedDrafts.remove(m_draft->id);
    }
    load(*stored);
    if (previous) {
        persistCachedDraftWhenValid(*previous);
    }
}

void WorkflowBuilderSession::edit(const WorkflowBuilderDraft& draft)
{
    m_draft = draft;
    if (m_selectedStepID && m_draft->indexOf(*m_selectedStepID) < 0) {
        m_selectedStepID.reset();
        emit selectionChanged();
    }
    emit draftChanged();
    scheduleAutoSave();
}

template <typename Change> void WorkflowBuilderSession::change(Change&& apply)
{
    if (!m_draft) {
        return;
    }
    WorkflowBuilderDraft changed = *m_draft;
    apply(changed);
    edit(changed);
}

void WorkflowBuilderSession::setName(const QString& id, const QString& name)
{
    if (!m_draft || m_draft->id != id) {
        selectWorkflow(id);
    }
    if (m_draft && m_draft->id == id && m_draft->name != name) {
        change([&](WorkflowBuilderDraft& draft) { draft.name = name; });
    }
    setMessages({}, {});
}

void WorkflowBuilderSession::scheduleAutoSave()
{
    m_autoSave.stop();
    if (isDirty()) {
        m_autoSave.start();
        return;
    }
    // Typed back to the stored command: an unsaved draft kept from an earlier failed save is no
    // longer what the user wants, and neither is its error.
    if (m_draft) {
        m_olderOriginals.remove(m_draft->id);
    }
    if (m_draft && m_cachedDrafts.remove(m_draft->id) > 0) {
        setMessages(m_statusMessage, {});
        preserveBuilderSession();
    }
}

void WorkflowBuilderSession::cacheCurrentDraft()
{
    if (!isDirty()) {
        return;
    }
    if (holdsAddressMaybeBeingTypedWithCredentials()) {
        takeBackAddressesStoredWhileTyped();
    }
    m_cachedDrafts.insert(m_draft->id, *m_draft);
    persistCachedDraftWhenValid(m_draft->id);
}

void WorkflowBuilderSession::persistCachedDraftWhenValid(const QString& id)
{
    const auto cached = m_cachedDrafts.constFind(id);
    if (cached == m_cachedDrafts.constEnd() || m_olderOriginals.contains(id)) {
        // A draft made from an older version of its command waits for the user's word.
        preserveBuilderSession();
        return;
    }
    const WorkflowDefinition definition = cached->definition();
    const std::optional<WorkflowDefinition> before = storedWorkflow(id);
    if (!m_store.add(definition)) {
        m_cachedDrafts.remove(id);
        noteStored(before, definition);
    }
    if (!m_errorMessage.isEmpty()) {
        m_errorMessage.clear();
        emit messagesChanged();
    }
    preserveBuilderSession();
}

bool WorkflowBuilderSession::saveDraft(bool quietly)
{
    return saveDraft(quietly, SaveAnswers{});
}

bool WorkflowBuilderSession::saveOnceAnswered(
    bool quietly, const std::function<void(std::function<void(const SaveAnswers&)>)>& ask)
{
    const QString id = m_draft->id;
    // Filled when the answer comes while the question is being put (a caller that answers at once).
    auto saved = std::make_shared<std::optional<bool>>();
    ask([guard = QPointer<WorkflowBuilderSession>(this), id, quietly, saved](const SaveAnswers& answers) {
        if (!guard) {
            return;
        }
        // The answer is for the draft it was asked about, not for whatever is shown by now.
        if (!guard->m_draft || guard->m_draft->id != id) {
            return;
        }
        *saved = guard->saveDraft(quietly, answers);
    });
    return saved->value_or(false);
}

bool WorkflowBuilderSession::saveDraft(bool quietly, const SaveAnswers& answers)
{
    if (!m_draft) {
        return false;
    }
    if (m_olderOriginals.contains(m_draft->id)) {
        const std::optional<WorkflowDefinition> stored = storedWorkflow(m_draft->id);
        if (stored && !answers.overNewer && m_options.chooseOverNewerCommand &&
            (!quietly || !m_keptOverNewer)) {
            QString name = stored->name.trimmed();
            if (name.isEmpty()) {
                name = builderText(BuilderText::untitled, m_options.language);
            }
            return saveOnceAnswered(quietly, [this, name, answers](auto goOn) {
                m_options.chooseOverNewerCommand(name, [answers, goOn](NewerCommandChoice choice) {
                    SaveAnswers given = answers;
                    given.overNewer = choice;
                    goOn(given);
                });
            });
        }
        if (!mayStoreOverNewer(answers.overNewer.value_or(NewerCommandChoice::keepDraft))) {
            return false;
        }
    }
    const WorkflowDefinition candidate = m_draft->definition();
    if (!quietly && SharedCommandPolicy::sendsInputToTerminal(candidate, m_options.isTerminal)) {
        const std::optional<WorkflowDefinition> stored = storedWorkflow(candidate.id);
        const bool storedSends =
            stored && SharedCommandPolicy::sendsInputToTerminal(*stored, m_options.isTerminal);
        if (!storedSends && !answers.terminalConfirmed) {
            if (!m_options.confirmTerminalSave) {
                return false;
            }
            return saveOnceAnswered(quietly, [this, answers](auto goOn) {
                m_options.confirmTerminalSave([answers, goOn] {
                    SaveAnswers given = answers;
                    given.terminalConfirmed = true;
                    goOn(given);
                });
            });
        }
    }
    if (holdsAddressMaybeBeingTypedWithCredentials()) {
        takeBackAddressesStoredWhileTyped();
        if (quietly &&
            std::none_of(candidate.steps.cbegin(), candidate.steps.cend(), [](const WorkflowStep& step) {
                return WorkflowValidator::mayOpenAddressWithCredentials(step);
            })) {
            // "https://alice:4821" may be a host and its port, or a password of digits whose
            // "@host" comes next: the quiet save waits. The user's own save, leaving the command
            // or closing the page stores it as it is.
            preserveBuilderSession();
            return false;
        }
    }
    if (const std::optional<WorkflowStoreError> error = m_store.add(candidate)) {
        QString reason = describe(*error);
        if (const std::optional<QString> withheld = withheldAddressReason()) {
            // Blank only because the session file kept no credentials: the reason is theirs.
            reason = *withheld;
        } else if (WorkflowBuilderSessionSnapshot::withoutAddressCredentials(
                       *m_draft, draftMadeFrom(m_draft->id)) != *m_draft) {
            // The session file keeps the draft with that address blank: said where the refusal is read.
            reason += QLatin1Char(' ') + builderText(BuilderText::addressNotKept, m_options.language);
        }
        if (quietly) {
            // Never lost: the draft waits here until it is valid or its command is deleted. The
            // reason shows on the error line, so an edit that cannot be stored is never silent.
            m_cachedDrafts.insert(candidate.id, *m_draft);
            setMessages({}, reason);
            preserveBuilderSession();
        } else {
            setMessages({}, reason);
        }
        return false;
    }
    noteStored(m_original, candidate);
    m_cachedDrafts.remove(candidate.id);
    setMessages(quietly ? m_statusMessage : builderText(BuilderText::saved, m_options.language), {});
    preserveBuilderSession();
    return true;
}

void WorkflowBuilderSession::close()
{
    m_autoSave.stop();
    if (isDirty()) {
        cacheCurrentDraft();
    } else {
        preserveBuilderSession();
    }
}

bool WorkflowBuilderSession::mayStoreOverNewer(NewerCommandChoice choice)
{
    const QString id = m_draft->id;
    const std::optional<WorkflowDefinition> stored = storedWorkflow(id);
    if (!stored) {
        // Nothing newer is left to lose.
        m_olderOriginals.remove(id);
        return true;
    }
    QString name = stored->name.trimmed();
    if (name.isEmpty()) {
        name = builderText(BuilderText::untitled, m_options.language);
    }
    switch (choice) {
    case NewerCommandChoice::replaceWithDraft:
        m_olderOriginals.remove(id);
        return true;
    case NewerCommandChoice::openStored:
        m_olderOriginals.remove(id);
        m_cachedDrafts.remove(id);
        load(*stored);
        preserveBuilderSession();
        return false;
    case NewerCommandChoice::keepDraft:
        break;
    }
    // Kept as an unsaved draft, in the session file too; the quiet save asks no more this time.
    m_keptOverNewer = true;
    m_cachedDrafts.insert(id, *m_draft);
    setMessages({}, builderText(BuilderText::draftKeptOverNewer, m_options.language, {name}));
    preserveBuilderSession();
    return false;
}

namespace {

QStringList builderSessionAddressesOf(const WorkflowDefinition& definition)
{
    QStringList addresses;
    for (const WorkflowStep& step : definition.steps) {
        if (step.kind == WorkflowStep::Kind::openURL) {
            addresses.append(step.value);
        }
    }
    return addresses;
}

// Whether two versions of a command differ in nothing the builder edits.
bool builderSessionSameEdits(const WorkflowDefinition& a, const WorkflowDefinition& b)
{
    return WorkflowBuilderDraft(a).definition() == WorkflowBuilderDraft(b).definition();
}

} // namespace

void WorkflowBuilderSession::noteStored(const std::optional<WorkflowDefinition>& before,
                                        const WorkflowDefinition& stored)
{
    const auto kept = m_typedAddressBaselines.find(stored.id);
    if (kept != m_typedAddressBaselines.end() && before &&
        builderSessionSameEdits(*before, kept->lastStored)) {
        kept->lastStored = stored;
    } else {
        // A version stored elsewhere in between is where this page's changes start anew.
        m_typedAddressBaselines.remove(stored.id);
        if (before && before->id == stored.id &&
            builderSessionAddressesOf(stored) != builderSessionAddressesOf(*before)) {
            m_typedAddressBaselines.insert(stored.id, {*before, stored});
        }
    }
    if (m_draft && m_draft->id == stored.id) {
        m_original = stored;
    }
}

bool WorkflowBuilderSession::holdsAddressMaybeBeingTypedWithCredentials() const
{
    if (!m_draft) {
        return false;
    }
    return std::any_of(
        m_draft->steps.cbegin(), m_draft->steps.cend(), [this](const WorkflowBuilderStepDraft& draft) {
            const WorkflowStep step{draft.kind, draft.value};
            // An address stored as it is was the user's own, and is no longer being typed.
            return WorkflowValidator::mayOpenAddressWithCredentialsBeingTyped(step) &&
                   !(m_original && m_original->id == m_draft->id && m_original->steps.contains(step));
        });
}

void WorkflowBuilderSession::takeBackAddressesStoredWhileTyped()
{
    const QString id = m_draft->id;
    const auto kept = m_typedAddressBaselines.find(id);
    if (kept == m_typedAddressBaselines.end()) {
        return;
    }
    const std::optional<WorkflowDefinition> stored = storedWorkflow(id);
    if (!stored || !builderSessionSameEdits(*stored, kept->lastStored)) {
        // Changed elsewhere since this page stored it: not this page's to take back.
        m_typedAddressBaselines.erase(kept);
        return;
    }
    if (builderSessionAddressesOf(*stored) == builderSessionAddressesOf(kept->before)) {
        return;
    }
    // What this page stored while the address was typed ("https://alice.example:4821", a host
    // and port until its "@" came) may be a user and part of a password: the command goes back to
    // how it stood before. The draft keeps every edit.
    const WorkflowDefinition before = kept->before;
    if (!m_store.add(before)) {
        if (m_original && m_original->id == id) {
            m_original = before;
        }
        // The session file's copy of the stored command goes back too.
        preserveBuilderSession();
    }
}

std::optional<QString> WorkflowBuilderSession::withheldAddressReason() const
{
    if (!m_draft ||
        std::none_of(m_draft->steps.cbegin(), m_draft->steps.cend(),
                     [](const WorkflowBuilderStepDraft& step) { return step.showsWithheldAddress(); })) {
        return std::nullopt;
    }
    // The words of the refusal that left the address out, as the store gives them.
    return WebAddressRule::credentialsRefusal(m_draft->name.trimmed(), m_options.language) +
           QLatin1Char(' ') + builderText(BuilderText::addressNotKept, m_options.language);
}

QString WorkflowBuilderSession::describe(const WorkflowStoreError& error) const
{
    return error.errorDescription(m_options.language);
}

void WorkflowBuilderSession::setMessages(const QString& status, const QString& error)
{
    setMessages(status, error, m_statusIsNotice && status == m_statusMessage);
}

void WorkflowBuilderSession::setMessages(const QString& status, const QString& error, bool statusIsNotice)
{
    if (status == m_statusMessage && error == m_errorMessage && statusIsNotice == m_statusIsNotice) {
        return;
    }
    m_statusMessage = status;
    m_statusIsNotice = statusIsNotice && !status.isEmpty();
    m_errorMessage = error;
    emit messagesChanged();
}

void WorkflowBuilderSession::setSelection(std::optional<QUuid> step, bool trigger)
{
    m_selectedStepID = step;
    m_triggerIsSelected = trigger;
    emit selectionChanged();
}

void WorkflowBuilderSession::recordHistory()
{
    if (m_draft) {
        m_history.record(*m_draft);
    }
}

void WorkflowBuilderSession::applyRestored(const WorkflowBuilderDraft& draft)
{
    const std::optional<QUuid> keep =
        m_selectedStepID && draft.indexOf(*m_selectedStepID) >= 0 ? m_selectedStepID : std::nullopt;
    edit(draft);
    setSelection(keep, false);
    setMessages({}, {});
}

void WorkflowBuilderSession::undoStructuralChange()
{
    if (!m_draft) {
        return;
    }
    if (const auto restored = m_history.undo(*m_draft)) {
        applyRestored(*restored);
    }
}

void WorkflowBuilderSession::redoStructuralChange()
{
    if (!m_draft) {
        return;
    }
    if (const auto restored = m_history.redo(*m_draft)) {
        applyRestored(*restored);
    }
}

void WorkflowBuilderSession::editFields(const WorkflowBuilderDraft& draft)
{
    if (!m_draft) {
        return;
    }
    if (*m_draft != draft) {
        edit(draft);
    }
    setMessages({}, {});
}

std::optional<WorkflowBuilderStepDraft> WorkflowBuilderSession::step(const QUuid& id) const
{
    const int index = m_draft ? m_draft->indexOf(id) : -1;
    return index >= 0 ? std::optional(m_draft->steps[index]) : std::nullopt;
}

void WorkflowBuilderSession::setStep(const WorkflowBuilderStepDraft& step)
{
    if (!m_draft || m_draft->indexOf(step.id) < 0) {
        return;
    }
    WorkflowBuilderDraft changed = *m_draft;
    WorkflowBuilderStepDraft& target = changed.steps[changed.indexOf(step.id)];
    const bool retyped = target.kind != step.kind || target.value != step.value;
    target = step;
    if (retyped) {
        target.addressWithheld = false;
    }
    editFields(changed);
}

void WorkflowBuilderSession::changeStepKind(const QUuid& id, WorkflowStep::Kind kind)
{
    if (!m_draft) {
        return;
    }
    WorkflowBuilderDraft changed = *m_draft;
    changed.changeKind(id, kind);
    editFields(changed);
}

void WorkflowBuilderSession::setGlobalShortcut(const QString& recorded)
{
    if (!m_draft) {
        return;
    }
    WorkflowBuilderDraft changed = *m_draft;
    if (recorded.isEmpty()) {
        changed.globalShortcut.reset();
        editFields(changed);
        return;
    }
    const auto shortcut = GlobalShortcutPolicy::parseUsable(recorded);
    if (!shortcut) {
        emit globalShortcutRefused(siteText(SiteText::usableModifiers, m_options.language));
        return;
    }
    const QString canonical = shortcut->canonicalValue();
    if (m_options.globalShortcutHolder) {
        if (const std::optional<QString> holder = m_options.globalShortcutHolder(canonical, m_draft->id)) {
            emit globalShortcutRefused(siteText(SiteText::siteShortcutInUse, m_options.language,
                                                {WorkflowShortcutRecorder::displayText(canonical), *holder}));
            return;
        }
    }
    changed.globalShortcut = canonical;
    editFields(changed);
}

void WorkflowBuilderSession::applySuggestion(const QString& shortcut, double minimumDelay,
                                             const QUuid& stepID)
{
    const std::optional<WorkflowBuilderStepDraft> target = step(stepID);
    if (target && target->kind == WorkflowStep::Kind::keyboardShortcut) {
        // Only the keys change, so no wait is added and the step limit does not matter.
        WorkflowBuilderStepDraft changed = *target;
        changed.value = shortcut;
        setStep(changed);
        setSelection(stepID, false);
        return;
    }
    if (!target && !m_draft) {
        return;
    }
    const int needed = minimumDelay > 0 ? 2 : 1;
    if (m_draft && m_draft->steps.size() + needed > WorkflowBuilderDraft::maximumSteps) {
        setMessages({}, builderText(BuilderText::insertLimit, m_options.language,
                                    {QString::number(WorkflowBuilderDraft::maximumSteps)}));
        return;
    }
    std::optional<QUuid> inserted;
    if (target) {
        WorkflowBuilderDraft changed = *m_draft;
        inserted = changed.insertSuggestion(shortcut, minimumDelay, stepID, true);
        edit(changed);
    }
    setSelection(inserted, false);
    setMessages({}, {});
}

void WorkflowBuilderSession::selectStep(const QUuid& id)
{
    if (m_draft && m_draft->indexOf(id) >= 0) {
        setSelection(id, false);
    }
}

void WorkflowBuilderSession::selectTrigger()
{
    setSelection(std::nullopt, true);
}

void WorkflowBuilderSession::addStep(BuilderText limitMessage,
                                     const std::function<std::optional<QUuid>(WorkflowBuilderDraft&)>& add)
{
    if (!m_draft) {
        return;
    }
    // A 21st step would make every later save fail; say so here, where the user adds it.
    if (m_draft->steps.size() >= WorkflowBuilderDraft::maximumSteps) {
        setMessages({}, builderText(limitMessage, m_options.language,
                                    {QString::number(WorkflowBuilderDraft::maximumSteps)}));
        return;
    }
    recordHistory();
    std::optional<QUuid> added;
    change([&](WorkflowBuilderDraft& draft) { added = add(draft); });
    setSelection(added ? added : m_selectedStepID, false);
    setMessages({}, {});
}

void WorkflowBuilderSession::insertStep(WorkflowStep::Kind kind, int position)
{
    addStep(BuilderText::insertLimit,
            [&](WorkflowBuilderDraft& draft) { return draft.insert(kind, position); });
}

void WorkflowBuilderSession::duplicateStep(const QUuid& id)
{
    addStep(BuilderText::stepLimit, [&](WorkflowBuilderDraft& draft) { return draft.duplicate(id); });
}

void WorkflowBuilderSession::removeStep(const QUuid& id)
{
    recordHistory();
    std::optional<QUuid> previous;
    change([&](WorkflowBuilderDraft& draft) { previous = draft.removeAndSelectPrevious(id); });
    setSelection(previous, false);
    setMessages({}, {});
}

void WorkflowBuilderSession::moveStepBy(const QUuid& id, int offset)
{
    recordHistory();
    change([&](WorkflowBuilderDraft& draft) { draft.moveBy(id, offset); });
    setSelection(id, false);
    setMessages({}, {});
}

void WorkflowBuilderSession::moveStepOnto(const QUuid& dragged, const QUuid& target)
{
    if (dragged == target || !m_draft || m_draft->indexOf(target) < 0) {
        return;
    }
    recordHistory();
    const int index = m_draft->indexOf(target);
    change([&](WorkflowBuilderDraft& draft) { draft.move(dragged, index); });
    setSelection(dragged, false);
    setMessages({}, {});
}

void WorkflowBuilderSession::moveStepToInsertionIndex(const QUuid& id, int position)
{
    if (!m_draft || m_draft->indexOf(id) < 0) {
        return;
    }
    recordHistory();
    const int current = m_draft->indexOf(id);
    change(
        [&](WorkflowBuilderDraft& draft) { draft.move(id, current < position ? position - 1 : position); });
    setSelection(id, false);
    setMessages({}, {});
}

void WorkflowBuilderSession::applyPickedResource(const std::optional<ResourcePickerTarget>& target,
                                                 WorkflowStep::Kind kind, const QString& value)
{
    if (!target) {
        return;
    }
    if (!target->step) {
        change([&](WorkflowBuilderDraft& draft) { draft.setFirstOpen(kind, value); });
        setSelection(std::nullopt, true);
        return;
    }
    if (!m_draft || m_draft->indexOf(*target->step) < 0) {
        return;
    }
    const QUuid id = *target->step;
    change([&](WorkflowBuilderDraft& draft) { draft.steps[draft.indexOf(id)].value = value; });
    setSelection(id, false);
}

QList<WorkflowTimingWarning> WorkflowBuilderSession::timingWarnings() const
{
    return m_draft ? WorkflowTimingAdvisor::warnings(m_draft->definition()) : QList<WorkflowTimingWarning>();
}

void WorkflowBuilderSession::addRecommendedWaits()
{
    const QList<WorkflowTimingWarning> warnings = timingWarnings();
    if (warnings.isEmpty()) {
        return;
    }
    int inserted = 0;
    change([&](WorkflowBuilderDraft& draft) { inserted = draft.insertRecommendedWaits(warnings); });
    setMessages(inserted > 0 ? builderText(inserted == 1 ? BuilderText::waitAdded : BuilderText::waitsAdded,
                                           m_options.language, {QString::number(inserted)})
                             : builderText(BuilderText::waitsAtLimit, m_options.language),
                {});
}

bool WorkflowBuilderSession::createNewWorkflow()
{
    cacheCurrentDraft();
    WorkflowDefinition workflow;
    workflow.id = QStringLiteral("user.") + Identifiers::newLowerUuid();
    // Named in the interface's language; once made, the name is the user's own.
    workflow.name = builderText(BuilderText::newCommandName, m_options.language);
    workflow.steps = {{WorkflowStep::Kind::pasteText, QStringLiteral("{query}")}};
    if (const auto error = m_store.add(workflow); error && !error->commandWasSaved()) {
        setMessages({}, describe(*error));
        return false;
    }
    load(workflow);
    emit renameRequested(workflow.id);
    return true;
}

bool WorkflowBuilderSession::duplicateCurrentWorkflow()
{
    if (!m_draft) {
        return false;
    }
    const WorkflowDefinition source = m_draft->definition();
    cacheCurrentDraft();
    WorkflowDefinition copy = source;
    copy.id = QStringLiteral("user.") + Identifiers::newLowerUuid();
    copy.name = source.name + builderText(BuilderText::copySuffix, m_options.language);
    copy.globalShortcut.reset();
    // A copy of an imported command stays under the rules for imported commands.
    if (const std::optional<WorkflowDefinition> stored = storedWorkflow(source.id)) {
        copy.importedFromFile = stored->importedFromFile;
        copy.importRunConfirmed = stored->importRunConfirmed;
        copy.importApprovedDigest = stored->importApprovedDigest;
    }
    if (const auto error = m_store.add(copy); error && !error->commandWasSaved()) {
        setMessages({}, describe(*error));
        return false;
    }
    load(storedWorkflow(copy.id).value_or(copy));
    emit renameRequested(copy.id);
    return true;
}

void WorkflowBuilderSession::reloadWorkflows()
{
    cacheCurrentDraft();
    const std::optional<QString> shown = m_draft ? std::optional<QString>(m_draft->id) : std::nullopt;
    m_store.reload();
    if (shown) {
        if (const auto stored = storedWorkflow(*shown)) {
            load(*stored);
            return;
        }
    }
    if (!m_store.workflows().isEmpty()) {
        load(m_store.workflows().first());
    } else {
        m_draft.reset();
        m_original.reset();
        createNewWorkflow();
    }
}

void WorkflowBuilderSession::moveWorkflow(const QString& dragged, const QString& before)
{
    if (dragged == before) {
        return;
    }
    qsizetype position = -1;
    for (qsizetype i = 0; i < m_store.workflows().size(); ++i) {
        if (m_store.workflows()[i].id == before) {
            position = i;
        }
    }
    if (position < 0) {
        return;
    }
    if (const auto error = m_store.move(dragged, position)) {
        setMessages(m_statusMessage, describe(*error));
        return;
    }
    selectWorkflow(dragged);
    setMessages({}, {});
}

void WorkflowBuilderSession::deleteWorkflow(const QString& id)
{
    deleteWorkflows({id});
}

void WorkflowBuilderSession::deleteWorkflows(const QSet<QString>& ids)
{
    if (ids.isEmpty()) {
        return;
    }
    // A quiet save still waiting must not write a deleted command back.
    m_autoSave.stop();
    QString failure;
    for (const QString& id : ids) {
        if (const auto error = m_store.remove(id)) {
            failure = describe(*error);
            continue;
        }
        m_cachedDrafts.remove(id);
    }
    if (m_draft && ids.contains(m_draft->id) && !storedWorkflow(m_draft->id)) {
        if (!m_store.workflows().isEmpty()) {
            load(m_store.workflows().first());
        } else {
            m_draft.reset();
            m_original.reset();
            createNewWorkflow();
        }
    } else {
        scheduleAutoSave();
    }
    if (!failure.isEmpty()) {
        setMessages({}, failure);
    }
    preserveBuilderSession();
}

void WorkflowBuilderSession::restoreInitialCommands()
{
    if (const auto error = m_store.restoreInitialCommands()) {
        setMessages(m_statusMessage, describe(*error));
        return;
    }
    if (const auto starter = storedWorkflow(QStringLiteral("quorlin.default.google-search"))) {
        cacheCurrentDraft();
        load(*starter);
    }
    setMessages(builderText(BuilderText::restored, m_options.language), {});
}
