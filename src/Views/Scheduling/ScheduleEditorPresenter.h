#pragma once

#include "Views/Scheduling/EditorSheetFrame.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <functional>

class AppSettings;
class EventKitService;
class LauncherModel;
class QWidget;

// Shows the reminder or event editor over the launcher panel while the launcher model holds a
// pending draft, hands a save back to the model, and drops the draft when the sheet is closed.
class ScheduleEditorPresenter : public QObject {
    Q_OBJECT

public:
    ScheduleEditorPresenter(LauncherModel& model, AppSettings& settings, EventKitService& eventKit,
                            QWidget* panel, std::function<void(const QUrl&)> openURL,
                            QObject* parent = nullptr);
    ~ScheduleEditorPresenter() override;

    EditorSheetFrame* sheet() const { return m_sheet; }

signals:
    void sheetShown(EditorSheetFrame* sheet);

private:
    void pendingChanged();
    void closeSheet();
    void present(EditorSheetFrame* sheet, const QUuid& id);

    LauncherModel& m_model;
    AppSettings& m_settings;
    EventKitService& m_eventKit;
    QPointer<QWidget> m_panel;
    std::function<void(const QUrl&)> m_openURL;
    QPointer<EditorSheetFrame> m_sheet;
    QUuid m_sheetID;
};
