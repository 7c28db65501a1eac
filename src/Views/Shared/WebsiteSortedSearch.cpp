#include "Views/Shared/WebsiteSortedSearch.h"

#include "Core/LocalizedStandardOrder.h"
#include "Core/OwnedThreadPool.h"
#include "Platform/FreedMemory.h"
#include "Services/WebsiteStore.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Below this many sites an order is made at once: a few thousand names sort in a few milliseconds,
// and a sheet then opens with its rows.
constexpr qsizetype kSortedSearchWorkerFrom = 5000;
std::optional<qsizetype> sortedSearchWorkerFromForTesting;

qsizetype sortedSearchWorkerFrom()
{
    return sortedSearchWorkerFromForTesting.value_or(kSortedSearchWorkerFrom);
}

QThreadPool& sortedSearchPool()
{
    // Its jobs hold copies of what they read: nothing of theirs goes before they end.
    static OwnedThreadPool pool(1);
    return *pool.pool();
}

// Each site's text that `order` sorts by, in the list's order; none for the stored order.
QStringList sortedTexts(const QList<RegisteredWebsite>& websites, WebsiteSortedSearch::Order order)
{
    QStringList texts;
    if (order == WebsiteSortedSearch::Order::stored) {
        return texts;
    }
    texts.reserve(websites.size());
    for (const RegisteredWebsite& website : websites) {
        texts.append(order == WebsiteSortedSearch::Order::name ? website.name : website.urlString);
    }
    return texts;
}

} // namespace

WebsiteSortedSearch::WebsiteSortedSearch(WebsiteStore& store) : QObject(&store), m_store(store)
{
    setObjectName(QStringLiteral("websiteSortedSearch"));
    // A search holds the list it was made from: kept past a change, tens of thousands of sites would
    // be held twice. Made again from the order kept when it is next asked for.
    connect(&m_store, &WebsiteStore::websitesChanged, this, [this] {
        for (Made& made : m_made) {
            if (made.revision != m_store.revision()) {
                made.search.reset();
            }
        }
    });
}

WebsiteSortedSearch& WebsiteSortedSearch::of(WebsiteStore& store)
{
    auto* kept = store.findChild<WebsiteSortedSearch*>(QStringLiteral("websiteSortedSearch"),
                                                       Qt::FindDirectChildrenOnly);
    return kept ? *kept : *new WebsiteSortedSearch(store);
}

void WebsiteSortedSearch::setWorkerThresholdForTesting(std::optional<qsizetype> threshold)
{
    sortedSearchWorkerFromForTesting = threshold;
}

WebsiteSortedSearch::Built WebsiteSortedSearch::build(const QList<RegisteredWebsite>& websites, Order order,
                                                      const QLocale& locale,
                                                      QHash<QString, QCollatorSortKey> keys)
{
    Built built;
    QList<qsizetype> places(websites.size());
    std::iota(places.begin(), places.end(), 0);
    if (order != Order::stored) {
        const auto sortedText = [order](const RegisteredWebsite& website) -> const QString& {
            return order == Order::name ? website.name : website.urlString;
        };
        // Keys of texts no longer listed go once they outnumber the listed ones.
        if (keys.size() > 2 * websites.size() + 64) {
            keys.clear();
        }
        const QCollator collator = LocalizedStandardOrder::collator(locale);
        for (const RegisteredWebsite& website : websites) {
            if (!keys.contains(sortedText(website))) {
                keys.insert(sortedText(website), collator.sortKey(sortedText(website)));
            }
        }
        // Nothing is added from here on, so the keys stay where they are.
        std::vector<const QCollatorSortKey*> siteKeys;
        siteKeys.reserve(std::size_t(websites.size()));
        for (const RegisteredWebsite& website : websites) {
            siteKeys.push_back(&*keys.constFind(sortedText(website)));
        }
        std::stable_sort(places.begin(), places.end(), [&siteKeys](qsizetype a, qsizetype b) {
            return siteKeys[std::size_t(a)]->compare(*siteKeys[std::size_t(b)]) < 0;
        });
    }
    built.search = std::make_shared<const Search>(websites, std::move(places));
    built.keys = std::move(keys);
    return built;
}

void WebsiteSortedSearch::keep(Order order, quint64 revision, const QLocale& locale, Built built,
                               bool keepKeys)
{
    if (order != Order::stored && keepKeys) {
        m_keys = std::move(built.keys);
        m_keysLocale = locale;
    }
    if (revision == m_store.revision()) {
        Made& made = m_made[std::size_t(order)];
        made.revision = revision;
        made.locale = locale;
        made.order = built.search->order();
        made.sorted = sortedTexts(built.search->all(), order);
        made.search = std::move(built.search);
    }
}

std::shared_ptr<const WebsiteSortedSearch::Search> WebsiteSortedSearch::atHand(Order order,
                                                                               const QLocale& locale)
{
    Made& made = m_made[std::size_t(order)];
    if (made.order.isEmpty() || (order != Order::stored && made.locale != locale)) {
        return nullptr;
    }
    if (made.search && made.revision == m_store.revision()) {
        return made.search;
    }
    const QList<RegisteredWebsite>& websites = m_store.websites();
    if (made.order.size() != websites.size()) {
        return nullptr;
    }
    // A change that left every sorted text where it was (an icon, a tag, an alias, an address in
    // the order of names) keeps the order: only the search texts are made again.
    if (order != Order::stored) {
        for (qsizetype i = 0; i < websites.size(); ++i) {
            const QString& text = order == Order::name ? websites[i].name : websites[i].urlString;
            if (text != made.sorted[i]) {
                return nullptr;
            }
        }
    }
    made.search = std::make_shared<const Search>(websites, made.order);
    made.revision = m_store.revision();
    return made.search;
}

std::shared_ptr<const WebsiteSortedSearch::Search> WebsiteSortedSearch::search(Order order)
{
    const QLocale locale = LocalizedStandardOrder::collator().locale();
    if (auto made = atHand(order, locale)) {
        return made;
    }
    const quint64 revision = m_store.revision();
    keep(order, revision, locale,
         build(m_store.websites(), order, locale,
               locale == m_keysLocale ? m_keys : QHash<QString, QCollatorSortKey>()),
         true);
    return m_made[std::size_t(order)].search;
}

std::shared_ptr<const WebsiteSortedSearch::Search> WebsiteSortedSearch::searchSoon(Order order)
{
    const QLocale locale = LocalizedStandardOrder::collator().locale();
    if (auto made = atHand(order, locale)) {
        return made;
    }
    const QList<RegisteredWebsite>& websites = m_store.websites();
    if (order == Order::stored || websites.size() < sortedSearchWorkerFrom()) {
        return search(order);
    }
    if (m_building) {
        // On its way, or made for a list or an order that is no longer asked for: its keys still
        // serve, `ready` goes out when it comes, and this one is asked for again then.
        return nullptr;
    }
    const quint64 revision = m_store.revision();
    m_building = new QFutureWatcher<Built>(this);
    m_buildingOrder = order;
    m_buildingRevision = revision;
    m_buildingLocale = locale;
    connect(m_building, &QFutureWatcher<Built>::finished, this, [this] {
        QFutureWatcher<Built>* watcher = std::exchange(m_building, nullptr);
        watcher->deleteLater();
        if (m_buildingLocale == LocalizedStandardOrder::collator().locale()) {
            keep(m_buildingOrder, m_buildingRevision, m_buildingLocale, watcher->result(), false);
        }
        emit ready();
    });
    m_building->setFuture(QtConcurrent::run(
        &sortedSearchPool(), [websites, order, locale,
                              keys = locale == m_keysLocale ? m_keys : QHash<QString, QCollatorSortKey>()] {
            Built built = build(websites, order, locale, keys);
            // Not kept (see keep): freed here, where they were made, and what the sort freed goes
            // back to the system once the user pauses.
            built.keys = {};
            FreedMemory::giveBackSoon();
            return built;
        }));
    return nullptr;
}
