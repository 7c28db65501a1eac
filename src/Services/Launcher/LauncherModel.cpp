/*
 * Turns typed text into the launcher's rows, keeps the selection and carries out the chosen row.
 * Typing enters through queryEdited, search stores the raw results, and present filters them and
 * works out the section titles. A chosen row goes to execute, which records the use and passes the
 * action to a helper that may first ask the user. Answers can come late, so callbacks given to the
 * side effects hold a guarded pointer and do nothing once the model is gone.
 * prepareForPresentation resets filters, editors, messages and selection for a new showing.
 */
#include "Services/Launcher/LauncherModel.h"

#include "Core/EmptyLauncherSectionPolicy.h"
#include "Core/LauncherResultModePolicy.h"
#include "Core/RunningApplicationQuitPolicy.h"
#include "Core/SensitiveTextPolicy.h"
#include "Core/SharedCommandPolicy.h"
#include "Core/Workflow/WorkflowTimingAdvisor.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Models/LauncherActionText.h"
#include "Models/LauncherRowText.h"
#include "Models/SearchEngine.h"
#include "Models/WorkflowExecutionSummary.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/Launcher/LauncherCaptureActions.h"
#include "Services/Launcher/LauncherScheduleEdits.h"
#include "Services/SearchPassRunningApplications.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <stdexcept>

namespace {
// Merges several lambdas into one callable, so that std::visit picks the one matching the type
// held. Without a generic lambda among them, a visit that leaves out a type does not compile. The
// guide below lets the template arguments be deduced from the lambdas.
template <class... Cases> struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

// Texts kept with an activity-history item: the same in both interface languages.
QString storedText(UiText key, const QStringList& arguments = {})
{
    return InterfaceText::text(key, AppLanguage::japanese, arguments);
}

} // namespace

LauncherModel::LauncherModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    // Both pointers are used later without another test. Throwing here also means the destructor,
    // which calls the search, does not run for a model that lacks one.
    if (!m_services.search) {
        throw std::invalid_argument("LauncherModel needs a search");
    }
    if (!m_services.serviceComposition.sideEffects) {
        throw std::invalid_argument("LauncherModel needs side effects");
    }
    m_composition = m_services.serviceComposition;
    m_sideEffects = m_composition.sideEffects;
    m_draftTimer.setSingleShot(true);
    m_draftTimer.setInterval(draftSaveDelayMs);
    connect(&m_draftTimer, &QTimer::timeout, this, &LauncherModel::saveDraft);
    m_fileSearchTimer.setSingleShot(true);
    m_fileSearchTimer.setInterval(fileSearchDelayMs);
    connect(&m_fileSearchTimer, &QTimer::timeout, this, &LauncherModel::startTypedFileSearch);
    // The capture helper needs both services. If either is missing the pointer stays null, and
    // askThenCapture does nothing.
    if (m_composition.appleNotes && m_composition.notion) {
        m_captures = std::make_unique<LauncherCaptureActions>(
            m_services.settings, *m_sideEffects, *m_composition.appleNotes, *m_composition.notion);
    }
    // Without this service, reminder and event rows are still counted as used but open no editor.
    if (m_composition.eventKit) {
        m_scheduleEdits = std::make_unique<LauncherScheduleEdits>(m_services.settings, *m_sideEffects,
                                                                  *m_composition.eventKit, m_services.clock);
    }
    installBuiltInSteps();
    // The callback holds this without a guard, so the destructor has to take it back before the
    // model goes.
    m_services.search->setRowsArrived([this] { rowsArrived(); });
    m_rowsPending = m_services.search->rowsPending();
    // These are the rows for an empty query. No resultsChanged is sent, because nothing can be
    // connected to the model while it is being constructed.
    m_results = m_services.search->localCandidates(QString());
    present(&m_results);
}

// Unlike a change of text, late rows leave the selection and the status message alone: the user
// has done nothing that should reset them.
void LauncherModel::rowsArrived()
{
    m_rowsPending = false;
    emit rowsPendingChanged();
    // The rows shown lack what arrived: the text typed meanwhile is searched again, files too.
    search(false);
    scheduleFileSearch();
}

LauncherModel::~LauncherModel()
{
    // An empty function detaches the callback that the constructor set, so the search cannot call
    // into a model that is being destroyed.
    m_services.search->setRowsArrived({});
    // Quitting while the typing has not paused yet keeps what was typed.
    flushDraft();
}

QString LauncherModel::text(UiText key) const
{
    // The language is read at each call, so a text built after a change of language is already in
    // the new one.
    return m_services.settings.appLanguage().text(key);
}

// Filters the results already found under the new text. The setter itself starts neither a search
// nor the draft timer; queryEdited does both through queryDidChange.
void LauncherModel::setQuery(const QString& query)
{
    if (query == m_query) {
        return;
    }
    m_query = query;
    emit queryChanged();
    recomputePresentedResults();
}

// Sends its signal even when the new list equals the old one, unlike the setters below, which
// compare first.
void LauncherModel::setResults(const QList<SearchCandidate>& results)
{
    m_results = results;
    emit resultsChanged();
    recomputePresentedResults();
}

// The index is not checked against the rows here. The rows can become fewer while the index stays,
// so the methods that use it to pick a row, such as executeSelected, test the range themselves.
void LauncherModel::setSelectedIndex(qsizetype index)
{
    if (index == m_selectedIndex) {
        return;
    }
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void LauncherModel::setStatusMessage(const std::optional<QString>& message)
{
    if (message == m_statusMessage) {
        return;
    }
    m_statusMessage = message;
    emit statusMessageChanged();
}

void LauncherModel::setUndoableDismissal(const std::optional<RecommendationDismissal>& dismissal)
{
    if (dismissal == m_undoableDismissal) {
        return;
    }
    m_undoableDismissal = dismissal;
    emit undoableDismissalChanged();
}

// Read from the settings on each call and not cached, so a changed switch takes effect the next
// time the rows are presented.
LauncherKindFilterState LauncherModel::kindFilterState() const
{
    const AppSettings& settings = m_services.settings;
    return LauncherKindFilterState{settings.launcherKindFilter(), settings.fileSearchEnabled(),
                                   settings.includeFoldersInSearch()};
}

void LauncherModel::recomputePresentedResults()
{
    present(nullptr);
}

// Rebuilds the shown rows and their titles from m_results, the query and the filters, without
// running the search for the typed text again. The list pointed to must stay alive for the length
// of the call. With a null pointer, the search is asked when the policy wants the empty-query
// list.
void LauncherModel::present(const QList<SearchCandidate>* emptyQueryList)
{
    // The kind filter comes from the settings, while the tag and file type live only in the model.
    // They are laid over a local value, so choosing a tag does not alter the stored filter.
    LauncherKindFilter filter = kindFilterState().effective();
    filter.tag = m_selectedTag;
    filter.fileType = m_selectedFileType;
    LauncherSearching& search = *m_services.search;
    // An empty-query list the caller has just asked for is not asked for again.
    m_presentedResults = LauncherResultModePolicy::candidates(
        m_query, m_results, filter,
        [&search, emptyQueryList] {
            return emptyQueryList ? *emptyQueryList : search.localCandidates(QString());
        },
        [&search](const QString& tag) { return search.taggedCandidates(tag); });
    // Titles are kept by row number, so they are worked out before the signal; a view reading them
    // on the signal would otherwise pair new rows with old titles.
    computeSectionTitles();
    emit presentedResultsChanged();
}

// Gives a title to the row that opens a section and nothing to the rows that follow in it. For the
// rows recent, recent, pinned, recommended, recommended the entries are title, none, title, title,
// none. Outside the initial mode, or without rows, the list stays empty.
void LauncherModel::computeSectionTitles()
{
    m_sectionTitles.clear();
    if (!isInitialMode() || m_presentedResults.isEmpty()) {
        return;
    }
    const AppSettings& settings = m_services.settings;
    QSet<QString> recent;
    // A limit below 1 means no item counts as recent. The loop also stops at the limit itself,
    // whatever number of ids the store returns.
    if (const int limit = settings.recentItemLimit(); limit >= 1) {
        const QStringList ids = m_services.usageStore.recentLaunchableCandidateIDs(limit);
        for (qsizetype i = 0; i < ids.size() && i < limit; ++i) {
            recent.insert(ids.at(i));
        }
    }
    const QStringList pinnedList = EmptyLauncherSectionPolicy::pinnedIDs(
        m_services.usageStore.pinnedCandidateIDs(), recent, settings.pinnedItemLimit());
    const QSet<QString> pinned(pinnedList.cbegin(), pinnedList.cend());

    enum class Section { recent, pinned, recommendation };
    const auto sectionOf = [&](qsizetype row) {
        const QString& id = m_presentedResults.at(row).id;
        // Recent is tested first, so an item that is in both sets belongs to the recent section.
        // An item in neither set counts as a recommendation.
        if (recent.contains(id)) {
            return Section::recent;
        }
        return pinned.contains(id) ? Section::pinned : Section::recommendation;
    };
    const QString recentTitle = text(UiText::sectionRecent);
    const QString pinnedTitle = text(UiText::sectionPinned);
    const QString recommendationTitle = text(UiText::sectionRecommended);

    m_sectionTitles.reserve(m_presentedResults.size());
    std::optional<Section> previous;
    for (qsizetype index = 0; index < m_presentedResults.size(); ++index) {
        const Section section = sectionOf(index);
        std::optional<QString> title;
        // The first row gets the title of its section whichever that is. Further down, a title
        // appears only where a pinned or recommended section begins.
        if (!previous) {
            title = section == Section::recent   ? recentTitle
                    : section == Section::pinned ? pinnedTitle
                                                 : recommendationTitle;
        } else if (section == Section::pinned && *previous != Section::pinned) {
            title = pinnedTitle;
        } else if (section == Section::recommendation && *previous != Section::recommendation) {
            title = recommendationTitle;
        }
        // An entry is added for each row, also when it is empty, which keeps the list in step with
        // the presented rows.
        m_sectionTitles.append(title);
        previous = section;
    }
}

// Drops both editors together with the failure text meant for them, and signals only for an editor
// that was pending. Code here that opens an editor calls this first, so a reminder and an event
// are not pending at the same time.
void LauncherModel::discardPendingEditors()
{
    m_pendingEditFailure.reset();
    if (m_pendingCalendarEdit) {
        m_pendingCalendarEdit.reset();
        emit pendingCalendarEditChanged();
    }
    if (m_pendingReminderEdit) {
        m_pendingReminderEdit.reset();
        emit pendingReminderEditChanged();
    }
}

// Makes the model ready for a new showing. The steps depend on each other: the draft is written
// before it is read back, and the filters are cleared before the rows are presented.
void LauncherModel::prepareForPresentation()
{
    // A save still waiting on the timer is done now, so that the text read from the draft store
    // below is the latest one and not that of the last pause.
    flushDraft();
    discardPendingEditors();
    // The new number marks reveals begun in an earlier showing as out of date; revealAndReport
    // compares it when its answer comes.
    ++m_presentationID;
    emit presentationIDChanged();
    if (m_selectedTag) {
        m_selectedTag.reset();
        emit selectedTagChanged();
    }
    if (m_selectedFileType) {
        m_selectedFileType.reset();
        emit selectedFileTypeChanged();
    }
    m_sideEffects->captureFrontmostApplication();
    // With draft retention off the restored text is empty, so a query left from the last showing
    // is cleared.
    const QString restored =
        m_services.settings.draftRetentionEnabled() ? m_services.draftStore.text() : QString();
    if (restored != m_query) {
        setQuery(restored);
    } else {
        // The filters were cleared above, so the rows shown change even when the text does not.
        recomputePresentedResults();
    }
    setStatusMessage(std::nullopt);
    setUndoableDismissal(std::nullopt);
    setSelectedIndex(0);
}

// The field text must be what the field will hold once the paste is done, because queryDidChange
// compares it with the query to decide whether the message stays.
void LauncherModel::showFieldNotice(const QString& message, const QString& fieldText)
{
    m_fieldNotice = FieldNotice{message, fieldText};
    setStatusMessage(message);
}

// Expects the new text to be in m_query already. The selection goes back to the first row, since
// the old index would point at an unrelated row in the new list.
void LauncherModel::queryDidChange()
{
    scheduleDraftSave();
    // The change a paste made itself keeps the word about that paste; the next one takes it away.
    const bool pastesOwnChange =
        m_fieldNotice && m_fieldNotice->fieldText == m_query && m_statusMessage == m_fieldNotice->message;
    // With a notice for the field text abc, a change to abc keeps the message, and a further
    // change to abcd clears both message and notice. A message that has since replaced the
    // notice's own is cleared as usual.
    if (!pastesOwnChange) {
        m_fieldNotice.reset();
        setStatusMessage(std::nullopt);
    }
    setUndoableDismissal(std::nullopt);
    setSelectedIndex(0);
    search(false);
    scheduleFileSearch();
}

void LauncherModel::queryEdited(const QString& text)
{
    // Writing back the text already held does nothing: no signal, no draft timer and no search.
    if (text == m_query) {
        return;
    }
    // The rows are searched once, after the text is stored: assigning through setQuery would
    // first present the old results again under the new text.
    m_query = text;
    emit queryChanged();
    queryDidChange();
}

void LauncherModel::scheduleDraftSave()
{
    // Starting a running timer begins its interval again, so the draft is written only once typing
    // has paused for the whole interval.
    m_draftTimer.start();
}

// An idle timer means that no edit is waiting to be saved, so nothing is written. Otherwise the
// timer is stopped before saving, and the same text is not written a second time when it would
// have fired.
void LauncherModel::flushDraft()
{
    if (!m_draftTimer.isActive()) {
        return;
    }
    m_draftTimer.stop();
    saveDraft();
}

void LauncherModel::saveDraft()
{
    // The retention setting is read at the moment of saving, not when the text was typed.
    m_services.draftStore.save(m_query, m_services.settings.draftRetentionEnabled());
}

// Takes the same way as typing, so rows, selection, messages and draft follow the empty text. A
// query that is already empty changes nothing.
void LauncherModel::clearQuery()
{
    queryEdited(QString());
}

// Searches the same text again and renews the list of running applications, which ordinary typing
// skips.
void LauncherModel::refresh()
{
    search(true);
}

// Fetches the raw rows for the current text and presents them, then renews the
// running-applications snapshot if that is asked for or the text calls for quit rows. It leaves
// the selection alone; queryDidChange resets it before coming here.
void LauncherModel::search(bool renewRunningApplications)
{
    // The quit rows and the snapshot come from one listing, read only if either asks for it.
    std::optional<SearchPassRunningApplications::Pass> pass;
    // The optional is declared at function level so that the pass spans both the search and the
    // listing at the end. Ending it after the search would split them into two listings.
    if (m_composition.runningApplications) {
        pass.emplace(*m_composition.runningApplications);
    }
    m_results = m_services.search->localCandidates(m_query);
    emit resultsChanged();
    // For an empty query the list just fetched is the empty-query list itself, so it is handed
    // over for reuse.
    present(m_query.isEmpty() ? &m_results : nullptr);
    // Listing the running applications asks the window system about every window; a keystroke
    // does it only when the text asks for the quit rows.
    if (!renewRunningApplications && !RunningApplicationQuitPolicy::filter(m_query)) {
        return;
    }
    const QList<RunningApplicationSnapshot> running = m_sideEffects->runningApplications();
    // The snapshot is compared first, so listeners hear only of a list that really differs.
    if (running != m_runningApplicationsSnapshot) {
        m_runningApplicationsSnapshot = running;
        emit runningApplicationsSnapshotChanged();
    }
}

void LauncherModel::moveSelection(int step)
{
    // Without rows there is nothing to select, and the remainder by n below would be a division by
    // zero.
    const qsizetype n = m_presentedResults.size();
    if (n == 0) {
        return;
    }
    // Steps are ±1; larger ones are reduced first so that the sum never goes below zero.
    const qsizetype reduced = step % n;
    // The selection wraps at both ends. With 5 rows, a step of 1 from row 4 gives 5 % 5 = 0, and a
    // step of -1 from row 0 gives -1, then -1 + 5 = 4. In C++ the remainder takes the sign of the
    // left operand, so n has to be added before the last remainder.
    setSelectedIndex(((m_selectedIndex + reduced) % n + n) % n);
}

// A number outside the present rows is ignored and the selection stays where it was; it is not
// moved to the nearest row.
void LauncherModel::select(qsizetype index)
{
    if (index >= 0 && index < m_presentedResults.size()) {
        setSelectedIndex(index);
    }
}

void LauncherModel::executeSelected()
{
    if (m_selectedIndex >= 0 && m_selectedIndex < m_presentedResults.size()) {
        // A copy: executing may replace the presented rows.
        const SearchCandidate chosen = m_presentedResults.at(m_selectedIndex);
        execute(chosen);
    }
}

// Answers nothing both for a row that opens no section and for an index outside the list, so a
// view can ask about any row, also when there are no sections.
std::optional<QString> LauncherModel::initialSectionTitle(qsizetype index) const
{
    if (index < 0 || index >= m_sectionTitles.size()) {
        return std::nullopt;
    }
    return m_sectionTitles.at(index);
}

// The generic lambda takes the actions that have no address; the lambdas naming a type win over it
// for theirs. A new action with a location needs its own lambda here, because the generic one
// would quietly answer nothing.
std::optional<QUrl> LauncherModel::locationURL(const SearchCandidate& candidate)
{
    return std::visit(
        Overloaded{
            [](const CandidateActions::OpenApplication& a) -> std::optional<QUrl> { return a.url; },
            [](const CandidateActions::OpenFile& a) -> std::optional<QUrl> { return a.url; },
            [](const CandidateActions::Reveal& a) -> std::optional<QUrl> { return a.url; },
            [](const CandidateActions::OpenWeb& a) -> std::optional<QUrl> { return a.url; },
            [](const auto&) -> std::optional<QUrl> { return std::nullopt; },
        },
        candidate.action);
}

void LauncherModel::reveal(const SearchCandidate& candidate)
{
    // Web rows do have an address, but the file manager has nothing to show for it, so they are
    // turned away before locationURL returns one.
    if (std::holds_alternative<CandidateActions::OpenWeb>(candidate.action)) {
        return;
    }
    const std::optional<QUrl> url = locationURL(candidate);
    if (!url) {
        return;
    }
    revealAndReport(*url);
}

void LauncherModel::revealAndReport(const QUrl& url)
{
    // The answer may take a moment (the file manager is asked over the bus, or the folder's handler
    // has to start): the panel stays until then, and stays with the reason when nothing showed the
    // item, so that the user sees why nothing appeared. An answer for an earlier showing is dropped.
    QPointer<LauncherModel> self(this);
    // The number is copied now, so that the answer can be compared with the showing in which it
    // was asked for. A panel reopened in the meantime is neither hidden nor given the old failure
    // message.
    const int presentation = m_presentationID;
    m_sideEffects->reveal(url, [self, presentation](bool shown) {
        if (!self || self->m_presentationID != presentation) {
            return;
        }
        if (!shown) {
            self->setStatusMessage(revealFailureMessage(self->m_services.settings.appLanguage()));
            return;
        }
        self->hidePanel();
    });
}

void LauncherModel::revealSelected()
{
    if (m_selectedIndex >= 0 && m_selectedIndex < m_presentedResults.size()) {
        const SearchCandidate chosen = m_presentedResults.at(m_selectedIndex);
        reveal(chosen);
    }
}

void LauncherModel::copyLocation(const SearchCandidate& candidate)
{
    const std::optional<QUrl> url = locationURL(candidate);
    if (!url) {
        return;
    }
    const bool isFile = url->isLocalFile();
    // A local file is copied as a plain path and any other address in encoded form: a file address
    // ending in a%20b gives a path ending in "a b", while a web address keeps the %20.
    m_sideEffects->copy(isFile ? url->toLocalFile() : url->toString(QUrl::FullyEncoded));
    setStatusMessage(text(isFile ? UiText::pathCopied : UiText::urlCopied));
}

QString LauncherModel::successMessage(const QString& target, bool isReminder, AppLanguage language,
                                      const std::optional<FailureReason>& notice)
{
    // A notice takes the place of the usual message, so the name of the target is then not
    // mentioned.
    if (notice) {
        return notice->text(language);
    }
    return LauncherRowTexts::text(
        isReminder ? LauncherRowText::reminderSavedTo : LauncherRowText::eventSavedTo, language, {target});
}

// A path that is empty or only spaces gives nothing, which openOrReport passes on as no chosen
// application.
std::optional<QUrl> LauncherModel::preferredSearchBrowserURL() const
{
    const QString path = m_services.settings.preferredSearchBrowserPath().trimmed();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

QString LauncherModel::searchAddressFailureMessage(AppLanguage language)
{
    return language.text(UiText::searchAddressFailed);
}

// Only asks for the panel to go. The model does not hide anything itself; that is left to whoever
// receives the signal.
void LauncherModel::hidePanel()
{
    emit dismissRequested();
}

// Both overloads only say how to open the address, and openThenReport deals with the answer. The
// lambda may hold this without a guard because it is called before openThenReport returns.
void LauncherModel::openOrReport(const QUrl& url)
{
    openThenReport(
        url, [this, url](std::function<void(bool)> answer) { m_sideEffects->open(url, std::move(answer)); });
}

void LauncherModel::openOrReport(const QUrl& url, const std::optional<QUrl>& application)
{
    openThenReport(url, [this, url, application](std::function<void(bool)> answer) {
        m_sideEffects->open(url, application, std::move(answer));
    });
}

// The answer may come while open is still running or long after. An early failure keeps the panel
// up with a message. In the other cases the panel is hidden, and a failure that comes later is
// shown as an alert by reportOpenFailureAfterThePanel.
void LauncherModel::openThenReport(const QUrl& url,
                                   const std::function<void(std::function<void(bool)>)>& open)
{
    QPointer<LauncherModel> self(this);
    // Whether the answer came while the panel was still up, and what it was.
    auto answeredAtOnce = std::make_shared<std::optional<bool>>();
    // Held through a shared pointer, like the stored answer, because the callback may run after
    // this function has returned and its locals are gone.
    auto asking = std::make_shared<bool>(true);
    auto answer = [self, url, answeredAtOnce, asking](bool opened) {
        if (*asking) {
            *answeredAtOnce = opened;
            return;
        }
        if (!opened && self) {
            self->reportOpenFailureAfterThePanel(url);
        }
    };
    // An answer given during this call is only stored. Once the flag is cleared on the next line,
    // a later answer is acted on by the callback itself.
    open(answer);
    *asking = false;
    // The optional equals false only if an answer came and it was no. While there is no answer yet
    // it is empty, the comparison fails and the panel is hidden.
    if (*answeredAtOnce == false) {
        setStatusMessage(openFailureMessage(m_services.settings.appLanguage()));
        return;
    }
    hidePanel();
}

void LauncherModel::reportOpenFailureAfterThePanel(const QUrl& url)
{
    const AppLanguage language = m_services.settings.appLanguage();
    setStatusMessage(openFailureMessage(language));
    // The alert names the file, or the host for a web address. Where that is empty, as for a
    // folder path ending in a slash, the whole address is shown instead.
    const QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.host();
    m_sideEffects->presentFailure(
        language.text(UiText::openFailedTitle, {name.isEmpty() ? url.toDisplayString() : name}),
        language.text(UiText::openFailedNoProgram), std::nullopt);
}

// There is no panel to hide or keep here, so success needs no action and a failure goes to the
// alert whether the answer comes at once or later.
void LauncherModel::openFromGlobalShortcut(const QUrl& url)
{
    QPointer<LauncherModel> self(this);
    m_sideEffects->open(url, [self, url](bool opened) {
        if (!opened && self) {
            self->reportOpenFailureAfterThePanel(url);
        }
    });
}

QString LauncherModel::openFailureMessage(AppLanguage language)
{
    return language.text(UiText::openFailed);
}

QString LauncherModel::revealFailureMessage(AppLanguage language)
{
    return language.text(UiText::revealFailed);
}

// Carries out one row. Quitting is dealt with first, before anything is recorded; the other
// actions are recorded under recordedQuery, or under the current query when none is given, and
// then dispatched by type. The visit below has no generic lambda, so a new action type does not
// compile until it is handled here.
void LauncherModel::execute(const SearchCandidate& candidate, const std::optional<QString>& recordedQuery)
{
    if (const auto* quit = std::get_if<CandidateActions::QuitApplication>(&candidate.action)) {
        // Quitting records nothing.
        RunningApplicationSnapshot listed;
        // The system reuses process ids, so the id alone may come to mean another program. The
        // name, start time and path seen when the row was made go along with it.
        listed.processID = quit->processID;
        listed.name = quit->name;
        listed.processStartTime = quit->processStartTime;
        listed.executablePath = quit->executablePath;
        quitApplication(listed);
        return;
    }

    // Record the use before acting, so that a refused confirmation still counts.
    const QString recorded = recordedQuery.value_or(m_query);
    // One reading of the clock serves both stores, so their records of this use carry the same
    // time. The activity store may be absent.
    const QDateTime now = m_services.clock();
    m_services.usageStore.record(candidate.id, recorded, now);
    if (m_services.usageActivityStore) {
        m_services.usageActivityStore->record(candidate.id, now);
    }
    // The history store trims the text and leaves out empty, over-long and secret-looking input. It
    // keeps the action's name in Japanese, whichever language the row was shown in.
    const std::optional<QUuid> historyID = m_services.activityHistoryStore.record(
        recorded, candidate.recordedTitle(), CandidateKinds::label(candidate.kind));

    const AppSettings& settings = m_services.settings;
    std::visit(Overloaded{
                   [this](const CandidateActions::OpenApplication& a) { openOrReport(a.url); },
                   [this](const CandidateActions::OpenFile& a) { openOrReport(a.url); },
                   [this](const CandidateActions::Reveal& a) { revealAndReport(a.url); },
                   [this](const CandidateActions::CopyText& a) {
                       // The panel stays after a copy, so the user can read the message.
                       m_sideEffects->copy(a.text);
                       setStatusMessage(text(UiText::copiedToClipboard));
                   },
                   [this](const CandidateActions::InsertText& a) {
                       QPointer<LauncherModel> self(this);
                       m_sideEffects->insertIntoCapturedApplication(
                           a.text, [self](LauncherTextInsertionOutcome outcome) {
                               if (!self) {
                                   return;
                               }
                               // Only a completed paste hides the panel. With any other outcome it
                               // stays, and the message tells the user about the copied text.
                               if (outcome == LauncherTextInsertionOutcome::pasted) {
                                   self->hidePanel();
                                   return;
                               }
                               self->setStatusMessage(self->text(UiText::copiedAllowPasting));
                           });
                   },
                   [this, &settings](const CandidateActions::Google& a) {
                       performWebSearch(
                           SearchEngines::searchURL(settings.searchEngine(), a.text),
                           SearchEngines::confirmationTitle(settings.searchEngine(), settings.appLanguage()),
                           a.text);
                   },
                   [this, &settings](const CandidateActions::AISearch& a) {
                       performWebSearch(AISearchEngines::searchURL(settings.aiSearchEngine(), a.text),
                                        AISearchEngines::confirmationTitle(settings.aiSearchEngine(),
                                                                           settings.appLanguage()),
                                        a.text);
                   },
                   [this](const CandidateActions::OpenWeb& a) { performOpenWeb(a.url); },
                   [this](const CandidateActions::CreateWorkflow& a) { performCreateWorkflow(a.workflow); },
                   [this](const CandidateActions::ShowSettings&) { emit settingsRequested(); },
                   [this](const CandidateActions::ClearClipboardHistory&) { performClearClipboardHistory(); },
                   // A snippet draft is only counted as a use; the launcher does not save it.
                   [](const CandidateActions::CreateSnippet&) {}, [](const CandidateActions::None&) {},
                   [this](const CandidateActions::AppendToNotion& a) { askThenCapture(a.text, true); },
                   [this](const CandidateActions::CreateAppleNote& a) { askThenCapture(a.text, false); },
                   [this](const CandidateActions::RelayToApplication& a) { relayToApplication(a.request); },
                   // Reminders and events open their editor, prefilled; the panel stays.
                   [this](const CandidateActions::CreateReminder& a) {
                       if (!m_scheduleEdits) {
                           return;
                       }
                       discardPendingEditors();
                       m_pendingReminderEdit = m_scheduleEdits->reminderEdit(a.draft);
                       emit pendingReminderEditChanged();
                   },
                   [this](const CandidateActions::CreateCalendarEvent& a) {
                       if (!m_scheduleEdits) {
                           return;
                       }
                       discardPendingEditors();
                       m_pendingCalendarEdit = m_scheduleEdits->calendarEdit(a.draft);
                       emit pendingCalendarEditChanged();
                   },
                   [this, &historyID](const CandidateActions::RunWorkflow& a) {
                       // The id lets the run write its outcome into the history item recorded
                       // above. It is empty when the history kept no item.
                       runWorkflow(a.workflow, a.input, historyID);
                   },
                   [](const CandidateActions::QuitApplication&) {}, // handled above
               },
               candidate.action);
}

void LauncherModel::performOpenWeb(const QUrl& url)
{
    // Only askEveryTime leads to a question; any other policy opens the page at once.
    if (m_services.settings.webExecutionPolicy() != AppSettings::ExternalActionPolicy::askEveryTime) {
        openOrReport(url);
        return;
    }
    QPointer<LauncherModel> self(this);
    // The question shows the address fully encoded, so a space in it, for example, appears as %20.
    m_sideEffects->confirm(text(UiText::confirmOpenWebPage), url.toString(QUrl::FullyEncoded),
                           [self, url](bool confirmed) {
                               if (self && confirmed) {
                                   self->openOrReport(url);
                               }
                           });
}

void LauncherModel::performWebSearch(const std::optional<QUrl>& address, const QString& confirmationTitle,
                                     const QString& text)
{
    // Without an address there is nothing to confirm or open; the panel stays with a reason.
    if (!address || !address->isValid()) {
        setStatusMessage(searchAddressFailureMessage(m_services.settings.appLanguage()));
        return;
    }
    if (m_services.settings.webExecutionPolicy() != AppSettings::ExternalActionPolicy::askEveryTime) {
        openOrReport(*address, preferredSearchBrowserURL());
        return;
    }
    // The question shows the search text, not the address built from it. The address is copied
    // into the callback, since the reference passed in may be gone when the user answers.
    QPointer<LauncherModel> self(this);
    m_sideEffects->confirm(confirmationTitle, text, [self, url = *address](bool confirmed) {
        if (self && confirmed) {
            // The browser is read from the settings when the answer comes, so a change made while
            // the question waited applies.
            self->openOrReport(url, self->preferredSearchBrowserURL());
        }
    });
}

void LauncherModel::performCreateWorkflow(const WorkflowDefinition& workflow)
{
    const QString detail = text(UiText::reviewKeywords) + workflow.keywords.join(QStringLiteral(", ")) +
                           QLatin1Char('\n') + workflow.description;
    QPointer<LauncherModel> self(this);
    // The definition is copied into the callback, because the row it came from may have been
    // replaced by the time the user answers.
    m_sideEffects->confirm(text(UiText::confirmCreateCommand), detail, [self, workflow](bool confirmed) {
        if (!self || !confirmed) {
            return;
        }
        const std::optional<WorkflowStoreError> error = self->m_services.workflowStore.add(workflow);
        // An error can be returned although the command was saved. The rows are then searched
        // again so that the command can appear, and the error is still shown.
        if (!error || error->commandWasSaved()) {
            self->refresh();
        }
        self->setStatusMessage(error ? error->errorDescription(self->m_services.settings.appLanguage())
                                     : self->text(UiText::commandSaved));
    });
}

void LauncherModel::performClearClipboardHistory()
{
    QPointer<LauncherModel> self(this);
    m_sideEffects->confirm(text(UiText::confirmClearClipboardHistory), text(UiText::cannotBeUndone),
                           [self](bool confirmed) {
                               // After a refusal both the store and the status line stay as they
                               // were.
                               if (self && confirmed) {
                                   self->m_services.clipboardStore.clear();
                                   self->setStatusMessage(self->text(UiText::clipboardHistoryCleared));
                               }
                           });
}

void LauncherModel::askThenCapture(const QString& text, bool toNotion)
{
    // The program always composes these services; a model tested alone may go without.
    if (!m_captures) {
        return;
    }
    QPointer<LauncherModel> self(this);
    // The same callback answers whichever question is asked, so the text and the destination are
    // fixed before the user decides.
    const auto capture = [self, text, toNotion](bool confirmed) {
        if (self && confirmed) {
            self->captureText(text, toNotion);
        }
    };
    // A text that looks like a secret is asked about as such, in place of the plain question: one
    // question, never two.
    if (SensitiveTextPolicy::shouldExclude(text)) {
        // askIfSecret makes the same test itself, so here it goes on to ask and does not answer
        // yes at once.
        askIfSecret(text, capture);
        return;
    }
    const AppSettings& settings = m_services.settings;
    // The member function is called as this->text because the parameter of the same name hides it
    // here.
    m_sideEffects->confirm(
        toNotion ? settings.appLanguage().text(UiText::confirmSaveToNotion, {settings.notionTargetName()})
                 : this->text(UiText::confirmSaveAppleNote),
        text, capture);
}

// Uses m_captures without testing it: askThenCapture has already made sure that it exists and that
// the user agreed.
void LauncherModel::captureText(const QString& text, bool toNotion)
{
    // The Notion answer may come after the model is gone.
    QPointer<LauncherModel> self(this);
    const LauncherCaptureActions::Report report{[self](const QString& status) {
                                                    if (self) {
                                                        self->setStatusMessage(status);
                                                    }
                                                },
                                                [self](bool working) {
                                                    if (self) {
                                                        self->setWorking(working);
                                                    }
                                                }};
    if (toNotion) {
        m_captures->captureToNotion(text, report);
    } else {
        m_captures->saveNote(text, report);
    }
}

// Two overlapping saves take the count through 1, 2, 1 and 0, so the flag changes only at the
// first start and the last end. The lower bound of 0 matters for an end without a start: at -1,
// the next start would only reach 0 and go unseen.
void LauncherModel::setWorking(bool working)
{
    // Each save or capture says when it starts and when it ends; one ending must not clear the
    // flag while another still runs.
    m_workInFlight = std::max(0, m_workInFlight + (working ? 1 : -1));
    const bool isWorking = m_workInFlight > 0;
    if (isWorking != m_isWorking) {
        m_isWorking = isWorking;
        emit isWorkingChanged();
    }
}

// Builds the callbacks for a save whose result may come after the model is gone, so each of them
// tests the guard before touching anything.
LauncherScheduleEdits::Report LauncherModel::scheduleReport()
{
    QPointer<LauncherModel> self(this);
    LauncherScheduleEdits::Report report;
    report.status = [self](const QString& status) {
        if (self) {
            self->setStatusMessage(status);
        }
    };
    report.working = [self](bool working) {
        if (self) {
            self->setWorking(working);
        }
    };
    // A save that failed brings its editor back with the draft. The order matters:
    // discardPendingEditors also clears the failure text, so that text is set after it, and before
    // the signal, so that a listener finds it in place.
    report.reopenReminder = [self](const ReminderEditDraft& draft, const QString& failure) {
        if (self) {
            self->discardPendingEditors();
            self->m_pendingEditFailure = failure;
            self->m_pendingReminderEdit = draft;
            emit self->pendingReminderEditChanged();
        }
    };
    // Follows the same order as the reminder above: discard, failure text, draft, signal.
    report.reopenCalendar = [self](const CalendarEditDraft& draft, const QString& failure) {
        if (self) {
            self->discardPendingEditors();
            self->m_pendingEditFailure = failure;
            self->m_pendingCalendarEdit = draft;
            emit self->pendingCalendarEditChanged();
        }
    };
    return report;
}

// Ordinary text is answered with yes at once, before this returns; only secret-looking text leads
// to a question. Callers must cope with both. The question uses fixed wording and does not show
// the text itself.
void LauncherModel::askIfSecret(const QString& text, std::function<void(bool confirmed)> answered)
{
    if (!SensitiveTextPolicy::shouldExclude(text)) {
        answered(true);
        return;
    }
    const AppLanguage language = m_services.settings.appLanguage();
    m_sideEffects->confirm(LauncherActionTexts::text(LauncherActionText::relaySecretTitle, language),
                           LauncherActionTexts::text(LauncherActionText::relaySecretDetail, language),
                           std::move(answered));
}

// Besides answering, this closes the editor when all is well. The link is checked first, so that
// with a faulty link the editor stays open with what was typed and the reason is in the status
// line.
bool LauncherModel::readyToSaveScheduleEdit(const QString& urlString)
{
    if (!m_scheduleEdits) {
        return false;
    }
    if (const std::optional<QString> problem = m_scheduleEdits->linkProblem(urlString)) {
        setStatusMessage(problem);
        return false;
    }
    discardPendingEditors();
    return true;
}

// Runs the checks for both kinds of edit in one order: the question about a secret-looking title,
// then the link, then the save. One of the two functions is called at most once, and neither if
// the link is refused.
void LauncherModel::saveScheduleEditOnceAsked(const QString& title, const QString& urlString,
                                              std::function<void()> reopen, std::function<void()> save)
{
    QPointer<LauncherModel> self(this);
    askIfSecret(title, [self, urlString, reopen = std::move(reopen), save = std::move(save)](bool confirmed) {
        if (!self) {
            return;
        }
        if (!confirmed) {
            // Not saved: the editor comes back with what the user typed.
            self->discardPendingEditors();
            reopen();
            return;
        }
        if (self->readyToSaveScheduleEdit(urlString)) {
            // save may use m_scheduleEdits without a test, as readyToSaveScheduleEdit answers no
            // when it is missing.
            save();
        }
    });
}

void LauncherModel::saveReminderEdit(const ReminderEditDraft& draft)
{
    // Both run only while the model lives.
    saveScheduleEditOnceAsked(
        draft.title, draft.urlString,
        [this, draft] {
            m_pendingReminderEdit = draft;
            // The draft comes back under a fresh id, so this opening of the editor can be told
            // from the one before it.
            m_pendingReminderEdit->id = QUuid::createUuid();
            emit pendingReminderEditChanged();
        },
        [this, draft] { m_scheduleEdits->saveReminder(draft, scheduleReport()); });
}

void LauncherModel::saveCalendarEdit(const CalendarEditDraft& draft)
{
    saveScheduleEditOnceAsked(
        draft.title, draft.urlString,
        [this, draft] {
            m_pendingCalendarEdit = draft;
            // A fresh id here too, as for a reminder that is reopened.
            m_pendingCalendarEdit->id = QUuid::createUuid();
            emit pendingCalendarEditChanged();
        },
        [this, draft] { m_scheduleEdits->saveCalendar(draft, scheduleReport()); });
}

namespace {
// True as soon as one step is of one of the given kinds; a command without steps has none of them.
bool hasStep(const WorkflowDefinition& command, std::initializer_list<WorkflowStep::Kind> kinds)
{
    return std::any_of(command.steps.cbegin(), command.steps.cend(), [&kinds](const WorkflowStep& step) {
        return std::find(kinds.begin(), kinds.end(), step.kind) != kinds.end();
    });
}

// The index is empty when the failure belongs to no single step. The title may then name the check
// that failed, or be empty as well.
WorkflowExecutionSummary failedSummary(qint64 completed, qint64 total, std::optional<qint64> index,
                                       std::optional<QString> title, QString detail, qint64 warnings)
{
    return {WorkflowExecutionSummary::Outcome::failed,
            completed,
            total,
            index,
            std::move(title),
            std::move(detail),
            warnings};
}
} // namespace

// The first of three stages. Here a shared command is checked and approved, runApprovedWorkflow
// then asks about secret-looking input, and startWorkflow runs the steps. A command that was not
// imported from a file passes straight to the second stage.
void LauncherModel::runWorkflow(const WorkflowDefinition& candidateCopy, const QString& input,
                                const std::optional<QUuid>& historyID)
{
    if (!m_services.workflowExecutor) {
        return;
    }
    ActivityHistoryStore& history = m_services.activityHistoryStore;
    const AppLanguage language = m_services.settings.appLanguage();

    // A shared command runs as stored, so that what was approved is what runs.
    WorkflowDefinition command = candidateCopy;
    // Only an imported command is replaced by its stored form; any other runs as the row carried
    // it. If the store has no command with this id, the row's copy is used.
    for (const WorkflowDefinition& stored : m_services.workflowStore.workflows()) {
        if (stored.id == candidateCopy.id) {
            if (stored.importedFromFile) {
                command = stored;
            }
            break;
        }
    }
    // Counted after the choice above, so the totals in the history belong to the command that will
    // run.
    const qint64 steps = command.steps.size();

    if (command.importedFromFile) {
        const QList<SharedCommandPolicy::Violation> violations =
            SharedCommandPolicy::violations(command, m_services.isTerminalEntry);
        // This comes before the question of approval, so a command that breaks the rules is not
        // offered for approval, and an earlier approval does not let it run. Only the first
        // violation is reported.
        if (!violations.isEmpty()) {
            const QString detail = SharedCommandPolicy::blockedRunDetail(violations.first(), language);
            setStatusMessage(detail);
            m_sideEffects->presentFailure(language.text(UiText::sharedCommandBlockedTitle), detail,
                                          std::nullopt);
            history.updateWorkflowSummary(
                historyID,
                failedSummary(
                    0, steps, std::nullopt, storedText(UiText::summarySharedCommandCheck),
                    SharedCommandPolicy::blockedRunDetail(violations.first(), AppLanguage::japanese), 0));
            return;
        }
        // Approval belongs to the digest, not to the command's id: if the digest worked out now
        // differs from the approved one, the user is asked again. importRunConfirmed only decides
        // whether the title speaks of a first run or of approving again.
        if (command.importApprovedDigest != SharedCommandPolicy::approvalDigest(command)) {
            const SharedCommandPolicy::Review review = SharedCommandPolicy::review(command, language);
            const QString title =
                language.text(command.importRunConfirmed ? UiText::sharedCommandApproveAgainTitle
                                                         : UiText::sharedCommandFirstRunTitle);
            // What was reviewed is what is approved and run, whatever changes while the question waits.
            QPointer<LauncherModel> self(this);
            m_sideEffects->confirmReview(
                title, review.summary, review.fullText, [self, command, input, historyID](bool confirmed) {
                    // A yes is not enough by itself. The store must also accept the approval of
                    // the command as reviewed; if it answers false, nothing runs.
                    if (self && confirmed &&
                        self->m_services.workflowStore.markImportRunConfirmed(command.id, command)) {
                        self->runApprovedWorkflow(command, input, historyID);
                    }
                });
            return;
        }
    }
    runApprovedWorkflow(command, input, historyID);
}

// Asks one question at most. Pasting is tested first, so for secret-looking input a command that
// both pastes and saves a note gets only the question about pasting.
void LauncherModel::runApprovedWorkflow(const WorkflowDefinition& command, const QString& input,
                                        const std::optional<QUuid>& historyID)
{
    QPointer<LauncherModel> self(this);
    // The command and input are copied, since the question may be answered long after this has
    // returned.
    const auto start = [self, command, input, historyID](bool confirmed) {
        if (self && confirmed) {
            self->startWorkflow(command, input, historyID);
        }
    };
    if (hasStep(command, {WorkflowStep::Kind::pasteText}) && SensitiveTextPolicy::shouldExclude(input)) {
        const AppLanguage language = m_services.settings.appLanguage();
        m_sideEffects->confirm(language.text(UiText::confirmPasteSecret),
                               language.text(UiText::confirmPasteSecretDetail), start);
    } else if (hasStep(command, {WorkflowStep::Kind::saveAppleNote, WorkflowStep::Kind::saveToNotion})) {
        // A note or a Notion page keeps the text outside the program, as the rows that save one ask.
        askIfSecret(input, start);
    } else {
        start(true);
    }
}

void LauncherModel::startWorkflow(const WorkflowDefinition& command, const QString& input,
                                  const std::optional<QUuid>& historyID)
{
    if (!m_services.workflowExecutor) {
        return;
    }
    WorkflowExecutor& executor = *m_services.workflowExecutor;
    ActivityHistoryStore& history = m_services.activityHistoryStore;
    const AppLanguage language = m_services.settings.appLanguage();
    const qint64 steps = command.steps.size();
    const qint64 warnings = WorkflowTimingAdvisor::warnings(command).size();
    // A trial run of the preparation: the prepared commands are not used further, only a failure
    // counts. A command that cannot be prepared thus leaves the panel up with the reason, and no
    // step has run.
    const auto prepared = executor.preparedCommands(command, input);
    if (const auto* failure = std::get_if<WorkflowRunFailure>(&prepared)) {
        // The history keeps its texts in Japanese; the status line speaks the interface language.
        const QString description = failure->errorDescription();
        setStatusMessage(failure->errorDescription(language));
        history.updateWorkflowSummary(historyID, failedSummary(0, steps, std::nullopt,
                                                               storedText(UiText::summaryPreflightCheck),
                                                               description, warnings));
        return;
    }

    // The end of the callback below takes this back, on success and on failure. The returns above
    // come before it, so the count in setWorking stays balanced.
    setWorking(true);
    // A command with a reminder or event step keeps the panel up. The flag is also handed to the
    // callback, where a failed step needs an alert only if the panel was hidden; otherwise the
    // status line is in view.
    const bool hidesPanel =
        !hasStep(command, {WorkflowStep::Kind::createReminder, WorkflowStep::Kind::createCalendarEvent});
    if (hidesPanel) {
        hidePanel();
    }
    // The language read at the start is used for the whole run, so its messages stay in one
    // language even if the setting changes meanwhile.
    QPointer<LauncherModel> self(this);
    executor.execute(
        command, input, [self, historyID, steps, warnings, language, hidesPanel](WorkflowRunResult result) {
            if (!self) {
                return;
            }
            ActivityHistoryStore& history = self->m_services.activityHistoryStore;
            if (const auto* outcome = std::get_if<WorkflowRunOutcome>(&result)) {
                // Stopping before the input counts as success, with the steps before that point as
                // done: a stop at step 3 of 5 is recorded as 2 of 5. The lower bound keeps a step
                // number of 0 from giving -1.
                if (const auto& stop = outcome->stoppedBeforeInput) {
                    const QString message = SharedCommandPolicy::stoppedBeforeInputMessage(
                        stop->step, stop->copiedText, language);
                    history.updateWorkflowSummary(historyID,
                                                  {WorkflowExecutionSummary::Outcome::succeeded,
                                                   qMax(0, stop->step - 1), steps, std::nullopt, std::nullopt,
                                                   SharedCommandPolicy::stoppedBeforeInputMessage(
                                                       stop->step, stop->copiedText, AppLanguage::japanese),
                                                   0});
                    self->setStatusMessage(message);
                    self->m_sideEffects->presentNotice(language.text(stop->copiedText
                                                                         ? UiText::stoppedTextCopiedTitle
                                                                         : UiText::stoppedBeforeKeysTitle),
                                                       message);
                } else {
                    // Warnings do not change the outcome: the run is recorded as succeeded with
                    // all steps done, and only the wording and the warning count differ.
                    const QString detail = warnings > 0 ? storedText(UiText::summaryAllSentWithWarnings,
                                                                     {QString::number(warnings)})
                                                        : storedText(UiText::summaryAllDone);
                    history.updateWorkflowSummary(historyID,
                                                  {WorkflowExecutionSummary::Outcome::succeeded, steps, steps,
                                                   std::nullopt, std::nullopt, detail, warnings});
                    self->setStatusMessage(warnings > 0 ? language.text(UiText::commandRunWithWarnings,
                                                                        {QString::number(warnings)})
                                                        : language.text(UiText::commandRun));
                }
            } else {
                const WorkflowRunFailure& failure = std::get<WorkflowRunFailure>(result);
                const QString description = failure.errorDescription();
                const WorkflowExecutionError* error = failure.executionError();
                // A failed step is recorded with its number, title and reason, and the steps
                // before it as done: a failure at step 3 gives 2 completed. Any other failure is
                // recorded with 0 completed steps and just its description.
                if (error && error->kind() == WorkflowExecutionError::stepFailed) {
                    history.updateWorkflowSummary(historyID, failedSummary(qMax(0, error->index() - 1), steps,
                                                                           error->index(), error->title(),
                                                                           error->reason(), warnings));
                } else {
                    history.updateWorkflowSummary(
                        historyID,
                        failedSummary(0, steps, std::nullopt, std::nullopt, description, warnings));
                }
                // The history keeps the Japanese reason; the status line speaks the interface language.
                self->setStatusMessage(failure.errorDescription(language));
                // The panel went away when the run began: a step that failed is said where the user is.
                if (hidesPanel && error && error->kind() == WorkflowExecutionError::stepFailed) {
                    self->m_sideEffects->presentFailure(language.text(UiText::commandStoppedTitle),
                                                        failure.errorDescription(language), std::nullopt);
                }
            }
            self->setWorking(false);
        });
}
