#pragma once

#include "Models/AppLanguage.h"
#include "Models/CallWordSettings.h"

#include <QWidget>

#include <functional>

class FlowLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct SchedulingSettingsDraft;

// The call words of one target as removable chips, a field that adds a word after the checks, the
// default words left out because another feature holds them, and a usage example. Every change goes
// into the page's draft; nothing is stored here.
class CallWordEditor : public QWidget {
    Q_OBJECT

public:
    struct Draft {
        std::function<const SchedulingSettingsDraft*()> read;
        // Applies an edit to the draft (nothing happens without one).
        std::function<void(const std::function<void(SchedulingSettingsDraft&)>&)> edit;
        std::function<QList<ReservedCallWord>()> reserved;
    };

    CallWordEditor(CallWordTarget target, const QString& example, AppLanguage language, Draft draft,
                   QWidget* parent = nullptr);

    // Shows the draft's words again (after a load, reset, save or another editor's change).
    void refresh();
    void addWord();
    void clearError();

    QLineEdit* field() const { return m_field; }
    QPushButton* addButton() const { return m_add; }
    QLabel* errorLabel() const { return m_errorText; }
    QStringList chipWords() const;

private:
    CallWordTarget m_target;
    AppLanguage m_language;
    Draft m_draft;
    QWidget* m_chips;
    FlowLayout* m_flow;
    QLineEdit* m_field;
    QPushButton* m_add;
    QWidget* m_error;
    QLabel* m_errorText;
    QVBoxLayout* m_skipped;
};
