#pragma once

#include "Core/OwnedThreadPool.h"
#include "Core/WebsiteBulkImportPolicy.h"
#include "Models/AppLanguage.h"

#include <QDialog>
#include <QFutureWatcher>

#include <functional>
#include <optional>

class CopyableLinesView;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class WebsiteBulkImport;
class WebsiteBulkRefusalModel;

// The sheet in which the user pastes lines of websites to register at once. It shows how many are
// new and how many are skipped as already registered, lists every line that cannot be registered
// with its number and why (an address with a user or password, no usable address), and hands the
// new ones to `onImport`; it stores nothing itself. When some lines were refused, the sheet stays
// open once the others are stored, with the refused lines alone left in the text to be corrected.
// ⌃Return (or the button) registers; Escape closes without registering.
//
// A pasted text can hold many thousands of lines, so the text is read again only after a short pause
// in typing, on a worker thread: a key never waits for it. A plan reaches the sheet only while the
// text is still the one it was made from; until then the button is off, and ⌃Return registers as
// soon as the plan of the current text is ready.
//
// Registering may take a while for a long list: when `onImport` gives back the import it started,
// the sheet stays open, shows its progress (a bar and the count of sites done) with the text locked,
// and closes once every site is stored; an import that waits for another one to end says so until it
// begins. An import that stops (a refused site, a failed write) shows
// why in the sheet; the sites stored before stay stored. Closing the sheet meanwhile leaves the
// import running to its end.
class WebsiteBulkImportSheet : public QDialog {
    Q_OBJECT

public:
    // Starts registering; gives the import under way, or nothing when the sites are stored already.
    using OnImport = std::function<WebsiteBulkImport*(const QList<RegisteredWebsite>&)>;

    // The pause in typing after which the text is read again.
    static constexpr int kPlanPauseMs = 250;

    WebsiteBulkImportSheet(QList<RegisteredWebsite> existing, OnImport onImport, AppLanguage language,
                           QWidget* parent = nullptr);
    ~WebsiteBulkImportSheet() override;

    // The plan of the text as it is now; nothing while it is still being made.
    std::optional<WebsiteBulkImportPolicy::Plan> currentPlan() const;
    bool isPlanning() const { return m_planning.isRunning(); }
    QString summary() const;
    void setText(const QString& text);
    // Registers the new websites of the current text and closes, now or once their plan is made.
    void registerWebsites();

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* registerButton() const { return m_register; }
    QLabel* summaryLabel() const { return m_summary; }
    // The refused lines ("3行目：…"), one a row; hidden when there are none.
    CopyableLinesView* refusedList() const { return m_refusedList; }
    QLabel* refusedTitle() const { return m_refusedTitle; }
    QProgressBar* progressBar() const { return m_progress; }
    // The import's progress ("… 1200 / 3000") or why it stopped; empty before registering.
    QString progressText() const;
    bool isImporting() const { return m_importing; }

    static QString summaryText(const WebsiteBulkImportPolicy::Plan& plan, AppLanguage language);

signals:
    // The plan of the current text is shown.
    void planShown();
    // The import's progress bar moved (and is painted with `done` of `total`).
    void importProgressed(int done, int total);
    // The import stopped before its end; the reason is shown.
    void importStopped();

private:
    void textEdited();
    void startPlanning();
    void planningFinished();
    void showPlan(const WebsiteBulkImportPolicy::Plan& plan);
    void follow(WebsiteBulkImport* import);
    void showProgress(int done, int total);
    void importEnded(const WebsiteBulkImport& import);
    // The new sites are stored: the sheet closes, or keeps the refused lines for the user.
    void imported(const QList<RegisteredWebsite>& websites);

    QList<RegisteredWebsite> m_existing;
    OnImport m_onImport;
    AppLanguage m_language;
    QPlainTextEdit* m_editor;
    QLabel* m_placeholder;
    QLabel* m_mark;
    QLabel* m_summary;
    QLabel* m_refusedTitle;
    WebsiteBulkRefusalModel* m_refusedLines;
    CopyableLinesView* m_refusedList;
    QPushButton* m_register;
    QProgressBar* m_progress;
    QLabel* m_progressLabel;
    bool m_importing = false;
    QTimer* m_pause;
    QFutureWatcher<WebsiteBulkImportPolicy::Plan> m_planning;
    // Counts the edits; a plan carries the count of the text it was made from.
    quint64 m_textGeneration = 0;
    quint64 m_planningGeneration = 0;
    std::optional<WebsiteBulkImportPolicy::Plan> m_plan;
    // The plan and the text being registered, for what follows the import.
    WebsiteBulkImportPolicy::Plan m_registering;
    QString m_registeringText;
    bool m_registerWhenPlanned = false;
    OwnedThreadPool m_planner{1}; // one plan at a time; last, so that it goes first
};
