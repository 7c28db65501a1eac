#include "Views/Settings/WebsiteListModel.h"

#include "Platform/BackgroundPriority.h"
#include "Services/WebsiteStore.h"
#include "Views/Shared/WebsiteIconView.h"
#include "Views/Shared/WorkAheadPool.h"

#include <QFuture>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Rows made ahead, and the list they were made from (held, so that the same list is known by its
// data as long as they are kept).
struct RowsAhead {
    QList<RegisteredWebsite> websites;
    QFuture<QList<WebsiteListRow>> rows;
    // Set when they are let go of: rows no page will take stop being made.
    std::shared_ptr<std::atomic<bool>> dropped;
};

std::optional<RowsAhead>& rowsAhead()
{
    static std::optional<RowsAhead> held;
    return held;
}

// The rows made ahead from this very list, when they are made; what is held goes either way.
std::optional<QList<WebsiteListRow>> takeRowsAhead(const QList<RegisteredWebsite>& websites)
{
    std::optional<RowsAhead>& held = rowsAhead();
    if (!held || websites.isEmpty()) {
        return std::nullopt;
    }
    std::optional<QList<WebsiteListRow>> rows;
    if (held->rows.isFinished() && held->websites.constData() == websites.constData() &&
        held->websites.size() == websites.size()) {
        rows = held->rows.takeResult();
    }
    WebsiteListModel::dropRowsAhead();
    return rows;
}

} // namespace

void WebsiteListModel::prepareRowsAhead(const QList<RegisteredWebsite>& websites)
{
    dropRowsAhead();
    if (websites.size() < kRowsAheadFrom) {
        return;
    }
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    QFuture<QList<WebsiteListRow>> rows = QtConcurrent::run(&workAheadPool(), [websites, dropped] {
        BackgroundPriority::lowerCurrentThread();
        QList<WebsiteListRow> made;
        made.reserve(websites.size());
        for (const RegisteredWebsite& website : websites) {
            if (made.size() % 1024 == 0 && dropped->load(std::memory_order_relaxed)) {
                return QList<WebsiteListRow>();
            }
            made.append(WebsiteListRow{website, SettingsListMarkers{}});
        }
        return made;
    });
    rowsAhead() = RowsAhead{websites, std::move(rows), std::move(dropped)};
}

void WebsiteListModel::waitForRowsAhead()
{
    if (rowsAhead()) {
        rowsAhead()->rows.waitForFinished();
    }
}

void WebsiteListModel::dropRowsAhead()
{
    std::optional<RowsAhead>& held = rowsAhead();
    if (!held) {
        return;
    }
    held->dropped->store(true, std::memory_order_relaxed);
    // Tens of thousands of rows are freed where they were made, not on the main thread.
    workAheadPool().start([gone = std::move(*held)]() mutable { gone = {}; });
    held.reset();
}

WebsiteListModel::WebsiteListModel(WebsiteStore& store, QObject* parent)
    : RowListModel(parent), m_store(&store)
{
    // Pictures are drawn from the store: a changed icon or rule shows without a new list.
    const auto repaint = [this] {
        if (!m_rows.isEmpty()) {
            emit dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::DecorationRole});
        }
    };
    connect(&store, &WebsiteStore::websitesChanged, this, repaint);
    connect(&store, &WebsiteStore::iconRulesChanged, this, repaint);
}

namespace {

// The places in `sequence` of a longest strictly increasing run of its values (-1: skipped), in
// order: the kept rows that stay where they are relative to each other.
std::vector<qsizetype> websiteListLongestRising(const std::vector<qsizetype>& sequence)
{
    std::vector<qsizetype> tails; // places in `sequence` ending the best run of each length
    std::vector<qsizetype> before(sequence.size(), -1);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] < 0) {
            continue;
        }
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), sequence[i],
            [&sequence](qsizetype place, qsizetype value) { return sequence[std::size_t(place)] < value; });
        if (at != tails.begin()) {
            before[i] = *(at - 1);
        }
        if (at == tails.end()) {
            tails.push_back(qsizetype(i));
        } else {
            *at = qsizetype(i);
        }
    }
    std::vector<qsizetype> run(tails.size());
    for (qsizetype place = tails.empty() ? -1 : tails.back(), k = qsizetype(tails.size()) - 1; place >= 0;
         place = before[std::size_t(place)], --k) {
        run[std::size_t(k)] = place;
    }
    return run;
}

// The runs of consecutive values in `places` (ascending), as first and last.
std::vector<std::pair<qsizetype, qsizetype>> websiteListRuns(const std::vector<qsizetype>& places)
{
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    for (const qsizetype place : places) {
        if (!runs.empty() && runs.back().second + 1 == place) {
            runs.back().second = place;
        } else {
            runs.emplace_back(place, place);
        }
    }
    return runs;
}

} // namespace

bool WebsiteListModel::setRows(const QList<RegisteredWebsite>& websites, const Markers& markers)
{
    const auto rowOfSite = [&](qsizetype i) { return Row{websites.at(i), markers(websites.at(i))}; };
    const auto allRows = [&] {
        QList<Row> rows;
        rows.reserve(websites.size());
        for (qsizetype i = 0; i < websites.size(); ++i) {
            rows.append(rowOfSite(i));
        }
        return rows;
    };
    // Whether old row `i` is the row new site `j` makes.
    const auto same = [&](qsizetype i, qsizetype j) {
        const Row& old = m_rows.at(i);
        const RegisteredWebsite& site = websites.at(j);
        if (old.website.id != site.id) {
            return false;
        }
        return old.markers == markers(site) && old.website == site;
    };
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = websites.size();
    if ((oldCount == 0) != (newCount == 0)) {
        // Filled from nothing or emptied: no row keeps a place.
        if (std::optional<QList<Row>> ahead = takeRowsAhead(websites)) {
            // Only the few marked rows differ from the rows made ahead.
            Row* rows = ahead->data();
            for (qsizetype i = 0; i < newCount; ++i) {
                const SettingsListMarkers marked = markers(websites.at(i));
                if (!(rows[i].markers == marked)) {
                    rows[i].markers = marked;
                }
            }
            resetRows(*ahead);
            return true;
        }
        resetRows(allRows());
        return true;
    }
    qsizetype front = 0;
    while (front < oldCount && front < newCount && same(front, front)) {
        ++front;
    }
    qsizetype back = 0;
    while (back < oldCount - front && back < newCount - front &&
           same(oldCount - 1 - back, newCount - 1 - back)) {
        ++back;
    }
    const qsizetype oldMiddle = oldCount - front - back;
    const qsizetype newMiddle = newCount - front - back;
    if (oldMiddle == 0 && newMiddle == 0) {
        return false;
    }
    // Between the rows alike at both ends: each site's new place, by its id. A list with an id
    // twice is replaced whole.
    QHash<QUuid, qsizetype> newPlace;
    newPlace.reserve(newMiddle);
    for (qsizetype i = front; i < front + newMiddle; ++i) {
        if (newPlace.contains(websites.at(i).id)) {
            resetRows(allRows());
            return true;
        }
        newPlace.insert(websites.at(i).id, i);
    }
    std::vector<qsizetype> placeOfOld(std::size_t(oldMiddle), -1);
    QSet<QUuid> oldIDs;
    oldIDs.reserve(oldMiddle);
    for (qsizetype i = 0; i < oldMiddle; ++i) {
        const QUuid& id = m_rows.at(front + i).website.id;
        if (oldIDs.contains(id)) {
            resetRows(allRows());
            return true;
        }
        oldIDs.insert(id);
        placeOfOld[std::size_t(i)] = newPlace.value(id, -1);
    }
    // The sites that keep their order stay; the others (gone, new or moved past others) are
    // removed and inserted. `staying` holds positions in the old middle.
    const std::vector<qsizetype> staying = websiteListLongestRising(placeOfOld);
    std::vector<qsizetype> removed; // old rows, ascending
    std::vector<bool> stays(std::size_t(oldMiddle), false);
    for (const qsizetype i : staying) {
        stays[std::size_t(i)] = true;
    }
    for (qsizetype i = 0; i < oldMiddle; ++i) {
        if (!stays[std::size_t(i)]) {
            removed.push_back(front + i);
        }
    }
    std::vector<bool> keptNew(std::size_t(newMiddle), false);
    for (const qsizetype i : staying) {
        keptNew[std::size_t(placeOfOld[std::size_t(i)] - front)] = true;
    }
    std::vector<qsizetype> inserted; // new rows, ascending
    std::vector<qsizetype> changed;  // new rows of staying sites whose row differs
    for (qsizetype i = 0; i < newMiddle; ++i) {
        if (!keptNew[std::size_t(i)]) {
            inserted.push_back(front + i);
        }
    }
    for (const qsizetype i : staying) {
        const qsizetype place = placeOfOld[std::size_t(i)];
        if (!same(front + i, place)) {
            changed.push_back(place);
        }
    }
    std::sort(changed.begin(), changed.end());
    // Each removal or insertion moves every row after it: a list changed all over is cheaper
    // replaced in one reset.
    const auto removals = websiteListRuns(removed);
    const auto insertions = websiteListRuns(inserted);
    constexpr std::size_t kMaximumSteps = 64;
    if (removals.size() + insertions.size() > kMaximumSteps) {
        resetRows(allRows());
        return true;
    }
    for (auto run = removals.crbegin(); run != removals.crend(); ++run) {
        beginRemoveRows(QModelIndex(), int(run->first), int(run->second));
        m_rows.remove(run->first, run->second - run->first + 1);
        endRemoveRows();
    }
    // A list that grows (an import's batches) makes room ahead: each time the rows move to a larger
    // place, tens of megabytes are copied and fresh memory is cleared.
    if (m_rows.capacity() < newCount) {
        m_rows.reserve(newCount + newCount / 2);
    }
    for (const auto& [first, last] : insertions) {
        beginInsertRows(QModelIndex(), int(first), int(last));
        m_rows.insert(first, last - first + 1, Row());
        for (qsizetype i = first; i <= last; ++i) {
            m_rows[i] = rowOfSite(i);
        }
        endInsertRows();
    }
    for (const auto& [first, last] : websiteListRuns(changed)) {
        for (qsizetype i = first; i <= last; ++i) {
            m_rows[i] = rowOfSite(i);
        }
        emit dataChanged(index(int(first)), index(int(last)));
    }
    return false;
}

void WebsiteListModel::setTicked(int row, bool ticked)
{
    if (row >= 0 && row < m_rows.size() && m_rows[row].markers.ticked != ticked) {
        m_rows[row].markers.ticked = ticked;
        emit dataChanged(index(row), index(row), {tickedRole});
    }
}

int WebsiteListModel::rowOf(const QUuid& id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).website.id == id) {
            return i;
        }
    }
    return -1;
}

QVariant WebsiteListModel::data(const QModelIndex& index, int role) const
{
    const Row* found = rowAt(index);
    if (!found) {
        return {};
    }
    const Row& row = *found;
    if (QVariant marker = SettingsListDelegate::markerData(row.markers, role); marker.isValid()) {
        return marker;
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.website.name;
    case captionRole:
    case Qt::ToolTipRole:
        return row.website.urlString;
    case idRole:
        return row.website.id;
    case Qt::DecorationRole:
        return QIcon(WebsiteIconView::picture(m_store, row.website, iconSide, qApp->devicePixelRatio()));
    default:
        return {};
    }
}
