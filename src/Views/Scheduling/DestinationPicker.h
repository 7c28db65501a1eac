#pragma once

#include "Models/AppLanguage.h"
#include "Services/EventKitService.h"

#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class SchedulingPermissionBanner;

// The calendar or reminder list to save into: the system default first, a saved choice that the
// loaded list no longer has (kept selected, marked as not found), then the writable titles; a
// progress line while loading, the permission banner once loaded.
class DestinationPicker : public QWidget {
    Q_OBJECT

public:
    DestinationPicker(AppLanguage language, QWidget* parent = nullptr);

    QString selection() const { return m_selection; }
    void setSelection(const QString& selection);
    void setList(const std::optional<SchedulingDestinationList>& list);

    static QString defaultLabel(const std::optional<QString>& defaultTitle, AppLanguage language);

    QComboBox* comboBox() const { return m_box; }
    QWidget* missingNotice() const { return m_missing; }
    QProgressBar* progress() const { return m_progress; }
    SchedulingPermissionBanner* banner() const { return m_banner; }

signals:
    void selectionEdited(const QString& selection);
    void requestAccess();
    void openSettings(const QUrl& url);

private:
    // Never narrower than this; wider only up to what the sheet's card holds.
    static constexpr int kMinimumBoxWidth = 220;
    static constexpr int kMaximumBoxWidth = 480;

    void rebuild();
    void fitBoxToEntries();

    AppLanguage m_language;
    QString m_selection;
    std::optional<SchedulingDestinationList> m_list;
    QComboBox* m_box;
    QWidget* m_missing;
    QProgressBar* m_progress;
    SchedulingPermissionBanner* m_banner;
};
