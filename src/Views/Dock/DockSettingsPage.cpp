#include "Views/Dock/DockSettingsPage.h"
#include "Views/Shared/FocusHandover.h"
#include "Views/Shared/WindowModalBox.h"

#include "Core/DockPolicy.h"
#include "Core/OwnedThreadPool.h"
#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Views/Dock/DockItemPickerSheet.h"
#include "Views/Dock/DockText.h"
#include "Views/Dock/UsageItemIconView.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/QuorlinButtons.h"
#include "Views/Shared/SettingsSaveBar.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace {

constexpr int kDockIdRole = Qt::UserRole + 1;

QColor warningColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor::fromRgbF(0.94f, 0.44f, 0.42f)
                                       : QColor::fromRgbF(0.75f, 0.20f, 0.18f);
}

QColor secondaryColor(const QWidget* widget, qreal alpha = 0.6)
{
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(float(alpha));
    return color;
}

QLabel* dockLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The page's sizes are given in points of the design, which are pixels here, as on the other pages.
QFont sized(QFont font, qreal points, QFont::Weight weight)
{
    font.setPixelSize(qRound(points));
    font.setWeight(weight);
    return font;
}

QLabel* dockSymbol(const QString& symbol, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(SymbolIcons::tinted(symbol, color).pixmap(QSize(size, size)));
    label->setFixedSize(size, size);
    return label;
}

// "⌘1" on a faint capsule.
class ShortcutBadge : public QLabel {
public:
    ShortcutBadge(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setFont(sized(font(), 11, QFont::Medium));
        setContentsMargins(6, 2, 6, 2);
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText, secondaryColor(this));
        setPalette(colors);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule,
                         dark ? QColor::fromRgbF(1, 1, 1, 0.075f) : QColor::fromRgbF(0, 0, 0, 0.045f));
        painter.end();
        QLabel::paintEvent(event);
    }
};

// A preview row's rounded card.
class CardRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), 9, 9);
        painter.fillPath(card, dark ? QColor::fromRgbF(0, 0, 0, 0.32f) : QColor::fromRgbF(1, 1, 1, 0.84f));
    }
};

} // namespace

DockSettingsPage::DockSettingsPage(DockSettingsModel::Inputs inputs, QWidget* parent)
    : QWidget(parent), m_model(std::move(inputs))
{
    const AppLanguage language = m_model.settings().appLanguage();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeTop());
    column->addWidget(SettingsWidgets::divider(this));

    m_body = new QStackedWidget(this);
    // Manual: the missing notice, then the list or the empty state.
    m_manualPane = new QWidget(m_body);
    auto* manualColumn = new QVBoxLayout(m_manualPane);
    manualColumn->setContentsMargins(0, 0, 0, 0);
    manualColumn->setSpacing(0);
    m_missingRow = new QWidget(m_manualPane);
    auto* missingLine = new QHBoxLayout(m_missingRow);
    missingLine->setContentsMargins(28, 10, 28, 10);
    missingLine->addWidget(dockSymbol(QStringLiteral("exclamationmark.triangle.fill"),
                                      warningColor(ColorSchemes::fromPalette(palette())), 16, m_missingRow),
                           0, Qt::AlignTop);
    m_missingNotice = dockLabel(QString(), m_missingRow);
    m_missingNotice->setWordWrap(true);
    missingLine->addWidget(m_missingNotice, 1);
    manualColumn->addWidget(m_missingRow);
    m_manualList = new QListWidget(m_manualPane);
    m_manualList->setObjectName(QStringLiteral("dock-manual-list"));
    m_manualList->setFrameShape(QFrame::NoFrame);
    m_manualList->setDragDropMode(QAbstractItemView::InternalMove);
    m_manualList->setDefaultDropAction(Qt::MoveAction);
    m_manualList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_manualList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_manualList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    connect(m_manualList->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int end, const QModelIndex&, int destination) {
                listRowsMoved(start, end, destination);
            });
    // Alt+Up and Alt+Down move the current row, for those who reorder without a mouse.
    m_manualList->installEventFilter(this);
    FocusRing::installOn(m_manualList);
    manualColumn->addWidget(m_manualList, 1);
    m_manualEmpty = emptyState(QStringLiteral("dock.rectangle"), dockText(DockText::emptyTitle, language),
                               dockText(DockText::emptyDetail, language));
    manualColumn->addWidget(m_manualEmpty, 1);
    m_body->addWidget(m_manualPane);

    auto* scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A preview to read, scrolled by the keys: ringed when it has the keyboard.
    FocusRing::installOn(scroll);
    m_previewPane = new QWidget;
    m_previewColumn = new QVBoxLayout(m_previewPane);
    m_previewColumn->setContentsMargins(28, 16, 28, 16);
    m_previewColumn->setSpacing(2);
    scroll->setWidget(m_previewPane);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);

    m_saveBar = new SettingsSaveBar(dockText(DockText::save, language), true, this);
    m_saveBar->setBindsReturnKey(true);
    m_removeAll = makeSettingsSaveBarSecondaryButton(dockText(DockText::removeAll, language),
                                                     QStringLiteral("xmark"), true, m_saveBar);
    m_revert = makeSettingsSaveBarSecondaryButton(dockText(DockText::revert, language),
                                                  QStringLiteral("arrow.uturn.backward"), false, m_saveBar);
    m_saveBar->addLeading(m_removeAll);
    m_saveBar->addLeading(m_revert);
    column->addWidget(m_saveBar);
    connect(m_saveBar, &SettingsSaveBar::saveRequested, &m_model, &DockSettingsModel::save);
    connect(m_removeAll, &QPushButton::clicked, &m_model, &DockSettingsModel::removeAll);
    connect(m_revert, &QPushButton::clicked, &m_model, &DockSettingsModel::loadFromStore);

    // The stores may change several times in one pass (a save writes three fields): draw once.
    connect(&m_model, &DockSettingsModel::changed, this, [this] {
        if (!m_rendering) {
            m_rendering = true;
            QTimer::singleShot(0, this, [this] {
                m_rendering = false;
                render();
            });
        }
    });
    render();
}

QWidget* DockSettingsPage::makeTop()
{
    const AppLanguage language = m_model.settings().appLanguage();
    auto* top = new QWidget(this);
    auto* column = new QVBoxLayout(top);
    column->setContentsMargins(28, 28, 28, 14);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(
        dockSymbol(QStringLiteral("dock.rectangle"), palette().color(QPalette::WindowText), 26, top));
    auto* title = dockLabel(dockText(DockText::pageTitle, language), top);
    title->setFont(sized(title->font(), 24, QFont::DemiBold));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto* intro = SettingsWidgets::caption(dockText(DockText::pageIntro, language), top);
    column->addWidget(intro);

    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(10);
    auto* arrangement = dockLabel(dockText(DockText::arrangement, language), top);
    arrangement->setFont(
        sized(arrangement->font(), QFontInfo(arrangement->font()).pixelSize(), QFont::DemiBold));
    modeRow->addWidget(arrangement);
    auto* segments = new QWidget(top);
    segments->setObjectName(QStringLiteral("dock-mode-picker"));
    segments->setFixedWidth(200);
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    for (DockMode mode : {DockMode::manual, DockMode::automatic}) {
        const bool manual = mode == DockMode::manual;
        auto* button =
            new QPushButton(dockText(manual ? DockText::manual : DockText::automatic, language), segments);
        button->setObjectName(manual ? QStringLiteral("dock-mode-manual")
                                     : QStringLiteral("dock-mode-automatic"));
        button->setCheckable(true);
        segmentRow->addWidget(button, 1);
        m_modeButtons[manual ? 0 : 1] = button;
        // Either segment is reached by Tab and chosen by Space; the chosen one stays checked.
        connect(button, &QPushButton::clicked, this, [this, mode] {
            modeButton(DockMode::manual)->setChecked(mode == DockMode::manual);
            modeButton(DockMode::automatic)->setChecked(mode == DockMode::automatic);
            m_model.setMode(mode);
        });
    }
    modeRow->addWidget(segments);
    modeRow->addStretch(1);
    auto* capacity =
        dockLabel(dockText(DockText::capacity, language, {QString::number(DockPolicy::capacity)}), top);
    QPalette faint = capacity->palette();
    faint.setColor(QPalette::WindowText, secondaryColor(capacity));
    capacity->setPalette(faint);
    modeRow->addWidget(capacity);
    column->addLayout(modeRow);

    const auto countBox = [&](QWidget* parent) {
        auto* box = new QSpinBox(parent);
        box->setRange(1, DockPolicy::capacity);
        box->setSuffix(dockText(DockText::countValue, language, {QString()}));
        box->setMinimumWidth(70);
        box->setAlignment(Qt::AlignRight);
        return box;
    };

    m_automaticControls = new QWidget(top);
    auto* automaticColumn = new QVBoxLayout(m_automaticControls);
    automaticColumn->setContentsMargins(0, 0, 0, 0);
    automaticColumn->setSpacing(8);
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(10);
    countRow->addWidget(dockLabel(dockText(DockText::automaticCount, language), m_automaticControls));
    m_countBox = countBox(m_automaticControls);
    m_countBox->setObjectName(QStringLiteral("dock-automatic-count"));
    connect(m_countBox, &QSpinBox::valueChanged, &m_model, &DockSettingsModel::setDraftCount);
    countRow->addWidget(m_countBox);
    countRow->addStretch(1);
    automaticColumn->addLayout(countRow);
    automaticColumn->addWidget(SettingsWidgets::caption(dockText(DockText::automaticCaption, language)));
    column->addWidget(m_automaticControls);

    m_manualControls = new QWidget(top);
    auto* manualColumn = new QVBoxLayout(m_manualControls);
    manualColumn->setContentsMargins(0, 0, 0, 0);
    manualColumn->setSpacing(8);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(10);
    auto* choose =
        new QuorlinSecondaryButton(dockText(DockText::chooseAndAdd, language), false, m_manualControls);
    choose->setSymbol(QStringLiteral("plus"));
    m_choose = choose;
    connect(m_choose, &QPushButton::clicked, this, [this] { openPicker(); });
    addRow->addWidget(m_choose);
    auto* bar = new QFrame(m_manualControls);
    bar->setFrameShape(QFrame::VLine);
    bar->setFixedHeight(20);
    addRow->addWidget(bar);
    addRow->addWidget(dockLabel(dockText(DockText::topUsed, language), m_manualControls));
    m_topBox = countBox(m_manualControls);
    m_topBox->setObjectName(QStringLiteral("dock-top-count"));
    connect(m_topBox, &QSpinBox::valueChanged, &m_model, &DockSettingsModel::setTopCount);
    addRow->addWidget(m_topBox);
    m_addTop = new QuorlinSecondaryButton(dockText(DockText::addTop, language), false, m_manualControls);
    m_addTop->setObjectName(QStringLiteral("dock-add-top"));
    connect(m_addTop, &QPushButton::clicked, &m_model, &DockSettingsModel::addTop);
    addRow->addWidget(m_addTop);
    addRow->addStretch(1);
    m_counter = dockLabel(QString(), m_manualControls);
    m_counter->setPalette(faint);
    addRow->addWidget(m_counter);
    manualColumn->addLayout(addRow);
    manualColumn->addWidget(SettingsWidgets::caption(dockText(DockText::manualCaption, language)));
    column->addWidget(m_manualControls);
    return top;
}

QPushButton* DockSettingsPage::modeButton(DockMode mode) const
{
    return m_modeButtons[mode == DockMode::manual ? 0 : 1];
}

void DockSettingsPage::render()
{
    const DockMode mode = m_model.draftMode();
    const bool manual = mode == DockMode::manual;
    modeButton(DockMode::manual)->setChecked(manual);
    modeButton(DockMode::automatic)->setChecked(!manual);
    m_automaticControls->setVisible(!manual);
    m_manualControls->setVisible(manual);
    {
        const QSignalBlocker countBlock(m_countBox);
        const QSignalBlocker topBlock(m_topBox);
        m_countBox->setValue(m_model.draftCount());
        m_topBox->setValue(m_model.topCount());
    }
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_model.draftItems().size()).arg(DockPolicy::capacity));
    m_addTop->setEnabled(!m_model.rankedIDs().isEmpty());
    m_saveBar->setStatus(m_model.status());
    const bool dirty = m_model.isDirty();
    m_saveBar->setSaveDisabled(!dirty);
    m_removeAll->setVisible(manual);
    m_removeAll->setEnabled(!m_model.draftItems().isEmpty());
    m_revert->setVisible(dirty);
    if (manual) {
        renderManual();
        m_body->setCurrentIndex(0);
    } else {
        renderPreview();
        m_body->setCurrentIndex(1);
    }
}

void DockSettingsPage::renderManual()
{
    const AppLanguage language = m_model.settings().appLanguage();
    const QList<DockSettingsModel::ManualRow> rows = m_model.manualRows();
    const int missing =
        int(std::count_if(rows.cbegin(), rows.cend(), [](const DockSettingsModel::ManualRow& row) {
            return !row.item && !row.coming && !row.keptAside;
        }));
    const int keptAside = int(std::count_if(
        rows.cbegin(), rows.cend(), [](const DockSettingsModel::ManualRow& row) { return row.keptAside; }));
    // Sites the list lacks while the user's list lies beside it are not called gone: they may come
    // back with it.
    QStringList notices;
    if (missing > 0) {
        notices << dockText(DockText::missingNotice, language, {QString::number(missing)});
    }
    if (keptAside > 0) {
        notices << dockText(DockText::keptAsideNotice, language, {QString::number(keptAside)});
    }
    m_missingRow->setVisible(!notices.isEmpty());
    m_missingNotice->setText(notices.join(QLatin1Char('\n')));
    m_manualEmpty->setVisible(rows.isEmpty());
    m_manualList->setVisible(!rows.isEmpty());
    const int scroll = m_manualList->verticalScrollBar() ? m_manualList->verticalScrollBar()->value() : 0;
    // A removed row's button hands the keyboard to the next row's, or to the list itself (where a
    // key only moves the current row) when none is left or the row went by a click.
    FocusHandover handover(m_manualList);
    handover.setFallback(m_manualList);
    m_manualList->clear();
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QListWidgetItem(m_manualList);
        item->setData(kDockIdRole, rows.at(i).id);
        QWidget* widget = manualRow(rows.at(i), i);
        item->setSizeHint(QSize(0, widget->sizeHint().height()));
        m_manualList->setItemWidget(item, widget);
    }
    m_manualList->verticalScrollBar()->setValue(scroll);
    if (m_currentRow >= 0 && m_currentRow < m_manualList->count()) {
        m_manualList->setCurrentRow(m_currentRow);
    }
    m_currentRow = -1;
}

void DockSettingsPage::paintEvent(QPaintEvent*)
{
    // The page reaches the window's edges on the settings window's page background.
    const bool dark = ColorSchemes::fromPalette(palette()) == ColorScheme::dark;
    QPainter(this).fillRect(rect(), QColor::fromRgbF(1, 1, 1, dark ? 0.065f : 0.67f));
}

bool DockSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_manualList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_manualList->currentRow();
        if (key->modifiers() == Qt::AltModifier && row >= 0 &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const bool up = key->key() == Qt::Key_Up;
            if ((up && row > 0) || (!up && row + 1 < m_manualList->count())) {
                m_currentRow = up ? row - 1 : row + 1;
                m_model.move({row}, up ? row - 1 : row + 2);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* DockSettingsPage::manualRow(const DockSettingsModel::ManualRow& row, int index)
{
    const AppLanguage language = m_model.settings().appLanguage();
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    auto* widget = new QWidget;
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(20, 3, 12, 3); // in line with the page's 28-point edge
    line->setSpacing(10);
    QColor tertiary = secondaryColor(this, 0.4);
    line->addWidget(dockSymbol(QStringLiteral("line.3.horizontal"), tertiary, 14, widget));
    auto* number = dockLabel(QString::number(index + 1), widget);
    number->setFont(sized(number->font(), 11, QFont::DemiBold));
    number->setFixedWidth(18);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette numberColors = number->palette();
    numberColors.setColor(QPalette::WindowText, tertiary);
    number->setPalette(numberColors);
    line->addWidget(number);
    if (row.item) {
        auto* icon = new UsageItemIconView(26, widget);
        icon->setIcon(row.item->icon);
        line->addWidget(icon);
    } else if (row.coming || row.keptAside) {
        line->addWidget(
            dockSymbol(QStringLiteral("globe"), palette().color(QPalette::PlaceholderText), 26, widget));
    } else {
        line->addWidget(
            dockSymbol(QStringLiteral("exclamationmark.triangle.fill"), warningColor(scheme), 26, widget));
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // One line for the name, two for the caption; either ends in "…" and shows whole in its tooltip.
    auto* title = new ElidedLabel(row.item        ? row.item->title
                                  : row.coming    ? language.text(UiText::viewWebsitesLoading)
                                  : row.keptAside ? dockText(DockText::keptAsideTitle, language)
                                                  : dockText(DockText::notFound, language),
                                  widget);
    title->setFont(sized(title->font(), 13, QFont::Medium));
    texts->addWidget(title);
    QString caption;
    if (row.keptAside) {
        caption = dockText(DockText::keptAsideCaption, language);
    } else if (!row.item && !row.coming) {
        caption = dockText(DockText::missingCaption, language);
    } else if (const auto kind = UsageItemKinds::classify(row.id)) {
        caption = DockKinds::label(*kind, language);
    }
    if (!caption.isEmpty()) {
        auto* captionLabel = new ElidedLabel(caption, widget);
        captionLabel->setMaximumLines(2);
        captionLabel->setObjectName(QStringLiteral("dock-manual-caption"));
        captionLabel->setFont(
            sized(captionLabel->font(), QFontInfo(captionLabel->font()).pixelSize() * 0.9, QFont::Normal));
        QPalette colors = captionLabel->palette();
        colors.setColor(QPalette::WindowText, secondaryColor(this));
        captionLabel->setPalette(colors);
        texts->addWidget(captionLabel);
    }
    line->addLayout(texts, 1);
    if (row.launcherPosition) {
        if (const QString badge = DockSettingsModel::shortcutBadge(*row.launcherPosition); !badge.isEmpty()) {
            line->addWidget(new ShortcutBadge(badge, widget));
        }
    }
    auto* remove = new QToolButton(widget);
    remove->setObjectName(QStringLiteral("dock-manual-remove"));
    remove->setAutoRaise(true);
    remove->setFixedSize(28, 28);
    remove->setIcon(SymbolIcons::tinted(QStringLiteral("minus.circle"), secondaryColor(this)));
    remove->setToolTip(dockText(DockText::removeHelp, language));
    remove->setAccessibleName(
        dockText(DockText::removeAccessible, language, {row.item ? row.item->title : row.id}));
    const QString id = row.id;
    connect(remove, &QToolButton::clicked, this, [this, id] { m_model.remove(id); });
    line->addWidget(remove);
    if (!row.item && !row.coming) {
        auto* dim = new QGraphicsOpacityEffect(widget);
        dim->setOpacity(0.6);
        widget->setGraphicsEffect(dim);
    }
    return widget;
}

void DockSettingsPage::renderPreview()
{
    const AppLanguage language = m_model.settings().appLanguage();
    FocusHandover handover(m_previewColumn->parentWidget());
    while (QLayoutItem* item = m_previewColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList selection = m_model.automaticSelection();
    if (selection.isEmpty()) {
        QWidget* empty = emptyState(QStringLiteral("chart.bar"), dockText(DockText::noUsageTitle, language),
                                    dockText(DockText::noUsageDetail, language));
        empty->setMinimumHeight(220);
        m_previewColumn->addWidget(empty);
        m_previewColumn->addStretch(1);
        return;
    }
    auto* heading = dockLabel(dockText(DockText::previewHeading, language), m_previewPane);
    heading->setFont(sized(heading->font(), QFontInfo(heading->font()).pixelSize(), QFont::DemiBold));
    m_previewColumn->addWidget(heading);
    m_previewColumn->addSpacing(8);
    const UsageItemResolver resolver = m_model.makeResolver();
    for (int i = 0; i < selection.size(); ++i) {
        const auto item = resolver.resolve(selection.at(i));
        m_previewColumn->addWidget(
            previewRow(item.value_or(UsageItemInfo{selection.at(i), UsageItemKind::application,
                                                   selection.at(i), UsageItemIcon::symbol("questionmark")}),
                       i));
    }
    const int wanted = std::min(m_model.draftCount(), DockPolicy::capacity);
    if (m_model.draftCount() >= 1 && selection.size() < wanted) {
        m_previewColumn->addSpacing(8);
        m_previewColumn->addWidget(SettingsWidgets::caption(
            dockText(DockText::previewShort, language, {QString::number(selection.size())}), m_previewPane));
    }
    m_previewColumn->addStretch(1);
}

QWidget* DockSettingsPage::previewRow(const UsageItemInfo& item, int index)
{
    const AppLanguage language = m_model.settings().appLanguage();
    auto* row = new CardRow(m_previewPane);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 5, 10, 5);
    line->setSpacing(10);
    auto* number = dockLabel(QString::number(index + 1), row);
    number->setFont(sized(number->font(), 11, QFont::DemiBold));
    number->setFixedWidth(18);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(number);
    auto* icon = new UsageItemIconView(26, row);
    icon->setIcon(item.icon);
    line->addWidget(icon);
    // A long name ends in "…" rather than widening the page.
    auto* title = new ElidedLabel(item.title, row);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    title->setFont(sized(title->font(), 13, QFont::Medium));
    line->addWidget(title);
    if (const auto kind = UsageItemKinds::classify(item.id)) {
        auto* caption = dockLabel(DockKinds::label(*kind, language), row);
        QPalette colors = caption->palette();
        colors.setColor(QPalette::WindowText, secondaryColor(this));
        caption->setPalette(colors);
        line->addWidget(caption);
    }
    line->addStretch(1);
    if (const QString badge = DockSettingsModel::shortcutBadge(index); !badge.isEmpty()) {
        line->addWidget(new ShortcutBadge(badge, row));
    }
    return row;
}

QWidget* DockSettingsPage::emptyState(const QString& symbol, const QString& title, const QString& detail)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(40, 24, 40, 24);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(dockSymbol(symbol, secondaryColor(this), 36, box), 0, Qt::AlignHCenter);
    auto* titleLabel = dockLabel(title, box);
    titleLabel->setFont(sized(titleLabel->font(), 15, QFont::DemiBold));
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);
    auto* detailLabel = SettingsWidgets::caption(detail, box);
    detailLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(detailLabel);
    column->addStretch(1);
    return box;
}

void DockSettingsPage::listRowsMoved(int start, int end, int destination)
{
    QList<int> rows;
    for (int row = start; row <= end; ++row) {
        rows.append(row);
    }
    // The list has already moved its rows; the draft follows and the page redraws from it.
    m_model.move(rows, destination);
}

QStringList DockSettingsPage::shownRows() const
{
    QStringList rows;
    if (m_model.draftMode() == DockMode::manual) {
        for (const DockSettingsModel::ManualRow& row : m_model.manualRows()) {
            rows << QStringLiteral("%1 %2 %3")
                        .arg(rows.size() + 1)
                        .arg(row.item ? row.item->title : QStringLiteral("?"),
                             row.launcherPosition ? DockSettingsModel::shortcutBadge(*row.launcherPosition)
                                                  : QString())
                        .trimmed();
        }
    } else {
        const UsageItemResolver resolver = m_model.makeResolver();
        const QStringList selection = m_model.automaticSelection();
        for (int i = 0; i < selection.size(); ++i) {
            const auto item = resolver.resolve(selection.at(i));
            rows << QStringLiteral("%1 %2 %3")
                        .arg(i + 1)
                        .arg(item ? item->title : selection.at(i), DockSettingsModel::shortcutBadge(i))
                        .trimmed();
        }
    }
    return rows;
}

namespace {

QThreadPool& dockOfferPool()
{
    static OwnedThreadPool pool(1);
    return *pool.pool();
}

// The sheet offers the sites once the job has made the whole offer; a sheet closed before that
// takes nothing.
void offerSitesLater(DockItemPickerSheet* sheet, std::function<QList<UsageItemInfo>()> withSites)
{
    auto* watcher = new QFutureWatcher<QList<UsageItemInfo>>(sheet);
    QObject::connect(watcher, &QFutureWatcher<QList<UsageItemInfo>>::finished, sheet, [sheet, watcher] {
        sheet->setEntries(watcher->future().takeResult());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&dockOfferPool(), std::move(withSites)));
}

} // namespace

DockItemPickerSheet* DockSettingsPage::openPicker()
{
    m_model.clearStatus();
    QSet<QString> existing(m_model.draftItems().cbegin(), m_model.draftItems().cend());
    // Tens of thousands of sites are resolved and sorted on a worker: the sheet shows at once with
    // the rest, and the sites join it when they are ready.
    DockSettingsModel::PickerOffer offer = m_model.pickerOffer();
    auto* sheet = new DockItemPickerSheet({std::move(offer.entries), existing, m_model.remaining(),
                                           DockPolicy::capacity, m_model.settings().appLanguage()},
                                          this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &DockItemPickerSheet::added, &m_model, &DockSettingsModel::addToDraft);
    if (offer.withSites) {
        offerSitesLater(sheet, std::move(offer.withSites));
    } else if (m_model.sitesComing()) {
        // Opened in the first moments of a start: the sites join the offer once they are read.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(&m_model, &DockSettingsModel::changed, sheet, [this, sheet, once] {
            if (!m_model.sitesComing()) {
                disconnect(*once);
                DockSettingsModel::PickerOffer arrived = m_model.pickerOffer();
                if (arrived.withSites) {
                    offerSitesLater(sheet, std::move(arrived.withSites));
                } else {
                    sheet->setEntries(std::move(arrived.entries));
                }
            }
        });
    }
    m_picker = sheet;
    sheet->open();
    return sheet;
}

void DockSettingsPage::confirmLeave(std::function<void()> leave)
{
    if (!m_model.isDirty()) {
        leave();
        return;
    }
    const AppLanguage language = m_model.settings().appLanguage();
    auto* box = new QMessageBox(QMessageBox::Warning, dockText(DockText::leaveTitle, language),
                                dockText(DockText::leaveTitle, language), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("dock-leave-question"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(dockText(DockText::leaveDetail, language));
    QPushButton* save = box->addButton(dockText(DockText::save, language), QMessageBox::AcceptRole);
    QPushButton* discard =
        box->addButton(dockText(DockText::dontSave, language), QMessageBox::DestructiveRole);
    QPushButton* stay = box->addButton(dockText(DockText::cancel, language), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("dock-leave-save"));
    discard->setObjectName(QStringLiteral("dock-leave-discard"));
    stay->setObjectName(QStringLiteral("dock-leave-cancel"));
    box->setDefaultButton(save);
    box->setEscapeButton(stay);
    WindowModalBox::open(box, this, [this, box, save, discard, leave = std::move(leave)](int) {
        if (box->clickedButton() == save) {
            m_model.save();
            // A save that failed keeps the user here, where its error line shows.
            if (!(m_model.status() && m_model.status()->isError)) {
                leave();
            }
        } else if (box->clickedButton() == discard) {
            leave();
        }
    });
}
