#include "App/LauncherPanelController.h"

#include "App/LauncherPanel.h"
#include "Core/LauncherInteractionPolicies.h"
#include "Models/AppSettings.h"
#include "Platform/PanelWindowSystem.h"
#include "Platform/UserDefaults.h"
#include "Services/Launcher/LauncherModel.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherSearchField.h"
#include "Views/Launcher/LauncherView.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace {

// How long after show() the panel keeps asking the window system for the keyboard.
constexpr int activationWaitMs = 300;
constexpr int activationTickMs = 5;

QScreen* primaryOrFirstScreen()
{
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        return primary;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

qreal referenceBottom()
{
    const QScreen* primary = primaryOrFirstScreen();
    return primary ? primary->geometry().y() + primary->geometry().height() : 0;
}

LauncherWindowNode nodeFor(const QWidget* window)
{
    LauncherWindowNode node;
    // The frame as Qt last learnt it from the window manager. Just after a window is shown, on a
    // busy machine, Qt may not have learnt it yet and gives a frame of one pixel: a click inside
    // the panel then counted as a click outside and hid it. A frame always holds its window.
    node.frame = window->frameGeometry().united(window->geometry());
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || !other->parentWidget() ||
            other->parentWidget()->window() != window) {
            continue;
        }
        if (qobject_cast<QDialog*>(other)) {
            node.sheetNodes << nodeFor(other);
        } else {
            node.childNodes << nodeFor(other);
        }
    }
    return node;
}

} // namespace

LauncherPanelController::LauncherPanelController(LauncherModel& model, AppSettings& settings,
                                                 std::unique_ptr<PanelWindowSystem> windowSystem,
                                                 std::shared_ptr<CandidateIconProvider> icons,
                                                 QObject* parent)
    : QObject(parent), m_model(model), m_settings(settings), m_panel(std::make_unique<LauncherPanel>()),
      m_windowSystem(std::move(windowSystem))
{
    CandidateIconProvider::installThemeFallbacks();
    m_view = new LauncherView(model, settings, std::move(icons), m_panel.get());
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_panel->resize(m_view->panelSize());

    connect(&m_model, &LauncherModel::dismissRequested, this, &LauncherPanelController::hide);
    // The keyboard goes to another program on purpose: the panel stops taking it back after a dialog.
    connect(&m_model, &LauncherModel::keyboardHandedOn, this,
            [this] { m_reclaimFocusUntil = QDeadlineTimer(0); });
    connect(m_view, &LauncherView::panelSizeChanged, this, &LauncherPanelController::resizeToView);
    connect(m_view, &LauncherView::systemMoveStarted, this,
            [this] { m_systemMoveStart = QDeadlineTimer(kSystemMoveFocusLossMs); });
    // A drag moves the panel many times a second; the frame is written once it rests (and on hiding).
    m_activationTimer.setInterval(activationTickMs);
    connect(&m_activationTimer, &QTimer::timeout, this, &LauncherPanelController::activationTick);
    m_frameSaveTimer.setSingleShot(true);
    m_frameSaveTimer.setInterval(400);
    connect(&m_frameSaveTimer, &QTimer::timeout, this, &LauncherPanelController::saveFrame);
    connect(m_panel.get(), &LauncherPanel::moved, &m_frameSaveTimer, qOverload<>(&QTimer::start));
}

LauncherPanelController::~LauncherPanelController()
{
    removeOutsideClickMonitoring();
}

bool LauncherPanelController::isVisible() const
{
    return m_panel->isVisible();
}

void LauncherPanelController::handleHotKey()
{
    if (m_isShowing) {
        return;
    }
    // The panel is on every workspace, so a visible panel is always on the current one.
    if (isVisible()) {
        hide();
    } else {
        show();
    }
}

void LauncherPanelController::show()
{
    if (m_isShowing) {
        return;
    }
    m_isShowing = true;
    m_model.prepareForPresentation();
    if (!m_didRestorePlacement) {
        restoreOrPlace();
        m_didRestorePlacement = true;
    } else {
        keepOnScreen();
    }
    matchCompositor();
    if (m_windowSystem) {
        m_windowSystem->prepareToShow(quintptr(m_panel->winId()));
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    focusSearchField();
    m_isShowing = false;
    startActivationWait();

    QPointer<LauncherPanelController> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (!guard || !guard->isVisible()) {
            return;
        }
        guard->installOutsideClickMonitoring();
        guard->m_model.refresh();
        if (!guard->m_panel->isActiveWindow()) {
            guard->m_panel->activateWindow();
            guard->focusSearchField();
        }
    });
}

void LauncherPanelController::startActivationWait()
{
    // Keys typed right after the hot key must reach the field, not the program that was in front.
    // The window system hands the panel the keyboard a moment after it is shown: ask again on every
    // tick until the panel has it (or a short while has passed), without a loop of our own, so that
    // nothing runs under a caller of show(). Keys typed meanwhile are held for the panel by the hot
    // key's capture.
    m_activationDeadline = QDeadlineTimer(activationWaitMs);
    m_focusTaken = false;
    activationTick();
    if (!m_panel->isActiveWindow() || !m_view->searchField()->hasFocus()) {
        m_activationTimer.start();
    }
}

void LauncherPanelController::activationTick()
{
    if (!m_panel->isVisible() || m_activationDeadline.hasExpired()) {
        m_activationTimer.stop();
        return;
    }
    if (m_windowSystem && !m_focusTaken) {
        m_focusTaken = m_windowSystem->takeFocus(quintptr(m_panel->winId()));
    }
    if (m_panel->isActiveWindow()) {
        if (!m_view->searchField()->hasFocus()) {
            focusSearchField();
        }
        if (m_view->searchField()->hasFocus()) {
            m_activationTimer.stop();
        }
    }
}

void LauncherPanelController::hide()
{
    m_activationTimer.stop();
    m_reclaimFocusUntil = QDeadlineTimer(0);
    m_systemMoveStart = QDeadlineTimer(0);
    removeOutsideClickMonitoring();
    m_model.flushDraft();
    m_model.discardPendingEditors();
    m_view->searchField()->discardComposition();
    if (m_panel->isVisible()) {
        m_frameSaveTimer.stop();
        saveFrame();
        m_panel->hide();
    }
}

void LauncherPanelController::matchCompositor()
{
    // Asked at every showing: a compositor may have started or stopped since the last one.
    const bool composited = !m_windowSystem || m_windowSystem->hasCompositor();
    m_panel->setCornerMask(composited ? 0 : LauncherView::cardRadius);
    m_view->setOpaqueBackdrop(!composited);
}

void LauncherPanelController::focusSearchField()
{
    m_view->searchField()->focusField();
}

void LauncherPanelController::restoreOrPlace()
{
    const QSize size = m_view->panelSize();
    const std::optional<QRect> frame = frameFromText(m_settings.launcherWindowFrame());
    if (frame) {
        m_panel->setGeometry(QRect(frame->topLeft(), size));
    } else {
        placeInitially(size);
    }
    keepOnScreen();
}

void LauncherPanelController::placeInitially(const QSize& size)
{
    const QScreen* screen = primaryOrFirstScreen();
    if (!screen) {
        m_panel->resize(size);
        return;
    }
    m_panel->setGeometry(initialGeometry(size, screen->availableGeometry(), referenceBottom()));
}

void LauncherPanelController::keepOnScreen()
{
    const QRect frame = m_panel->geometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) {
        screen = primaryOrFirstScreen();
    }
    if (!screen) {
        return;
    }
    const QPoint position = clampedPosition(frame, screen->availableGeometry(), referenceBottom());
    if (position != frame.topLeft()) {
        m_panel->move(position);
    }
}

void LauncherPanelController::resizeToView()
{
    const QSize size = m_view->panelSize();
    // The panel's limits follow the view's new fixed size at once, not on the next layout pass.
    m_panel->layout()->activate();
    const QRect frame = m_panel->geometry();
    if (std::abs(frame.width() - size.width()) > 0 || std::abs(frame.height() - size.height()) > 0) {
        // The top edge stays where it is; the panel grows or shrinks downwards.
        m_panel->setGeometry(QRect(frame.topLeft(), size));
    }
    keepOnScreen();
}

void LauncherPanelController::saveFrame()
{
    if (!m_didRestorePlacement || !m_panel->isVisible()) {
        return;
    }
    const QRect frame = m_panel->geometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QString text = frameText(frame, area);
    if (m_settings.launcherWindowFrame() != text) {
        m_settings.setLauncherWindowFrame(text);
    }
}

QString LauncherPanelController::frameText(const QRect& frame, const QRect& screenArea)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(screenArea.x())
        .arg(screenArea.y())
        .arg(screenArea.width())
        .arg(screenArea.height());
}

std::optional<QRect> LauncherPanelController::frameFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 4) {
        return std::nullopt;
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    if (values[2] <= 0 || values[3] <= 0) {
        return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

QRectF LauncherPanelController::mirrored(const QRectF& rect, qreal referenceBottom)
{
    return QRectF(rect.x(), referenceBottom - rect.y() - rect.height(), rect.width(), rect.height());
}

QRect LauncherPanelController::initialGeometry(const QSize& size, const QRect& availableArea,
                                               qreal referenceBottom)
{
    const QRectF frame =
        LauncherWindowPlacement::initialFrame(QSizeF(size), mirrored(QRectF(availableArea), referenceBottom));
    return QRect(mirrored(frame, referenceBottom).topLeft().toPoint(), size);
}

QPoint LauncherPanelController::clampedPosition(const QRect& frame, const QRect& availableArea,
                                                qreal referenceBottom)
{
    const QRectF upFrame = mirrored(QRectF(frame), referenceBottom);
    const QPointF origin =
        LauncherWindowPlacement::clampedOrigin(upFrame, mirrored(QRectF(availableArea), referenceBottom));
    const QRectF placed(origin, upFrame.size());
    return mirrored(placed, referenceBottom).topLeft().toPoint();
}

LauncherWindowNode LauncherPanelController::windowNode() const
{
    return nodeFor(m_panel.get());
}

void LauncherPanelController::hideAfterOutsideClickIfNeeded(const QPoint& globalPosition)
{
    if (!m_panel->isVisible() || !m_settings.dismissOnOutsideClick() ||
        m_view->searchField()->hasMarkedText()) {
        return;
    }
    // A confirmation or failure alert of the launcher is answered with a click; the action that
    // asked decides whether the panel hides afterwards.
    if (QApplication::activeModalWidget()) {
        return;
    }
    for (const QRectF& frame : LauncherDismissalPolicy::protectedFrames(windowNode())) {
        if (frame.contains(QPointF(globalPosition))) {
            return;
        }
    }
    hide();
}

void LauncherPanelController::installOutsideClickMonitoring()
{
    if (m_isMonitoring) {
        return;
    }
    m_isMonitoring = true;
    // Clicks in this program's windows arrive as events; a click in another program shows only as
    // the panel losing the keyboard, so the pointer's place then decides.
    qApp->installEventFilter(this);
    m_focusConnection = connect(qApp, &QGuiApplication::focusWindowChanged, this,
                                &LauncherPanelController::focusWindowChanged);
}

void LauncherPanelController::removeOutsideClickMonitoring()
{
    if (!m_isMonitoring) {
        return;
    }
    m_isMonitoring = false;
    qApp->removeEventFilter(this);
    disconnect(m_focusConnection);
}

void LauncherPanelController::focusWindowChanged()
{
    QPointer<LauncherPanelController> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (!guard || !guard->m_isMonitoring) {
            return;
        }
        if (QGuiApplication::focusWindow()) {
            guard->m_systemMoveStart = QDeadlineTimer(0);
        } else if (!guard->m_systemMoveStart.hasExpired()) {
            // Where the pointer is says nothing while the window manager drags the panel: the
            // panel may not have followed it yet.
            return;
        }
        if (!guard->m_reclaimFocusUntil.hasExpired()) {
            guard->reclaimFocusIfNeeded();
        } else if (!QGuiApplication::focusWindow() && !guard->m_activationTimer.isActive()) {
            // While the panel is still being handed the keyboard the window manager may pass the
            // focus around first (to a window of its own, then to the panel): no click elsewhere.
            guard->hideAfterOutsideClickIfNeeded(QCursor::pos());
        }
    });
}

bool LauncherPanelController::hasOpenDialog() const
{
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other->isVisible() && qobject_cast<QDialog*>(other) && other->parentWidget() &&
            other->parentWidget()->window() == m_panel.get()) {
            return true;
        }
    }
    return false;
}

void LauncherPanelController::reclaimFocusAfterDialog()
{
    // The panel is a tool window, which window managers pass over when the window that had the keyboard
    // goes away: without this the keys typed next would land in whatever lies behind the panel (the
    // settings window, say). The window manager may hand the keyboard on a moment after the dialog
    // has gone, so the panel takes it back during a short while.
    m_reclaimFocusUntil = QDeadlineTimer(1000);
    QPointer<LauncherPanelController> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard) {
            guard->reclaimFocusIfNeeded();
        }
    });
}

void LauncherPanelController::reclaimFocusIfNeeded()
{
    if (!m_panel->isVisible() || m_reclaimFocusUntil.hasExpired() || m_isShowing) {
        return;
    }
    // A new sheet or alert (a save that failed, say) takes the keyboard itself.
    if (QApplication::activeModalWidget() || hasOpenDialog()) {
        return;
    }
    if (m_panel->isActiveWindow() && m_view->searchField()->hasFocus() &&
        (!m_windowSystem || QGuiApplication::focusWindow() == m_panel->windowHandle())) {
        return;
    }
    m_panel->raise();
    m_panel->activateWindow();
    if (m_windowSystem) {
        m_windowSystem->takeFocus(quintptr(m_panel->winId()));
    }
    focusSearchField();
}

bool LauncherPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget != m_panel.get() && widget->isWindow() && qobject_cast<QDialog*>(widget) &&
            widget->parentWidget() && widget->parentWidget()->window() == m_panel.get()) {
            reclaimFocusAfterDialog();
        }
    }
    // Each press reaches its window once before any widget sees it.
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton) {
            hideAfterOutsideClickIfNeeded(press->globalPosition().toPoint());
        }
    }
    return QObject::eventFilter(watched, event);
}
