#pragma once

#include "Core/IndexedApplication.h"
#include "Views/Builder/ResourcePickerSheet.h"

#include <QSet>

#include <functional>

class SearchCoordinator;

// Picks one installed application for a step that opens an application. The list is the
// launcher's own application index (the one desktop-entry scan of the program); when that scan
// has not finished yet the sheet asks for it and fills in when it arrives.
class ApplicationPickerSheet : public ResourcePickerSheet {
    Q_OBJECT

public:
    using IconLookup = std::function<QIcon(const IndexedApplication&)>;

    ApplicationPickerSheet(SearchCoordinator& applications, QSet<QString> registeredPaths, IconLookup icons,
                           AppLanguage language, std::function<void(const QString& path)> onSelect,
                           QWidget* parent = nullptr);

protected:
    Rows rows() const override;
    void chosen(int index) override;

private:
    QList<IndexedApplication> shown() const;

    SearchCoordinator& m_applications;
    QSet<QString> m_registeredPaths;
    IconLookup m_icons;
    std::function<void(const QString&)> m_onSelect;
};
