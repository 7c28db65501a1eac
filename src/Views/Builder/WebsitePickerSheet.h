#pragma once

#include "Models/RegisteredWebsite.h"
#include "Views/Builder/ResourcePickerSheet.h"

#include <functional>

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

private:
    QList<RegisteredWebsite> shown() const;

    WebsiteStore& m_store;
    std::function<void(const RegisteredWebsite&)> m_onSelect;
};
