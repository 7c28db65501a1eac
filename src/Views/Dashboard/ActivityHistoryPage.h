#pragma once

#include "Models/ActivityHistoryItem.h"
#include "Models/AppLanguage.h"

#include <QWidget>

#include <functional>

class ActivityHistoryList;
class ActivityHistoryStore;
class AppSettings;
class QCheckBox;
class QComboBox;
class QMessageBox;
class QGroupBox;
class QPushButton;
class UsageActivityStore;

// The history section of the settings page: whether launcher runs are recorded and for how long,
// the recorded runs (newest first, with how a command run ended), copying an input, and clearing
// the whole history together with the dashboard's hourly log.
class ActivityHistoryPage : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        AppSettings& settings;
        ActivityHistoryStore& history;
        UsageActivityStore* activity = nullptr;
        // Asks before clearing, over the given page, and calls `confirmed` once the user has
        // confirmed (later: the question belongs to the page's window and nothing waits for it).
        std::function<void(QWidget* page, std::function<void()> confirmed)> confirmClear;
        // Puts plain text on the clipboard; true when it is there.
        std::function<bool(const QString&)> copyText;
    };

    explicit ActivityHistoryPage(Inputs inputs, QWidget* parent = nullptr);

    QCheckBox* enabledSwitch() const { return m_enabled; }
    QComboBox* retentionPicker() const { return m_retention; }
    QPushButton* clearButton() const { return m_clear; }
    ActivityHistoryList* list() const { return m_rows; }
    void clearHistory();

    // The question asked before clearing: "clear all" is the default button (Return), Escape cancels.
    static QMessageBox* clearConfirmation(AppLanguage language, QWidget* parent = nullptr);
    // True when the box was answered with its "clear all" button.
    static bool isClearConfirmed(const QMessageBox& box);
    // The picker's choice shown for a stored number of days: the same, else the nearest (the
    // shorter of two as near), so a value written elsewhere never leaves the picker blank.
    static int retentionChoice(int storedDays);

    // The one-line outcome of a command run, the same in both interface languages.
    static QString summaryText(const WorkflowExecutionSummary& summary,
                               AppLanguage language = AppLanguage::japanese);

private:
    void renderList();
    void clearConfirmed();
    void showRetention();

    Inputs m_inputs;
    QCheckBox* m_enabled;
    QComboBox* m_retention;
    QGroupBox* m_listBox;
    QWidget* m_empty;
    ActivityHistoryList* m_rows;
    QPushButton* m_clear;
};
