/*
 * Drops blank shortcut rows and shapes the rest for editing or saving; editingRows and savedRows
 * both start from the copy storedRows makes, so the caller's list stays as it was.
 */
#include "Core/Workflow/ShortcutEntryRowsPolicy.h"

namespace ShortcutEntryRowsPolicy {

bool isBlank(const CustomShortcutEntry& row)
{
    return row.title.trimmed().isEmpty() && row.shortcut.trimmed().isEmpty() &&
           row.detail.trimmed().isEmpty();
}

QList<CustomShortcutEntry> storedRows(const QList<CustomShortcutEntry>& rows)
{
    QList<CustomShortcutEntry> kept;
    for (const CustomShortcutEntry& row : rows) {
        if (!isBlank(row)) {
            kept.append(row);
        }
    }
    return kept;
}

QList<CustomShortcutEntry> editingRows(const QList<CustomShortcutEntry>& rows)
{
    QList<CustomShortcutEntry> editing = storedRows(rows);
    // isEmpty() has to be tested first, because last() needs a non-empty list. Rows A, blank, B
    // give A, B and a new blank row.
    editing.append(!rows.isEmpty() && isBlank(rows.last()) ? rows.last() : CustomShortcutEntry::blank());
    return editing;
}

QList<CustomShortcutEntry> savedRows(const QList<CustomShortcutEntry>& rows)
{
    QList<CustomShortcutEntry> saved = storedRows(rows);
    for (CustomShortcutEntry& row : saved) {
        // A detail of spaces only counts as empty and is replaced too.
        if (row.detail.trimmed().isEmpty()) {
            row.detail = row.title;
        }
    }
    return saved;
}

} // namespace ShortcutEntryRowsPolicy
