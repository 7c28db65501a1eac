#include "Views/Shared/DrawnLayout.h"

#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/SidewaysScrollArea.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A pixel of rounding is no cut.
constexpr int kDrawnSlack = 1;

QString drawnName(const QWidget* widget)
{
    QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                  : widget->objectName();
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    }
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!text.isEmpty()) {
        name += QStringLiteral(" \"%1\"").arg(text.size() > 40 ? text.left(39) + QChar(0x2026) : text);
    }
    return name;
}

QString drawnPath(const QWidget* widget, const QWidget* root)
{
    QStringList names;
    for (const QWidget* at = widget; at && at != root; at = at->parentWidget()) {
        // Qt's own inner parts name nothing a reader would look for.
        if (at == widget || !at->objectName().isEmpty()) {
            names.prepend(drawnName(at));
        }
    }
    return names.join(QStringLiteral(" > "));
}

QString drawnRect(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The scroll area whose visible part `parent` is, if it is one.
const QAbstractScrollArea* drawnViewportOwner(const QWidget* parent)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area && area->viewport() == parent ? area : nullptr;
}

// Where the control lies against what holds it: whole inside, or in a pane that scrolls to it.
std::optional<QString> drawnPlaceFault(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    const QRect place = widget->geometry();
    if (const QAbstractScrollArea* area = drawnViewportOwner(parent)) {
        // Content larger than the pane is fine where a scroll bar (or the wheel, for the sideways
        // rows) brings the rest into view.
        const bool sideways = qobject_cast<const SidewaysScrollArea*>(area) != nullptr;
        if (place.width() > parent->width() + kDrawnSlack && !sideways &&
            !area->horizontalScrollBar()->isVisible()) {
            return QStringLiteral("%1 wide in a pane %2 wide that does not scroll across")
                .arg(place.width())
                .arg(parent->width());
        }
        if (place.height() > parent->height() + kDrawnSlack && !area->verticalScrollBar()->isVisible()) {
            return QStringLiteral("%1 tall in a pane %2 tall that does not scroll down")
                .arg(place.height())
                .arg(parent->height());
        }
        return std::nullopt;
    }
    if (!parent->rect().adjusted(-kDrawnSlack, -kDrawnSlack, kDrawnSlack, kDrawnSlack).contains(place)) {
        return QStringLiteral("at %1, outside %2 of %3")
            .arg(drawnRect(place), drawnRect(parent->rect()), drawnName(parent));
    }
    return std::nullopt;
}

// A control that paints itself (no controls inside, no text of its own to judge) is at least as
// large as the least it says it needs to draw: what it paints beyond its edges is cut off there,
// under whatever lies beside it.
std::optional<QString> drawnRoomFault(const QWidget* widget)
{
    // Qt's own inner parts (a spin box's field) are set out by the style around them, not by
    // their hints.
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
        widget->objectName().startsWith(QLatin1String("qt_")) ||
        !widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
        return std::nullopt;
    }
    const QSize needed = widget->minimumSizeHint();
    if (!needed.isValid()) {
        return std::nullopt;
    }
    if (needed.width() > widget->width() + kDrawnSlack || needed.height() > widget->height() + kDrawnSlack) {
        return QStringLiteral("paints what needs %1x%2 but is %3x%4")
            .arg(needed.width())
            .arg(needed.height())
            .arg(widget->width())
            .arg(widget->height());
    }
    return std::nullopt;
}

// The entries of a list drawn by the style's own item painting, each judged as the style lays it
// out: its text in the room the style leaves beside its symbol. A heading (an entry that cannot
// be chosen) is whole; a row cut short offers its whole text as its tooltip. Entries a list
// paints its own way are not judged here.
QList<QString> drawnItemFaults(const QAbstractItemView* view)
{
    QList<QString> found;
    const QAbstractItemModel* model = view->model();
    if (!model) {
        return found;
    }
    // A wrapping list lays its texts out to its rows' heights: not judged here.
    const auto* list = qobject_cast<const QListView*>(view);
    if (list && list->wordWrap()) {
        return found;
    }
    QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            const QRect place = view->visualRect(index);
            const QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index);
            if (place.isEmpty() || !delegate ||
                delegate->metaObject() != &QStyledItemDelegate::staticMetaObject) {
                continue;
            }
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) {
                continue;
            }
            QStyleOptionViewItem option;
            option.initFrom(view);
            option.rect = place;
            option.widget = view;
            option.index = index;
            option.text = text;
            option.features |= QStyleOptionViewItem::HasDisplay;
            const QVariant font = index.data(Qt::FontRole);
            option.font = font.isValid() ? qvariant_cast<QFont>(font).resolve(view->font()) : view->font();
            option.fontMetrics = QFontMetrics(option.font);
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            if (alignment.isValid()) {
                option.displayAlignment = Qt::Alignment(alignment.toInt());
            }
            const QVariant decoration = index.data(Qt::DecorationRole);
            if (decoration.isValid() && !qvariant_cast<QIcon>(decoration).isNull()) {
                option.features |= QStyleOptionViewItem::HasDecoration;
                option.icon = qvariant_cast<QIcon>(decoration);
                option.decorationSize =
                    view->iconSize().isValid()
                        ? view->iconSize()
                        : QSize(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
                                style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
            }
            // The room the style leaves for a text, found with one longer than any entry's.
            option.text = QString(500, QLatin1Char('M'));
            QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view)
                             .adjusted(margin, 0, -margin, 0);
            // An entry wider than a list that does not scroll across is cut at the list's edge.
            if (!view->horizontalScrollBar()->isVisible()) {
                room.setRight(std::min(room.right(), view->viewport()->width() - 1 - margin));
            }
            // The height the style gives the text: it measures the text as it is, line
            // separators breaking it, and cuts what goes below.
            option.text = text;
            const int high = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view).height();
            // The text laid out as the style draws it, a line break starting a new line.
            QString laid = text;
            laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
            QTextLayout layout(laid, option.font);
            QTextOption manual;
            manual.setWrapMode(QTextOption::ManualWrap);
            layout.setTextOption(manual);
            qreal wideF = 0;
            qreal tallF = 0;
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(1e6);
                wideF = std::max(wideF, line.naturalTextWidth());
                tallF += line.height();
            }
            layout.endLayout();
            const int wide = int(std::ceil(wideF));
            const int tall = int(std::ceil(tallF));
            if (wide <= room.width() + kDrawnSlack && tall <= high + kDrawnSlack) {
                continue;
            }
            const bool heading = !(model->flags(index) & Qt::ItemIsSelectable);
            if (!heading && !index.data(Qt::ToolTipRole).toString().isEmpty()) {
                continue; // cut on purpose: the whole text is its tooltip
            }
            QString shown = laid;
            shown.replace(QChar::LineSeparator, QLatin1Char(' '));
            found << QStringLiteral("%1 \"%2\" needs %3x%4 but has %5x%6 in %7%8")
                         .arg(heading ? QStringLiteral("heading") : QStringLiteral("entry"), shown)
                         .arg(wide)
                         .arg(tall)
                         .arg(room.width())
                         .arg(high)
                         .arg(drawnRect(place))
                         .arg(heading ? QString() : QStringLiteral(", cut with no tooltip"));
        }
    }
    return found;
}

// Whether the control's own text is shown whole.
std::optional<QString> drawnTextFault(const QWidget* widget)
{
    if (const auto* drawn = dynamic_cast<const DrawnLayout::DrawnText*>(widget)) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        const QString whole = label ? label->text() : QString();
        // Cut on purpose where the whole text is its tooltip.
        if (drawn->drawnText() != whole && widget->toolTip().isEmpty()) {
            return QStringLiteral("drawn as \"%1\", cut with no tooltip").arg(drawn->drawnText());
        }
        return std::nullopt;
    }
    if (const auto* elided = qobject_cast<const ElidedLabel*>(widget)) {
        // Cut on purpose: the whole text is its tooltip.
        if (elided->isElided() && elided->toolTip().isEmpty()) {
            return QStringLiteral("cut with no tooltip");
        }
        return std::nullopt;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty()) {
            return std::nullopt;
        }
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height() + kDrawnSlack) {
                return QStringLiteral("wraps to %1 tall at %2 wide but is %3 tall")
                    .arg(needed)
                    .arg(label->width())
                    .arg(label->height());
            }
            return std::nullopt;
        }
        const QSize needed = label->sizeHint();
        if (needed.width() > label->width() + kDrawnSlack ||
            needed.height() > label->height() + kDrawnSlack) {
            return QStringLiteral("needs %1x%2 but is %3x%4")
                .arg(needed.width())
                .arg(needed.height())
                .arg(label->width())
                .arg(label->height());
        }
        return std::nullopt;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty()) {
            return std::nullopt;
        }
        const QSize needed = button->minimumSizeHint();
        if (needed.width() > button->width() + kDrawnSlack) {
            return QStringLiteral("needs %1 wide but is %2").arg(needed.width()).arg(button->width());
        }
    }
    return std::nullopt;
}

} // namespace

namespace DrawnLayout {

QList<Fault> faults(const QWidget* root)
{
    QList<Fault> found;
    // A window not shown draws nothing: judging it would pass whatever it holds.
    if (!root) {
        return {{QString(), QStringLiteral("no window to judge")}};
    }
    if (!root->isVisible()) {
        return {{drawnName(root), QStringLiteral("not shown, so nothing of it can be judged")}};
    }
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        // Windows of their own (menus, sheets, tooltips) are judged on their own.
        if (!widget->isVisible() || widget->window() != root->window() || widget->isWindow()) {
            continue;
        }
        for (const auto& fault : {drawnPlaceFault(widget), drawnTextFault(widget), drawnRoomFault(widget)}) {
            if (fault) {
                found.append({drawnPath(widget, root), *fault});
            }
        }
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            for (const QString& fault : drawnItemFaults(view)) {
                found.append({drawnPath(widget, root), fault});
            }
        }
    }
    return found;
}

QString describe(const Fault& fault)
{
    return fault.control + QStringLiteral(": ") + fault.reason;
}

} // namespace DrawnLayout
