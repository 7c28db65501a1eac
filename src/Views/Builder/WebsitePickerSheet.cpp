#include "Views/Builder/WebsitePickerSheet.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/ResourcePickerFiltering.h"
#include "Models/InterfaceText.h"
#include "Services/WebsiteStore.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Shared/WebsiteIconView.h"
#include "Views/Shared/WebsiteSortedSearch.h"

#include <QPainter>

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
    // Opened while the sites are still read at start, or before tens of thousands of them have been
    // put in name order (on a worker thread, at the first opening after a change): the sheet shows
    // at once, says so, and fills once they are in.
    statusLine()->setText(language.text(UiText::viewWebsitesLoading));
    if (!m_store.isLoaded()) {
        connect(&m_store, &WebsiteStore::websitesLoaded, this, [this] {
            m_index.reset();
            refill();
        });
    }
    connect(&WebsiteSortedSearch::of(m_store), &WebsiteSortedSearch::ready, this, [this] {
        if (!m_index) {
            refill();
        }
    });
    refill();
}

const ResourcePickerFiltering::WebsiteSearch* WebsitePickerSheet::index() const
{
    if (!m_index && m_store.isLoaded()) {
        m_index = WebsiteSortedSearch::of(m_store).searchSoon(WebsiteSortedSearch::Order::name);
    }
    // Shown while the sites are not listed yet.
    statusLine()->setVisible(!m_index);
    return m_index.get();
}

ResourcePickerSheet::Rows WebsitePickerSheet::rows() const
{
    // The icons are drawn as the tiles are painted (paintIcon): only those in view read a file.
    const ResourcePickerFiltering::WebsiteSearch* found = index();
    if (!found) {
        m_shown.clear();
        return {};
    }
    m_shown = found->matching(searchText());
    // A row is made as it is shown, from the sites as they were listed.
    return {m_shown.size(), [shown = m_shown, sites = m_index](qsizetype place) {
                const RegisteredWebsite& website = sites->at(shown[place]);
                return Row{website.name, website.urlString, QIcon()};
            }};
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
