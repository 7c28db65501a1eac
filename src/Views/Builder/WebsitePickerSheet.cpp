#include "Views/Builder/WebsitePickerSheet.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/ResourcePickerFiltering.h"
#include "Models/InterfaceText.h"
#include "Services/WebsiteStore.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Shared/WebsiteIconView.h"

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
        m_sorted.reset();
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
            m_sorted.reset();
            statusLine()->hide();
            refill();
        });
    }
    refill();
}

QList<RegisteredWebsite> WebsitePickerSheet::shown() const
{
    if (!m_store.isLoaded()) {
        return {};
    }
    if (!m_sorted) {
        m_sorted = ResourcePickerFiltering::websitesByName(m_store.websites());
    }
    return ResourcePickerFiltering::matchingWebsites(*m_sorted, searchText());
}

QList<ResourcePickerSheet::Row> WebsitePickerSheet::rows() const
{
    // The icons are drawn as the tiles are painted (paintIcon): only those in view read a file.
    m_shown = shown();
    QList<Row> rows;
    rows.reserve(m_shown.size());
    for (const RegisteredWebsite& website : std::as_const(m_shown)) {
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
    WebsiteIconView::paint(painter, &m_store, m_shown[index], place.width());
    painter.restore();
    return true;
}

void WebsitePickerSheet::chosen(int index)
{
    // The rows shown are those last made.
    if (index >= 0 && index < m_shown.size() && m_onSelect) {
        m_onSelect(m_shown[index]);
    }
}
