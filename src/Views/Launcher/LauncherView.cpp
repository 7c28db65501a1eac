/*
 * Lays out the launcher panel and keeps it in step with the model and the settings. Widget signals
 * call into the model, its change signals come back, and the sync methods then read the current
 * state afresh and write it to the widgets. The fixed panel size follows from the query, the row
 * setting and the dock; m_lastPanelSize holds the size last applied, so that panelSizeChanged
 * reports real changes. The widgets must exist before the first syncs, which dereference them. The
 * card behind them is painted into a pixmap and reused until its key differs.
 */
#include "Views/Launcher/LauncherView.h"

#include "Models/AppSettings.h"
#include "Models/InterfaceText.h"
#include "Services/Launcher/LauncherModel.h"
#include "Views/Dock/LauncherDockBar.h"
#include "Views/Launcher/LauncherFooterControls.h"
#include "Views/Launcher/LauncherKindFilterBar.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherPlainButton.h"
#include "Views/Launcher/LauncherResultList.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Launcher/LauncherViewTexts.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"
#include "Views/Shared/TextPaste.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A small spinning arc while the model works.
class ProgressSpinner : public QWidget {
public:
    explicit ProgressSpinner(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        m_timer.setInterval(60);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees at 60 ms make one turn in about 0.7 seconds; the modulo
            // keeps the angle in 0-359.
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

protected:
    // The timer runs just while the spinner is shown, so a hidden one causes no wake-ups or
    // repaints.
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(LauncherStyle::secondaryText(ColorSchemes::fromPalette(palette())), 2,
                            Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, counter-clockwise, so the negative start turns
        // the arc clockwise; the 270 degree span leaves a quarter open, without which no turning
        // would be seen. The 2 pixel inset keeps the 2 pixel pen inside the 16 pixel square.
        painter.drawArc(QRectF(2, 2, 12, 12), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// A hairline between the card's rows.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor color = LauncherStyle::primaryText(ColorSchemes::fromPalette(palette()));
        // This replaces the text colour's own alpha rather than scaling it: both schemes end at
        // about 0.1.
        color.setAlphaF(0.22f * 0.45f);
        QPainter(this).fillRect(rect(), color);
    }
};

QWidget* makeDivider(QWidget* parent)
{
    return new Divider(parent);
}

// Decides whether the footer offers the reveal hint: the selected row must open an application or
// a file, or be a reveal action itself.
bool revealsSelection(const LauncherModel& model)
{
    const qsizetype index = model.selectedIndex();
    // The selection may be out of range, as with an empty list, and at() must not be called with
    // such an index.
    if (index < 0 || index >= model.presentedResults().size()) {
        return false;
    }
    const CandidateAction& action = model.presentedResults().at(index).action;
    return std::holds_alternative<CandidateActions::OpenApplication>(action) ||
           std::holds_alternative<CandidateActions::OpenFile>(action) ||
           std::holds_alternative<CandidateActions::Reveal>(action);
}

} // namespace

LauncherView::LauncherView(LauncherModel& model, AppSettings& settings,
                           std::shared_ptr<CandidateIconProvider> icons, QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader());
    auto* filterBar = new LauncherKindFilterBar(this);
    filterBar->setFixedHeight(30);
    m_filterBarSlot = filterBar;
    stack->addWidget(m_filterBarSlot);
    // Binding pushes the current filter into the bar at once, so the bar is right before any
    // signal arrives.
    bindFilterBar(filterBar);
    stack->addWidget(makeDivider(this));
    m_list = new LauncherResultList(model, settings, std::move(icons), this);
    stack->addWidget(m_list, 1);
    // The dock bar and its divider take this row while the dock has items.
    m_dockSlot = new QWidget(this);
    m_dockSlot->setFixedHeight(LauncherLayout::dockBarHeight);
    m_dockSlot->hide();
    stack->addWidget(m_dockSlot);
    stack->addWidget(makeFooter());

    connect(m_field, &LauncherSearchField::textEdited, this, &LauncherView::fieldEdited);
    // The notice is handed over together with the field's text at that moment, in the language set
    // when the cut happens.
    TextPaste::setCutTeller(*m_field, [this](TextPaste::Cut cut) {
        m_model.showFieldNotice(TextPaste::cutMessage(cut, m_settings.appLanguage()), m_field->text());
    });
    connect(m_field, &LauncherSearchField::submitRequested, &model, &LauncherModel::executeSelected);
    connect(m_field, &LauncherSearchField::revealRequested, &model, &LauncherModel::revealSelected);
    connect(m_field, &LauncherSearchField::moveRequested, &model, &LauncherModel::moveSelection);
    connect(m_field, &LauncherSearchField::cancelRequested, &model, &LauncherModel::dismissRequested);
    // The list pointer is copied into the callback, so the list has to exist by now; the field and
    // the list are both held by this view.
    m_field->onRowMenu = [list = m_list] { return list->openSelectedRowMenu(); };
    connect(m_clearButton, &QToolButton::clicked, this, [this] {
        m_model.clearQuery();
        requestFocus();
    });
    connect(m_undoButton, &QToolButton::clicked, &model, &LauncherModel::undoLastDismissal);

    connect(&model, &LauncherModel::queryChanged, this, &LauncherView::syncQuery);
    connect(&model, &LauncherModel::presentedResultsChanged, this, &LauncherView::reloadList);
    connect(&model, &LauncherModel::presentedResultsChanged, this, &LauncherView::syncFooter);
    connect(&model, &LauncherModel::selectedIndexChanged, this, [this] {
        m_list->updateSelection();
        syncFooter();
    });
    connect(&model, &LauncherModel::statusMessageChanged, this, &LauncherView::syncFooter);
    connect(&model, &LauncherModel::rowsPendingChanged, this, &LauncherView::syncFooter);
    connect(&model, &LauncherModel::undoableDismissalChanged, this, &LauncherView::syncFooter);
    connect(&model, &LauncherModel::isWorkingChanged, this,
            [this] { m_progress->setVisible(m_model.isWorking()); });
    // A new presentation changes the first token while the request token stays as it is; one
    // changed token is enough for the field to take the focus.
    connect(&model, &LauncherModel::presentationIDChanged, this,
            [this] { m_field->setFocusTokens(m_model.presentationID(), m_focusRequestToken); });
    connect(&settings, &AppSettings::appLanguageChanged, this, &LauncherView::syncLanguage);
    connect(&settings, &AppSettings::launcherInputModeChanged, this, [this] {
        m_field->setPrefersLatinInput(m_settings.launcherInputMode() ==
                                      AppSettings::LauncherInputMode::alphabet);
    });
    connect(&settings, &AppSettings::emptyStateVisibleRowsChanged, this, &LauncherView::syncPanelSize);

    m_field->setPrefersLatinInput(m_settings.launcherInputMode() == AppSettings::LauncherInputMode::alphabet);
    m_progress->setVisible(m_model.isWorking());
    syncColors();
    syncLanguage();
    syncQuery();
    reloadList();
    // m_lastPanelSize is still empty during the syncQuery above, so that call neither sizes the
    // panel nor emits panelSizeChanged. The first size is recorded and applied here, silently.
    m_lastPanelSize = panelSize();
    setFixedSize(m_lastPanelSize);
}

QWidget* LauncherView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 17, 20, 9);
    row->setSpacing(13);
    m_magnifier = new QLabel(header);
    m_magnifier->setFixedSize(22, 22);
    m_field = new LauncherSearchField(header);
    m_progress = new ProgressSpinner(header);
    m_clearButton = new LauncherPlainButton(header);
    m_clearButton->setFixedSize(38, 38);
    m_clearButton->setIconSize(QSize(17, 17));
    m_clearButton->setAutoRaise(true);
    // Without a focus policy a click on the button leaves the keyboard in the field.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    // The field keeps its width when the button comes with the first character: a new width lays
    // the whole text out again, which for a long pasted text is a pause of its own.
    QSizePolicy clearPolicy = m_clearButton->sizePolicy();
    clearPolicy.setRetainSizeWhenHidden(true);
    m_clearButton->setSizePolicy(clearPolicy);
    // The field has the only stretch in this row, so it takes the width the fixed-size neighbours
    // leave.
    row->addWidget(m_magnifier, 0, Qt::AlignVCenter);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    row->addWidget(m_progress, 0, Qt::AlignVCenter);
    row->addWidget(m_clearButton, 0, Qt::AlignVCenter);
    return header;
}

QWidget* LauncherView::makeFooter()
{
    m_footer = new QWidget(this);
    auto* row = new QHBoxLayout(m_footer);
    row->setContentsMargins(18, 10, 18, 10);
    row->setSpacing(14);
    const QFont font = LauncherLayout::systemFont(11, QFont::Medium);
    // Status lines can carry names the user typed, so plain text; two lines at most, whole in
    // the tooltip.
    m_status = new ElidedLabel(QString(), m_footer);
    m_status->setObjectName(QStringLiteral("launcher-status-line"));
    m_status->setMaximumLines(2);
    m_status->setToolTipAlways(true);
    m_status->setFont(font);
    row->addWidget(m_status, 1);
    m_undoButton = new LauncherPlainButton(m_footer);
    m_undoButton->setFont(LauncherLayout::systemFont(11, QFont::DemiBold));
    m_undoButton->setAutoRaise(true);
    m_undoButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_undoButton);
    // One label for each hint that syncFooter lists, in the same order: move, run, reveal, close.
    // The two are matched by index, so a fifth label without a fifth text would read past the end
    // of that list.
    for (int i = 0; i < 4; ++i) {
        auto* hint = new QLabel(m_footer);
        hint->setTextFormat(Qt::PlainText);
        hint->setFont(font);
        row->addWidget(hint);
        m_hints << hint;
    }
    // The room left over goes to the status line when it shows (a short word stays on one line up
    // to the settings button), and past the key hints when they show instead.
    row->addStretch(0);
    m_footerControls = new LauncherFooterControls(m_settings.appLanguage(), m_footer);
    connect(m_footerControls, &LauncherFooterControls::settingsRequested, &m_model,
            &LauncherModel::settingsRequested);
    row->addWidget(m_footerControls);
    return m_footer;
}

LauncherKindFilterBar* LauncherView::filterBar() const
{
    // The slot is filled once, in the constructor, with a LauncherKindFilterBar. The cast is
    // unchecked, so putting another kind of widget there would make this undefined behaviour.
    return static_cast<LauncherKindFilterBar*>(m_filterBarSlot);
}

void LauncherView::bindFilterBar(LauncherKindFilterBar* bar)
{
    // Builds the shown filter from two sources: the kinds come from the effective filter state,
    // while the tag and the file type are overwritten with the model's current selection.
    const auto sync = [this, bar] {
        LauncherKindFilter filter = m_model.kindFilterState().effective();
        filter.tag = m_model.selectedTag();
        filter.fileType = m_model.selectedFileType();
        bar->setFilter(filter, m_settings.appLanguage());
    };
    sync();
    // The bar gets a function instead of a list, so each call reads the model's catalogue as it is
    // then.
    bar->setTagProvider([this] { return m_model.tagCatalog(); });
    // Each choice hands the keyboard back to the search field.
    connect(bar, &LauncherKindFilterBar::kindToggled, this, [this](LauncherFilterKind kind) {
        m_model.toggleKindFilter(kind);
        requestFocus();
    });
    connect(bar, &LauncherKindFilterBar::fileTypeSelected, this,
            [this](std::optional<LauncherFileType> type) {
                m_model.selectFileType(type);
                requestFocus();
            });
    connect(bar, &LauncherKindFilterBar::tagSelected, this, [this](std::optional<QString> tag) {
        m_model.selectTag(tag);
        requestFocus();
    });
    // The loop compiles because these signals share one member pointer type; a signal with other
    // parameters needs its own connect. The bar is the context object, so the connections end with
    // it and sync cannot run on a deleted bar.
    for (const auto signal :
         {&AppSettings::launcherKindFilterChanged, &AppSettings::fileSearchEnabledChanged,
          &AppSettings::includeFoldersInSearchChanged, &AppSettings::appLanguageChanged}) {
        connect(&m_settings, signal, bar, sync);
    }
    connect(&m_model, &LauncherModel::selectedTagChanged, bar, sync);
    connect(&m_model, &LauncherModel::selectedFileTypeChanged, bar, sync);
}

QSize LauncherView::panelSize() const
{
    // Until setDockBar has run there is no bar, which counts as a dock without items.
    return LauncherLayout::panelSize(m_model.query(), m_settings.emptyStateVisibleRows(),
                                     m_dockBar && m_dockBar->hasItems());
}

void LauncherView::syncPanelSize()
{
    if (panelSize() != m_lastPanelSize) {
        // The new size is stored before it is applied and announced, so a handler that leads back
        // here finds no difference and does not announce it again.
        m_lastPanelSize = panelSize();
        setFixedSize(m_lastPanelSize);
        emit panelSizeChanged(m_lastPanelSize);
    }
}

// Expects one call with a non-null bar: the bar is dereferenced here, and a widget accepts just
// one layout. The slot becomes the bar's parent and so its owner.
void LauncherView::setDockBar(LauncherDockBar* bar)
{
    m_dockBar = bar;
    auto* column = new QVBoxLayout(m_dockSlot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeDivider(m_dockSlot));
    bar->setParent(m_dockSlot);
    column->addWidget(bar, 1);
    // The callback keeps the plain pointer, so the bar must live as long as the field can send
    // shortcuts.
    m_field->onDockShortcut = [bar](int index) { return bar->openShortcut(index); };
    connect(bar, &LauncherDockBar::itemsChanged, this, &LauncherView::syncDock);
    // The bar may already have items, for which no itemsChanged would follow.
    syncDock();
}

void LauncherView::syncDock()
{
    // The row's visibility and the panel's height both depend on hasItems and must change
    // together, or the result list would lose or gain the height of the dock row.
    m_dockSlot->setVisible(m_dockBar && m_dockBar->hasItems());
    syncPanelSize();
}

bool LauncherView::isInitialMode() const
{
    return m_model.isInitialMode();
}

void LauncherView::fieldEdited(const QString& text)
{
    // One call per keystroke; the field already shows the text, so the model's change of the
    // query is not written back into it.
    m_isApplyingEdit = true;
    m_model.queryEdited(text);
    m_isApplyingEdit = false;
}

void LauncherView::reloadList()
{
    m_list->updateSelection();
    syncFooter();
}

// Fits field, clear button and panel to the query. It runs for typed text as well as for the
// model's own changes; just the write into the field is skipped for typed text, so the field still
// grows while the user types.
void LauncherView::syncQuery()
{
    const QString& query = m_model.query();
    if (!m_isApplyingEdit) {
        m_field->setModelText(query);
    }
    const LauncherLayout::InputMetrics metrics = LauncherLayout::inputMetrics(query);
    m_field->setInputFont(LauncherLayout::inputFont(metrics.fontSize, query.size()));
    m_field->setFixedHeight(metrics.inputHeight);
    m_clearButton->setVisible(!query.isEmpty());
    const QSize size = panelSize();
    // Besides a real change this asks for an earlier size: the first call, from the constructor,
    // must not announce one.
    if (size != m_lastPanelSize && !m_lastPanelSize.isEmpty()) {
        m_lastPanelSize = size;
        setFixedSize(size);
        emit panelSizeChanged(size);
    }
}

// Shows either one message or the key hints, never both. The model's status comes first, then the
// empty filter, then the pending websites: with a tag chosen, no rows and websites still pending,
// the line tells of the filter.
void LauncherView::syncFooter()
{
    const AppLanguage language = m_settings.appLanguage();
    const std::optional<QString>& status = m_model.statusMessage();
    std::optional<QString> message = status;
    // A tag or file type that leaves no row would otherwise show a bare list: say why it is empty.
    if (!message && m_model.presentedResults().isEmpty() &&
        (m_model.selectedTag() || m_model.selectedFileType())) {
        message = language.text(UiText::viewFilterEmpty);
    }
    // Rows shown before the websites are in are not the whole answer: say so until they come.
    if (!message && m_model.rowsPending()) {
        message = language.text(UiText::viewWebsitesLoading);
    }
    m_status->setVisible(message.has_value());
    // Tests the model's status and not the message, so the two fallback texts above do not bring
    // up the undo button.
    m_undoButton->setVisible(status.has_value() && m_model.undoableDismissal().has_value());
    if (message) {
        m_status->setFullText(*message);
    }
    // Reveal keeps its place as an empty string when it does not apply; leaving it out would shift
    // the close hint into the wrong label. The loop hides the label whose text is empty.
    const QStringList hints{LauncherViewTexts::hintMove(language), LauncherViewTexts::hintRun(language),
                            revealsSelection(m_model) ? LauncherViewTexts::hintReveal(language) : QString(),
                            LauncherViewTexts::hintClose(language)};
    for (qsizetype i = 0; i < m_hints.size(); ++i) {
        m_hints[i]->setText(hints.at(i));
        m_hints[i]->setVisible(!message && !hints.at(i).isEmpty());
    }
}

void LauncherView::syncLanguage()
{
    const AppLanguage language = m_settings.appLanguage();
    m_field->setPlaceholder(language.localized(QStringLiteral("アプリ、ファイル、または指示を入力…")));
    m_field->setLanguage(language);
    m_clearButton->setToolTip(LauncherViewTexts::clearQuery(language));
    m_clearButton->setAccessibleName(LauncherViewTexts::clearQuery(language));
    m_undoButton->setText(LauncherViewTexts::undo(language));
    m_undoButton->setAccessibleName(LauncherViewTexts::undoAccessibility(language));
    m_footerControls->setLanguage(language);
    // The constructor calls this before a dock bar can have been set.
    if (m_dockBar) {
        m_dockBar->setLanguage(language);
    }
    // The hints and the fallback messages are in the interface language too, and are rebuilt
    // there.
    syncFooter();
}

// Icons and child palettes hold colours fixed at the time of this call, so it must run again after
// a palette change. The spinner, the dividers and the card read the palette while painting and
// need just a repaint.
void LauncherView::syncColors()
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    // The pixmap is rendered for the current device pixel ratio: at a ratio of 2, its 20 by 20
    // units hold 40 by 40 pixels.
    m_magnifier->setPixmap(
        SymbolIcons::tinted(QStringLiteral("magnifyingglass"), LauncherStyle::primaryText(scheme))
            .pixmap(QSize(20, 20), devicePixelRatioF()));
    m_clearButton->setIcon(
        SymbolIcons::tinted(QStringLiteral("xmark.circle.fill"), LauncherStyle::secondaryText(scheme)));
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Text, LauncherStyle::primaryText(scheme));
    // A transparent base lets the card show through the field.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fieldPalette);
    for (QLabel* label : m_hints) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, LauncherStyle::secondaryText(scheme));
        label->setPalette(palette);
    }
    QPalette statusPalette = m_status->palette();
    statusPalette.setColor(QPalette::WindowText, LauncherStyle::primaryText(scheme));
    m_status->setPalette(statusPalette);
    QPalette undoPalette = m_undoButton->palette();
    undoPalette.setColor(QPalette::ButtonText, LauncherStyle::accent(scheme));
    m_undoButton->setPalette(undoPalette);
}

// The field reacts to a changed token, not to the call itself. Counting up makes a second request
// within the same presentation count as new: with presentation 5, the pair (5, 2) becomes (5, 3).
void LauncherView::requestFocus()
{
    ++m_focusRequestToken;
    m_field->setFocusTokens(m_model.presentationID(), m_focusRequestToken);
}

QStringList LauncherView::footerTexts() const
{
    QStringList texts;
    // isVisibleTo asks whether the label would show if this view did, so the texts can be read
    // while the window is hidden; isVisible would be false for them then. A hidden status label
    // may still hold an old message, which this leaves out.
    if (m_status->isVisibleTo(this)) {
        texts << m_status->fullText();
    }
    if (m_undoButton->isVisibleTo(this)) {
        texts << m_undoButton->text();
    }
    for (const QLabel* hint : m_hints) {
        if (hint->isVisibleTo(this)) {
            texts << hint->text();
        }
    }
    return texts;
}

void LauncherView::paintEvent(QPaintEvent*)
{
    // Rows and the field are drawn over the card on every key: the card itself (a clipped
    // gradient over the whole panel) is drawn once per size, look and backdrop, and copied after.
    const qreal ratio = devicePixelRatioF();
    // The key must name everything paintCard depends on, or a stale card stays on screen. The
    // scheme stands for the colours, and the footer's top for its strip, which reaches the panel's
    // lower edge.
    const QString key = QStringLiteral("%1x%2@%3/%4/%5/%6")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(int(ColorSchemes::fromPalette(palette())))
                            .arg(m_opaqueBackdrop)
                            .arg(m_footer->geometry().top());
    if (key != m_cardKey) {
        m_cardKey = key;
        // The pixmap is allocated in device pixels and then told its ratio, so paintCard can work
        // in the widget's coordinates: a 600 by 400 panel at ratio 2 gets 1200 by 800 pixels.
        m_card = QPixmap(size() * ratio);
        m_card.setDevicePixelRatio(ratio);
        m_card.fill(Qt::transparent);
        QPainter cardPainter(&m_card);
        paintCard(cardPainter);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_card);
}

void LauncherView::paintCard(QPainter& painter) const
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 pixel border on the pixel row, so that it stays sharp and
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, cardRadius, cardRadius);
    painter.setClipPath(shape);
    QColor backdrop = LauncherStyle::backdrop(scheme);
    if (m_opaqueBackdrop) {
        // Raises the backdrop's alpha from 0.94 to 1. The corners outside the clip stay
        // transparent.
        backdrop.setAlphaF(1);
    }
    painter.fillRect(rect(), backdrop);
    painter.setOpacity(LauncherStyle::canvasGradientOpacity(scheme));
    painter.fillRect(rect(), QuorlinVisualTheme::canvasGradient(scheme, rect()));
    // The opacity would otherwise also fade the footer strip and the border.
    painter.setOpacity(1);
    painter.fillRect(m_footer->geometry(), LauncherStyle::footerBackground(scheme));
    // The clip runs along the middle of the border line and would cut off its outer half.
    painter.setClipping(false);
    painter.setPen(QPen(LauncherStyle::cardBorder(scheme), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void LauncherView::setOpaqueBackdrop(bool opaque)
{
    if (opaque != m_opaqueBackdrop) {
        m_opaqueBackdrop = opaque;
        // No cache is cleared here: the flag is part of the card's key, so the next paint draws a
        // new card.
        update();
    }
}

void LauncherView::mousePressEvent(QMouseEvent* event)
{
    // The card's background moves the panel, once the pointer has gone the drag distance with the
    // button held. The window manager's move starts from the pointer as it is then and ends at the
    // next release it sees: started on the press, a quick click whose release came first left the
    // panel following the pointer until another click.
    if (event->button() == Qt::LeftButton) {
        // Global coordinates keep the distance independent of where the widget itself lies.
        // Nothing moves yet.
        m_movePressAt = event->globalPosition();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void LauncherView::mouseMoveEvent(QMouseEvent* event)
{
    // No press was noted, or the left button is up although no release arrived here; a remembered
    // press is dropped so that it cannot start a move later.
    if (!m_movePressAt || !(event->buttons() & Qt::LeftButton)) {
        m_movePressAt.reset();
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // The distance is the sum of both axes: with a drag distance of 10, a shift of 6 and 3 still
    // waits, while 6 and 4 starts the move.
    if ((event->globalPosition() - *m_movePressAt).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // The window manager takes the pointer from here on: no release comes back.
    m_movePressAt.reset();
    // There is no window handle before the native window exists, and startSystemMove returns false
    // where the platform cannot do it. In both cases no signal goes out, and another try needs a
    // new press.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
        emit systemMoveStarted();
    }
}

void LauncherView::mouseReleaseEvent(QMouseEvent* event)
{
    // Reached by a click that stayed below the drag distance; once a move has started the press is
    // already forgotten, and the event goes to the base class.
    if (event->button() == Qt::LeftButton && m_movePressAt) {
        m_movePressAt.reset();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void LauncherView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        // Covers a switch between the light and dark look. The update is needed for the card,
        // whose key changes with the scheme; the base class still gets the event afterwards.
        syncColors();
        update();
    }
    QWidget::changeEvent(event);
}
