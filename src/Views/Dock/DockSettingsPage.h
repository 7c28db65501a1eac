#pragma once

#include "Views/Dock/DockSettingsModel.h"
#include "Views/Settings/SettingsContext.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class DockItemPickerSheet;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;
class SettingsSaveBar;

// The dock's settings page: the mode, the automatic count with a live preview of what the launcher
// will show, and the hand-made list (added from a picker or from the top of the usage ranking,
// reordered by dragging). Nothing reaches the dock until Save, and the window asks before it leaves
// the page with changes unsaved.
class DockSettingsPage : public QWidget, public SettingsPageLeaveGuard {
    Q_OBJECT

public:
    DockSettingsPage(DockSettingsModel::Inputs inputs, QWidget* parent = nullptr);

    DockSettingsModel& model() { return m_model; }
    SettingsSaveBar* saveBar() const { return m_saveBar; }
    QPushButton* modeButton(DockMode mode) const;
    QSpinBox* countBox() const { return m_countBox; }
    QPushButton* addTopButton() const { return m_addTop; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* removeAllButton() const { return m_removeAll; }
    QPushButton* revertButton() const { return m_revert; }
    QListWidget* manualList() const { return m_manualList; }
    QLabel* counterLabel() const { return m_counter; }
    QLabel* missingNoticeLabel() const { return m_missingNotice; }
    // The rows shown now: the manual list's or the preview's, each "number title badge".
    QStringList shownRows() const;
    // Opens the item picker (it stays open until the user closes it).
    DockItemPickerSheet* openPicker();

    // With unsaved changes: asks to save them, drop them, or stay on the page.
    void confirmLeave(std::function<void()> leave) override;
    bool hasUnsavedChanges() const override { return m_model.isDirty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeTop();
    void render();
    void renderManual();
    void renderPreview();
    QWidget* manualRow(const DockSettingsModel::ManualRow& row, int index);
    QWidget* previewRow(const UsageItemInfo& item, int index);
    QWidget* emptyState(const QString& symbol, const QString& title, const QString& detail);
    void listRowsMoved(int start, int end, int destination);

    DockSettingsModel m_model;
    // The two segments, manual and automatic; not a button group, which would keep only the checked
    // one as a Tab stop.
    QPushButton* m_modeButtons[2] = {nullptr, nullptr};
    QWidget* m_automaticControls = nullptr;
    QWidget* m_manualControls = nullptr;
    QSpinBox* m_countBox = nullptr;
    QSpinBox* m_topBox = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_addTop = nullptr;
    QLabel* m_counter = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_manualPane = nullptr;
    QLabel* m_missingNotice = nullptr;
    QWidget* m_missingRow = nullptr;
    QListWidget* m_manualList = nullptr;
    QWidget* m_manualEmpty = nullptr;
    QWidget* m_previewPane = nullptr;
    QVBoxLayout* m_previewColumn = nullptr;
    SettingsSaveBar* m_saveBar = nullptr;
    QPushButton* m_removeAll = nullptr;
    QPushButton* m_revert = nullptr;
    QPointer<DockItemPickerSheet> m_picker;
    bool m_rendering = false;
    int m_currentRow = -1; // kept across a redraw after a keyboard move
};
