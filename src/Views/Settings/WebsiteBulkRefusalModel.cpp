#include "Views/Settings/WebsiteBulkRefusalModel.h"

#include "Models/TextTable.h"
#include "Views/Settings/SiteSettingsText.h"

WebsiteBulkRefusalModel::WebsiteBulkRefusalModel(AppLanguage language, QObject* parent)
    : RowListModel(parent), m_language(language),
      m_linePattern(siteText(SiteText::bulkRefusedLine, language)),
      m_noAddress(WebsiteBulkImportPolicy::refusalReason({}, language))
{}

void WebsiteBulkRefusalModel::setRefusals(const QList<WebsiteBulkImportPolicy::Refusal>& refusals)
{
    resetRows(refusals);
}

namespace {

// A row's line, from the texts all rows share (made once: a copy of every line makes tens of
// thousands).
QString websiteBulkRefusalLine(const WebsiteBulkImportPolicy::Refusal& refusal, const QString& pattern,
                               const QString& noAddress, AppLanguage language)
{
    using Reason = WebsiteBulkImportPolicy::Refusal::Reason;
    return TextTable::fill(pattern, {QString::number(refusal.line),
                                     refusal.reason == Reason::noAddress
                                         ? noAddress
                                         : WebsiteBulkImportPolicy::refusalReason(refusal, language)});
}

} // namespace

QVariant WebsiteBulkRefusalModel::data(const QModelIndex& index, int role) const
{
    const Row* refusal = rowAt(index);
    if (!refusal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)) {
        return {};
    }
    return websiteBulkRefusalLine(*refusal, m_linePattern, m_noAddress, m_language);
}

std::function<QString(int row)> WebsiteBulkRefusalModel::lineMaker() const
{
    // The rows as they are now (shared, not copied), with the texts every line shares.
    return [rows = rows(), pattern = m_linePattern, noAddress = m_noAddress, language = m_language](int row) {
        return websiteBulkRefusalLine(rows.at(row), pattern, noAddress, language);
    };
}
