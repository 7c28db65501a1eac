#include "Views/Settings/WebsiteBulkImportSheet.h"

#include "Platform/FreedMemory.h"
#include "Services/WebsiteBulkImport.h"
#include "Views/Settings/SiteSettingsText.h"
#include "Views/Settings/WebsiteBulkRefusalModel.h"
#include "Views/Shared/CopyableLinesView.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SafePasteTextEdit.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Tens of thousands of sites; no address comes near a line's limit.
constexpr qsizetype kMaximumImportLength = 4'000'000;
constexpr qsizetype kMaximumImportLineLength = 4096;
} // namespace

WebsiteBulkImportSheet::WebsiteBulkImportSheet(QList<RegisteredWebsite> existing, OnImport onImport,
                                               AppLanguage language, QWidget* parent)
    : QDialog(parent), m_existing(std::move(existing)), m_onImport(std::move(onImport)), m_language(language)
{
    setObjectName(QStringLiteral("website-bulk-import-sheet"));
    setWindowTitle(siteText(SiteText::bulkTitle, language));
    setFixedSize(680, 440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* header = new QuorlinSheetHeader(siteText(SiteText::bulkTitle, language),
                                          siteText(SiteText::bulkSubtitle, language),
                                          siteText(SiteText::close, language), this);
    connect(header, &QuorlinSheetHeader::closeRequested, this, &QDialog::reject);
    column->addWidget(header);

    auto* editor = new SafePasteTextEdit(this);
    // Many sites, each on a line of its own: a pasted line longer than any site's is cut, as one
    // line of megabytes would hold the text engine for minutes.
    editor->setMaximumLength(kMaximumImportLength);
    editor->setMaximumLineLength(kMaximumImportLineLength);
    m_editor = editor;
    m_editor->setObjectName(QStringLiteral("website-bulk-import-text"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setMinimumHeight(120);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->document()->setDocumentMargin(8);
    // A tab separates a name from its address here, so Tab stays in the text.
    m_editor->setTabChangesFocus(false);
    column->addWidget(m_editor, 1);
    m_placeholder = new QLabel(m_editor->viewport());
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->setText(siteText(SiteText::bulkPlaceholder, language));
    m_placeholder->setFont(m_editor->font());
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->move(10, 8);
    m_placeholder->adjustSize();

    // Every line that cannot be registered, with its number and why: all of them at once, before
    // the import, so that none is found one paste at a time.
    auto* refusedColumn = new QVBoxLayout;
    refusedColumn->setSpacing(4);
    m_refusedTitle = new QLabel(this);
    m_refusedTitle->setObjectName(QStringLiteral("website-bulk-import-refused-title"));
    m_refusedTitle->setTextFormat(Qt::PlainText);
    QPalette refusedPalette = m_refusedTitle->palette();
    refusedPalette.setColor(QPalette::WindowText, QColor(0xD7, 0x00, 0x15));
    m_refusedTitle->setPalette(refusedPalette);
    m_refusedTitle->setVisible(false);
    refusedColumn->addWidget(m_refusedTitle);
    // A list rather than a text: a paste of the wrong clipboard can refuse a hundred thousand lines,
    // and a list lays out only the rows in view.
    m_refusedLines = new WebsiteBulkRefusalModel(language, this);
    m_refusedList = new CopyableLinesView(language, this);
    m_refusedList->setObjectName(QStringLiteral("website-bulk-import-refused"));
    m_refusedList->setModel(m_refusedLines);
    m_refusedList->setLineMaker([this] { return m_refusedLines->lineMaker(); });
    // Four lines in view, with the list's margins and frame; more scroll.
    m_refusedList->setFixedHeight(m_refusedList->fontMetrics().lineSpacing() * 4 +
                                  CopyableLinesView::kVerticalMargins + 4);
    m_refusedList->setVisible(false);
    refusedColumn->addWidget(m_refusedList);
    column->addLayout(refusedColumn);

    // Shown while the sites are registered: a bar and the count, or why the import stopped.
    auto* progressRow = new QVBoxLayout;
    progressRow->setSpacing(6);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("website-bulk-import-progress"));
    m_progress->setTextVisible(false);
    m_progress->setVisible(false);
    progressRow->addWidget(m_progress);
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("website-bulk-import-progress-text"));
    m_progressLabel->setTextFormat(Qt::PlainText);
    m_progressLabel->setWordWrap(true);
    m_progressLabel->setVisible(false);
    progressRow->addWidget(m_progressLabel);
    column->addLayout(progressRow);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    m_mark = new QLabel(this);
    footer->addWidget(m_mark);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("website-bulk-import-summary"));
    m_summary->setTextFormat(Qt::PlainText);
    footer->addWidget(m_summary);
    footer->addStretch(1);
    auto* hint = new QLabel(siteText(SiteText::bulkShortcutHint, language), this);
    hint->setForegroundRole(QPalette::PlaceholderText);
    footer->addWidget(hint);
    m_register = new QuorlinPrimaryButton(siteText(SiteText::registerSites, language), this);
    m_register->setObjectName(QStringLiteral("website-bulk-import-register"));
    footer->addWidget(m_register);
    column->addLayout(footer);

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPlanPauseMs);
    connect(m_pause, &QTimer::timeout, this, &WebsiteBulkImportSheet::startPlanning);
    // The watcher belongs to the sheet: a plan still being made when the sheet closes reaches nothing.
    connect(&m_planning, &QFutureWatcher<WebsiteBulkImportPolicy::Plan>::finished, this,
            &WebsiteBulkImportSheet::planningFinished);

    connect(m_register, &QPushButton::clicked, this, &WebsiteBulkImportSheet::registerWebsites);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &WebsiteBulkImportSheet::textEdited);
    // Return belongs to the text (one site per line); Ctrl+Return registers.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &WebsiteBulkImportSheet::registerWebsites);
    }
    // The empty text plans nothing.
    showPlan(WebsiteBulkImportPolicy::Plan());
    m_editor->setFocus();
}

WebsiteBulkImportSheet::~WebsiteBulkImportSheet()
{
    // A paste of megabytes leaves its text, its undo steps and its refused lines behind it: given
    // back once they are freed, after a quiet moment.
    FreedMemory::giveBackSoon();
}

std::optional<WebsiteBulkImportPolicy::Plan> WebsiteBulkImportSheet::currentPlan() const
{
    return m_plan;
}

QString WebsiteBulkImportSheet::summaryText(const WebsiteBulkImportPolicy::Plan& plan, AppLanguage language)
{
    const QString count = QString::number(plan.newWebsites.size());
    return plan.skippedCount == 0 ? siteText(SiteText::bulkSummary, language, {count})
                                  : siteText(SiteText::bulkSummarySkipped, language,
                                             {count, QString::number(plan.skippedCount)});
}

QString WebsiteBulkImportSheet::summary() const
{
    return m_summary->text();
}

void WebsiteBulkImportSheet::setText(const QString& text)
{
    m_editor->setPlainText(text);
}

QString WebsiteBulkImportSheet::progressText() const
{
    return m_progressLabel->isVisible() ? m_progressLabel->text() : QString();
}

void WebsiteBulkImportSheet::textEdited()
{
    // All a key costs: the shown plan is no longer the text's, and the pause starts again.
    ++m_textGeneration;
    m_plan.reset();
    m_registerWhenPlanned = false;
    m_register->setEnabled(false);
    m_placeholder->setVisible(m_editor->document()->isEmpty());
    m_pause->start();
}

void WebsiteBulkImportSheet::startPlanning()
{
    m_pause->stop();
    if (m_planning.isRunning()) {
        // One plan is made at a time; the current text is planned when this one is done.
        return;
    }
    m_planningGeneration = m_textGeneration;
    m_planning.setFuture(
        QtConcurrent::run(m_planner.pool(), [text = m_editor->toPlainText(), existing = m_existing] {
            return WebsiteBulkImportPolicy::plan(text, existing);
        }));
}

void WebsiteBulkImportSheet::planningFinished()
{
    if (m_planningGeneration != m_textGeneration) {
        // Made from a text since edited: dropped. The current text is planned once its pause is over
        // (or at once, when that pause passed while this one was being made).
        if (!m_pause->isActive()) {
            startPlanning();
        }
        return;
    }
    showPlan(m_planning.result());
    if (m_registerWhenPlanned) {
        registerWebsites();
    }
}

void WebsiteBulkImportSheet::showPlan(const WebsiteBulkImportPolicy::Plan& plan)
{
    m_plan = plan;
    const WebsiteBulkImportPolicy::Plan& current = *m_plan;
    m_summary->setText(summaryText(current, m_language));
    QPalette palette = m_summary->palette();
    const QColor colour =
        current.newWebsites.isEmpty() ? palette.color(QPalette::PlaceholderText) : QColor(0x0A, 0x84, 0xFF);
    palette.setColor(QPalette::WindowText, colour);
    m_summary->setPalette(palette);
    m_mark->setPixmap(SymbolIcons::tinted(QStringLiteral("checkmark.circle.fill"), colour).pixmap(16, 16));
    m_register->setEnabled(!current.newWebsites.isEmpty());
    m_placeholder->setVisible(m_editor->document()->isEmpty());
    const bool refused = !current.refused.isEmpty();
    m_refusedTitle->setVisible(refused);
    m_refusedList->setVisible(refused);
    if (refused) {
        m_refusedTitle->setText(
            siteText(SiteText::bulkRefusedTitle, m_language, {QString::number(current.refused.size())}));
        m_refusedLines->setRefusals(current.refused);
        m_refusedList->setAccessibleName(m_refusedTitle->text());
    } else {
        m_refusedLines->setRefusals({});
    }
    emit planShown();
}

void WebsiteBulkImportSheet::registerWebsites()
{
    if (m_importing) {
        return;
    }
    if (!m_plan) {
        // Registered as soon as the plan of this very text is made; an edit meanwhile calls it off.
        m_registerWhenPlanned = true;
        startPlanning();
        return;
    }
    m_registerWhenPlanned = false;
    const QList<RegisteredWebsite> websites = m_plan->newWebsites;
    if (websites.isEmpty()) {
        return;
    }
    m_registering = *m_plan;
    m_registeringText = m_editor->toPlainText();
    WebsiteBulkImport* import = m_onImport ? m_onImport(websites) : nullptr;
    if (!import || import->isFinished()) {
        if (import && import->outcome().failure) {
            follow(import);
            importEnded(*import);
            return;
        }
        imported(websites);
        return;
    }
    follow(import);
}

void WebsiteBulkImportSheet::follow(WebsiteBulkImport* import)
{
    m_importing = true;
    m_pause->stop();
    m_editor->setReadOnly(true);
    m_register->setEnabled(false);
    m_progress->setVisible(true);
    m_progressLabel->setMinimumHeight(0);
    m_progressLabel->setVisible(true);
    showProgress(0, import->total());
    if (import->isWaiting()) {
        // Another import is still storing its sites; this one begins when it ends.
        m_progressLabel->setText(
            siteText(SiteText::bulkWaiting, m_language, {QString::number(import->total())}));
    }
    connect(import, &WebsiteBulkImport::progressed, this, &WebsiteBulkImportSheet::showProgress);
    connect(import, &WebsiteBulkImport::finished, this, [this, import] { importEnded(*import); });
}

void WebsiteBulkImportSheet::showProgress(int done, int total)
{
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
    m_progressLabel->setText(
        siteText(SiteText::bulkProgress, m_language, {QString::number(done), QString::number(total)}));
    emit importProgressed(done, total);
}

void WebsiteBulkImportSheet::importEnded(const WebsiteBulkImport& import)
{
    const WebsiteBulkImport::Outcome& outcome = import.outcome();
    if (!outcome.failure) {
        imported(m_registering.newWebsites);
        return;
    }
    // The sites before stay stored; the text stays locked, as registering it again would stop
    // at the same place.
    const QColor red(0xD7, 0x00, 0x15);
    QPalette palette = m_progressLabel->palette();
    palette.setColor(QPalette::WindowText, red);
    m_progressLabel->setPalette(palette);
    m_progressLabel->setText(
        siteText(SiteText::bulkStopped, m_language,
                 {QString::number(outcome.stored), description(*outcome.failure, m_language)}));
    // Why it stopped can take several lines; the sheet keeps its size, so the text takes its
    // height from the editor above rather than being cut to one line.
    m_progressLabel->setMinimumHeight(
        m_progressLabel->heightForWidth(m_progressLabel->contentsRect().width()));
    emit importStopped();
}

void WebsiteBulkImportSheet::imported(const QList<RegisteredWebsite>& websites)
{
    if (m_registering.refused.isEmpty()) {
        accept();
        return;
    }
    // The refused lines stay, alone, for the user to correct; the sites just stored now count as
    // registered.
    m_existing.append(websites);
    const QStringList lines = WebsiteBulkImportPolicy::lines(m_registeringText);
    QStringList left;
    for (const WebsiteBulkImportPolicy::Refusal& refusal : m_registering.refused) {
        if (refusal.line >= 1 && refusal.line <= lines.size()) {
            left.append(lines.at(refusal.line - 1));
        }
    }
    m_importing = false;
    m_editor->setReadOnly(false);
    m_progress->setVisible(false);
    m_progressLabel->setPalette(palette());
    m_progressLabel->setText(
        siteText(SiteText::bulkAddedRefusedLeft, m_language, {QString::number(websites.size())}));
    m_progressLabel->setVisible(true);
    m_editor->setPlainText(left.join(QLatin1Char('\n')));
    // What the lines left say at once, numbered as they stand now, rather than the plan of the text
    // just registered; the plan made after the pause in typing follows.
    WebsiteBulkImportPolicy::Plan remaining;
    remaining.refused = m_registering.refused;
    for (qsizetype i = 0; i < remaining.refused.size(); ++i) {
        remaining.refused[i].line = int(i) + 1;
    }
    showPlan(remaining);
    m_plan.reset();
    m_register->setEnabled(false);
    m_editor->setFocus();
}
