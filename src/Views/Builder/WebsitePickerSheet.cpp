#include "Views/Builder/WebsitePickerSheet.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/ResourcePickerFiltering.h"
#include "Core/LocalizedStandardOrder.h"
#include "Models/InterfaceText.h"
#include "Services/WebsiteStore.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Shared/WebsiteIconView.h"

#include <QPainter>

namespace {

// The store's sites in name order, kept beside the store while their names stay as they are: an
// opening of the sheet after the first, or a change to a site's address, icon or tags, takes it
// instead of sorting tens of thousands of names again.
class WebsitePickerNameOrder : public QObject {
public:
    explicit WebsitePickerNameOrder(WebsiteStore& store) : QObject(&store)
    {
        setObjectName(QStringLiteral("websitePickerNameOrder"));
    }

    static WebsitePickerNameOrder& of(WebsiteStore& store)
    {
        auto* kept = static_cast<WebsitePickerNameOrder*>(
            store.findChild<QObject*>(QStringLiteral("websitePickerNameOrder"), Qt::FindDirectChildrenOnly));
        return kept ? *kept : *new WebsitePickerNameOrder(store);
    }

    QList<qsizetype> order(const QList<RegisteredWebsite>& websites)
    {
        const QLocale locale = LocalizedStandardOrder::collator().locale();
        if (locale != m_locale || !sameNames(websites)) {
            m_names.clear();
            m_names.reserve(websites.size());
            for (const RegisteredWebsite& website : websites) {
                m_names.append(website.name);
            }
            m_order = LocalizedStandardOrder::places(m_names, LocalizedStandardOrder::collator(locale));
            m_locale = locale;
        }
        return m_order;
    }

private:
    bool sameNames(const QList<RegisteredWebsite>& websites) const
    {
        if (websites.size() != m_names.size()) {
            return false;
        }
        for (qsizetype i = 0; i < websites.size(); ++i) {
            if (websites[i].name != m_names[i]) {
                return false;
            }
        }
        return true;
    }

    // The names the order was made for, in the store's order (shared with the store's sites).
    QStringList m_names;
    QList<qsizetype> m_order;
    QLocale m_locale;
};

} // namespace

WebsitePickerSheet::WebsitePickerSheet(WebsiteStore& store, AppLanguage language,
                                       std::function<void(const RegisteredWebsite&)> onSelect,
                                       QWidget* parent)
    : ResourcePickerSheet(language, builderText(BuilderText::websitePickerTitle, language),
                          builderText(BuilderText::websitePickerDetail, language),
                          builderText(BuilderText::websiteSearchPlaceholder, language),
                          // Blue-tinted tiles with the address under the name: two sites of one
                          // name are told apart by it.
                          TileLook{.grid = {42, 68},
                                   .list = {31, 50},
                                   .minimumColumnWidth = 190,
                                   .cornerRadius = 11,
                                   .tint = BuilderPalette::tint(QStringLiteral("blue")),
                                   .fillOpacity = 0.055,
                                   .outlineOpacity = 0.18,
                                   .nameWeight = QFont::Medium,
                                   .detailInGrid = true},
                          parent),
      m_store(store), m_onSelect(std::move(onSelect))
{
    connect(&m_store, &WebsiteStore::websitesChanged, this, [this] {
        // A removed site is never offered: the rows are made again from the list as it is now.
        m_index.reset();
        refill();
    });
    // A rule's icon shows on the sites it matches.
    connect(&m_store, &WebsiteStore::iconRulesChanged, this, [this] { refill(); });
    if (!m_store.isLoaded()) {
        // Opened while the sites are still read at start: the sheet shows at once and fills once
        // they are in.
        statusLine()->setText(language.text(UiText::viewWebsitesLoading));
        statusLine()->show();
        connect(&m_store, &WebsiteStore::websitesLoaded, this, [this] {
            m_index.reset();
            statusLine()->hide();
            refill();
        });
    }
    refill();
}

const ResourcePickerFiltering::WebsiteSearch& WebsitePickerSheet::index() const
{
    if (!m_index) {
        const QList<RegisteredWebsite> websites = m_store.websites();
        m_index.emplace(websites, WebsitePickerNameOrder::of(m_store).order(websites));
    }
    return *m_index;
}

QList<ResourcePickerSheet::Row> WebsitePickerSheet::rows() const
{
    if (!m_store.isLoaded()) {
        m_shown.clear();
        return {};
    }
    // The icons are drawn as the tiles are painted (paintIcon): only those in view read a file.
    const ResourcePickerFiltering::WebsiteSearch& sites = index();
    m_shown = sites.matching(searchText());
    QList<Row> rows;
    rows.reserve(m_shown.size());
    for (const qsizetype place : std::as_const(m_shown)) {
        const RegisteredWebsite& website = sites.at(place);
        rows.append({website.name, website.urlString, QIcon()});
    }
    return rows;
}

bool WebsitePickerSheet::paintIcon(QPainter& painter, int index, const QRect& place) const
{
    if (index < 0 || index >= m_shown.size()) {
        return false;
    }
    painter.save();
    painter.translate(place.topLeft());
    WebsiteIconView::paint(painter, &m_store, m_index->at(m_shown[index]), place.width());
    painter.restore();
    return true;
}

void WebsitePickerSheet::chosen(int index)
{
    // The rows shown are those last made.
    if (index >= 0 && index < m_shown.size() && m_onSelect) {
        m_onSelect(m_index->at(m_shown[index]));
    }
}
