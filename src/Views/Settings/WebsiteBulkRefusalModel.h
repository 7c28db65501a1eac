#pragma once

#include "Core/WebsiteBulkImportPolicy.h"
#include "Models/AppLanguage.h"
#include "Views/Shared/RowListModel.h"

#include <functional>

// The lines of a bulk import that cannot be registered, one a row ("3行目：…"), in line order. A
// row's text is made when a view asks for it, so a paste of a hundred thousand refused lines costs
// only the rows in view.
class WebsiteBulkRefusalModel : public RowListModel<WebsiteBulkImportPolicy::Refusal> {
    Q_OBJECT

public:
    WebsiteBulkRefusalModel(AppLanguage language, QObject* parent = nullptr);

    void setRefusals(const QList<WebsiteBulkImportPolicy::Refusal>& refusals);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The line of each row as it is now, callable on any thread: what a copy of every row is made with.
    std::function<QString(int row)> lineMaker() const;

private:
    AppLanguage m_language;
    QString m_linePattern;
    // Why a line with no address is refused, the reason of most.
    QString m_noAddress;
};
