#include "Views/Dashboard/DashboardPage.h"
#include "Views/Shared/FocusHandover.h"

#include "Core/DockPolicy.h"
#include "Core/UsageDashboardAggregator.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Services/Dock/DockStore.h"
#include "Services/UsageActivityStore.h"
#include "Services/UsageItemResolverCache.h"
#include "Services/UsageStore.h"
#include "Services/WebsiteStore.h"
#include "Services/WorkflowStore.h"
#include "Views/Dashboard/DashboardHeatMapView.h"
#include "Views/Dashboard/DashboardRankingCard.h"
#include "Views/Dashboard/DashboardSummaryTile.h"
#include "Views/Dashboard/DashboardText.h"
#include "Views/Dashboard/ShareCardSheet.h"
#include "Views/Dock/BulkDockPinBar.h"
#include "Views/Dock/DockPinBulkActions.h"
#include "Views/Dock/DockSettingsModel.h"
#include "Views/Dock/DockText.h"
#include "Views/Dock/UsageItemIconCache.h"
#include "Views/Dock/UsageItemIconView.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SidewaysScrollArea.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr UsageItemKind kRankedKinds[] = {UsageItemKind::application, UsageItemKind::website,
                                          UsageItemKind::command};
// The width a ranking card needs to show its rows' names beside their figures.
constexpr int kRankingCardRoom = 220;
// The least width the dock's items or its note keep beside its controls, and what its group box
// takes around them.
constexpr int kDockNoteRoom = 240;
constexpr int kDockGroupMargins = 40;
// Fewer calls than this say too little for tiles and rankings.
constexpr qint64 kMinimumTotal = 3;

QLabel* wrappingLabel(const QString& text, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* secondaryLabel(const QString& text, qreal pointScale = 1.0)
{
    QLabel* label = wrappingLabel(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    // Set in full: inside a group box the title's weight would otherwise carry over.
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * pointScale);
    font.setWeight(QFont::Normal);
    label->setFont(font);
    return label;
}

// Drawn on each paint in the palette's colour of its role, so it follows the page into the dark.
QWidget* dashboardSymbol(const QString& symbol, int size, QPalette::ColorRole role)
{
    auto* picture = new DashboardSymbol(symbol, size, role);
    picture->setObjectName(QStringLiteral("dashboard-symbol-") + symbol);
    return picture;
}

using ColorSchemes::isDark;

// The card behind the empty state.
class CardFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintDashboardCardSurface(painter, QRectF(rect()), ColorSchemes::fromPalette(palette()));
    }
};

// One choice of the period picker, painted with the palette of the moment: the chosen one in the
// accent colour with its own text colour (a pressed-in button alone can hardly be told apart in the
// dark appearance), the others in the button colour.
class PeriodSegment : public QPushButton {
public:
    explicit PeriodSegment(const QString& title) : QPushButton(title)
    {
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette& colors = palette();
        const bool chosen = isChecked();
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillRect(frame, chosen ? colors.color(QPalette::Highlight) : colors.color(QPalette::Button));
        QColor edge =
            chosen || underMouse() ? colors.color(QPalette::Highlight) : colors.color(QPalette::ButtonText);
        if (!chosen && !underMouse()) {
            edge.setAlphaF(0.3f);
        }
        painter.setPen(QPen(edge, 1));
        painter.drawRect(frame);
        // The program's ring, not the fill's colour; on the chosen one's fill a line in its text's
        // colour inside the ring.
        if (FocusRing::showsFocus(this) && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            QuorlinVisualTheme::paintFocusRingOnFill(
                painter, QRectF(rect()), 3, ColorSchemes::fromPalette(colors),
                chosen ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::Button));
        }
        painter.setPen(chosen ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    QSize sizeHint() const override
    {
        const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
        return {text.width() + 16, text.height() + 8};
    }
};

// The warning on a dock item the launcher will not show: a red exclamation mark on a disc of the
// window's colour, over the icon's top-right corner.
class DockWarningBadge : public QWidget {
public:
    explicit DockWarningBadge(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dashboard-dock-warning"));
        setFixedSize(14, 14);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawEllipse(QRectF(rect()));
        const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
        const QColor red =
            dark ? QColor::fromRgbF(0.94f, 0.44f, 0.42f) : QColor::fromRgbF(0.75f, 0.20f, 0.18f);
        SymbolIcons::tinted(QStringLiteral("exclamationmark.circle.fill"), red)
            .paint(&painter, rect().adjusted(1, 1, -1, -1));
    }
};

} // namespace

DashboardPage::DashboardPage(Inputs inputs, QWidget* parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("dashboard-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // Mostly figures to read: the arrows and Page keys scroll it, so it stays a Tab stop, ringed.
    FocusRing::installOn(scroll);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(28, 28, 28, 28);
    m_column->setSpacing(18);
    scroll->setWidget(m_content);
    outer->addWidget(scroll, 1);

    m_addTop = makeSettingsSaveBarSecondaryButton(dashboardText(DashboardText::addTop, language()),
                                                  QStringLiteral("arrow.down.to.line"), false);
    m_addTop->setObjectName(QStringLiteral("dashboard-add-top"));
    connect(m_addTop, &QPushButton::clicked, this, &DashboardPage::addTopToDock);
    m_bar = new BulkDockPinBar(language(), true, true, m_addTop, this);
    connect(m_bar, &BulkDockPinBar::pinRequested, this, [this] { pin(chosenIDs()); });
    connect(m_bar, &BulkDockPinBar::addToDockRequested, this, [this] { addToDock(chosenIDs()); });
    outer->addWidget(m_bar);

    // Made before the connections below, so that a store's change reaches the tables before the
    // page draws again.
    m_resolvers = new UsageItemResolverCache({m_inputs.applications,
                                              m_inputs.applicationByIdentifier,
                                              m_inputs.websites,
                                              m_inputs.workflows,
                                              {},
                                              m_inputs.installedApplications},
                                             this);
    // Any change the stores publish redraws the page once, after the change is complete.
    const auto redraw = [this] { scheduleRender(); };
    connect(&m_inputs.usage, &UsageStore::recordsChanged, this, redraw);
    connect(&m_inputs.usage, &UsageStore::pinnedCandidateIDsChanged, this, redraw);
    connect(&m_inputs.settings, &AppSettings::activityHistoryEnabledChanged, this, redraw);
    connect(&m_inputs.settings, &AppSettings::activityHistoryRetentionDaysChanged, this, redraw);
    if (m_inputs.activity) {
        connect(m_inputs.activity, &UsageActivityStore::bucketsChanged, this, redraw);
    }
    if (m_inputs.dock) {
        connect(m_inputs.dock, &DockStore::itemIDsChanged, this, redraw);
        connect(m_inputs.dock, &DockStore::modeChanged, this, redraw);
        connect(m_inputs.dock, &DockStore::automaticItemIDsChanged, this, redraw);
    }
    // Also when the sites read at start come in: the names drawn before were made without them.
    connect(m_resolvers, &UsageItemResolverCache::sourcesChanged, this, redraw);
    render();
}

AppLanguage DashboardPage::language() const
{
    return m_inputs.settings.appLanguage();
}

void DashboardPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), isDark(this) ? QColor(255, 255, 255, 17) : QColor(255, 255, 255, 171));
}

void DashboardPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The badge and the cards take their colours from the appearance when they are made.
    if (event->type() == QEvent::PaletteChange && m_column) {
        render();
    }
}

UsageItemResolver DashboardPage::makeResolver() const
{
    return m_resolvers->resolver();
}

void DashboardPage::setPeriod(UsageDashboardPeriod period)
{
    if (period == m_period) {
        return;
    }
    m_period = period;
    // The selection stays: rows chosen under one period act again where a period ranks them.
    m_status.reset();
    render();
}

void DashboardPage::toggleSelected(const QString& id)
{
    if (!m_selection.remove(id)) {
        m_selection.insert(id);
    }
    render();
}

QStringList DashboardPage::chosenIDs() const
{
    QStringList chosen;
    for (const UsageRankingEntry& entry : m_summary.combinedRanking()) {
        if (m_selection.contains(entry.item.id)) {
            chosen << entry.item.id;
        }
    }
    return chosen;
}

void DashboardPage::setStatus(std::optional<SettingsSaveBarStatus> status)
{
    m_status = std::move(status);
    render();
}

void DashboardPage::pin(const QStringList& ids)
{
    const DockPinBulkActions::Outcome outcome = DockPinBulkActions::pin(ids, m_inputs.usage, language());
    for (const QString& id : outcome.placedIDs) {
        m_selection.remove(id);
    }
    setStatus(outcome.status);
}

void DashboardPage::addToDock(const QStringList& ids)
{
    if (!m_inputs.dock) {
        return;
    }
    const DockPinBulkActions::Outcome outcome =
        DockPinBulkActions::addToDock(ids, *m_inputs.dock, language());
    for (const QString& id : outcome.placedIDs) {
        m_selection.remove(id);
    }
    setStatus(outcome.status);
}

void DashboardPage::addTopToDock()
{
    if (!m_inputs.dock) {
        return;
    }
    const QStringList active = m_inputs.dock->activeItemIDs();
    const int free = DockPolicy::capacity - int(active.size());
    if (free < 1) {
        setStatus(SettingsSaveBarStatus{
            dashboardText(DashboardText::dockFull, language(), {QString::number(DockPolicy::capacity)}),
            true});
        return;
    }
    QStringList top;
    for (const UsageRankingEntry& entry : m_summary.combinedRanking()) {
        if (top.size() >= free) {
            break;
        }
        if (!active.contains(entry.item.id)) {
            top << entry.item.id;
        }
    }
    std::optional<QString> writeError;
    const DockPolicy::AddResult result = m_inputs.dock->add(top, &writeError);
    setStatus(DockPinBulkActions::dockStatus(result, DockPolicy::capacity, language(), writeError));
}

QString DashboardPage::countText(qint64 count, AppLanguage language)
{
    return dashboardText(DashboardText::callCount, language, {QLocale().toString(count)});
}

QString DashboardPage::breakdown(const UsageDashboardSummary& summary, AppLanguage language)
{
    QStringList pieces;
    for (const UsageItemKind kind : {UsageItemKind::application, UsageItemKind::website,
                                     UsageItemKind::command, UsageItemKind::scheduling}) {
        if (const qint64 count = summary.countsByKind.value(kind); count > 0) {
            pieces << DashboardRankingCard::title(kind, language) + QLatin1Char(' ') +
                          QLocale().toString(count);
        }
    }
    return pieces.join(QStringLiteral(" · "));
}

QString DashboardPage::busiestText(const std::optional<UsageHeatMap>& heatMap, AppLanguage language)
{
    const std::optional<int> weekday = heatMap ? heatMap->busiestWeekday() : std::nullopt;
    const std::optional<int> hour = heatMap ? heatMap->busiestHour() : std::nullopt;
    if (!weekday || !hour) {
        return QStringLiteral("—");
    }
    return dashboardText(DashboardText::busiestValue, language,
                         {weekdayName(*weekday, language), QString::number(*hour)});
}

QString DashboardPage::activityNote(bool historyEnabled, int retentionDays, UsageDashboardPeriod period,
                                    AppLanguage language)
{
    if (!historyEnabled) {
        return dashboardText(DashboardText::historyOff, language);
    }
    const std::optional<int> days = UsageDashboardAggregator::windowDays(period);
    const int kept = std::clamp(retentionDays, 1, 90);
    if (days && kept < *days) {
        return dashboardText(DashboardText::retentionNote, language, {QString::number(kept)});
    }
    return {};
}

void DashboardPage::scheduleRender()
{
    if (m_renderQueued) {
        return;
    }
    m_renderQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_renderQueued = false;
        render();
    });
}

void DashboardPage::render()
{
    const QDateTime now = m_inputs.now ? m_inputs.now() : QDateTime::currentDateTimeUtc();
    const UsageItemResolver resolver = makeResolver();
    QHash<QString, qint64> allTimeCounts;
    for (auto it = m_inputs.usage.records().cbegin(); it != m_inputs.usage.records().cend(); ++it) {
        allTimeCounts.insert(it.key(), it.value().count);
    }
    const std::optional<QDateTime> retentionStart =
        m_inputs.activity ? std::optional(m_inputs.activity->retentionStart(now)) : std::nullopt;
    m_summary = UsageDashboardAggregator::summarize(
        m_inputs.activity ? m_inputs.activity->buckets() : QList<UsageActivityBucket>(), allTimeCounts,
        m_period, now, retentionStart, resolver, 10, m_inputs.timeZoneID);

    setUpdatesEnabled(false);
    FocusHandover handover(this);
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // Nothing inside the column calls back into the page synchronously (its buttons queue
        // their changes), so the old sections can go at once.
        delete item->widget();
        delete item;
    }
    m_column->addWidget(header());
    m_column->addWidget(notes());
    if (m_summary.total >= kMinimumTotal) {
        m_column->addWidget(tiles());
        if (m_summary.heatMap) {
            m_column->addWidget(heatMapSection());
        }
        m_column->addWidget(rankings());
    } else {
        m_column->addWidget(emptyState());
    }
    if (m_inputs.dock) {
        m_column->addWidget(dockSection(resolver));
    }
    m_column->addStretch(1);
    // Shown now, not when the layout next shows what it was given: a Tab pressed before that turn
    // would pass the chosen period by.
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget* section = m_column->itemAt(i)->widget();
        if (section && !(section->isHidden() && section->testAttribute(Qt::WA_WState_ExplicitShowHide))) {
            section->show();
        }
    }
    // The sections are made after the action bar below them, so last in the window's Tab order:
    // they go before the bar, where they are seen (else Tab from the page's scroll area goes to
    // the bar first, and the period choices after it).
    QList<QWidget*> controls;
    for (QWidget* each = m_content->nextInFocusChain(); each && each != this;
         each = each->nextInFocusChain()) {
        if ((each->focusPolicy() & Qt::TabFocus) && m_content->isAncestorOf(each)) {
            controls.append(each);
        }
    }
    FocusHandover::putInTabOrderBefore(m_bar, controls);
    syncBar();
    setUpdatesEnabled(true);
}

QWidget* DashboardPage::header()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The title, and the period and share controls beside it; under it where the page has less
    // room across than the two need (a small screen), rather than widening the page.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(14);
    m_headerRow = row;
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(14);
    titleRow->addWidget(dashboardSymbol(QStringLiteral("chart.bar.xaxis"), 24, QPalette::WindowText));
    auto* title = new QLabel(dashboardText(DashboardText::title, language()));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    row->addLayout(titleRow, 1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(14);

    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("dashboard-period-picker"));
    picker->setAccessibleName(dashboardText(DashboardText::periodPicker, language()));
    picker->setFixedWidth(260);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    const std::pair<UsageDashboardPeriod, DashboardText> choices[] = {
        {UsageDashboardPeriod::days7, DashboardText::days7},
        {UsageDashboardPeriod::days30, DashboardText::days30},
        {UsageDashboardPeriod::days90, DashboardText::days90},
        {UsageDashboardPeriod::allTime, DashboardText::allTime},
    };
    for (const auto& [period, text] : choices) {
        auto* button = new PeriodSegment(dashboardText(text, language()));
        button->setObjectName(QStringLiteral("dashboard-period-") + toRaw(period));
        button->setCheckable(true);
        button->setChecked(period == m_period);
        // One stop for Tab, as a group of radio buttons has: the chosen period; the arrows move
        // among the choices (and choose), which the toolkit allows only between buttons of the
        // group that are exclusive by themselves too.
        button->setAutoExclusive(true);
        button->setFocusPolicy(period == m_period ? Qt::StrongFocus : Qt::ClickFocus);
        group->addButton(button);
        pickerRow->addWidget(button, 1);
        const UsageDashboardPeriod chosen = period;
        // Queued: the button that was pressed is deleted by the redraw.
        connect(button, &QPushButton::clicked, this,
                [this, chosen] { QTimer::singleShot(0, this, [this, chosen] { setPeriod(chosen); }); });
    }
    controls->addWidget(picker);

    auto* share = new QuorlinSecondaryButton(dashboardText(DashboardText::share, language()));
    share->setSymbol(QStringLiteral("square.and.arrow.up"));
    m_share = share;
    m_share->setObjectName(QStringLiteral("dashboard-share"));
    m_share->setEnabled(m_summary.total >= kMinimumTotal);
    connect(m_share, &QPushButton::clicked, this, [this] {
        emit shareRequested(m_summary);
        openShareCard();
    });
    controls->addWidget(m_share);
    controls->addStretch(1);
    row->addLayout(controls);
    column->addLayout(row);
    fitSectionsToWidth();

    auto* privacy = new QHBoxLayout;
    privacy->setSpacing(6);
    privacy->addWidget(dashboardSymbol(QStringLiteral("lock"), 12, QPalette::PlaceholderText));
    privacy->addWidget(secondaryLabel(dashboardText(DashboardText::privacy, language()), 0.9), 1);
    column->addLayout(privacy);
    return box;
}

void DashboardPage::fitSectionsToWidth()
{
    // The page's own bar, when its figures run past the foot, takes part of the width.
    const QMargins margins = m_column->contentsMargins();
    const int room =
        width() - margins.left() - margins.right() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_headerRow) {
        // What one row needs: the title's and the controls' own widths.
        int across = m_headerRow->spacing();
        for (int i = 0; i < m_headerRow->count(); ++i) {
            across += m_headerRow->itemAt(i)->sizeHint().width();
        }
        const bool stacked = across > room;
        m_headerRow->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_headerRow->setSpacing(stacked ? 8 : 14);
    }
    if (m_dockRow) {
        // Inside the dock's group box; its items or note keep at least as much as its controls.
        const int controls = m_dockRow->itemAt(m_dockRow->count() - 1)->sizeHint().width();
        const bool stacked = room - kDockGroupMargins - m_dockRow->spacing() - controls < kDockNoteRoom;
        m_dockRow->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    if (m_rankingRow) {
        const int across = int(std::size(kRankedKinds)) * (kRankingCardRoom + m_rankingRow->spacing());
        m_rankingRow->setDirection(across > room ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
}

void DashboardPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitSectionsToWidth();
}

QWidget* DashboardPage::notes()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString activity =
        activityNote(m_inputs.settings.activityHistoryEnabled(),
                     m_inputs.settings.activityHistoryRetentionDays(), m_period, language());
    if (!activity.isEmpty()) {
        column->addWidget(noteRow(activity, true));
    }
    if (m_period == UsageDashboardPeriod::allTime) {
        column->addWidget(noteRow(dashboardText(DashboardText::allTimeNote, language()), false));
    }
    box->setVisible(column->count() > 0);
    return box;
}

QWidget* DashboardPage::noteRow(const QString& text, bool showsLink)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("dashboard-note"));
    auto* layout = new QHBoxLayout(row);
    // Room for the link's ring, which lies just outside it.
    const int ringRoom = showsLink ? 3 : 0;
    layout->setContentsMargins(0, ringRoom, ringRoom, ringRoom);
    layout->setSpacing(8);
    layout->addWidget(dashboardSymbol(QStringLiteral("info.circle"), 14, QPalette::PlaceholderText), 0,
                      Qt::AlignTop);
    layout->addWidget(secondaryLabel(text), 1);
    if (showsLink) {
        auto* link = new QPushButton(dashboardText(DashboardText::openHistorySettings, language()));
        link->setObjectName(QStringLiteral("dashboard-open-history"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(
            QStringLiteral("QPushButton { color: palette(link); border: none; padding: 1px 4px; }"));
        // Drawn by its style sheet, which has no ring: the program's ring goes around it, whatever
        // style the page is shown with.
        FocusRing::installOn(link);
        connect(link, &QPushButton::clicked, this, [this] {
            if (m_inputs.openHistorySettings) {
                m_inputs.openHistorySettings();
            }
        });
        layout->addWidget(link, 0, Qt::AlignTop);
    }
    return row;
}

QWidget* DashboardPage::emptyState()
{
    auto* card = new CardFrame;
    card->setObjectName(QStringLiteral("dashboard-empty"));
    card->setMinimumHeight(220);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(dashboardSymbol(QStringLiteral("chart.bar"), 36, QPalette::PlaceholderText), 0,
                      Qt::AlignHCenter);
    auto* title = new QLabel(dashboardText(DashboardText::emptyTitle, language()));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* detail = secondaryLabel(dashboardText(DashboardText::emptyDetail, language()));
    detail->setAlignment(Qt::AlignHCenter);
    column->addWidget(detail);
    column->addStretch(1);
    return card;
}

QWidget* DashboardPage::tile(const QString& title, const QString& value, const QString& caption,
                             const QString& symbol)
{
    return new DashboardSummaryTile(title, value, caption, symbol);
}

QWidget* DashboardPage::tiles()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const AppLanguage lang = language();
    row->addWidget(tile(dashboardText(DashboardText::callsTitle, lang), countText(m_summary.total, lang),
                        breakdown(m_summary, lang), QStringLiteral("sum")),
                   1);
    row->addWidget(
        tile(dashboardText(DashboardText::busiestTitle, lang), busiestText(m_summary.heatMap, lang),
             dashboardText(m_summary.heatMap ? DashboardText::busiestCaption : DashboardText::busiestAllTime,
                           lang),
             QStringLiteral("clock")),
        1);
    row->addWidget(
        tile(dashboardText(DashboardText::itemsTitle, lang),
             dashboardText(DashboardText::itemCount, lang, {QString::number(m_summary.distinctItems)}),
             dashboardText(DashboardText::itemsCaption, lang), QStringLiteral("square.stack")),
        1);
    return box;
}

QWidget* DashboardPage::heatMapSection()
{
    auto* group = new QuorlinGroupBox(dashboardText(DashboardText::heatMapTitle, language()));
    auto* layout = new QVBoxLayout(group);
    auto* view = new DashboardHeatMapView(*m_summary.heatMap, language(), 16, 3);
    view->setFont(QApplication::font());
    layout->addWidget(view);
    return group;
}

QWidget* DashboardPage::rankings()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Side by side, or one under another where three would leave their names no room (a small
    // screen).
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(12);
    m_rankingRow = row;
    for (const UsageItemKind kind : kRankedKinds) {
        row->addWidget(rankingCard(kind), 1, Qt::AlignTop);
    }
    column->addLayout(row);
    fitSectionsToWidth();
    column->addWidget(secondaryLabel(dashboardText(DashboardText::rankingCaption, language()), 0.9));
    return box;
}

QWidget* DashboardPage::rankingCard(UsageItemKind kind)
{
    const QStringList dockIDs = m_inputs.dock ? m_inputs.dock->activeItemIDs() : QStringList();
    const QStringList& pinned = m_inputs.usage.pinnedCandidateIDs();
    const bool coming = kind == UsageItemKind::website && m_inputs.websites && !m_inputs.websites->isLoaded();
    const int keptAside = int(std::count_if(
        m_summary.unnamedItems.cbegin(), m_summary.unnamedItems.cend(), [this, kind](const QString& id) {
            return UsageItemKinds::classify(id) == kind &&
                   DockSettingsModel::mayBeInKeptList(m_inputs.websites, id);
        }));
    auto* card = new DashboardRankingCard(
        kind, m_summary.ranking(kind), &m_selection, QSet<QString>(dockIDs.cbegin(), dockIDs.cend()),
        QSet<QString>(pinned.cbegin(), pinned.cend()), language(), coming, keptAside);
    // The card redraws its own rows; only the action bar follows.
    connect(card, &DashboardRankingCard::selectionChanged, this, &DashboardPage::syncBar);
    return card;
}

QWidget* DashboardPage::dockSection(const UsageItemResolver& resolver)
{
    auto* group = new QuorlinGroupBox(dashboardText(DashboardText::dockTitle, language()));
    group->setObjectName(QStringLiteral("dashboard-dock"));
    auto* column = new QVBoxLayout(group);
    column->setSpacing(10);
    // The dock's items (or the note that it is empty) beside its mode, count and button; above
    // them where the page is narrow, so that the note keeps a readable width.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(10);
    m_dockRow = row;
    const QStringList active = m_inputs.dock->activeItemIDs();
    if (active.isEmpty()) {
        row->addWidget(secondaryLabel(dashboardText(DashboardText::dockEmpty, language())), 1);
    } else {
        auto* strip = new SidewaysScrollArea;
        strip->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* items = new QWidget;
        auto* itemsRow = new QHBoxLayout(items);
        itemsRow->setContentsMargins(0, 4, 0, 4);
        itemsRow->setSpacing(6);
        for (int i = 0; i < active.size(); ++i) {
            itemsRow->addWidget(dockPreviewItem(active[i], i, resolver));
        }
        itemsRow->addStretch(1);
        strip->setWidget(items);
        strip->setWidgetResizable(true);
        strip->setFixedHeight(44);
        row->addWidget(strip, 1);
    }
    auto* badge =
        new QLabel(dashboardText(m_inputs.dock->mode() == DockMode::automatic ? DashboardText::dockAutomatic
                                                                              : DashboardText::dockManual,
                                 language()));
    badge->setObjectName(QStringLiteral("dashboard-dock-mode"));
    // A style sheet sets its own text colour, so the secondary colour is given in it too.
    badge->setStyleSheet(
        QStringLiteral("QLabel { padding: 2px 7px; border-radius: 8px; background: %1; color: %2; }")
            .arg(isDark(this) ? QStringLiteral("rgba(255,255,255,19)") : QStringLiteral("rgba(0,0,0,12)"),
                 palette().color(QPalette::PlaceholderText).name()));
    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    // A capsule around its text, not stretched to the height of the row.
    controls->addWidget(badge, 0, Qt::AlignVCenter);
    auto* count = new QLabel(QStringLiteral("%1 / %2")
                                 .arg(std::min<qsizetype>(active.size(), DockPolicy::capacity))
                                 .arg(DockPolicy::capacity));
    count->setObjectName(QStringLiteral("dashboard-dock-count"));
    count->setForegroundRole(QPalette::PlaceholderText);
    controls->addWidget(count);
    auto* open = new QuorlinSecondaryButton(dashboardText(DashboardText::openDock, language()));
    open->setObjectName(QStringLiteral("dashboard-open-dock"));
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_inputs.openDockSettings) {
            m_inputs.openDockSettings();
        }
    });
    controls->addWidget(open);
    // Under the items, the controls keep to the left at their own widths.
    controls->addStretch(1);
    row->addLayout(controls);
    column->addLayout(row);
    fitSectionsToWidth();
    if (!active.isEmpty()) {
        column->addWidget(secondaryLabel(dashboardText(DashboardText::dockCaption, language()), 0.9));
    }
    return group;
}

QWidget* DashboardPage::dockPreviewItem(const QString& id, int index, const UsageItemResolver& resolver)
{
    const std::optional<UsageItemInfo> item = resolver.resolve(id);
    const bool notShown = !item || index >= DockPolicy::capacity;
    // Sites the list lacks are worded as the dock page words them: still being read, or possibly
    // of the user's list kept aside, not gone.
    const bool coming = !item && DockSettingsModel::awaitsSite(m_inputs.websites, id);
    const bool keptAside = !item && DockSettingsModel::mayBeInKeptList(m_inputs.websites, id);
    // The badge sits 4 right of and 4 above the icon's corner, so the item is a little larger.
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("dashboard-dock-item"));
    cell->setFixedSize(36, 36);
    cell->setProperty("notShown", notShown);
    if (item) {
        auto* icon = new UsageItemIconView(32, cell);
        icon->move(0, 4);
        icon->setIcon(item->icon);
    } else {
        // Nothing to picture: the bare symbol, in the secondary colour; a site not known to be gone
        // gets the globe the dock page gives it.
        auto* missing = new QLabel(cell);
        missing->setGeometry(0, 4, 32, 32);
        missing->setAlignment(Qt::AlignCenter);
        missing->setPixmap(SymbolIcons::tinted(keptAside || coming
                                                   ? QStringLiteral("globe")
                                                   : QStringLiteral("questionmark.square.dashed"),
                                               palette().color(QPalette::PlaceholderText))
                               .pixmap(20, 20));
    }
    if (coming) {
        cell->setToolTip(language().text(UiText::viewWebsitesLoading));
    } else if (keptAside) {
        cell->setToolTip(dockText(DockText::keptAsideTitle, language()) + QLatin1Char('\n') +
                         dockText(DockText::keptAsideCaption, language()));
    } else if (!item) {
        cell->setToolTip(dashboardText(DashboardText::dockNotFound, language()));
    } else if (index >= DockPolicy::capacity) {
        cell->setToolTip(dashboardText(DashboardText::dockOverLimit, language()));
    } else {
        cell->setToolTip(item->title);
    }
    if (notShown) {
        if (!coming && !keptAside) {
            auto* badge = new DockWarningBadge(cell);
            badge->move(cell->width() - badge->width(), 0);
        }
        auto* effect = new QGraphicsOpacityEffect(cell);
        effect->setOpacity(0.55);
        cell->setGraphicsEffect(effect);
    }
    return cell;
}

void DashboardPage::syncBar()
{
    const QStringList chosen = chosenIDs();
    m_bar->setSelectedCount(int(chosen.size()));
    const bool onlyCommands = std::all_of(chosen.cbegin(), chosen.cend(), [](const QString& id) {
        return id.startsWith(QLatin1String("workflow:"));
    });
    m_bar->setPinDisabled(onlyCommands);
    m_bar->setStatus(m_status);
    m_addTop->setEnabled(m_inputs.dock && !m_summary.combinedRanking().isEmpty());
}

ShareCardSheet* DashboardPage::openShareCard()
{
    ShareCardSheet::Services services;
    services.timeZoneID = m_inputs.timeZoneID;
    const AppLanguage lang = language();
    services.chooseSavePath = [this, lang](const QString& suggestedName,
                                           std::function<void(const QString&)> chosen) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        ShareCardSheet::askSavePath(window(), dashboardText(DashboardText::savePNG, lang),
                                    folder + QLatin1Char('/') + suggestedName, std::move(chosen));
    };
    // The summary of this drawing of the page; the sheet keeps it while open.
    auto* sheet =
        new ShareCardSheet(m_summary, lang, UsageItemIconCache::shared(), std::move(services), window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}
