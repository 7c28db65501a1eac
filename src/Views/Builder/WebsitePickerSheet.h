#pragma once

#include "Core/Builder/ResourcePickerFiltering.h"
#include "Models/RegisteredWebsite.h"
#include "Views/Builder/ResourcePickerSheet.h"

#include <functional>
#include <memory>
#include <optional>

class WebsiteStore;

// Picks one registered website for a step that opens a web page. Reads the store only.
class WebsitePickerSheet : public ResourcePickerSheet {
    Q_OBJECT

public:
    WebsitePickerSheet(WebsiteStore& store, AppLanguage language,
                       std::function<void(const RegisteredWebsite&)> onSelect, QWidget* parent = nullptr);

protected:
    Rows rows() const override;
    void chosen(int index) override;
    // The website's icon as the websites list draws it (WebsiteIconView).
    bool paintIcon(QPainter& painter, int index, const QRect& place) const override;

private:
    // The store's sites in name order with their search texts, kept beside the store
    // (WebsiteSortedSearch) and taken again when they change; none while they are not at hand.
    const ResourcePickerFiltering::WebsiteSearch* index() const;

    WebsiteStore& m_store;
    mutable std::shared_ptr<const ResourcePickerFiltering::WebsiteSearch> m_index;
    // The places in `m_index` of the rows last made, in their order.
    mutable QList<qsizetype> m_shown;
    std::function<void(const RegisteredWebsite&)> m_onSelect;
};
