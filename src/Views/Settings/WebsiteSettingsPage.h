#pragma once

#include "Models/AppLanguage.h"
#include "Views/Settings/SiteBulkArea.h"
#include "Views/Settings/SiteBulkSelection.h"
#include "Views/Settings/WebsiteSettingsModel.h"

#include <QSet>
#include <QWidget>

class BulkDockPinBar;
class BulkSelectionSummaryRow;
class BulkStatusFooter;
class DockStore;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class UsageStore;
class WebsiteEditorPane;
class WebsiteListModel;

// The settings page "Webサイト": the registered websites in a column on the left (search, order,
// the two website switches, the restore button) and the editor of the selected one on the right.
// Built afresh each time it is shown; lasting state lives in the stores and the icon work. The list
// draws only the rows in view; a search or a tick refills its rows, a selection only moves it.
class WebsiteSettingsPage : public QWidget {
    Q_OBJECT

public:
    // Rows get tick boxes and the pin / add-to-dock bar only when both `usage` and `dock` are given;
    // `initialBulkSelection` (candidate identifiers) is ticked when the page opens.
    WebsiteSettingsPage(WebsiteSettingsModel::Inputs inputs, UsageStore* usage, DockStore* dock = nullptr,
                        const QSet<QString>& initialBulkSelection = {}, QWidget* parent = nullptr);
    ~WebsiteSettingsPage() override;

    WebsiteSettingsModel& model() { return *m_model; }
    WebsiteEditorPane* editor() const { return m_editor; }
    QListView* list() const { return m_list; }
    WebsiteListModel* listModel() const { return m_rows; }
    QLineEdit* searchField() const { return m_search; }
    QComboBox* sortPicker() const { return m_sort; }
    QPushButton* bulkButton() const { return m_bulk; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* restoreButton() const { return m_restore; }
    // Ticks or unticks the listed website at `row`.
    void toggleTick(int row);
    SiteBulkSelection& bulkSelection() { return m_bulkSelection; }
    BulkSelectionSummaryRow* bulkSummary() const { return m_bulkArea->summary(); }
    BulkDockPinBar* bulkBar() const { return m_bulkArea->bar(); }
    BulkStatusFooter* bulkFooter() const { return m_bulkArea->footer(); }
    // The candidate identifiers of the listed websites, in list order.
    QStringList listedIDs() const;

    // Asks first; the answer comes from `confirm` (a box of the window unless a test replaced it).
    void restoreDefaultsAfterAsking();
    // Asks before a removal; `confirmed` runs once the user chose `action`, at once or later.
    std::function<void(const QString& title, const QString& message, const QString& action,
                       std::function<void()> confirmed)>
        confirm;
    // The image chooser: `chosen` gets the picked file, never when cancelled.
    std::function<void(std::function<void(const QUrl&)> chosen)> chooseImage;
    // Opens the crop sheet for a picture, a sheet of the window.
    std::function<void(const PendingWebsiteIconCrop&)> presentCrop;
    void openBulkImport();

private:
    void rebuildList();
    // Shows the chosen site as the current row; `reveal` scrolls it into view.
    void showSelection(bool reveal);
    void syncBulkArea();
    void handleImage(const QUrl& url);
    void showAlert(const QString& message);

    std::unique_ptr<WebsiteSettingsModel> m_model;
    UsageStore* m_usage;
    AppLanguage m_language;
    QLineEdit* m_search;
    QComboBox* m_sort;
    QPushButton* m_bulk;
    QPushButton* m_add;
    QPushButton* m_restore;
    QListView* m_list;
    WebsiteListModel* m_rows;
    QLabel* m_empty;
    DockStore* m_dock;
    SiteBulkSelection m_bulkSelection;
    std::unique_ptr<SiteBulkArea> m_bulkArea;
    QWidget* m_restoreArea = nullptr;
    WebsiteEditorPane* m_editor;
};
