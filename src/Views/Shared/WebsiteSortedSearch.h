#pragma once

#include "Core/Builder/ResourcePickerFiltering.h"

#include <QCollatorSortKey>
#include <QFutureWatcher>
#include <QHash>
#include <QLocale>
#include <QObject>

#include <array>
#include <memory>
#include <optional>

class WebsiteStore;

// The store's sites in one order (by name, by address, or as stored) with the text a search looks
// in, kept beside the store for every page and sheet that lists them: made once per list, so that a
// key typed in a search scans one folded text and an opening after the first sorts nothing. Made
// again when the list changes (its revision) or the collation locale does; once the list changes,
// what is kept holds only the order and the texts sorted, never the old list beside the new one. The
// sort keys of the names and addresses sorted on the main thread (the websites page) are kept across
// changes: an edit sorts again there without making a key per site. Those made on a worker go with
// the work: tens of thousands of keys are megabytes, and a worker's sort holds no window back.
class WebsiteSortedSearch : public QObject {
    Q_OBJECT

public:
    enum class Order { stored, name, address };
    using Search = ResourcePickerFiltering::WebsiteSearch;

    // The one kept beside `store`, made at the first call.
    static WebsiteSortedSearch& of(WebsiteStore& store);

    // The sites of the list as it is now in `order`; made here when it is not at hand. The store's
    // list must be in (WebsiteStore::isLoaded()).
    std::shared_ptr<const Search> search(Order order);
    // The same when it is at hand, or when the list is short enough to make at once; else none, and
    // it is made on a worker thread: `ready` is emitted once it is in (or is to be asked for again
    // because the list changed meanwhile).
    std::shared_ptr<const Search> searchSoon(Order order);

    // For tests: the size from which searchSoon makes the order on a worker thread.
    static void setWorkerThresholdForTesting(std::optional<qsizetype> threshold);

signals:
    void ready();

private:
    explicit WebsiteSortedSearch(WebsiteStore& store);

    struct Made {
        quint64 revision = 0;
        QLocale locale;
        // The search of the list at `revision`; let go when the list changes.
        std::shared_ptr<const Search> search;
        // The places of the search's order, and each site's sorted text (its name or address;
        // none for the stored order) in the list's order at `revision`: whether a changed list
        // keeps the order is told from these. Empty before the first making.
        QList<qsizetype> order;
        QStringList sorted;
    };
    // What a worker (or the main thread) makes: the search, and the sort keys it made them with.
    struct Built {
        std::shared_ptr<const Search> search;
        QHash<QString, QCollatorSortKey> keys;
    };
    static Built build(const QList<RegisteredWebsite>& websites, Order order, const QLocale& locale,
                       QHash<QString, QCollatorSortKey> keys);
    // The search made for `order` when it still fits the list and the locale, or made again in the
    // order made before when the list changed without moving a sorted text; none otherwise.
    std::shared_ptr<const Search> atHand(Order order, const QLocale& locale);
    // `keepKeys`: the sort keys made are kept for the next sort (see above).
    void keep(Order order, quint64 revision, const QLocale& locale, Built built, bool keepKeys);

    WebsiteStore& m_store;
    std::array<Made, 3> m_made;
    // The sort keys of the names and addresses sorted so far, in `m_keysLocale`: comparing made
    // keys is a compare of bytes, making one costs about as much as comparing two texts.
    QHash<QString, QCollatorSortKey> m_keys;
    QLocale m_keysLocale;
    // The order being made on a worker, and for which list; none when none is.
    QFutureWatcher<Built>* m_building = nullptr;
    Order m_buildingOrder = Order::stored;
    quint64 m_buildingRevision = 0;
    QLocale m_buildingLocale;
};
