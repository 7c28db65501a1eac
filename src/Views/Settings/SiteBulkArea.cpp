/*
 * Puts the bulk selection's widgets at the end of a column and passes their signals to the
 * selection. Each handler changes the selection first and then calls `changed`; it does not
 * refresh the widgets, so `sync` has to run afterwards, and once after construction.
 */
#include "Views/Settings/SiteBulkArea.h"

#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Settings/SiteBulkSelection.h"

#include <QVBoxLayout>

SiteBulkArea::SiteBulkArea(SiteBulkSelection& selection, AppLanguage language, QVBoxLayout* column,
                           QWidget* parent, std::function<QStringList()> listedIDs,
                           std::function<void()> changed)
    : m_selection(selection)
{
    if (m_selection.isAvailable()) {
        m_summary = new BulkSelectionSummaryRow(language, parent);
        column->addWidget(m_summary);
        m_bar = new BulkDockPinBar(language, false, false, nullptr, parent);
        column->addWidget(m_bar);
        // The handlers capture `this`, so the area must not be moved or destroyed while these
        // widgets can still emit.
        QObject::connect(m_summary, &BulkSelectionSummaryRow::clearRequested, m_summary, [this, changed] {
            m_selection.clear();
            changed();
        });
        QObject::connect(m_bar, &BulkDockPinBar::pinRequested, m_bar, [this, listedIDs, changed] {
            // The list is asked for at click time, so a later re-sort or search can still count.
            m_selection.pin(listedIDs());
            changed();
        });
        QObject::connect(m_bar, &BulkDockPinBar::addToDockRequested, m_bar, [this, listedIDs, changed] {
            m_selection.addToDock(listedIDs());
            changed();
        });
    }
    m_footer = new BulkStatusFooter(parent);
    column->addWidget(m_footer);
}

bool SiteBulkArea::sync()
{
    const bool ticking = m_selection.isAvailable() && !m_selection.isEmpty();
    if (m_summary) {
        m_summary->setSelectedCount(m_selection.count());
        m_summary->setVisible(ticking);
        m_bar->setSelectedCount(m_selection.count());
        m_bar->setStatus(m_selection.status());
        m_bar->setVisible(ticking);
    }
    if (m_selection.status()) {
        m_footer->setStatus(*m_selection.status());
    }
    // If three rows are ticked and pinning places two, the bar stays and shows the status; if it
    // places all three, the footer takes over.
    m_footer->setVisible(!ticking && m_selection.status().has_value());
    return ticking;
}
