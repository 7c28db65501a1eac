#include "Views/Shared/FocusRing.h"

#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kRingObjectName = "quorlin-focus-ring";
constexpr qreal kDefaultRadius = 7;

constexpr int kMargin = 3;

// Lies over its control (and a little beyond it), passes every click through, and draws only the
// ring: the control beneath stays as it is.
class RingFrame : public QWidget {
public:
    explicit RingFrame(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    QWidget* widget() const { return m_widget; }

    void setWidget(QWidget* widget)
    {
        if (m_widget) {
            m_widget->removeEventFilter(this);
        }
        m_widget = widget;
        if (!widget || !widget->parentWidget()) {
            hide();
            return;
        }
        widget->installEventFilter(this);
        if (parentWidget() != widget->parentWidget()) {
            setParent(widget->parentWidget());
        }
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::ZOrderChange:
                place();
                break;
            case QEvent::Hide:
                hide();
                break;
            case QEvent::ParentChange:
                setWidget(m_widget);
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!m_widget || FocusRing::PaintedWithoutFocus::active()) {
            return;
        }
        QPainter painter(this);
        const QVariant radius = m_widget->property("quorlinFocusRingRadius");
        const qreal corner = radius.isValid() ? radius.toReal() + kMargin : kDefaultRadius;
        const ColorScheme scheme = schemeAround();
        QuorlinVisualTheme::paintFocusRing(painter, QRectF(rect()), corner, scheme);
        // A line of the window's own colour inside the ring: on a row drawn in the selection's blue
        // (a name being typed in the builder's list) the ring alone would not show.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(
            QPen(scheme == ColorScheme::dark ? QColor(0, 0, 0, 200) : QColor(255, 255, 255, 230), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(QuorlinVisualTheme::roundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5),
                                                         std::max<qreal>(0, corner - 2.5)));
    }

private:
    // The appearance of what the ring lies on: the first pane out from here with a background of
    // its own. A control with a transparent background (a list over its page) reads as dark.
    ColorScheme schemeAround() const
    {
        for (const QWidget* pane = parentWidget(); pane; pane = pane->parentWidget()) {
            if (pane->palette().color(QPalette::Window).alpha() == 255) {
                return ColorSchemes::fromPalette(pane->palette());
            }
        }
        return ColorSchemes::current();
    }

    void place()
    {
        if (!m_widget || !m_widget->isVisible()) {
            hide();
            return;
        }
        // A control that fills its pane (a list, a scrolling canvas) has the ring just inside the
        // pane's edges: beyond them it would be cut off.
        QRect ring = m_widget->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin);
        if (parentWidget()) {
            ring &= parentWidget()->rect();
        }
        setGeometry(ring);
        raise();
        show();
        update();
    }

    QPointer<QWidget> m_widget;
};

// Moves the ring after the focus, within one scope (or onto the scope alone).
class RingKeeper : public QObject {
public:
    RingKeeper(QWidget* scope, bool scopeAlone) : QObject(scope), m_scope(scope), m_scopeAlone(scopeAlone)
    {
        setObjectName(QString::fromLatin1(kRingObjectName));
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    }
    ~RingKeeper() override { delete m_frame.data(); }

    QWidget* ringed() const { return m_frame && m_frame->isVisible() ? m_frame->widget() : nullptr; }
    bool ringWhole() const { return ringed() && m_frame->visibleRegion() == QRegion(m_frame->rect()); }

private:
    void follow(QWidget* now)
    {
        const bool inScope = now && (m_scopeAlone ? now == m_scope : m_scope->isAncestorOf(now));
        const bool byKeyboard = now && now->window()->testAttribute(Qt::WA_KeyboardFocusChange);
        if (!inScope || !byKeyboard || now->property("quorlinOwnFocusRing").toBool()) {
            if (m_frame) {
                m_frame->setWidget(nullptr);
            }
            return;
        }
        // The frame lives beside its control and goes when that control's parent is rebuilt.
        if (!m_frame) {
            m_frame = new RingFrame(m_scope);
        }
        m_frame->setWidget(now);
    }

    QWidget* m_scope;
    bool m_scopeAlone;
    QPointer<RingFrame> m_frame;
};

} // namespace

namespace FocusRing {

namespace {

// The keeper is found by its name; it is the only object of that name.
const RingKeeper* keeperOf(const QWidget* scope)
{
    return static_cast<const RingKeeper*>(
        scope->findChild<QObject*>(QString::fromLatin1(kRingObjectName), Qt::FindDirectChildrenOnly));
}

// The keeper whose ring goes around `widget` now, if any.
const RingKeeper* keeperRinging(const QWidget* widget)
{
    for (const QWidget* scope = widget; scope; scope = scope->parentWidget()) {
        if (const RingKeeper* keeper = keeperOf(scope); keeper && keeper->ringed() == widget) {
            return keeper;
        }
    }
    return nullptr;
}

} // namespace

void install(QWidget* scope)
{
    if (!keeperOf(scope)) {
        new RingKeeper(scope, false);
    }
}

void installOn(QWidget* control)
{
    if (!keeperOf(control)) {
        new RingKeeper(control, true);
    }
}

QWidget* ringedWidget(const QWidget* scope)
{
    const RingKeeper* keeper = keeperOf(scope);
    return keeper ? keeper->ringed() : nullptr;
}

bool ringShownWhole(const QWidget* widget)
{
    const RingKeeper* keeper = keeperRinging(widget);
    return keeper && keeper->ringWhole();
}

bool ringedAround(const QWidget* widget)
{
    return keeperRinging(widget) != nullptr;
}

namespace {

bool g_paintedWithoutFocus = false;

} // namespace

bool showsFocus(const QWidget* widget)
{
    return widget && widget->hasFocus() && !g_paintedWithoutFocus;
}

PaintedWithoutFocus::PaintedWithoutFocus()
{
    g_paintedWithoutFocus = true;
}

PaintedWithoutFocus::~PaintedWithoutFocus()
{
    g_paintedWithoutFocus = false;
}

bool PaintedWithoutFocus::active()
{
    return g_paintedWithoutFocus;
}

bool focusVisible(QWidget* widget, int* changed)
{
    if (changed) {
        *changed = 0;
    }
    if (!widget || !widget->isVisible()) {
        return false;
    }
    QWidget* window = widget->window();
    // The part of the control its panes let show (a ring lying over it does not hide it), and the
    // margin a ring around it takes.
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* pane = widget->parentWidget(); pane && pane != window; pane = pane->parentWidget()) {
        seen &= QRect(pane->mapTo(window, QPoint(0, 0)), pane->size());
    }
    if (seen.isEmpty()) {
        return false;
    }
    const QRect area = seen.adjusted(-4, -4, 4, 4) & window->rect();
    const QImage focused = window->grab(area).toImage();
    QImage plain;
    {
        const PaintedWithoutFocus without;
        plain = window->grab(area).toImage();
    }
    if (focused.size() != plain.size()) {
        return false;
    }
    int count = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            count += ColorSchemes::contrastRatio(focused.pixelColor(x, y), plain.pixelColor(x, y)) >= 3.0;
        }
    }
    if (changed) {
        *changed = count;
    }
    // Enough to go round a small control, or half way round a large one, in a line of one pixel.
    const int perimeter = 2 * (seen.width() + seen.height());
    return count >= std::min(perimeter / 2, 120);
}

} // namespace FocusRing
