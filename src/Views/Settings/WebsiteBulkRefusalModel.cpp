#include "Views/Settings/WebsiteBulkRefusalModel.h"

#include "Views/Settings/SiteSettingsText.h"

WebsiteBulkRefusalModel::WebsiteBulkRefusalModel(AppLanguage language, QObject* parent)
    : RowListModel(parent), m_language(language)
{}

void WebsiteBulkRefusalModel::setRefusals(const QList<WebsiteBulkImportPolicy::Refusal>& refusals)
{
    resetRows(refusals);
}

QString WebsiteBulkRefusalModel::lineText(const WebsiteBulkImportPolicy::Refusal& refusal,
                                          AppLanguage language)
{
    return siteText(
        SiteText::bulkRefusedLine, language,
        {QString::number(refusal.line), WebsiteBulkImportPolicy::refusalReason(refusal, language)});
}

QVariant WebsiteBulkRefusalModel::data(const QModelIndex& index, int role) const
{
    const Row* refusal = rowAt(index);
    if (!refusal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)) {
        return {};
    }
    return lineText(*refusal, m_language);
}
