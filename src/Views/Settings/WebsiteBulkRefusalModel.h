#pragma once

#include "Core/WebsiteBulkImportPolicy.h"
#include "Models/AppLanguage.h"
#include "Views/Shared/RowListModel.h"

// The lines of a bulk import that cannot be registered, one a row ("3行目：…"), in line order. A
// row's text is made when a view asks for it, so a paste of a hundred thousand refused lines costs
// only the rows in view.
class WebsiteBulkRefusalModel : public RowListModel<WebsiteBulkImportPolicy::Refusal> {
    Q_OBJECT

public:
    WebsiteBulkRefusalModel(AppLanguage language, QObject* parent = nullptr);

    void setRefusals(const QList<WebsiteBulkImportPolicy::Refusal>& refusals);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    static QString lineText(const WebsiteBulkImportPolicy::Refusal& refusal, AppLanguage language);

private:
    AppLanguage m_language;
};
