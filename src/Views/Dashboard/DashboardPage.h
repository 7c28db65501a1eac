#pragma once

#include "Core/Clock.h"
#include "Core/UsageDashboard.h"
#include "Core/UsageItemResolver.h"
#include "Models/AppLanguage.h"
#include "Views/Shared/SettingsSaveBar.h"

#include <QBoxLayout>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class AppSettings;
class BulkDockPinBar;
class DockStore;
class QButtonGroup;
class QPushButton;
class QVBoxLayout;
class ShareCardSheet;
class UsageActivityStore;
class UsageItemResolverCache;
class UsageStore;
class WebsiteStore;
class WorkflowStore;

// The dashboard page of the settings window: how the launcher was used over a chosen period
// (summary tiles, the weekday-by-hour heat map, rankings per kind), a preview of the dock, and a
// bar that pins or docks the rows chosen in the rankings. It owns no data: every change goes
// through the usage and dock stores, and any change they publish redraws the page.
class DashboardPage : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        AppSettings& settings;
        UsageStore& usage;
        UsageActivityStore* activity = nullptr;
        DockStore* dock = nullptr;
        WebsiteStore* websites = nullptr;
        WorkflowStore* workflows = nullptr;
        Clock now = systemClock();
        std::function<QList<IndexedApplication>()> applications;
        // The installed applications, for items missing from `applications`: scanned at most once
        // per drawing of the page, and only when such an item is there.
        UsageItemResolver::ApplicationScan installedApplications;
        std::function<void()> openHistorySettings;
        std::function<void()> openDockSettings;
        // The time zone of days and hours (empty: the system's); tests fix it.
        QByteArray timeZoneID;
        // The launcher's index's own lookup by identifier, whose table every page shares: when
        // given, applications are named by it and `applications` is not read.
        UsageItemResolver::ApplicationLookup applicationByIdentifier = {};
    };

    explicit DashboardPage(Inputs inputs, QWidget* parent = nullptr);

    UsageDashboardPeriod period() const { return m_period; }
    void setPeriod(UsageDashboardPeriod period);
    const UsageDashboardSummary& summary() const { return m_summary; }
    const QSet<QString>& selection() const { return m_selection; }
    void toggleSelected(const QString& id);
    // The chosen identifiers the current period ranks, in ranking order.
    QStringList chosenIDs() const;
    std::optional<SettingsSaveBarStatus> status() const { return m_status; }

    void pin(const QStringList& ids);
    void addToDock(const QStringList& ids);
    void addTopToDock();
    // The share card sheet for the summary shown now (it deletes itself when closed).
    ShareCardSheet* openShareCard();

    QPushButton* shareButton() const { return m_share; }
    QPushButton* addTopButton() const { return m_addTop; }
    BulkDockPinBar* actionBar() const { return m_bar; }

    // The page's texts that depend on the summary, for the tiles.
    static QString countText(qint64 count, AppLanguage language);
    static QString breakdown(const UsageDashboardSummary& summary, AppLanguage language);
    static QString busiestText(const std::optional<UsageHeatMap>& heatMap, AppLanguage language);
    // The activity note row; empty when none applies.
    static QString activityNote(bool historyEnabled, int retentionDays, UsageDashboardPeriod period,
                                AppLanguage language);

signals:
    void shareRequested(const UsageDashboardSummary& summary);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UsageItemResolver makeResolver() const;
    void scheduleRender();
    void render();
    QWidget* header();
    // Puts the period and share controls beside the title, the ranking cards side by side and the
    // dock's items beside its controls, or each under the other where the page is narrow.
    void fitSectionsToWidth();
    QWidget* notes();
    QWidget* noteRow(const QString& text, bool showsLink);
    QWidget* emptyState();
    QWidget* tiles();
    QWidget* tile(const QString& title, const QString& value, const QString& caption, const QString& symbol);
    QWidget* heatMapSection();
    QWidget* rankings();
    QWidget* rankingCard(UsageItemKind kind);
    QWidget* dockSection(const UsageItemResolver& resolver);
    QWidget* dockPreviewItem(const QString& id, int index, const UsageItemResolver& resolver);
    void syncBar();
    void setStatus(std::optional<SettingsSaveBarStatus> status);
    AppLanguage language() const;

    Inputs m_inputs;
    UsageDashboardPeriod m_period = UsageDashboardPeriod::days30;
    QSet<QString> m_selection;
    std::optional<SettingsSaveBarStatus> m_status;
    UsageDashboardSummary m_summary;
    bool m_renderQueued = false;
    // The applications', websites' and commands' tables, made once per change of the index or a
    // store rather than at every drawing.
    UsageItemResolverCache* m_resolvers = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    // Rebuilt with the page's sections at each drawing; gone with them.
    QPointer<QBoxLayout> m_headerRow;
    QPointer<QBoxLayout> m_rankingRow;
    QPointer<QBoxLayout> m_dockRow;
    QPushButton* m_share = nullptr;
    QPushButton* m_addTop = nullptr;
    BulkDockPinBar* m_bar = nullptr;
};
