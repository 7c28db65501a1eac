#pragma once

#include "Views/Settings/ApplicationSettingsModel.h"
#include "Views/Settings/SiteBulkArea.h"
#include "Views/Settings/SiteBulkSelection.h"

#include <QWidget>

#include <memory>

class ApplicationEditorPane;
class BulkDockPinBar;
class BulkSelectionSummaryRow;
class BulkStatusFooter;
class DockStore;
class ApplicationListModel;
class CandidateIconProvider;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

// The settings page "アプリ": the installed applications on the left (reload, search, order), the
// editor of the selected one on the right. The scan runs off the main thread when the page is shown
// and on every reload; the list draws only the rows in view.
class ApplicationSettingsPage : public QWidget {
    Q_OBJECT

public:
    // Rows get tick boxes and the pin / add-to-dock bar only when the usage store and `dock` are given.
    ApplicationSettingsPage(ApplicationSettingsModel::Inputs inputs,
                            std::shared_ptr<CandidateIconProvider> icons, DockStore* dock = nullptr,
                            QWidget* parent = nullptr);
    ~ApplicationSettingsPage() override;

    ApplicationSettingsModel& model() { return *m_model; }
    ApplicationEditorPane* editor() const { return m_editor; }
    QListView* list() const { return m_list; }
    ApplicationListModel* listModel() const { return m_rows; }
    QLineEdit* searchField() const { return m_search; }
    QComboBox* sortPicker() const { return m_sort; }
    QLabel* listState() const { return m_state; }
    SiteBulkSelection& bulkSelection() { return m_bulkSelection; }
    BulkSelectionSummaryRow* bulkSummary() const { return m_bulkArea->summary(); }
    BulkDockPinBar* bulkBar() const { return m_bulkArea->bar(); }
    BulkStatusFooter* bulkFooter() const { return m_bulkArea->footer(); }
    // Ticks or unticks the listed application at `row`.
    void toggleTick(int row);
    // The candidate identifiers of the listed applications, in list order.
    QStringList listedIDs() const;

private:
    void rebuildList();
    void syncBulkArea();

    std::unique_ptr<ApplicationSettingsModel> m_model;
    AppLanguage m_language;
    QLineEdit* m_search;
    QComboBox* m_sort;
    QListView* m_list;
    ApplicationListModel* m_rows;
    QLabel* m_state;
    ApplicationEditorPane* m_editor;
    DockStore* m_dock;
    SiteBulkSelection m_bulkSelection;
    std::unique_ptr<SiteBulkArea> m_bulkArea;
};
