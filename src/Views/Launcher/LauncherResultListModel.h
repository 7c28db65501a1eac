#pragma once

#include "Models/SearchCandidate.h"

#include <QAbstractListModel>
#include <QSet>

#include <memory>

class AppSettings;
class CandidateIconProvider;
class LauncherModel;

// The launcher model's presented rows as a list model: one item per row, everything a row shows
// as a role, so that the list view, the dock bar and the tests read the same values.
class LauncherResultListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TitleRole = Qt::DisplayRole,
        IconRole = Qt::DecorationRole,
        SubtitleRole = Qt::UserRole + 1,
        KindRole,       // CandidateKind, as an int
        BadgeRole,      // the capsule's text
        TintRole,       // CandidateTint as an int; invalid without a tint
        TagsRole,       // "#a #b #c"
        SectionRole,    // the section title above the row; a null string without one
        PinnableRole,   // bool
        PinnedRole,     // bool
        SelectedRole,   // bool
        CompactRole,    // bool: the smaller rows of the empty-query list
        ActionSlotRole, // ActionSlot, as an int
        PinHelpRole,    // help text of the pin button; empty without one
        ActionHelpRole, // help text of the action button; empty without one
        PinAccessibilityRole,
        ActionAccessibilityRole,
        CandidateRole, // the SearchCandidate
    };
    // What the action slot at the right of a row holds.
    enum class ActionSlot { empty, moreActions, forget };

    LauncherResultListModel(LauncherModel& model, AppSettings& settings,
                            std::shared_ptr<CandidateIconProvider> icons, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const SearchCandidate& candidate(int row) const;
    ActionSlot actionSlot(const SearchCandidate& candidate) const;
    LauncherModel& launcherModel() const { return m_model; }

private:
    void reset();
    void selectionChanged();

    LauncherModel& m_model;
    AppSettings& m_settings;
    std::shared_ptr<CandidateIconProvider> m_icons;
    // The rows as they were when the list was last reset; the model may change under a paint.
    QList<SearchCandidate> m_rows;
    // Read with the rows, so that painting never asks the launcher model or the stores again.
    QList<QString> m_sections;
    QSet<QString> m_pinned;
    bool m_compact = false;
    int m_selected = -1;
};
