#pragma once

#include "Models/RegisteredWebsite.h"
#include "Views/Builder/ResourcePickerSheet.h"

#include <functional>
#include <optional>

class WebsiteStore;

// Picks one registered website for a step that opens a web page. Reads the store only.
class WebsitePickerSheet : public ResourcePickerSheet {
    Q_OBJECT

public:
    WebsitePickerSheet(WebsiteStore& store, AppLanguage language,
                       std::function<void(const RegisteredWebsite&)> onSelect, QWidget* parent = nullptr);

protected:
    QList<Row> rows() const override;
    void chosen(int index) override;
    // The website's icon as the websites list draws it (WebsiteIconView).
    bool paintIcon(QPainter& painter, int index, const QRect& place) const override;

private:
    QList<RegisteredWebsite> shown() const;

    WebsiteStore& m_store;
    // The store's sites sorted by name, made again when they change; a search filters them.
    mutable std::optional<QList<RegisteredWebsite>> m_sorted;
    // The websites of the rows last made, in their order.
    mutable QList<RegisteredWebsite> m_shown;
    std::function<void(const RegisteredWebsite&)> m_onSelect;
};
