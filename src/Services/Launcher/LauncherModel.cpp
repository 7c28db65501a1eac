#include "Services/Launcher/LauncherModel.h"

#include "Core/EmptyLauncherSectionPolicy.h"
#include "Core/LauncherResultModePolicy.h"
#include "Core/SensitiveTextPolicy.h"
#include "Core/SharedCommandPolicy.h"
#include "Core/Workflow/WorkflowTimingAdvisor.h"
#include "Models/AppSettings.h"
#include "Models/SearchEngine.h"
#include "Models/WorkflowExecutionSummary.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/ClipboardStore.h"
#include "Services/DraftStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageStore.h"
#include "Services/WorkflowExecutor.h"
#include "Services/WorkflowStore.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <stdexcept>

namespace {
template <class... Cases> struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

// Where key operations in other programs are switched on.
const QString kPermissionPath = QStringLiteral("設定 ＞ ") + QStringLiteral("基本") + QStringLiteral(" ＞ ") +
                                QStringLiteral("他のアプリへのキー操作");

} // namespace

LauncherModel::LauncherModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    if (!m_services.search) {
        throw std::invalid_argument("LauncherModel needs a search");
    }
    if (!m_services.serviceComposition.sideEffects) {
        throw std::invalid_argument("LauncherModel needs side effects");
    }
    m_composition = m_services.serviceComposition;
    m_sideEffects = m_composition.sideEffects;
    m_results = m_services.search->localCandidates(QString());
    recomputePresentedResults();
}

LauncherModel::~LauncherModel() = default;

QString LauncherModel::localized(const QString& text) const
{
    return m_services.settings.appLanguage().localized(text);
}

void LauncherModel::setQuery(const QString& query)
{
    if (query == m_query) {
        return;
    }
    m_query = query;
    emit queryChanged();
    recomputePresentedResults();
}

void LauncherModel::setResults(const QList<SearchCandidate>& results)
{
    m_results = results;
    emit resultsChanged();
    recomputePresentedResults();
}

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

LauncherKindFilterState LauncherModel::kindFilterState() const
{
    const AppSettings& settings = m_services.settings;
    return LauncherKindFilterState{settings.launcherKindFilter(), settings.fileSearchEnabled(),
                                   settings.includeFoldersInSearch()};
}

void LauncherModel::recomputePresentedResults()
{
    LauncherKindFilter filter = kindFilterState().effective();
    filter.tag = m_selectedTag;
    filter.fileType = m_selectedFileType;
    LauncherSearching& search = *m_services.search;
    m_presentedResults = LauncherResultModePolicy::candidates(
        m_query, m_results, filter, [&search] { return search.localCandidates(QString()); },
        [&search](const QString& tag) { return search.taggedCandidates(tag); });
    emit presentedResultsChanged();
}

void LauncherModel::discardPendingEditors()
{
    if (m_pendingCalendarEdit) {
        m_pendingCalendarEdit.reset();
        emit pendingCalendarEditChanged();
    }
    if (m_pendingReminderEdit) {
        m_pendingReminderEdit.reset();
        emit pendingReminderEditChanged();
    }
}

void LauncherModel::prepareForPresentation()
{
    discardPendingEditors();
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

void LauncherModel::queryDidChange()
{
    m_services.draftStore.save(m_query, m_services.settings.draftRetentionEnabled());
    setStatusMessage(std::nullopt);
    setUndoableDismissal(std::nullopt);
    setSelectedIndex(0);
    refresh();
}

void LauncherModel::clearQuery()
{
    if (m_query.isEmpty()) {
        return;
    }
    setQuery(QString());
    queryDidChange();
}

void LauncherModel::refresh()
{
    setResults(m_services.search->localCandidates(m_query));
    const QList<RunningApplicationSnapshot> running = m_sideEffects->runningApplications();
    if (running != m_runningApplicationsSnapshot) {
        m_runningApplicationsSnapshot = running;
        emit runningApplicationsSnapshotChanged();
    }
}

void LauncherModel::moveSelection(int step)
{
    const qsizetype n = m_presentedResults.size();
    if (n == 0) {
        return;
    }
    // Steps are ±1; larger ones are reduced first so that the sum never goes below zero.
    const qsizetype reduced = step % n;
    setSelectedIndex(((m_selectedIndex + reduced) % n + n) % n);
}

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

std::optional<QString> LauncherModel::initialSectionTitle(qsizetype index) const
{
    if (!m_query.trimmed().isEmpty() || index < 0 || index >= m_presentedResults.size()) {
        return std::nullopt;
    }
    const AppSettings& settings = m_services.settings;
    QSet<QString> recent;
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
        if (recent.contains(id)) {
            return Section::recent;
        }
        return pinned.contains(id) ? Section::pinned : Section::recommendation;
    };
    const QString recentTitle = QStringLiteral("最近使った項目");
    const QString pinnedTitle = QStringLiteral("ピン留め");
    const QString recommendationTitle = QStringLiteral("おすすめ");

    const Section section = sectionOf(index);
    if (index == 0) {
        switch (section) {
        case Section::recent:
            return recentTitle;
        case Section::pinned:
            return pinnedTitle;
        case Section::recommendation:
            return recommendationTitle;
        }
    }
    const Section previous = sectionOf(index - 1);
    if (section == Section::pinned && previous != Section::pinned) {
        return pinnedTitle;
    }
    if (section == Section::recommendation && previous != Section::recommendation) {
        return recommendationTitle;
    }
    return std::nullopt;
}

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
    if (std::holds_alternative<CandidateActions::OpenWeb>(candidate.action)) {
        return;
    }
    const std::optional<QUrl> url = locationURL(candidate);
    if (!url) {
        return;
    }
    m_sideEffects->reveal(*url);
    hidePanel();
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
    m_sideEffects->copy(isFile ? url->toLocalFile() : url->toString(QUrl::FullyEncoded));
    setStatusMessage(
        localized(isFile ? QStringLiteral("パスをコピーしました") : QStringLiteral("URLをコピーしました")));
}

QString LauncherModel::successMessage(const QString& target, const QString& noun,
                                      const std::optional<QString>& notice)
{
    if (notice) {
        return *notice;
    }
    return QStringLiteral("「") + target + QStringLiteral("」へ") + noun + QStringLiteral("を登録しました");
}

std::optional<QUrl> LauncherModel::preferredSearchBrowserURL() const
{
    const QString path = m_services.settings.preferredSearchBrowserPath().trimmed();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

QString LauncherModel::unavailableActionMessage(AppLanguage language)
{
    return language == AppLanguage::english ? QStringLiteral("This action is not available yet.")
                                            : QStringLiteral("この操作はまだ使えません。");
}

QString LauncherModel::searchAddressFailureMessage(AppLanguage language)
{
    return language == AppLanguage::english
               ? QStringLiteral("Couldn’t make a search address from this text.")
               : QStringLiteral("この文字列から検索用のアドレスを作れませんでした。");
}

void LauncherModel::hidePanel()
{
    if (dismiss) {
        dismiss();
    }
}

void LauncherModel::showUnavailable()
{
    setStatusMessage(unavailableActionMessage(m_services.settings.appLanguage()));
}

void LauncherModel::execute(const SearchCandidate& candidate, const std::optional<QString>& recordedQuery)
{
    if (std::holds_alternative<CandidateActions::QuitApplication>(candidate.action)) {
        // Quitting records nothing.
        showUnavailable();
        return;
    }

    // Record the use before acting, so that a refused confirmation still counts.
    const QString recorded = recordedQuery.value_or(m_query);
    const QDateTime now = m_services.clock();
    m_services.usageStore.record(candidate.id, recorded, now);
    if (m_services.usageActivityStore) {
        m_services.usageActivityStore->record(candidate.id, now);
    }
    // The history store trims the text and leaves out empty, over-long and secret-looking input.
    const std::optional<QUuid> historyID = m_services.activityHistoryStore.record(
        recorded, candidate.title, CandidateKinds::label(candidate.kind));

    const AppSettings& settings = m_services.settings;
    std::visit(Overloaded{
                   [this](const CandidateActions::OpenApplication& a) {
                       m_sideEffects->open(a.url);
                       hidePanel();
                   },
                   [this](const CandidateActions::OpenFile& a) {
                       m_sideEffects->open(a.url);
                       hidePanel();
                   },
                   [this](const CandidateActions::Reveal& a) {
                       m_sideEffects->reveal(a.url);
                       hidePanel();
                   },
                   [this](const CandidateActions::CopyText& a) {
                       m_sideEffects->copy(a.text);
                       setStatusMessage(localized(QStringLiteral("クリップボードへコピーしました")));
                   },
                   [this](const CandidateActions::InsertText& a) {
                       if (m_sideEffects->insertIntoCapturedApplication(a.text) ==
                           LauncherTextInsertionOutcome::pasted) {
                           hidePanel();
                           return;
                       }
                       setStatusMessage(localized(QStringLiteral("コピーしました。直接貼り付けるには ") +
                                                  kPermissionPath + QStringLiteral(" で許可してください。")));
                   },
                   [this, &settings](const CandidateActions::Google& a) {
                       performWebSearch(SearchEngines::searchURL(settings.searchEngine(), a.text),
                                        SearchEngines::confirmationTitle(settings.searchEngine()), a.text);
                   },
                   [this, &settings](const CandidateActions::AISearch& a) {
                       performWebSearch(AISearchEngines::searchURL(settings.aiSearchEngine(), a.text),
                                        AISearchEngines::confirmationTitle(settings.aiSearchEngine()),
                                        a.text);
                   },
                   [this, &settings](const CandidateActions::OpenWeb& a) {
                       if (settings.webExecutionPolicy() == AppSettings::ExternalActionPolicy::askEveryTime &&
                           !m_sideEffects->confirm(QStringLiteral("Webページを開きますか？"),
                                                   a.url.toString(QUrl::FullyEncoded))) {
                           return;
                       }
                       m_sideEffects->open(a.url);
                       hidePanel();
                   },
                   [this](const CandidateActions::CreateWorkflow& a) { performCreateWorkflow(a.workflow); },
                   [this](const CandidateActions::ShowSettings&) {
                       if (showSettings) {
                           showSettings();
                       }
                   },
                   [this](const CandidateActions::ClearClipboardHistory&) { performClearClipboardHistory(); },
                   // A snippet draft is only counted as a use; the launcher does not save it.
                   [](const CandidateActions::CreateSnippet&) {},
                   [](const CandidateActions::None&) {},
                   // Relays, Notion, notes, reminders, events and command runs come with their own parts
                   // of the program; until then the user is told rather than left guessing.
                   [this](const CandidateActions::RelayToApplication&) { showUnavailable(); },
                   [this](const CandidateActions::AppendToNotion&) { showUnavailable(); },
                   [this](const CandidateActions::CreateAppleNote&) { showUnavailable(); },
                   [this](const CandidateActions::CreateReminder&) { showUnavailable(); },
                   [this](const CandidateActions::CreateCalendarEvent&) { showUnavailable(); },
                   [this, &historyID](const CandidateActions::RunWorkflow& a) {
                       runWorkflow(a.workflow, a.input, historyID);
                   },
                   [this](const CandidateActions::QuitApplication&) { showUnavailable(); },
               },
               candidate.action);
}

void LauncherModel::performWebSearch(const std::optional<QUrl>& address, const QString& confirmationTitle,
                                     const QString& text)
{
    // Without an address there is nothing to confirm or open; the panel stays with a reason.
    if (!address || !address->isValid()) {
        setStatusMessage(searchAddressFailureMessage(m_services.settings.appLanguage()));
        return;
    }
    if (m_services.settings.webExecutionPolicy() == AppSettings::ExternalActionPolicy::askEveryTime &&
        !m_sideEffects->confirm(confirmationTitle, text)) {
        return;
    }
    m_sideEffects->open(*address, preferredSearchBrowserURL());
    hidePanel();
}

void LauncherModel::performCreateWorkflow(const WorkflowDefinition& workflow)
{
    const QString detail = QStringLiteral("キーワード: ") + workflow.keywords.join(QStringLiteral(", ")) +
                           QLatin1Char('\n') + workflow.description;
    if (!m_sideEffects->confirm(QStringLiteral("このコマンドを作成しますか？"), detail)) {
        return;
    }
    const std::optional<WorkflowStoreError> error = m_services.workflowStore.add(workflow);
    if (!error || error->commandWasSaved()) {
        refresh();
    }
    setStatusMessage(error ? error->errorDescription() : localized(QStringLiteral("コマンドを保存しました")));
}

void LauncherModel::performClearClipboardHistory()
{
    if (!m_sideEffects->confirm(QStringLiteral("クリップボード履歴を消去しますか？"),
                                QStringLiteral("この操作は取り消せません。"))) {
        return;
    }
    m_services.clipboardStore.clear();
    setStatusMessage(localized(QStringLiteral("クリップボード履歴を消去しました")));
}

void LauncherModel::setWorking(bool working)
{
    if (working != m_isWorking) {
        m_isWorking = working;
        emit isWorkingChanged();
    }
}

namespace {
bool hasStep(const WorkflowDefinition& command, std::initializer_list<WorkflowStep::Kind> kinds)
{
    return std::any_of(command.steps.cbegin(), command.steps.cend(), [&kinds](const WorkflowStep& step) {
        return std::find(kinds.begin(), kinds.end(), step.kind) != kinds.end();
    });
}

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

void LauncherModel::runWorkflow(const WorkflowDefinition& candidateCopy, const QString& input,
                                const std::optional<QUuid>& historyID)
{
    if (!m_services.workflowExecutor) {
        showUnavailable();
        return;
    }
    WorkflowExecutor& executor = *m_services.workflowExecutor;
    ActivityHistoryStore& history = m_services.activityHistoryStore;
    const AppLanguage language = m_services.settings.appLanguage();
    const bool english = language == AppLanguage::english;

    // A shared command runs as stored, so that what was approved is what runs.
    WorkflowDefinition command = candidateCopy;
    for (const WorkflowDefinition& stored : m_services.workflowStore.workflows()) {
        if (stored.id == candidateCopy.id) {
            if (stored.importedFromFile) {
                command = stored;
            }
            break;
        }
    }
    const qint64 steps = command.steps.size();

    if (command.importedFromFile) {
        const QList<SharedCommandPolicy::Violation> violations =
            SharedCommandPolicy::violations(command, m_services.isTerminalEntry);
        if (!violations.isEmpty()) {
            const QString detail = SharedCommandPolicy::blockedRunDetail(violations.first(), language);
            setStatusMessage(detail);
            m_sideEffects->presentFailure(
                english ? QStringLiteral("Quorlin didn’t run this shared command")
                        : QStringLiteral("安全のため、読み込んだコマンドを実行しませんでした"),
                detail, std::nullopt);
            history.updateWorkflowSummary(
                historyID,
                failedSummary(0, steps, std::nullopt, QStringLiteral("共有コマンドの安全確認"), detail, 0));
            return;
        }
        if (command.importApprovedDigest != SharedCommandPolicy::approvalDigest(command)) {
            const SharedCommandPolicy::Review review = SharedCommandPolicy::review(command, language);
            QString title;
            if (command.importRunConfirmed) {
                title = english
                            ? QStringLiteral(
                                  "This shared command needs your approval again. Run it with these steps?")
                            : QStringLiteral(
                                  "読み込んだコマンドの手順を確かめ直してください。この手順で実行しますか？");
            } else {
                title =
                    english
                        ? QStringLiteral(
                              "You are running a shared command for the first time. Run it with these steps?")
                        : QStringLiteral("読み込んだコマンドを初めて実行します。この手順で実行しますか？");
            }
            if (!m_sideEffects->confirmReview(title, review.summary, review.fullText) ||
                !m_services.workflowStore.markImportRunConfirmed(command.id, command)) {
                return;
            }
        }
    }

    if (hasStep(command, {WorkflowStep::Kind::pasteText}) && SensitiveTextPolicy::shouldExclude(input) &&
        !m_sideEffects->confirm(
            QStringLiteral("秘密情報の可能性があります。このコマンドで貼り付けますか？"),
            QStringLiteral("パスワード、APIキー、秘密鍵などが含まれていないか確認してください。"))) {
        return;
    }

    const qint64 warnings = WorkflowTimingAdvisor::warnings(command).size();
    const auto prepared = executor.preparedCommands(command, input);
    if (const auto* failure = std::get_if<WorkflowRunFailure>(&prepared)) {
        const QString description = failure->errorDescription();
        setStatusMessage(description);
        history.updateWorkflowSummary(
            historyID,
            failedSummary(0, steps, std::nullopt, QStringLiteral("実行前チェック"), description, warnings));
        return;
    }

    setWorking(true);
    if (!hasStep(command, {WorkflowStep::Kind::createReminder, WorkflowStep::Kind::createCalendarEvent})) {
        hidePanel();
    }
    QPointer<LauncherModel> self(this);
    executor.execute(
        command, input, [self, historyID, steps, warnings, language, english](WorkflowRunResult result) {
            if (!self) {
                return;
            }
            ActivityHistoryStore& history = self->m_services.activityHistoryStore;
            if (const auto* outcome = std::get_if<WorkflowRunOutcome>(&result)) {
                if (const auto& stop = outcome->stoppedBeforeInput) {
                    const QString message = SharedCommandPolicy::stoppedBeforeInputMessage(
                        stop->step, stop->copiedText, language);
                    history.updateWorkflowSummary(historyID, {WorkflowExecutionSummary::Outcome::succeeded,
                                                              qMax(0, stop->step - 1), steps, std::nullopt,
                                                              std::nullopt, message, 0});
                    self->setStatusMessage(message);
                    QString title;
                    if (stop->copiedText) {
                        title = english ? QStringLiteral("Text copied — paste it yourself")
                                        : QStringLiteral("文章をコピーしました。貼り付けはご自身で");
                    } else {
                        title = english ? QStringLiteral("Stopped before sending keys")
                                        : QStringLiteral("キー操作の手前で止めました");
                    }
                    self->m_sideEffects->presentNotice(title, message);
                } else {
                    const QString detail =
                        warnings > 0 ? QStringLiteral("全操作を送信しました。待機不足の警告が%1件あります")
                                           .arg(warnings)
                                     : QStringLiteral("Quorlin側の全操作を完了しました");
                    history.updateWorkflowSummary(historyID,
                                                  {WorkflowExecutionSummary::Outcome::succeeded, steps, steps,
                                                   std::nullopt, std::nullopt, detail, warnings});
                    self->setStatusMessage(
                        warnings > 0 ? QStringLiteral("実行しました（待機不足の警告%1件）").arg(warnings)
                                     : QStringLiteral("コマンドを実行しました"));
                }
            } else {
                const WorkflowRunFailure& failure = std::get<WorkflowRunFailure>(result);
                const QString description = failure.errorDescription();
                const WorkflowExecutionError* error = failure.executionError();
                if (error && error->kind() == WorkflowExecutionError::stepFailed) {
                    history.updateWorkflowSummary(historyID, failedSummary(qMax(0, error->index() - 1), steps,
                                                                           error->index(), error->title(),
                                                                           error->reason(), warnings));
                } else {
                    history.updateWorkflowSummary(
                        historyID,
                        failedSummary(0, steps, std::nullopt, std::nullopt, description, warnings));
                }
                self->setStatusMessage(description);
            }
            self->setWorking(false);
        });
}
