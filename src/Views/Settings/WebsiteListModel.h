#pragma once

#include "Models/RegisteredWebsite.h"
#include "Views/Settings/SettingsListDelegate.h"
#include "Views/Shared/RowListModel.h"

#include <QPointer>

#include <functional>

class WebsiteStore;

struct WebsiteListRow {
    RegisteredWebsite website;
    SettingsListMarkers markers;
};
Q_DECLARE_TYPEINFO(WebsiteListRow, Q_RELOCATABLE_TYPE);

// The rows of the websites list. Each row's picture is drawn from the store when the row is shown,
// so only the rows in view read their icon files, and a replaced file shows at the next paint.
class WebsiteListModel : public RowListModel<WebsiteListRow> {
    Q_OBJECT

public:
    enum Role {
        captionRole = SettingsListDelegate::captionRole,
        pinnedRole = SettingsListDelegate::pinnedRole,
        inDockRole = SettingsListDelegate::inDockRole,
        tickableRole = SettingsListDelegate::tickableRole,
        tickedRole = SettingsListDelegate::tickedRole,
        idRole = SettingsListDelegate::firstFreeRole, // the website's QUuid
    };

    // The picture's side in points, with the badge's room around it.
    static constexpr int iconSide = 34;

    explicit WebsiteListModel(WebsiteStore& store, QObject* parent = nullptr);

    // The markers of a site's row.
    using Markers = std::function<SettingsListMarkers(const RegisteredWebsite&)>;
    // Takes the new rows, one a site with its markers, as changes of the old ones where it can:
    // rows added, removed or moved (a renamed site in a sorted list) are inserted or removed where
    // they are, rows changed in place are redrawn, so that a view keeps its place and lays out only
    // what moved. Only the rows that change are made: one site saved among tens of thousands costs
    // no copy of every site. A list changed all over is replaced in one reset (true).
    bool setRows(const QList<RegisteredWebsite>& websites, const Markers& markers);
    // Makes the rows of `websites` (unmarked) on a worker ahead of the page that lists them: a
    // model filled from nothing with that very list takes them instead of copying tens of thousands
    // of sites while the page opens. One list is made ahead at a time; a shorter list is not.
    static void prepareRowsAhead(const QList<RegisteredWebsite>& websites);
    // Lets go of rows made ahead and not taken.
    static void dropRowsAhead();
    // Until the rows asked for ahead are made (tests).
    static void waitForRowsAhead();
    // The fewest sites whose rows are made ahead.
    static constexpr qsizetype kRowsAheadFrom = 2000;
    // Ticks or unticks one row in place.
    void setTicked(int row, bool ticked);
    // The row of a website, or -1.
    int rowOf(const QUuid& id) const;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QPointer<WebsiteStore> m_store;
};
