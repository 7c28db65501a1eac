#pragma once

#include "Core/FoldedTextSearch.h"
#include "Models/AppLanguage.h"
#include "Models/UsageItemInfo.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class DockPickerRows;

// The sheet in which the user picks applications, websites and commands to put in the dock. It
// changes no store: the chosen identifiers go to `added` in one call on confirmation.
class DockItemPickerSheet : public QDialog {
    Q_OBJECT

public:
    struct Setup {
        QList<UsageItemInfo> entries; // resolved, in display order
        QSet<QString> existingIDs;    // already in the list: shown as added, not selectable
        int remaining = 0;            // room left in the dock
        int limit = 20;
        AppLanguage language;
    };

    explicit DockItemPickerSheet(Setup setup, QWidget* parent = nullptr);

    // The entries whose kind matches (none: every kind) and whose title holds the trimmed query,
    // case ignored; in their given order.
    static QList<UsageItemInfo> filtered(const QList<UsageItemInfo>& entries, const QString& query,
                                         std::optional<UsageItemKind> kind);
    // The same, as positions in `entries`.
    static QList<qsizetype> filteredRows(const QList<UsageItemInfo>& entries, const QString& query,
                                         std::optional<UsageItemKind> kind);
    // Selecting again after deselecting puts the identifier at the end.
    static QStringList toggled(const QStringList& selection, const QString& identifier);
    // The warning shown while more are chosen than fit; it does not stop the adding.
    static std::optional<SettingsSaveBarStatus> status(int selected, int remaining, int limit,
                                                       AppLanguage language);

    // The offer as it is now (the sites read at start came in while the sheet was open); the query,
    // the kind and the choices stay.
    void setEntries(QList<UsageItemInfo> entries);
    void setQuery(const QString& query);
    void setKindFilter(std::optional<UsageItemKind> kind);
    void toggle(const QString& identifier);
    const QStringList& selection() const { return m_selection; }
    QStringList shownIDs() const;
    SettingsSaveBar* saveBar() const { return m_saveBar; }
    QListView* list() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }

signals:
    void added(const QStringList& identifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The identifier of a row shown; empty when there is none.
    QString idAt(int row) const;
    // The first row that can be chosen (rows already in the dock cannot); -1 when none can.
    int firstEnabledRow() const;
    // ↓ from the search: the keyboard goes to the list, on its current row or the first choosable.
    void enterList();
    // The next choosable row `step` (±1) away from the current one; -1 when there is none.
    int nextEnabledRow(int step) const;
    void reload();
    void syncFooter();

    Setup m_setup;
    // The titles of the entries, folded for the search; made at the first listing of an offer.
    std::optional<FoldedTextSearch> m_titles;
    QString m_query;
    std::optional<UsageItemKind> m_kind;
    QStringList m_selection;
    QLineEdit* m_search = nullptr;
    QComboBox* m_kindPicker = nullptr;
    QListView* m_list = nullptr;
    DockPickerRows* m_rows = nullptr;
    QLabel* m_count = nullptr;
    SettingsSaveBar* m_saveBar = nullptr;
};

namespace DockKinds {
// "アプリ", "Webサイト", "コマンド", "予定・メモ".
QString label(UsageItemKind kind, AppLanguage language);
} // namespace DockKinds
