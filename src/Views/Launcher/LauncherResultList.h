#pragma once

#include "Models/SearchCandidate.h"

#include <QScrollArea>

#include <vector>

class AppSettings;
class CandidateRow;
class LauncherModel;
class QLabel;
class QMenu;
class QToolButton;

// The middle of the launcher card: the model's presented rows in order, with the section titles of
// the empty-query list, and beside every row a pin slot and an action slot (a menu of further
// actions or the button that removes a recommendation). Keeps no state of its own: each update
// reads the model again and hands every click to it.
class LauncherResultList : public QScrollArea {
    Q_OBJECT

public:
    LauncherResultList(LauncherModel& model, AppSettings& settings, QWidget* parent = nullptr);

    // One visible entry of the list.
    struct Entry {
        QWidget* widget = nullptr;
        QLabel* sectionTitle = nullptr;
        CandidateRow* row = nullptr;
        QToolButton* pinButton = nullptr;
        QToolButton* actionButton = nullptr;
    };
    qsizetype entryCount() const { return m_shownCount; }
    const Entry& entry(qsizetype index) const { return m_entries.at(size_t(index)); }

    // The further actions of a row: application actions for applications, location actions for
    // every other kind. Built afresh each time (the state may have changed since the last time).
    QMenu* contextMenu(const SearchCandidate& candidate, QWidget* parent) const;
    // What the action slot holds for a candidate.
    enum class ActionSlot { empty, moreActions, forget };
    ActionSlot actionSlot(const SearchCandidate& candidate) const;

    void reload();
    void updateSelection();
    // Puts the row at the index in the vertical centre; an index outside the list does nothing.
    void scrollToRow(qsizetype index);

private:
    Entry& entryAt(qsizetype index);
    void fillEntry(Entry& entry, qsizetype index, const SearchCandidate& candidate, bool isInitialMode);
    void addLocationActions(QMenu& menu, const SearchCandidate& candidate) const;
    void addApplicationActions(QMenu& menu, const SearchCandidate& candidate) const;
    bool isInitialMode() const;

    LauncherModel& m_model;
    AppSettings& m_settings;
    QWidget* m_content;
    std::vector<Entry> m_entries;
    qsizetype m_shownCount = 0;
};
