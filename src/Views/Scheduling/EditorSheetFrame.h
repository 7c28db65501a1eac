#pragma once

#include "Models/AppLanguage.h"
#include "Services/EventKitService.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;
class SettingsSaveBar;
class DestinationPicker;

// The frame both editor sheets share: a close button, a scrolling column of cards and the save bar
// with "cancel". The save button is disabled while the sheet's validation gives a message; Return
// saves when it is enabled, Escape cancels. A sheet reopened after a failed save shows that failure
// until the user edits.
class EditorSheetFrame : public QDialog {
    Q_OBJECT

public:
    using DestinationLoader = std::function<SchedulingDestinationList()>;

    EditorSheetFrame(AppLanguage language, const QString& saveTitle, int heightCap,
                     QWidget* parent = nullptr);

    SettingsSaveBar* saveBar() const { return m_saveBar; }
    // The failure of the previous attempt, shown as the save bar's error until the next edit.
    void setSaveFailure(const std::optional<QString>& message);
    // Loads the destinations now (the sheet shows a progress line until they arrive).
    void reloadDestinations();

    static int sheetHeight(int heightCap, std::optional<int> availableHeight);

protected:
    QVBoxLayout* content() const { return m_content; }
    AppLanguage language() const { return m_language; }
    // Called by the sheets after every edit of their draft.
    void draftEdited();
    void setUp(DestinationPicker* picker, DestinationLoader loader);
    virtual std::optional<QString> validationMessage() const = 0;
    virtual void save() = 0;
    void showEvent(QShowEvent* event) override;

private:
    void refreshSaveBar();

    AppLanguage m_language;
    QVBoxLayout* m_content;
    SettingsSaveBar* m_saveBar;
    std::optional<QString> m_saveFailure;
    DestinationPicker* m_picker = nullptr;
    DestinationLoader m_loader;
    bool m_loadedOnce = false;
};
