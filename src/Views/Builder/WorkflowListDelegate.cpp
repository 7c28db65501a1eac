/*
 * Lays out, draws and answers the mouse for the rows of the command list without a widget per row.
 * Everything rests on parts: painting, tips and clicks all ask it for the same rectangles, so what
 * is drawn and what can be hit stay in step. Texts and flags come from the roles of
 * WorkflowListModel, and the destination pictures from its picture method. Clicks on the tick box
 * or the delete button leave through onToggleTick and onDelete with the command's id; other events
 * go on to QStyledItemDelegate. A command row that carries its own widget gets only the selection
 * plate.
 */
#include "Views/Builder/WorkflowListDelegate.h"

#include "Core/Builder/BuilderText.h"
#include "Views/Builder/WorkflowDestinationIcon.h"
#include "Views/Builder/WorkflowListModel.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolTip>

namespace {

// Margin, spacing and button size match the layout that WorkflowListPane::row builds from widgets
// for the command being renamed, so that the row's parts stay in place when its field appears.
constexpr int kDelegateMargin = 10;
constexpr int kDelegateSpacing = 8;
constexpr int kButton = 32;
constexpr qreal kWorkflowCardCornerRadius = 10;

// The same red and alpha as the delete button in WorkflowListPane::row.
QColor deleteRed()
{
    QColor red(0xFF, 0x3B, 0x30);
    red.setAlphaF(0.82f);
    return red;
}

} // namespace

WorkflowListDelegate::WorkflowListDelegate(const WorkflowListModel& model, AppLanguage language,
                                           QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_language(language)
{}

// Shared by sizeHint and paintHeader, so that the height reserved for a header fits the text drawn
// in it.
QFont WorkflowListDelegate::headerFont(const QFont& font)
{
    QFont small = font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    small.setWeight(QFont::DemiBold);
    return small;
}

// Space above a header: 8 to part it from the group before, 2 when nothing precedes it. sizeHint
// adds it and paintHeader takes it off again.
int WorkflowListDelegate::headerTop(const QModelIndex& index)
{
    return index.row() == 0 ? 2 : 8;
}

// Works inwards from both edges and gives the name what is left. For a row 300 wide and 58 high at
// (0, 0), without a count: the delete button is at (258, 13), the handle at (10, 22), the icon at
// (34, 14), and the name runs from 72 for 178 pixels. While organising, the tick box at (10, 13)
// pushes handle, icon and name 40 to the right and the delete button is gone, so the name starts
// at 112 and is again 178 wide.
WorkflowListDelegate::Parts WorkflowListDelegate::parts(const QRect& row, const QModelIndex& index,
                                                        const QFont& font) const
{
    Parts parts;
    const int middle = row.top() + row.height() / 2;
    int left = row.left() + kDelegateMargin;
    // Taken from left and width because QRect::right is one less than the true edge.
    int right = row.left() + row.width() - kDelegateMargin;
    if (index.data(WorkflowListModel::tickableRole).toBool()) {
        parts.tick = QRect(left, middle - kButton / 2, kButton, kButton);
        left += kButton + kDelegateSpacing;
    } else {
        parts.trash = QRect(right - kButton, middle - kButton / 2, kButton, kButton);
        right = parts.trash.left() - kDelegateSpacing;
    }
    parts.handle = QRect(left, middle - 7, 14, 14);
    // The handle is 14 wide in a slot of 16, the width its label has in WorkflowListPane::row.
    left += 16 + kDelegateSpacing;
    parts.icon = QRect(left, middle - WorkflowDestinationIcon::side / 2, WorkflowDestinationIcon::side,
                       WorkflowDestinationIcon::side);
    left += WorkflowDestinationIcon::side + kDelegateSpacing;
    const QString count = index.data(WorkflowListModel::countTextRole).toString();
    if (!count.isEmpty()) {
        // The count is measured in the plain font, the one paint draws it with; the name is
        // semibold.
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(count);
        parts.count = QRect(right - width, middle - metrics.height() / 2, width, metrics.height());
        right = parts.count.left() - kDelegateSpacing;
    }
    // In a very narrow row the two edges cross; the name then gets width 0 rather than a negative
    // one.
    parts.name = QRect(left, row.top(), std::max(0, right - left), row.height());
    return parts;
}

bool WorkflowListDelegate::isOnButton(const QRect& row, const QModelIndex& index, const QFont& font,
                                      const QPoint& point) const
{
    if (index.data(WorkflowListModel::headerRole).toBool()) {
        return false;
    }
    // The button a row does without is a default QRect, which contains no point, so it needs no
    // test of its own.
    const Parts found = parts(row, index, font);
    return found.tick.contains(point) || found.trash.contains(point);
}

void WorkflowListDelegate::paintButton(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QRect& rect, const QIcon& icon) const
{
    const QWidget* widget = option.widget;
    // An option without a widget falls back to the application's style.
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionToolButton button;
    button.rect = rect;
    button.palette = option.palette;
    button.icon = icon;
    button.iconSize = QSize(16, 16);
    button.toolButtonStyle = Qt::ToolButtonIconOnly;
    button.subControls = QStyle::SC_ToolButton;
    button.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
    // That the row is hovered is not enough: the cursor must lie on this very button. rect is in
    // viewport coordinates, so the global position is mapped to the viewport first.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        view && (option.state & QStyle::State_MouseOver) &&
        rect.contains(view->viewport()->mapFromGlobal(QCursor::pos()))) {
        button.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        button.activeSubControls = QStyle::SC_ToolButton;
    }
    style->drawComplexControl(QStyle::CC_ToolButton, &button, painter, widget);
}

void WorkflowListDelegate::paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QFont font = headerFont(option.font);
    const QFontMetrics metrics(font);
    // For a row 300 wide the content runs from 8 to 291. A count 10 wide is then drawn from 282,
    // the name starts at 28 (8, then 13 for the symbol and 7 of space), and 292 - 10 - 7 - 28
    // leaves it 247 pixels.
    const QRect content = option.rect.adjusted(8, headerTop(index), -8, 0);
    const QColor secondary = option.palette.color(QPalette::PlaceholderText);
    const int middle = content.top() + content.height() / 2;
    SymbolIcons::tinted(index.data(WorkflowListModel::symbolRole).toString(), secondary)
        .paint(painter, QRect(content.left(), middle - 6, 13, 13));
    const QString count = index.data(WorkflowListModel::countTextRole).toString();
    const int countWidth = metrics.horizontalAdvance(count);
    painter->setFont(font);
    painter->setPen(secondary);
    painter->drawText(QRect(content.right() + 1 - countWidth, content.top(), countWidth, content.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, count);
    const int nameLeft = content.left() + 13 + 7;
    const int nameWidth = std::max(0, content.right() + 1 - countWidth - 7 - nameLeft);
    painter->drawText(QRect(nameLeft, content.top(), nameWidth, content.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      CappedLines::line(index.data(Qt::DisplayRole).toString(), font, nameWidth));
}

void WorkflowListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    painter->save();
    if (index.data(WorkflowListModel::headerRole).toBool()) {
        paintHeader(painter, option, index);
        painter->restore();
        return;
    }
    // The shown command's card lies on the neutral selection plate, rounded like the drop outline.
    const ColorScheme scheme = ColorSchemes::fromPalette(option.palette);
    // Painted before the check for a row widget, so that the row being renamed keeps its selection
    // plate under the field.
    QuorlinVisualTheme::paintSelectionRow(*painter, QRectF(option.rect),
                                          option.state & QStyle::State_Selected, kWorkflowCardCornerRadius,
                                          std::nullopt, scheme);
    const QWidget* widget = option.widget;
    // A row whose name is being typed shows the field over it instead.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->indexWidget(index)) {
        painter->restore();
        return;
    }
    const Parts found = parts(option.rect, index, option.font);
    painter->setRenderHint(QPainter::Antialiasing);
    // Null rectangles mark the parts this row does without, here and for the count and the delete
    // button below.
    if (!found.tick.isNull()) {
        const bool ticked = index.data(WorkflowListModel::tickedRole).toBool();
        paintButton(
            painter, option, found.tick,
            SymbolIcons::tinted(ticked ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                                option.palette.color(QPalette::ButtonText)));
    }
    QColor handleColor = option.palette.color(QPalette::PlaceholderText);
    handleColor.setAlphaF(index.data(WorkflowListModel::handleEnabledRole).toBool() ? 0.8f : 0.3f);
    SymbolIcons::tinted(QStringLiteral("line.3.horizontal"), handleColor).paint(painter, found.handle);

    // WorkflowDestinationIcon::paint draws at the painter's origin, so the origin is moved to the
    // icon's place and put back afterwards.
    painter->save();
    painter->translate(found.icon.topLeft());
    // The picture is looked up when the row is first drawn; later paints take it from the model's
    // cache.
    WorkflowDestinationIcon::paint(*painter, m_model.picture(index.row()), option.palette);
    painter->restore();

    // The cut is worked out in the same semibold font that draws the name. helpEvent repeats this
    // measure to tell whether the name was cut, so the two must change together.
    QFont bold = option.font;
    bold.setWeight(QFont::DemiBold);
    painter->setFont(bold);
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->drawText(found.name, Qt::AlignLeft | Qt::AlignVCenter,
                      CappedLines::line(index.data(Qt::DisplayRole).toString(), bold, found.name.width()));
    if (!found.count.isNull()) {
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        painter->drawText(found.count, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                          index.data(WorkflowListModel::countTextRole).toString());
    }
    if (!found.trash.isNull()) {
        paintButton(painter, option, found.trash, SymbolIcons::tinted(QStringLiteral("trash"), deleteRed()));
    }
    if (index.data(WorkflowListModel::dropTargetRole).toBool()) {
        // Where the dragged command goes: a slate outline, light on a dark window.
        const QColor outline = ColorSchemes::pick(scheme, ColorSchemes::rgb(0.27, 0.32, 0.40, 0.8),
                                                  ColorSchemes::rgb(0.79, 0.84, 0.91, 0.8));
        painter->setPen(QPen(outline, 2));
        painter->setBrush(Qt::NoBrush);
        // Drawn last, over the row's contents. The rectangle is pulled in by 1 so that the 2-pixel
        // pen, centred on its edge, stays within the row.
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), kWorkflowCardCornerRadius,
                                 kWorkflowCardCornerRadius);
    }
    painter->restore();
}

QSize WorkflowListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(WorkflowListModel::headerRole).toBool()) {
        // With a font 15 high, a header takes 17 as the first row and 23 further down. With a font
        // lower than 13 the symbol's size decides.
        return QSize(0, headerTop(index) + std::max(13, QFontMetrics(headerFont(option.font)).height()));
    }
    return QSize(0, rowHeight);
}

bool WorkflowListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // These cases keep the standard handling: a header has no parts, and a row with its own widget
    // has tips on the widgets inside it.
    if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid() ||
        index.data(WorkflowListModel::headerRole).toBool() || view->indexWidget(index)) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const Parts found = parts(option.rect, index, option.font);
    QString tip;
    QRect area;
    // The handle answers in a larger area than it fills: 14 by 14 grows to 16 by 30, as tall as
    // the icon.
    if (found.handle.adjusted(-1, -8, 1, 8).contains(event->pos())) {
        tip = builderText(index.data(WorkflowListModel::handleEnabledRole).toBool()
                              ? BuilderText::dragHandleEnabled
                              : BuilderText::dragHandleDisabled,
                          m_language);
        area = found.handle;
    } else if (found.icon.contains(event->pos())) {
        tip = m_model.picture(index.row()).toolTip;
        area = found.icon;
    } else if (found.trash.contains(event->pos())) {
        tip = builderText(BuilderText::delete_, m_language);
        area = found.trash;
    } else if (found.name.contains(event->pos())) {
        // A name cut short with … (a narrow list) shows whole in its tip.
        QFont bold = option.font;
        bold.setWeight(QFont::DemiBold);
        const QString name = index.data(Qt::DisplayRole).toString();
        const CappedLines::Shown shown = CappedLines::lines(name, bold, found.name.width(), 1);
        // A name shown whole needs no tip: tip stays empty, and one still on screen is hidden
        // below.
        if (shown.isCut) {
            tip = CappedLines::toolTip(name, true);
            area = found.name;
        }
    }
    if (tip.isEmpty()) {
        // Returning true keeps the base class from showing a tip of its own.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view->viewport(), area);
    return true;
}

bool WorkflowListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    // A double click counts like a press, so that the second of two quick clicks on a button does
    // not reach the base class either.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
        type == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (isOnButton(option.rect, index, option.font, at)) {
            // The press is swallowed too, so that a button never chooses or drags its row.
            if (type == QEvent::MouseButtonRelease) {
                // The id is a copy of its own and the parts are found beforehand: a handler may
                // refill the model, and index is not read after it has run.
                const QString id = index.data(WorkflowListModel::idRole).toString();
                const Parts found = parts(option.rect, index, option.font);
                // Either handler may be unset; the click is then swallowed without effect.
                if (found.tick.contains(at) && onToggleTick) {
                    onToggleTick(id);
                } else if (found.trash.contains(at) && onDelete) {
                    onDelete(id);
                }
            }
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
