#pragma once

#include "Models/AppLanguage.h"

#include <QStringList>

#include <functional>

class BulkDockPinBar;
class BulkSelectionSummaryRow;
class BulkStatusFooter;
class QVBoxLayout;
class QWidget;
class SiteBulkSelection;

// The foot of the applications and websites lists: while rows are ticked, the count with "clear"
// and the pin / add-to-dock bar; otherwise the result of the last bulk action, if any. The summary
// and the bar exist only when the selection is available; the result line always does.
class SiteBulkArea {
public:
    // `listedIDs` gives the list's identifiers in list order; `changed` runs after a clear, pin
    // or add-to-dock (the page rebuilds its rows).
    SiteBulkArea(SiteBulkSelection& selection, AppLanguage language, QVBoxLayout* column, QWidget* parent,
                 std::function<QStringList()> listedIDs, std::function<void()> changed);

    BulkSelectionSummaryRow* summary() const { return m_summary; }
    BulkDockPinBar* bar() const { return m_bar; }
    BulkStatusFooter* footer() const { return m_footer; }

    // Shows what the selection holds now; true while anything is ticked.
    bool sync();

private:
    SiteBulkSelection& m_selection;
    BulkSelectionSummaryRow* m_summary = nullptr;
    BulkDockPinBar* m_bar = nullptr;
    BulkStatusFooter* m_footer;
};
