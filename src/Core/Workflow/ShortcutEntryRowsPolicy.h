#pragma once

#include "Models/CustomShortcutProfile.h"

// Stored rows and the rows the editors show: an editing list always ends with exactly one blank row,
// which is how the user adds a row without a button.
namespace ShortcutEntryRowsPolicy {

// Title, shortcut and detail all empty after trimming; the delay does not count.
bool isBlank(const CustomShortcutEntry& row);
// The rows that are not blank, in order.
QList<CustomShortcutEntry> storedRows(const QList<CustomShortcutEntry>& rows);
// The rows that are not blank, then one blank row: the last given row when it is blank (its id and
// delay kept), otherwise a new one.
QList<CustomShortcutEntry> editingRows(const QList<CustomShortcutEntry>& rows);
// Stored rows whose empty detail is filled with their title, as the editors save them.
QList<CustomShortcutEntry> savedRows(const QList<CustomShortcutEntry>& rows);

} // namespace ShortcutEntryRowsPolicy
