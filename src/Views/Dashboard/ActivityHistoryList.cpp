/*
 * Draws a history of runs as one widget: rows are painted and hit-tested by arithmetic, not built
 * from child widgets. setItems swaps in the rows, relayout turns their heights into the table
 * m_tops, and painting, mouse and keys find their row through rowAt and the rect methods that read
 * it. Text is laid out when a row is first painted or asked about at the present width, then kept
 * in the row. A single label moves over the input under the pointer so that its text can be
 * selected. Fonts and m_metrics come first: after remeasure, relayout has to run before positions
 * are used again.
 */
#include "Views/Dashboard/ActivityHistoryList.h"

#include "Core/TextShape.h"
#include "Views/Dashboard/ActivityHistoryPage.h"
#include "Views/Dashboard/DashboardText.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/ElidedLabel.h"
#include "Views/Shared/FocusRing.h"
#include "Views/Shared/KeyboardInView.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Pixels shared by textWidth, rowHeight and the rect methods. A new gap has to enter both
// rowHeight and the rect it shifts, or the drawn parts no longer fit the height kept for the row.
constexpr int kHistoryRowPadV = 9;
constexpr int kHistoryRowPadH = 8;
constexpr int kHistoryRowSpacing = 12;
constexpr int kHistoryTextSpacing = 3;
constexpr int kHistorySymbolSide = 16;
constexpr int kHistoryOutcomeSymbolSide = 12;
constexpr int kHistoryOutcomeSpacing = 5;
// The divider lies outside the rects of both rows it parts, yet rowAt counts it to the row above,
// so the pointer meets no gap between rows.
constexpr int kHistoryDivider = 1;

const QColor kHistorySucceededColor(52, 168, 83);
const QColor kHistoryFailedColor(230, 126, 34);

// Drawn lines are never cut at their box: a glyph of a script taller still than the measure spills
// into the row's padding rather than losing its top or its descenders.
constexpr int kHistoryTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;

} // namespace

ActivityHistoryList::ActivityHistoryList(AppLanguage language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    setObjectName(QStringLiteral("activity-history-list"));
    setFocusPolicy(Qt::StrongFocus);
    // The ring goes around the row the keyboard is on, not around the whole list.
    setProperty("quorlinOwnFocusRing", true);
    // Without tracking, moves arrive only while a button is held, and neither the hover nor the
    // selectable label would follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, since an input takes one line or two according to the room
    // it gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleDescription(dashboardText(DashboardText::historyCopyHelp, language));
    // Needed before the first size query, which a layout may send while there are no items yet.
    remeasure();
}

// Works out the fonts and the heights every row is built from, then forgets what rows measured
// with the old ones. A width of -1 means not known, so inputs are measured again and lines are cut
// again when next needed. The tops in m_tops stay as they were until relayout.
void ActivityHistoryList::remeasure()
{
    m_inputFont = QApplication::font();
    m_inputFont.setWeight(QFont::Normal); // not the group box title's weight
    m_captionFont = QApplication::font();
    m_captionFont.setPointSizeF(m_captionFont.pointSizeF() * 0.9);
    m_captionFont.setWeight(QFont::Normal);
    m_metrics.oneLine = CappedLines::drawnHeight(m_inputFont, 1);
    m_metrics.twoLines = CappedLines::drawnHeight(m_inputFont, 2);
    m_metrics.caption = CappedLines::drawnHeight(m_captionFont, 1);
    // The style is asked for the size of an icon-only tool button, so the room kept for the copy
    // button matches the one historyRow has the style draw.
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.iconSize = QSize(16, 16);
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    option.features = QStyleOptionToolButton::None;
    m_metrics.button = style()->sizeFromContents(QStyle::CT_ToolButton, &option, option.iconSize, this);
    for (Row& row : m_rows) {
        row.inputWidth = -1;
        row.shownWidth = -1;
    }
    m_laidOutWidth = -1;
}

// A run without a summary also gets false here; historyRow reads the flag only where there is a
// summary.
ActivityHistoryList::Row ActivityHistoryList::makeRow(const ActivityHistoryItem& item) const
{
    Row row;
    row.item = item;
    row.succeeded =
        item.workflowSummary && item.workflowSummary->outcome == WorkflowExecutionSummary::Outcome::succeeded;
    return row;
}

// Replaces the rows, carrying over by run id what can be kept: measured text, the current row and
// the scroll position. Indices into the old rows (hover, press, selectable label) mean nothing
// afterwards and are reset.
void ActivityHistoryList::setItems(const QList<ActivityHistoryItem>& items)
{
    // Where the page is scrolled into the list, the run at the top of the view stays where it is
    // seen while runs are added above it: what the user reads does not move.
    QPointer<QScrollArea> area = scrollingArea();
    // Stays null when no row needs holding in place; nothing is scrolled then.
    QUuid anchor;
    int anchorBelowView = 0;
    if (area && isVisible()) {
        // The view's top edge in the list's own coordinates. With the list scrolled 250 pixels
        // past that edge this is 250, and a row starting at 230 gives an anchorBelowView of -20.
        // At 0 or less the list's start is not scrolled away, and new runs may push the others
        // down.
        const int viewTop = mapFrom(area->viewport(), QPoint(0, 0)).y();
        const int seen = viewTop > 0 ? rowAt(viewTop) : -1;
        if (seen >= 0) {
            anchor = m_rows[size_t(seen)].item.id;
            anchorBelowView = m_tops[size_t(seen)] - viewTop;
        }
    }
    // Rows are matched by run: a new record adds one row and keeps what the others measured.
    QHash<QUuid, int> before;
    before.reserve(qsizetype(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        before.insert(m_rows[size_t(i)].item.id, i);
    }
    const QUuid current = m_current >= 0 ? m_rows[size_t(m_current)].item.id : QUuid();
    std::vector<Row> rows;
    rows.reserve(size_t(items.size()));
    int newCurrent = -1;
    for (const ActivityHistoryItem& item : items) {
        const auto found = before.constFind(item.id);
        if (found != before.constEnd()) {
            // Only the lengths of the inputs are compared, which spares reading long texts at
            // every refresh and holds as long as a run keeps its input.
            Row& kept = m_rows[size_t(*found)];
            // A run's input never changes; its outcome arrives later.
            if (kept.item.workflowSummary == item.workflowSummary &&
                kept.item.actionTitle == item.actionTitle && kept.item.executedAt == item.executedAt &&
                kept.item.input.size() == item.input.size()) {
                // Moved together with its cached widths and lines; the emptied slot goes when
                // m_rows is replaced below.
                rows.push_back(std::move(kept));
            } else {
                rows.push_back(makeRow(item));
            }
        } else {
            rows.push_back(makeRow(item));
        }
        if (item.id == current) {
            newCurrent = int(rows.size()) - 1;
        }
    }
    m_rows = std::move(rows);
    // The current row follows its run. If that run is gone the index stays, held to the last row:
    // current 4 with three rows left becomes 2. With no current row, -1 stays -1.
    m_current = newCurrent >= 0 ? newCurrent : (m_rows.empty() ? -1 : std::min(m_current, rowCount() - 1));
    m_hover = -1;
    m_pressed = -1;
    // The label lies over a row of the old list; the next mouse move over an input places it
    // again.
    if (m_selectable) {
        m_selectable->hide();
    }
    m_selectableRow = -1;
    m_rowsLaidOut = 0;
    relayout();
    update();
    if (!anchor.isNull()) {
        // Once the page has taken the list's new height, ahead of its painting.
        QMetaObject::invokeMethod(
            this,
            [this, area, anchor, anchorBelowView] {
                // A scroll bar clamps a value to its range, so the page's new height has to be in
                // place before the value is set.
                KeyboardInView::layOutWaitingLayouts();
                const auto kept = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                               [&](const Row& row) { return row.item.id == anchor; });
                // By the time this runs the scroll area may be deleted (the QPointer is null then)
                // or changed, or a later setItems may have dropped the anchored run.
                if (!area || area != scrollingArea() || kept == m_rows.cend()) {
                    return;
                }
                const int viewTop = mapFrom(area->viewport(), QPoint(0, 0)).y();
                // Following the example above, a run 60 pixels high with its divider added on top
                // moves the anchor from 230 to 290: 290 - 250 + 20 = 60, so the page scrolls down
                // by 60 and the row is seen where it was.
                const int moved = m_tops[size_t(kept - m_rows.cbegin())] - viewTop - anchorBelowView;
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + moved);
            },
            Qt::QueuedConnection);
    }
}

// The room for text between the symbol and the copy button. A list 400 wide with a button 24 wide
// leaves 400 - 16 - 16 - 24 - 24 = 320. Too narrow a list gives 0, not a negative width.
int ActivityHistoryList::textWidth(int width) const
{
    return std::max(0, width - 2 * kHistoryRowPadH - kHistorySymbolSide - 2 * kHistoryRowSpacing -
                           m_metrics.button.width());
}

// Says whether the input takes one line or two at this width. The text's natural width is measured
// once and cached in the row, so resizing only compares numbers: a text 250.3 wide is stored as
// 251, which is one line at 320 and two at 240.
int ActivityHistoryList::inputLines(const Row& row, int width) const
{
    // No glyph that shows is narrower than a pixel: an input of more characters than the line has
    // pixels needs two lines whatever it holds, and is never measured.
    if (row.item.input.size() > qsizetype(width) + 64) {
        return 2;
    }
    if (row.inputWidth < 0) {
        // Laid out as the drawn lines are, on a line wider than any screen.
        QString laidOut = TextShape::lines(row.item.input);
        // QTextLayout does not break at a newline character, only at a line separator.
        laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(laidOut, m_inputFont);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        const bool broken = line.textLength() < laidOut.size() || laidOut.contains(QChar::LineSeparator);
        const double natural = line.naturalTextWidth();
        layout.endLayout();
        // INT_MAX stands for a text with a line break in it, which needs two lines however wide
        // the list is.
        row.inputWidth = broken ? INT_MAX : int(std::ceil(natural));
    }
    return row.inputWidth <= width ? 1 : 2;
}

// The row's height without its divider, which callers add. With two input lines of 36 together, a
// caption of 14 and an outcome, the text takes 36 + 3 + 14 + 3 + 14 = 70, and the padding makes it
// 88. The copy button sets the height where it is taller than the text.
int ActivityHistoryList::rowHeight(const Row& row, int width) const
{
    int text = (inputLines(row, width) > 1 ? m_metrics.twoLines : m_metrics.oneLine) + kHistoryTextSpacing +
               m_metrics.caption;
    if (row.item.workflowSummary) {
        text += kHistoryTextSpacing + std::max(m_metrics.caption, kHistoryOutcomeSymbolSide);
    }
    return std::max(text, m_metrics.button.height()) + 2 * kHistoryRowPadV;
}

// Answers from m_tops for the width already laid out. For another width it adds up the rows
// without touching m_tops, so a layout can try widths while the positions in use stay valid. The
// last row has no divider, hence the one taken off.
int ActivityHistoryList::heightForWidth(int width) const
{
    if (width == m_laidOutWidth && !m_tops.empty()) {
        return m_tops.back();
    }
    const int room = textWidth(width);
    int height = 0;
    for (const Row& row : m_rows) {
        height += rowHeight(row, room) + kHistoryDivider;
    }
    return m_rows.empty() ? 0 : height - kHistoryDivider;
}

QSize ActivityHistoryList::sizeHint() const
{
    // A list not yet given a real width is judged at 320, so its inputs are not all taken to wrap.
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize ActivityHistoryList::minimumSizeHint() const
{
    return {textWidth(0) + 120, 0};
}

// Fills m_tops with one entry more than there are rows: where each row starts, then the total
// height. Rows 60, 88 and 60 high give 0, 61, 150 and 210. The extra entry lets rowRect find a
// row's end without a special case for the last, and it is there for an empty list too, as 0.
void ActivityHistoryList::relayout()
{
    const int width = this->width();
    const int room = textWidth(width);
    const int before = m_tops.empty() ? -1 : m_tops.back();
    m_tops.assign(m_rows.size() + 1, 0);
    int top = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = top;
        top += rowHeight(m_rows[i], room) + kHistoryDivider;
    }
    m_tops.back() = m_rows.empty() ? 0 : top - kHistoryDivider;
    m_laidOutWidth = width;
    // The surrounding layout is only asked to measure again when the total height changed; at the
    // first layout, -1 differs from any height.
    if (m_tops.back() != before) {
        updateGeometry();
    }
}

void ActivityHistoryList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height alone moves no row. Since relayout may itself lead to a resize in height, this
    // check also ends that round.
    if (width() != m_laidOutWidth) {
        m_rowsLaidOut = 0;
        relayout();
        if (m_selectable && m_selectableRow >= 0) {
            m_selectable->setGeometry(inputRect(m_selectableRow));
        }
    }
}

void ActivityHistoryList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ApplicationFontChange) {
        remeasure();
        relayout();
        update();
    }
}

// Gives a null rect for a row that does not exist, and the rects derived from it pass that on. For
// the rows in relayout's example, row 1 runs from 61 for 150 - 1 - 61 = 88 pixels.
QRect ActivityHistoryList::rowRect(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const int bottom = m_tops[size_t(row) + 1] - (row + 1 < rowCount() ? kHistoryDivider : 0);
    return QRect(0, m_tops[size_t(row)], width(), bottom - m_tops[size_t(row)]);
}

QRect ActivityHistoryList::copyButtonRect(int row) const
{
    const QRect rect = rowRect(row);
    if (rect.isNull()) {
        return {};
    }
    const QSize size = m_metrics.button;
    // QRect::right() is the last pixel inside, hence the + 1. In a list 400 wide, a button 24 wide
    // starts at 399 - 8 - 24 + 1 = 368 and ends at 391, leaving 8 pixels of padding.
    return QRect(
        QPoint(rect.right() - kHistoryRowPadH - size.width() + 1, rect.center().y() - size.height() / 2),
        size);
}

// Uses the measured line count, not laidOut, so finding what is under the pointer does not cut a
// row's text into lines.
QRect ActivityHistoryList::inputRect(int row) const
{
    const QRect rect = rowRect(row);
    if (rect.isNull()) {
        return {};
    }
    const int room = textWidth(width());
    const int lines = inputLines(m_rows[size_t(row)], room);
    return QRect(kHistoryRowPadH + kHistorySymbolSide + kHistoryRowSpacing, rect.top() + kHistoryRowPadV,
                 room, lines > 1 ? m_metrics.twoLines : m_metrics.oneLine);
}

QRect ActivityHistoryList::captionRect(int row) const
{
    const QRect input = inputRect(row);
    return input.isNull() ? QRect()
                          : QRect(input.left(), input.bottom() + 1 + kHistoryTextSpacing, input.width(),
                                  m_metrics.caption);
}

// The outcome's text alone, to the right of its symbol, which historyRow places itself. Both are
// centred in a line as high as the taller of them: a caption 10 high in a line of 12 sits 1 pixel
// down. The width has to equal the one laidOut cuts the outcome to.
QRect ActivityHistoryList::outcomeRect(int row) const
{
    const QRect caption = captionRect(row);
    if (caption.isNull() || !m_rows[size_t(row)].item.workflowSummary) {
        return {};
    }
    const int line = std::max(m_metrics.caption, kHistoryOutcomeSymbolSide);
    const int left = caption.left() + kHistoryOutcomeSymbolSide + kHistoryOutcomeSpacing;
    return QRect(left, caption.bottom() + 1 + kHistoryTextSpacing + (line - m_metrics.caption) / 2,
                 caption.right() + 1 - left, m_metrics.caption);
}

// Prepares a row's lines for the present width and caches them in the row, although the method is
// const. The index must be in range. The reference holds until setItems replaces the rows.
const ActivityHistoryList::Row& ActivityHistoryList::laidOut(int index) const
{
    Row& row = m_rows[size_t(index)];
    const int room = textWidth(width());
    if (row.shownWidth == room) {
        return row;
    }
    // Counts real layouts, not cached answers; setItems and a change of width start it at zero
    // again.
    ++m_rowsLaidOut;
    row.shownWidth = room;
    const CappedLines::Shown input = CappedLines::lines(row.item.input, m_inputFont, room, 2);
    row.inputLines = input.lines;
    row.inputCut = input.isCut;
    // The caption holds a separator even when the title is empty, so an empty one means not
    // composed yet. The outcome is composed along with it, once; an outcome arriving later makes
    // setItems build a new row.
    if (row.caption.isEmpty()) {
        // The date in the interface language, whatever the session's locale.
        const QLocale dateLocale = m_language == AppLanguage::english
                                       ? QLocale(QLocale::English, QLocale::UnitedStates)
                                       : QLocale(QLocale::Japanese, QLocale::Japan);
        row.caption = row.item.actionTitle + QStringLiteral(" ・ ") +
                      dateLocale.toString(row.item.executedAt.toLocalTime(), QLocale::ShortFormat);
        if (row.item.workflowSummary) {
            row.outcome = ActivityHistoryPage::summaryText(*row.item.workflowSummary, m_language);
        }
    }
    row.captionLine = CappedLines::line(row.caption, m_captionFont, room);
    row.outcomeLine = row.outcome.isEmpty()
                          ? QString()
                          : CappedLines::line(row.outcome, m_captionFont,
                                              room - kHistoryOutcomeSymbolSide - kHistoryOutcomeSpacing);
    return row;
}

// This and the next three lay the row out if painting has not done so yet, and so answer with what
// is drawn at the present width. A row out of range gives an empty value or false.
QStringList ActivityHistoryList::shownInput(int row) const
{
    return row >= 0 && row < rowCount() ? laidOut(row).inputLines : QStringList();
}

bool ActivityHistoryList::isInputCut(int row) const
{
    return row >= 0 && row < rowCount() && laidOut(row).inputCut;
}

QString ActivityHistoryList::shownCaption(int row) const
{
    return row >= 0 && row < rowCount() ? laidOut(row).captionLine : QString();
}

QString ActivityHistoryList::shownOutcome(int row) const
{
    return row >= 0 && row < rowCount() ? laidOut(row).outcomeLine : QString();
}

// Finds the last row starting at or above y by binary search; the final entry of m_tops, the total
// height, is kept out of it. With tops 0, 61, 150 and a total of 210, y = 149 gives row 1, y = 60
// (a divider) gives row 0 and y = 210 gives -1.
int ActivityHistoryList::rowAt(int y) const
{
    if (m_rows.empty() || y < 0 || y >= m_tops.back()) {
        return -1;
    }
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
    return int(after - m_tops.begin()) - 1;
}

void ActivityHistoryList::paintEvent(QPaintEvent* event)
{
    if (m_rows.empty()) {
        return;
    }
    QPainter painter(this);
    const QRect exposed = event->rect();
    const int first = std::max(0, rowAt(exposed.top()));
    int last = rowAt(exposed.bottom());
    // The exposed area can reach below the last row, where rowAt answers -1.
    if (last < 0) {
        last = rowCount() - 1;
    }
    for (int index = first; index <= last; ++index) {
        historyRow(painter, index);
    }
}

// Draws one row from its cached lines. The copy button is drawn through the style with a state
// made up for this row, since there is no button widget to hold one.
void ActivityHistoryList::historyRow(QPainter& painter, int index)
{
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const QColor text = palette().color(QPalette::WindowText);
    const QIcon bubble = SymbolIcons::tinted(QStringLiteral("text.bubble"), secondary);
    const QIcon copy = SymbolIcons::icon(QStringLiteral("doc.on.doc"));
    const qreal ratio = devicePixelRatioF();
    const bool focused = FocusRing::showsFocus(this);
    const Row& row = laidOut(index);
    const QRect rect = rowRect(index);
    const bool current = index == m_current && focused;
    const int middle = rect.center().y();
    painter.drawPixmap(
        QRect(kHistoryRowPadH, middle - kHistorySymbolSide / 2 + 1, kHistorySymbolSide, kHistorySymbolSide),
        bubble.pixmap(QSize(kHistorySymbolSide, kHistorySymbolSide), ratio));
    const QRect input = inputRect(index);
    // The label over this row shows the input already; drawing it here as well would put the text
    // down twice.
    if (index != m_selectableRow) {
        painter.setFont(m_inputFont);
        painter.setPen(text);
        painter.drawText(input, kHistoryTextFlags, row.inputLines.join(QLatin1Char('\n')));
    }
    const QRect caption = captionRect(index);
    painter.setFont(m_captionFont);
    painter.setPen(secondary);
    painter.drawText(caption, kHistoryTextFlags, row.captionLine);
    if (row.item.workflowSummary) {
        const int y = caption.bottom() + 1 + kHistoryTextSpacing;
        const int line = std::max(m_metrics.caption, kHistoryOutcomeSymbolSide);
        const QIcon symbol =
            SymbolIcons::tinted(row.succeeded ? QStringLiteral("checkmark.circle.fill")
                                              : QStringLiteral("exclamationmark.triangle.fill"),
                                row.succeeded ? kHistorySucceededColor : kHistoryFailedColor);
        painter.drawPixmap(QRect(input.left(), y + (line - kHistoryOutcomeSymbolSide) / 2,
                                 kHistoryOutcomeSymbolSide, kHistoryOutcomeSymbolSide),
                           symbol.pixmap(QSize(kHistoryOutcomeSymbolSide, kHistoryOutcomeSymbolSide), ratio));
        painter.setPen(text);
        painter.drawText(outcomeRect(index), kHistoryTextFlags, row.outcomeLine);
    }
    QStyleOptionToolButton button;
    button.initFrom(this);
    button.rect = copyButtonRect(index);
    button.icon = copy;
    button.iconSize = QSize(16, 16);
    button.toolButtonStyle = Qt::ToolButtonIconOnly;
    button.subControls = QStyle::SC_ToolButton;
    button.features = QStyleOptionToolButton::None;
    // Replaces the state initFrom took from the whole list, whose hover and focus would otherwise
    // show on every row's button.
    button.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
    button.state &= ~QStyle::State_HasFocus;
    if (index == m_hover && m_hoverButton) {
        button.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        // The button looks pressed only while the pointer is on it, which matches
        // mouseReleaseEvent: letting go elsewhere copies nothing.
        if (index == m_pressed) {
            button.state |= QStyle::State_Sunken;
            button.activeSubControls = QStyle::SC_ToolButton;
        }
    }
    style()->drawComplexControl(QStyle::CC_ToolButton, &button, &painter, this);
    if (current) {
        QuorlinVisualTheme::paintFocusRing(painter, QRectF(rect), 6, ColorSchemes::fromPalette(palette()));
    }
    if (row.inputLines.size() > 1 && input.height() < m_metrics.twoLines) {
        // Measured as one line but laid out as two (a rounding at the very edge): measured
        // again once this paint is done.
        m_rows[size_t(index)].inputWidth = INT_MAX;
        // Queued because relayout rewrites m_tops, which the paint loop is still reading. It does
        // not repeat: with INT_MAX stored, the row is given two lines from then on and the
        // condition above no longer holds.
        QMetaObject::invokeMethod(
            this,
            [this] {
                relayout();
                update();
            },
            Qt::QueuedConnection);
    }
    if (hasDividerBelow(index)) {
        painter.fillRect(QRect(0, rect.bottom() + 1, width(), kHistoryDivider),
                         palette().color(QPalette::Mid));
    }
}

bool ActivityHistoryList::isCopyKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Copy)) {
        return true;
    }
    // Enter on the number pad carries KeypadModifier and still counts as pressed alone;
    // Shift+Return does not.
    const bool alone = key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    return alone && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space);
}

// Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press, which
// keyPressEvent then handles. An empty list leaves the keys to the window. Tips are chosen by
// position, as the parts of a row are not widgets with tips of their own.
bool ActivityHistoryList::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && !m_rows.empty() &&
        isCopyKey(*static_cast<QKeyEvent*>(event))) {
        // The keys that copy a row are the list's, before any shortcut of the window around it.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = rowAt(help->pos().y());
        QString tip;
        QRect area;
        if (index >= 0) {
            const Row& row = laidOut(index);
            const QRect input = inputRect(index);
            const QRect caption = captionRect(index);
            // Wider than outcomeRect: the symbol in front of the text shows the tip as well.
            const QRect outcome(input.left(), caption.bottom() + 1 + kHistoryTextSpacing, input.width(),
                                std::max(m_metrics.caption, kHistoryOutcomeSymbolSide));
            if (copyButtonRect(index).contains(help->pos())) {
                area = copyButtonRect(index);
                tip = dashboardText(DashboardText::historyCopyHelp, m_language);
            } else if (input.contains(help->pos())) {
                area = input;
                tip = CappedLines::toolTip(row.item.input, row.inputCut);
            } else if (caption.contains(help->pos())) {
                area = caption;
                // A caption shown whole needs no tip; the same goes for the outcome below.
                tip = row.captionLine != row.caption ? row.caption : QString();
            } else if (!row.outcome.isEmpty() && outcome.contains(help->pos())) {
                area = outcome;
                tip = row.outcomeLine != row.outcome ? row.outcome : QString();
            }
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Given the area, Qt takes the tip down when the pointer leaves that part, though it
            // is still over the same widget.
            QToolTip::showText(help->globalPos(), tip, this, area);
        }
        return true;
    }
    return QWidget::event(event);
}

// Accepts -1, so callers can pass the hovered, current or selectable row without checking that
// there is one.
void ActivityHistoryList::updateRow(int row)
{
    if (row >= 0 && row < rowCount()) {
        update(rowRect(row));
    }
}

// Clamps, so Up on the first row and Down on the last stay there instead of wrapping. The row is
// scrolled into view even when it was current already, as the page may have been scrolled away
// from it.
void ActivityHistoryList::setCurrentRow(int row)
{
    if (m_rows.empty()) {
        return;
    }
    row = std::clamp(row, 0, rowCount() - 1);
    if (row != m_current) {
        updateRow(m_current);
        m_current = row;
        updateRow(m_current);
    }
    ensureVisible(m_current);
}

QScrollArea* ActivityHistoryList::scrollingArea() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area && area->widget() && area->widget()->isAncestorOf(this)) {
            return area;
        }
    }
    return nullptr;
}

void ActivityHistoryList::ensureVisible(int row)
{
    const QRect rect = rowRect(row);
    QScrollArea* area = scrollingArea();
    if (rect.isNull() || !area) {
        return;
    }
    // The scroll area is given the row's middle and a margin of half its height plus 4: for a row
    // 88 high that is 48, which shows the whole row with a little air. Passing the present
    // horizontal value keeps the page from moving sideways.
    const QPoint middle = mapTo(area->widget(), QPoint(0, rect.center().y()));
    const int scrolledX = area->horizontalScrollBar() ? area->horizontalScrollBar()->value() : 0;
    area->ensureVisible(scrolledX, middle.y(), 0, rect.height() / 2 + 4);
}

QVariant ActivityHistoryList::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The scrolling page brings the current row into view, not the middle of the whole list.
    if (query == Qt::ImCursorRectangle && m_current >= 0) {
        return rowRect(m_current);
    }
    return QWidget::inputMethodQuery(query);
}

// Hands on the whole input, not the two lines shown. Without an onCopy callback nothing happens.
void ActivityHistoryList::copy(int row)
{
    if (row >= 0 && row < rowCount() && onCopy) {
        onCopy(m_rows[size_t(row)].item.input);
    }
}

void ActivityHistoryList::keyPressEvent(QKeyEvent* event)
{
    if (m_rows.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (isCopyKey(*event)) {
        // The part of the input selected with the mouse, else the whole input of the row.
        if (event->matches(QKeySequence::Copy) && m_selectable && m_selectable->isVisible() &&
            m_selectableRow == m_current && m_selectable->hasSelectedText()) {
            if (onCopy) {
                onCopy(m_selectable->selectedText());
            }
        } else {
            copy(m_current);
        }
        return;
    }
    // The list is as tall as all its rows, so a page is the part of it in sight; the full height
    // serves only when nothing is visible.
    int page = height();
    if (const QRect seen = visibleRegion().boundingRect(); !seen.isEmpty()) {
        page = seen.height();
    }
    const QRect current = rowRect(std::max(0, m_current));
    switch (event->key()) {
    case Qt::Key_Up:
        setCurrentRow(m_current - 1);
        return;
    case Qt::Key_Down:
        setCurrentRow(m_current + 1);
        return;
    case Qt::Key_PageUp: {
        // From a row starting at 300 with 200 pixels in sight, this goes to the row at 100; above
        // the start it is held to the first row.
        const int row = rowAt(std::max(0, current.top() - page));
        setCurrentRow(row < 0 ? 0 : row);
        return;
    }
    case Qt::Key_PageDown: {
        const int row = rowAt(current.top() + page);
        // Past the end rowAt gives -1, which means the last row here.
        setCurrentRow(row < 0 ? rowCount() - 1 : row);
        return;
    }
    case Qt::Key_Home:
        setCurrentRow(0);
        return;
    case Qt::Key_End:
        setCurrentRow(rowCount() - 1);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void ActivityHistoryList::setHover(int row, bool onButton)
{
    // Moves within the same part of a row end here and cause no repaint.
    if (row == m_hover && onButton == m_hoverButton) {
        return;
    }
    updateRow(m_hover);
    m_hover = row;
    m_hoverButton = onButton;
    updateRow(m_hover);
}

// A left press anywhere on a row makes it current, but only one on the copy button is remembered
// in m_pressed; the copying waits for the release.
void ActivityHistoryList::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint().y());
    if (event->button() != Qt::LeftButton || row < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    setCurrentRow(row);
    if (copyButtonRect(row).contains(event->position().toPoint())) {
        m_pressed = row;
        setHover(row, true);
        // setHover returns early when the pointer was on the button already, so the pressed look
        // needs its own repaint.
        updateRow(row);
    }
}

void ActivityHistoryList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    setHover(row, row >= 0 && copyButtonRect(row).contains(at));
    // While a copy button is held down, dragging over an input does not bring up the label.
    if (row >= 0 && m_pressed < 0 && inputRect(row).contains(at)) {
        placeSelectableInput(row);
    }
}

void ActivityHistoryList::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_pressed;
    // Cleared whichever button was released, so that a press cannot stay remembered.
    m_pressed = -1;
    if (pressed < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    updateRow(pressed);
    if (event->button() == Qt::LeftButton && copyButtonRect(pressed).contains(event->position().toPoint())) {
        copy(pressed);
    }
}

void ActivityHistoryList::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHover(-1, false);
    // A label with selected text stays after the pointer has gone, so the selection can still be
    // copied from the keyboard.
    if (m_selectable && !m_selectable->hasSelectedText() && !m_selectable->underMouse()) {
        m_selectable->hide();
        updateRow(m_selectableRow);
        m_selectableRow = -1;
    }
}

void ActivityHistoryList::focusInEvent(QFocusEvent* event)
{
    if (m_current < 0 && !m_rows.empty()) {
        // The first row in sight, not the top of a list scrolled far down.
        const QRect seen = visibleRegion().boundingRect();
        m_current = seen.isEmpty() ? 0 : std::max(0, rowAt(seen.top()));
        // A row cut off at the top of the view is passed over for the next: with the view starting
        // at 250, a row that starts at 230 is skipped.
        if (rowRect(m_current).top() < seen.top() && m_current + 1 < rowCount()) {
            ++m_current;
        }
    }
    updateRow(m_current);
    QWidget::focusInEvent(event);
}

void ActivityHistoryList::focusOutEvent(QFocusEvent* event)
{
    updateRow(m_current);
    QWidget::focusOutEvent(event);
}

// The label lies over the input and gets the press first, so its row is made current here. The
// event is not consumed, and the label still begins its selection.
bool ActivityHistoryList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_selectable && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_selectableRow >= 0) {
        setCurrentRow(m_selectableRow);
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the one label, made at the first need, over the row's input. Staying on the same row
// returns early, which leaves a selection in progress alone.
void ActivityHistoryList::placeSelectableInput(int row)
{
    if (row == m_selectableRow && m_selectable && m_selectable->isVisible()) {
        return;
    }
    if (!m_selectable) {
        m_selectable = new ElidedLabel(QString(), this);
        m_selectable->setObjectName(QStringLiteral("activity-history-input"));
        // The same limit of two lines that laidOut uses, so the label shows as much as the text it
        // covers.
        m_selectable->setMaximumLines(2);
        m_selectable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A click on the input chooses its row and leaves the keyboard on the list, whose keys
        // copy; a label with the keyboard would take the copy keys to copy its selection, which
        // mostly is none.
        m_selectable->setFocusPolicy(Qt::NoFocus);
        m_selectable->installEventFilter(this);
    }
    // Set at each placing, because remeasure may have changed the font since the label was made.
    m_selectable->setFont(m_inputFont);
    // Both rows are repainted: the one left has to draw its input itself again, and the new one
    // has to stop.
    updateRow(m_selectableRow);
    m_selectableRow = row;
    m_selectable->setGeometry(inputRect(row));
    m_selectable->setFullText(m_rows[size_t(row)].item.input);
    m_selectable->show();
    updateRow(row);
}
