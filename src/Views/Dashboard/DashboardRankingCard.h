#pragma once

#include "Core/UsageDashboard.h"
#include "Models/AppLanguage.h"

#include <QAbstractButton>
#include <QList>
#include <QSet>
#include <QWidget>

class QPushButton;

// One row of a ranking card: a toggle drawn in one piece (selection mark, rank, icon, title with
// the dock and pin marks, count, share and a bar measured against the card's top entry). Click,
// Space or Return toggle it.
class DashboardRankingRow : public QAbstractButton {
    Q_OBJECT

public:
    DashboardRankingRow(const UsageRankingEntry& entry, int rank, qint64 maximum, bool inDock, bool pinned,
                        AppLanguage language, QWidget* parent = nullptr);

    const UsageRankingEntry& entry() const { return m_entry; }
    int rank() const { return m_rank; }
    bool isInDock() const { return m_inDock; }
    bool isPinned() const { return m_pinned; }
    QString countText() const;
    QString shareText() const;

    // Where each part sits in the row as it is now laid out.
    struct Parts {
        QRect mark;
        QRect rank;
        QRect icon;
        QRect title;
        QRect dockMark; // empty when not in the dock
        QRect pinMark;  // empty when not pinned
        QRect count;
        QRect share;
        QRect track;
        QRect bar;
    };
    Parts parts() const;
    // The title as drawn: cut at its end with "…" when the line is too short for it.
    QString shownTitle() const;

    // The bar's width on a track of `trackWidth`: the entry against the top entry, never below 4.
    static int barWidth(qint64 count, qint64 maximum, int trackWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QFont fontAt(qreal points, QFont::Weight weight) const;

    UsageRankingEntry m_entry;
    int m_rank;
    qint64 m_maximum;
    bool m_inDock;
    bool m_pinned;
    AppLanguage m_language;
};

// The ranking of one kind of item for the dashboard's period: a header with the kind's symbol and
// title and a button that selects or deselects all of its rows, then one toggle row per entry (or a
// line saying the period has none, or, `coming`, that the items are still being read at start and
// so cannot be named yet). `keptAside` items used in the period may be sites of the user's list kept
// aside: the card says so in the dock page's words, not that they went unused. The selection belongs to the
// page and is shared by its cards; a card changes only its own entries' identifiers in it and says so with
// selectionChanged().
class DashboardRankingCard : public QWidget {
    Q_OBJECT

public:
    DashboardRankingCard(UsageItemKind kind, const QList<UsageRankingEntry>& entries,
                         QSet<QString>* selection, const QSet<QString>& dockIDs,
                         const QSet<QString>& pinnedIDs, AppLanguage language, bool coming = false,
                         int keptAside = 0, QWidget* parent = nullptr);

    UsageItemKind kind() const { return m_kind; }
    // True when every entry of this card is selected (and there is at least one).
    bool allSelected() const;
    void toggle(const QString& id);
    // Deselects this card's entries when all are selected, else selects them all; others untouched.
    void toggleAll();

    QPushButton* toggleAllButton() const { return m_toggleAll; }
    QList<DashboardRankingRow*> rows() const { return m_rows; }

    static QString title(UsageItemKind kind, AppLanguage language);
    static QString symbol(UsageItemKind kind);

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncSelection();

    UsageItemKind m_kind;
    QList<UsageRankingEntry> m_entries;
    QSet<QString>* m_selection;
    AppLanguage m_language;
    QPushButton* m_toggleAll = nullptr;
    QList<DashboardRankingRow*> m_rows;
};
