#include "Views/Builder/WebsitePickerSheet.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/ResourcePickerFiltering.h"
#include "Services/WebsiteStore.h"
#include "Views/Builder/BuilderPalette.h"
#include "Views/Settings/SheetParts.h"
#include "Views/Shared/SymbolIcons.h"

#include <QPixmap>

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
    connect(&m_store, &WebsiteStore::websitesChanged, this, [this] { refill(); });
    refill();
}

QList<RegisteredWebsite> WebsitePickerSheet::shown() const
{
    return ResourcePickerFiltering::websites(m_store.websites(), searchText());
}

QList<ResourcePickerSheet::Row> WebsitePickerSheet::rows() const
{
    QList<Row> rows;
    for (const RegisteredWebsite& website : shown()) {
        const QImage image = SheetParts::storedIcon(m_store, website.iconFilename);
        rows.append(
            {website.name, website.urlString,
             image.isNull() ? SymbolIcons::icon(QStringLiteral("globe")) : QIcon(QPixmap::fromImage(image))});
    }
    return rows;
}

void WebsitePickerSheet::chosen(int index)
{
    const QList<RegisteredWebsite> websites = shown();
    if (index >= 0 && index < websites.size() && m_onSelect) {
        m_onSelect(websites[index]);
    }
}
