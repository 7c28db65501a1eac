/*
 * Lists the installed applications that match the search text and hands the chosen one's local
 * path to a callback. The coordinator owns the list; the sheet asks for a refresh only if the list
 * is empty when it opens, and refills on each refresh signal. Drawing the rows and resolving a
 * choice both go through `shown`, so an index means the same entry in both.
 */
#include "Views/Builder/ApplicationPickerSheet.h"

#include "Core/Builder/BuilderText.h"
#include "Core/Builder/ResourcePickerFiltering.h"
#include "Services/SearchCoordinator.h"
#include "Views/Shared/SymbolIcons.h"

#include <QLabel>

ApplicationPickerSheet::ApplicationPickerSheet(SearchCoordinator& applications, QSet<QString> registeredPaths,
                                               IconLookup icons, AppLanguage language,
                                               std::function<void(const QString&)> onSelect, QWidget* parent)
    : ResourcePickerSheet(language, builderText(BuilderText::applicationPickerTitle, language),
                          builderText(BuilderText::applicationPickerDetail, language),
                          builderText(BuilderText::applicationSearchPlaceholder, language),
                          // Faint tiles; the bundle's path only in the list, where there is room.
                          TileLook{.grid = {40, 64},
                                   .list = {30, 48},
                                   .minimumColumnWidth = 170,
                                   .cornerRadius = 10,
                                   .tint = QColor(),
                                   .fillOpacity = 0.045,
                                   .outlineOpacity = 0,
                                   .nameWeight = QFont::Normal,
                                   .detailInGrid = false},
                          parent),
      m_applications(applications), m_registeredPaths(std::move(registeredPaths)), m_icons(std::move(icons)),
      m_onSelect(std::move(onSelect))
{
    // Connected before a refresh is requested, so a result arriving during that call would not be
    // missed.
    connect(&m_applications, &SearchCoordinator::applicationsRefreshed, this, [this] {
        statusLine()->hide();
        refill();
    });
    if (m_applications.applications().isEmpty()) {
        statusLine()->setText(builderText(BuilderText::loadingApplications, language));
        statusLine()->show();
        m_applications.refreshApplications();
    }
    // Runs here because a base constructor cannot reach this class's `rows` override. With an
    // empty index the loading text stays until the signal arrives.
    refill();
}

// Filters anew at each call and stores nothing, so it follows the current search text and index.
QList<IndexedApplication> ApplicationPickerSheet::shown() const
{
    return ResourcePickerFiltering::applications(m_applications.applications(), searchText(),
                                                 m_registeredPaths);
}

ResourcePickerSheet::Rows ApplicationPickerSheet::rows() const
{
    QList<Row> rows;
    for (const IndexedApplication& application : shown()) {
        // Both a missing lookup and a null icon from it lead to the generic symbol, tinted from
        // the current palette.
        QIcon icon = m_icons ? m_icons(application) : QIcon();
        if (icon.isNull()) {
            icon = SymbolIcons::tinted(QStringLiteral("app.generic"),
                                       palette().color(QPalette::PlaceholderText));
        }
        rows.append({application.name, application.url.toLocalFile(), icon});
    }
    return listed(std::move(rows));
}

// The index must count entries of the list as filtered now. One out of range is ignored, as is a
// choice without a callback.
void ApplicationPickerSheet::chosen(int index)
{
    const QList<IndexedApplication> applications = shown();
    if (index >= 0 && index < applications.size() && m_onSelect) {
        m_onSelect(applications[index].url.toLocalFile());
    }
}
