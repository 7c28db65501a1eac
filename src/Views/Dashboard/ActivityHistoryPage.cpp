/*
 * Builds the settings section that switches run recording on or off, picks how long runs are kept,
 * lists them and clears them. User actions go from the controls into the settings and stores, and
 * signals from those objects bring the controls and the list up to date, so changes made elsewhere
 * appear here too. The list title, rows and empty state are all derived in one place from the
 * store's items, once at construction and again on itemsChanged. Clearing runs through an optional
 * confirmation callback that may answer later, so the page can be gone by then. The static helpers
 * use no page state.
 */
#include "Views/Dashboard/ActivityHistoryPage.h"
#include "Views/Dashboard/ActivityHistoryList.h"
#include "Views/Shared/FocusHandover.h"

#include "Models/AppSettings.h"
#include "Models/TextTable.h"
#include "Services/ActivityHistoryStore.h"
#include "Services/UsageActivityStore.h"
#include "Views/Dashboard/DashboardText.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Ascending order matters: the first entry starts the search in retentionChoice, and of two
// equally near choices the earlier one wins.
constexpr int kRetentionChoices[] = {1, 7, 30, 90};

// The size is taken from the application font, and the weight is set explicitly so that a bold
// font on an enclosing group box is not inherited.
QLabel* captionLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    font.setWeight(QFont::Normal);
    label->setFont(font);
    return label;
}

QLabel* symbolLabel(const QString& symbol, int size)
{
    auto* label = new QLabel;
    label->setPixmap(SymbolIcons::icon(symbol).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// The stretches above and below keep the symbol and texts centred in the fixed height. The widget
// is returned without a parent; the layout it is added to gives it one.
QWidget* historyEmptyState(AppLanguage language)
{
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("activity-history-empty"));
    empty->setFixedHeight(160);
    auto* layout = new QVBoxLayout(empty);
    layout->addStretch(1);
    layout->addWidget(symbolLabel(QStringLiteral("clock"), 28), 0, Qt::AlignHCenter);
    auto* title = new QLabel(dashboardText(DashboardText::historyEmptyTitle, language));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* detail = captionLabel(dashboardText(DashboardText::historyEmptyDetail, language));
    detail->setAlignment(Qt::AlignHCenter);
    layout->addWidget(detail);
    layout->addStretch(1);
    return empty;
}

} // namespace

ActivityHistoryPage::ActivityHistoryPage(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("activity-history-page"));
    const AppLanguage language = m_inputs.settings.appLanguage();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* saving = new QuorlinGroupBox(dashboardText(DashboardText::historySaving, language));
    auto* savingColumn = new QVBoxLayout(saving);
    savingColumn->setContentsMargins(8, 8, 8, 8);
    savingColumn->setSpacing(10);
    m_enabled = new QCheckBox(dashboardText(DashboardText::historySwitch, language));
    m_enabled->setObjectName(QStringLiteral("activity-history-enabled"));
    m_enabled->setFont(QuorlinGroupBox::contentFont());
    // Set before toggled is connected, so showing the stored state does not write it back to the
    // settings.
    m_enabled->setChecked(m_inputs.settings.activityHistoryEnabled());
    connect(m_enabled, &QCheckBox::toggled, this,
            [this](bool on) { m_inputs.settings.setActivityHistoryEnabled(on); });
    savingColumn->addWidget(m_enabled);
    auto* retentionRow = new QHBoxLayout;
    auto* retentionTitle = new QLabel(dashboardText(DashboardText::historyRetention, language));
    retentionTitle->setFont(QuorlinGroupBox::contentFont());
    retentionRow->addWidget(retentionTitle);
    m_retention = new QComboBox;
    m_retention->setObjectName(QStringLiteral("activity-history-retention"));
    m_retention->setFont(QuorlinGroupBox::contentFont());
    m_retention->setAccessibleName(retentionTitle->text());
    for (const int days : kRetentionChoices) {
        // The number of days travels as item data. Both the handler below and showRetention rely
        // on it, so the visible text can be translated freely.
        m_retention->addItem(
            dashboardText(DashboardText::historyRetentionDays, language, {QString::number(days)}), days);
    }
    showRetention();
    // The activated signal is sent for a user's choice only, not for setCurrentIndex. With
    // currentIndexChanged, merely showing the nearest choice for a stored 45 days would overwrite
    // it with 30.
    connect(m_retention, &QComboBox::activated, this, [this](int index) {
        m_inputs.settings.setActivityHistoryRetentionDays(m_retention->itemData(index).toInt());
    });
    retentionRow->addWidget(m_retention);
    retentionRow->addStretch(1);
    savingColumn->addLayout(retentionRow);
    savingColumn->addWidget(captionLabel(dashboardText(DashboardText::historySecretsNote, language)));
    savingColumn->addWidget(captionLabel(dashboardText(DashboardText::historyDashboardNote, language)));
    column->addWidget(saving);

    m_listBox = new QuorlinGroupBox(QString());
    auto* listColumn = new QVBoxLayout(m_listBox);
    listColumn->setSpacing(0);
    m_empty = historyEmptyState(language);
    listColumn->addWidget(m_empty);
    // Only the rows in view are measured and painted: a thousand long inputs open and scroll at once.
    m_rows = new ActivityHistoryList(language);
    // The callback is optional, and calling an empty std::function throws, hence the check.
    m_rows->onCopy = [this](const QString& text) {
        if (m_inputs.copyText) {
            m_inputs.copyText(text);
        }
    };
    listColumn->addWidget(m_rows);
    column->addWidget(m_listBox);

    auto* clearRow = new QHBoxLayout;
    clearRow->addStretch(1);
    m_clear = new QuorlinSecondaryButton(dashboardText(DashboardText::historyClear, language), true);
    m_clear->setObjectName(QStringLiteral("activity-history-clear"));
    connect(m_clear, &QPushButton::clicked, this, &ActivityHistoryPage::clearHistory);
    clearRow->addWidget(m_clear);
    column->addLayout(clearRow);
    column->addStretch(1);

    connect(&m_inputs.history, &ActivityHistoryStore::itemsChanged, this, &ActivityHistoryPage::renderList);
    // This closes a loop with the toggled handler above. It ends by itself because setChecked
    // emits nothing when the box already has that state.
    connect(&m_inputs.settings, &AppSettings::activityHistoryEnabledChanged, this,
            [this] { m_enabled->setChecked(m_inputs.settings.activityHistoryEnabled()); });
    connect(&m_inputs.settings, &AppSettings::activityHistoryRetentionDaysChanged, this,
            &ActivityHistoryPage::showRetention);
    // The signals report later changes only, so the first fill is done by hand.
    renderList();
}

// The comparison is strict, so a tie keeps the earlier, shorter choice: 60 is 30 away from both 30
// and 90 and gives 30. Values below the range, zero and negative ones included, give 1, and values
// above it give 90.
int ActivityHistoryPage::retentionChoice(int storedDays)
{
    int nearest = kRetentionChoices[0];
    for (const int days : kRetentionChoices) {
        if (std::abs(days - storedDays) < std::abs(nearest - storedDays)) {
            nearest = days;
        }
    }
    return nearest;
}

void ActivityHistoryPage::showRetention()
{
    // Only shown: the stored value stays until the user picks a choice.
    const int shown = retentionChoice(m_inputs.settings.activityHistoryRetentionDays());
    // The value comes from kRetentionChoices, which also filled the picker, so findData finds an
    // entry and the index is not -1.
    m_retention->setCurrentIndex(m_retention->findData(shown));
}

// The box is only built here; the caller shows it, and owns it when no parent is given. The object
// name of the confirming button is what isClearConfirmed looks for, so the two must change
// together.
QMessageBox* ActivityHistoryPage::clearConfirmation(AppLanguage language, QWidget* parent)
{
    const QString question = dashboardText(DashboardText::historyClearQuestion, language);
    auto* box = new QMessageBox(QMessageBox::Warning, question, question, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("activity-history-clear-confirmation"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(dashboardText(DashboardText::historyClearDetail, language));
    QPushButton* clear = box->addButton(dashboardText(DashboardText::historyClearConfirm, language),
                                        QMessageBox::DestructiveRole);
    clear->setObjectName(QStringLiteral("activity-history-clear-confirm"));
    QPushButton* cancel =
        box->addButton(dashboardText(DashboardText::historyClearCancel, language), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("activity-history-clear-cancel"));
    box->setDefaultButton(clear);
    box->setEscapeButton(cancel);
    return box;
}

// The button is recognised by object name, so the box alone is enough and no button pointer has to
// be kept. clickedButton is null while the box is unanswered, which counts as not confirmed.
bool ActivityHistoryPage::isClearConfirmed(const QMessageBox& box)
{
    const QAbstractButton* clicked = box.clickedButton();
    return clicked && clicked->objectName() == QLatin1String("activity-history-clear-confirm");
}

void ActivityHistoryPage::clearHistory()
{
    // A guarded pointer is captured instead of plain `this` because the answer may arrive after
    // the page has been destroyed; the call then does nothing.
    const auto clear = [page = QPointer<ActivityHistoryPage>(this)] {
        if (!page) {
            return;
        }
        // The rows are not refreshed here: renderList runs when the store emits itemsChanged.
        page->m_inputs.history.clear();
        if (page->m_inputs.activity) {
            page->m_inputs.activity->clear();
        }
    };
    // Without a callback to ask the user, clearing happens at once.
    if (!m_inputs.confirmClear) {
        clear();
        return;
    }
    m_inputs.confirmClear(this, clear);
}

// A failed run names the place where it stopped and the detail; any other outcome gives step
// counts, with wait warnings appended. For example, 2 of 3 steps with one warning reads "2 of 3
// steps done · 1 wait warning".
QString ActivityHistoryPage::summaryText(const WorkflowExecutionSummary& summary, AppLanguage language)
{
    enum class Line {
        stoppedAtStep,
        stoppedAtStepTitled,
        stoppedBeforeRunning,
        stoppedBeforeRunningTitled,
        done,
        warnings,
        // The English forms for a count of one.
        doneOfOne,
        warning
    };
    // The four failure texts are given the same three arguments: step number, title and detail.
    // Texts without a title leave out %2 but still use %3 for the detail.
    static constexpr TextEntry<Line> texts[] = {
        {Line::stoppedAtStep, "%1番目で停止：%3", "Stopped at step %1: %3"},
        {Line::stoppedAtStepTitled, "%1番目「%2」で停止：%3", "Stopped at step %1 (%2): %3"},
        {Line::stoppedBeforeRunning, "実行前で停止：%3", "Stopped before running: %3"},
        {Line::stoppedBeforeRunningTitled, "実行前「%2」で停止：%3", "Stopped before running (%2): %3"},
        {Line::done, "%1/%2操作完了", "%1 of %2 steps done"},
        {Line::warnings, "・待機警告%1件", " · %1 wait warnings"},
        {Line::doneOfOne, "%1/%2操作完了", "%1 of %2 step done"},
        {Line::warning, "・待機警告%1件", " · %1 wait warning"},
    };
    if (summary.outcome == WorkflowExecutionSummary::Outcome::failed) {
        // The step's title is kept as it was shown when it ran; English names the built-in ones.
        const QString title =
            summary.failedStepTitle ? language.localized(*summary.failedStepTitle) : QString();
        // Index and title are independently optional, which makes four cases. A missing index
        // means that the run stopped before its first step.
        const Line line =
            summary.failedStepIndex
                ? (summary.failedStepTitle ? Line::stoppedAtStepTitled : Line::stoppedAtStep)
                : (summary.failedStepTitle ? Line::stoppedBeforeRunningTitled : Line::stoppedBeforeRunning);
        // The index is printed as stored, with nothing added. The 0 used for a missing index is
        // not seen, since the texts chosen in that case have no %1.
        return tableText(texts, line, language,
                         {QString::number(summary.failedStepIndex.value_or(0)), title, summary.detail});
    }
    // The total decides the singular, not the completed count: "0 of 1 step done", but "1 of 3
    // steps done".
    QString text = tableText(texts, summary.totalSteps == 1 ? Line::doneOfOne : Line::done, language,
                             {QString::number(summary.completedSteps), QString::number(summary.totalSteps)});
    if (summary.timingWarningCount >= 1) {
        text += tableText(texts, summary.timingWarningCount == 1 ? Line::warning : Line::warnings, language,
                          {QString::number(summary.timingWarningCount)});
    }
    return text;
}

void ActivityHistoryPage::renderList()
{
    const AppLanguage language = m_inputs.settings.appLanguage();
    const QList<ActivityHistoryItem>& items = m_inputs.history.items();
    m_listBox->setTitle(
        dashboardText(DashboardText::historyRecent, language, {QString::number(items.size())}));
    // Read back from the box, so this has to follow setTitle; otherwise the name would carry the
    // previous count.
    m_rows->setAccessibleName(m_listBox->title());
    // The keyboard on the list goes to the next control when the list gives way to the empty state.
    FocusHandover handover(m_listBox);
    m_rows->setItems(items);
    // Both visibilities follow from the same test, so either the rows or the empty state is shown,
    // not both.
    m_rows->setVisible(!items.isEmpty());
    m_empty->setVisible(items.isEmpty());
}
