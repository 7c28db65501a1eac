#pragma once

#include "Core/Builder/InspectorSuggestions.h"
#include "Models/AppLanguage.h"

#include <QAbstractButton>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;
class WorkflowBuilderSession;

// One known shortcut of a service as a clickable row: title, confirmation badge and detail on the
// left, the keys on the right.
class SuggestionButton : public QAbstractButton {
    Q_OBJECT
public:
    SuggestionButton(const WorkflowShortcutSuggestion& suggestion, AppLanguage language,
                     QWidget* parent = nullptr);

    const WorkflowShortcutSuggestion& suggestion() const { return m_suggestion; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkflowShortcutSuggestion m_suggestion;
};

// "Suggested next actions" under an address, application or key step: a card per library profile
// that fits the step's destination, each shortcut of which sets a key step's keys or adds the wait
// and key step after an opening step, and a button that opens the library on that destination.
class ShortcutSuggestionBox : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        InspectorSuggestions::ProfileMatcher matching;
        std::function<void(const ShortcutLibraryContext&)> openLibrary;
        std::function<void(const QUrl&)> openUrl;
    };

    ShortcutSuggestionBox(WorkflowBuilderSession& session, Actions actions, AppLanguage language,
                          QWidget* parent = nullptr);

    // Shows the profiles for the step now; cards are rebuilt only when they change.
    void refresh(const QUuid& stepID);
    const QList<WorkflowShortcutProfile>& profiles() const { return m_profiles; }
    QList<SuggestionButton*> suggestionButtons() const;
    QPushButton* editButton() const { return m_edit; }
    void editHotkeys();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* card(const WorkflowShortcutProfile& profile, bool keyStep);

    WorkflowBuilderSession& m_session;
    Actions m_actions;
    AppLanguage m_language;
    QUuid m_stepID;
    std::optional<WorkflowStep::Kind> m_kind;
    QList<WorkflowShortcutProfile> m_profiles;
    QPushButton* m_edit = nullptr;
    QWidget* m_cards = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
};
