/*
 * Builds one ranking card: a header with a link that selects or deselects everything, then one
 * self-painted row per entry, or a message where there are no entries. The chosen identifiers live
 * in a set the caller passes by pointer; a click changes that set first, syncSelection() then
 * brings rows and link in line with it, and selectionChanged goes out last. Within a row, parts()
 * works out every rectangle, and painting, tooltips and the cutting of the title all start from
 * it, so a change of layout belongs there.
 */
#include "Views/Dashboard/DashboardRankingCard.h"

#include "Models/InterfaceText.h"
#include "Views/Shared/FocusRing.h"

#include "Views/Dashboard/DashboardMetrics.h"
#include "Views/Dashboard/DashboardSummaryTile.h"
#include "Views/Dashboard/DashboardText.h"
#include "Views/Dock/DockText.h"
#include "Views/Dock/UsageItemIconView.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These sizes stay fixed while the fonts pass through scaled(), so parts() centres marks and icon
// on the text instead of relying on equal heights.
constexpr int kMarkSide = 16;
constexpr int kIconSide = 22;
constexpr int kBarHeight = 4;
constexpr int kMarkGlyph = 11; // the dock and pin marks

using DashboardMetrics::scaled;

using ColorSchemes::isDark;

// Replaces the alpha of the colour instead of multiplying it: a colour that is already half
// transparent comes out at exactly the given value.
QColor translucent(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The borderless header button: its title in the accent colour, framed while it has focus.
class CardLinkButton : public QPushButton {
public:
    explicit CardLinkButton(QWidget* parent = nullptr) : QPushButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Measured from the text alone, with 4 of room left and right and 2 above and below, since
    // paintEvent() draws no button frame that would need the style's margins.
    QSize sizeHint() const override
    {
        const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
        return {text.width() + 8, text.height() + 4};
    }
    // The text is drawn without being shortened, so the layout may not squeeze the button below
    // its full width.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Nothing of the style's own drawing is used, so focus and the pressed state show only because
    // they are painted here.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (FocusRing::showsFocus(this)) {
            QuorlinVisualTheme::paintFocusRing(painter, QRectF(rect()), 5,
                                               ColorSchemes::fromPalette(palette()));
        }
        // The accent colour, lighter on a dark card so that it stays readable.
        QColor color = palette().color(QPalette::Highlight);
        if (ColorSchemes::fromPalette(palette()) == ColorScheme::dark) {
            color = color.lighter(150);
        }
        // Applied after the lightening above, so a press darkens the shade actually shown in
        // either scheme.
        if (isDown()) {
            color = color.darker(130);
        }
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

DashboardRankingRow::DashboardRankingRow(const UsageRankingEntry& entry, int rank, qint64 maximum,
                                         bool inDock, bool pinned, AppLanguage language, QWidget* parent)
    : QAbstractButton(parent), m_entry(entry), m_rank(rank), m_maximum(maximum), m_inDock(inDock),
      m_pinned(pinned), m_language(language)
{
    setObjectName(QStringLiteral("dashboard-ranking-row"));
    setProperty("candidateID", entry.item.id);
    // Being checkable, the row flips its own mark on a click before `clicked` is emitted; the card
    // then changes the set to match.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The texts are painted, not held in child labels, so a screen reader gets title and count
    // from this name.
    setAccessibleName(dashboardText(DashboardText::rankingRowLabel, language,
                                    {entry.item.title, QLocale().toString(entry.count)}));
    // `toggled` fires for a click as well as for setChecked() called by the card, so both repaint
    // the row.
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

// parts() measures and paintEvent() draws with fonts made here. A size or weight changed in one of
// them must change in the other, or the text no longer fits its rectangle.
QFont DashboardRankingRow::fontAt(qreal points, QFont::Weight weight) const
{
    QFont result = font();
    result.setPointSizeF(scaled(points));
    result.setWeight(weight);
    return result;
}

// Used for measuring the count column as well as for painting it, so the width always belongs to
// the string shown.
QString DashboardRankingRow::countText() const
{
    return dashboardText(DashboardText::rankingCount, m_language, {QLocale().toString(m_entry.count)});
}

QString DashboardRankingRow::shareText() const
{
    // Whole percent in the user's own number format.
    const QLocale locale;
    // A share of 0.256 gives 25.6, shown as 26%. Each row rounds by itself, so the rows of a card
    // need not add up to 100. The clamp caps the value at 100, which is what parts() sizes the
    // column for.
    return locale.toString(qRound(std::clamp(m_entry.share, 0.0, 1.0) * 100.0)) + locale.percent();
}

// Scales the count linearly against the largest count, with a floor of 4 so that small counts stay
// visible. On a track of 300, 50 out of 200 gives 75; 1 out of 200 gives 1.5, rounded to 2 and
// raised to 4.
int DashboardRankingRow::barWidth(qint64 count, qint64 maximum, int trackWidth)
{
    // Keeps the division below from a zero maximum, which occurs when all counts are zero.
    if (maximum < 1) {
        return std::min(4, trackWidth);
    }
    const double share = std::clamp(double(count) / double(maximum), 0.0, 1.0);
    // The outer limit wins over the floor: a track only 2 wide gets a bar of 2, not 4.
    return std::min(trackWidth, std::max(4, int(std::lround(trackWidth * share))));
}

// Computed afresh from the current size and font at each call, so there is nothing to invalidate
// after a resize. Mark, rank and icon are placed from the left, share and count from the right,
// and the title with its dock and pin marks gets what remains between them. A mark that does not
// apply keeps a default, empty rectangle.
DashboardRankingRow::Parts DashboardRankingRow::parts() const
{
    Parts result;
    const QRect content = rect().adjusted(6, 5, -6, -5);
    const QFontMetrics rankMetrics(fontAt(11, QFont::DemiBold));
    const QFontMetrics titleMetrics(fontAt(12.5, QFont::Medium));
    const QFontMetrics countMetrics(fontAt(11, QFont::DemiBold));
    const QFontMetrics shareMetrics(fontAt(10.5, QFont::Normal));
    const int middle = content.center().y();

    int x = content.left();
    result.mark = QRect(x, middle - kMarkSide / 2, kMarkSide, kMarkSide);
    x += kMarkSide + 8;
    // Ranks that fit into 16 leave the icons and titles of all rows aligned; a wider number pushes
    // its own row's contents to the right.
    const int rankWidth = std::max(16, rankMetrics.horizontalAdvance(QString::number(m_rank)));
    result.rank = QRect(x, content.top(), rankWidth, content.height());
    x += rankWidth + 8;
    result.icon = QRect(x, middle - kIconSide / 2, kIconSide, kIconSide);
    x += kIconSide + 8;

    // Title, count and share take the tallest of their three line heights, so they share one
    // vertical centre despite different font sizes.
    const int lineHeight = std::max({titleMetrics.height(), countMetrics.height(), shareMetrics.height()});
    const int columnHeight = lineHeight + 4 + kBarHeight;
    const int top = middle - columnHeight / 2;
    // QRect::right() is the last pixel inside, so one is added to get the edge that widths are
    // subtracted from.
    const int right = content.right() + 1;
    // Sized for the widest share, not for this row's own, so that the counts of rows of equal
    // width end at the same place.
    const int shareWidth = std::max(32, shareMetrics.horizontalAdvance(QStringLiteral("100%")));
    result.share = QRect(right - shareWidth, top, shareWidth, lineHeight);
    const int countWidth = countMetrics.horizontalAdvance(countText());
    result.count = QRect(result.share.left() - 4 - countWidth, top, countWidth, lineHeight);
    // The marks follow the title; at least 4 of free space stays before the count.
    int marksWidth = 0;
    marksWidth += m_inDock ? 4 + kMarkGlyph : 0;
    marksWidth += m_pinned ? 4 + kMarkGlyph : 0;
    // With a rank 16 wide, x is 84; if the count starts at 250 and both marks show (15 each), the
    // title has 250 - 4 - 30 - 84 = 132. A shorter title takes only its own width, so the marks
    // sit right behind it. In a very narrow row the room stops at 0.
    const int titleRoom = std::max(0, result.count.left() - 4 - marksWidth - x);
    const int titleWidth = std::min(titleRoom, titleMetrics.horizontalAdvance(m_entry.item.title));
    result.title = QRect(x, top, titleWidth, lineHeight);
    int markX = result.title.right() + 1;
    const int markTop = top + (lineHeight - kMarkGlyph) / 2;
    if (m_inDock) {
        result.dockMark = QRect(markX + 4, markTop, kMarkGlyph, kMarkGlyph);
        markX = result.dockMark.right() + 1;
    }
    if (m_pinned) {
        result.pinMark = QRect(markX + 4, markTop, kMarkGlyph, kMarkGlyph);
    }
    // The track begins under the title, not under the icon, and runs to the right edge below count
    // and share.
    result.track = QRect(x, top + lineHeight + 4, std::max(0, right - x), kBarHeight);
    result.bar = QRect(result.track.topLeft(),
                       QSize(barWidth(m_entry.count, m_maximum, result.track.width()), kBarHeight));
    return result;
}

// The title cut to the room parts() leaves for it. The sum repeats titleRoom there, because the
// title's rectangle may already have shrunk to the text; the two must be changed together. event()
// compares the result with the full title to learn whether anything was cut.
QString DashboardRankingRow::shownTitle() const
{
    const int room = std::max(0, parts().count.left() - 4 - parts().title.left() -
                                     (m_inDock ? 4 + kMarkGlyph : 0) - (m_pinned ? 4 + kMarkGlyph : 0));
    return CappedLines::line(m_entry.item.title, fontAt(12.5, QFont::Medium), room);
}

// The title has the largest font of the row, so its height stands for the text line. The added 10
// is the inset of 5 above and below that parts() takes off again.
QSize DashboardRankingRow::sizeHint() const
{
    const QFontMetrics titleMetrics(fontAt(12.5, QFont::Medium));
    const int column = titleMetrics.height() + 4 + kBarHeight;
    return {320, std::max(kIconSide, column) + 10};
}

// Only the width may shrink; the title gives way first, as count and share keep their measured
// widths.
QSize DashboardRankingRow::minimumSizeHint() const
{
    return {160, sizeHint().height()};
}

bool DashboardRankingRow::hitButton(const QPoint& position) const
{
    // The whole row answers, not only the painted parts.
    return rect().contains(position);
}

bool DashboardRankingRow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Parts at = parts();
        QString tip;
        QRect area;
        if (at.dockMark.adjusted(-2, -4, 2, 4).contains(help->pos())) {
            tip = dashboardText(DashboardText::inDock, m_language);
            area = at.dockMark;
        } else if (at.pinMark.adjusted(-2, -4, 2, 4).contains(help->pos())) {
            tip = dashboardText(DashboardText::pinned, m_language);
            area = at.pinMark;
        } else if (shownTitle() != m_entry.item.title) {
            // A cut title can be read whole.
            tip = m_entry.item.title;
            area = rect();
        }
        // Hides a tip left over from another spot of the row, and ignoring the event leaves it to
        // the parent widget.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Qt takes the tip down once the pointer leaves `area`, so a mark's tip does not
            // linger over the rest of the row.
            QToolTip::showText(help->globalPos(), tip, this, area);
        }
        return true;
    }
    return QAbstractButton::event(event);
}

// Return and Enter go through click(), the same path as the mouse, so the card receives `clicked`
// and updates the set. Returning early keeps the base class from handling the key a second time.
void DashboardRankingRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Painted from back to front: the selection's background and the focus ring have to come before
// the contents, or they would cover them.
void DashboardRankingRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    const bool selected = isChecked();
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark ? QColor::fromRgbF(0.36f, 0.41f, 0.5f, 0.38f)
                              : QColor::fromRgbF(0.77f, 0.81f, 0.87f, 0.64f));
        painter.drawRoundedRect(frame, 9, 9);
    }
    if (FocusRing::showsFocus(this)) {
        QuorlinVisualTheme::paintFocusRing(painter, QRectF(rect()), 9.5,
                                           dark ? ColorScheme::dark : ColorScheme::light);
    }

    const Parts at = parts();
    const QString mark = selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    SymbolIcons::tinted(mark, selected ? primary : translucent(secondary, 0.6)).paint(&painter, at.mark);

    // The rank is drawn fainter than the title by giving the secondary colour an alpha of its own.
    QColor tertiary = secondary;
    tertiary.setAlphaF(0.75f);
    painter.setFont(fontAt(11, QFont::DemiBold));
    painter.setPen(tertiary);
    painter.drawText(at.rank, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_rank));

    UsageItemIconView::Style style;
    style.scheme = dark ? ColorScheme::dark : ColorScheme::light;
    UsageItemIconView::paint(painter, QRectF(at.icon), m_entry.item.icon, style);

    painter.setFont(fontAt(12.5, QFont::Medium));
    painter.setPen(primary);
    painter.drawText(at.title, Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    // An empty rectangle means parts() placed no mark, so the flags need not be asked again.
    if (!at.dockMark.isEmpty()) {
        SymbolIcons::tinted(QStringLiteral("dock.rectangle"), secondary).paint(&painter, at.dockMark);
    }
    if (!at.pinMark.isEmpty()) {
        SymbolIcons::tinted(QStringLiteral("pin.fill"), secondary).paint(&painter, at.pinMark);
    }
    painter.setFont(fontAt(11, QFont::DemiBold));
    painter.setPen(primary);
    painter.drawText(at.count, Qt::AlignRight | Qt::AlignVCenter, countText());
    painter.setFont(fontAt(10.5, QFont::Normal));
    painter.setPen(secondary);
    painter.drawText(at.share, Qt::AlignRight | Qt::AlignVCenter, shareText());

    // Without this the track and bar would be outlined in the pen left over from the share text.
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor::fromRgbF(1, 1, 1, 0.075f) : QColor::fromRgbF(0, 0, 0, 0.045f));
    // The track goes first because the bar lies on top of its left part.
    painter.drawRoundedRect(QRectF(at.track), kBarHeight / 2.0, kBarHeight / 2.0);
    painter.setBrush(translucent(primary, selected ? 0.78 : 0.5));
    painter.drawRoundedRect(QRectF(at.bar), kBarHeight / 2.0, kBarHeight / 2.0);
}

// `selection` is neither copied nor owned: the set must outlive the card, and it may be null.
// `dockIDs` and `pinnedIDs` are read only while the rows are built, so a later change of either
// needs a new card. `coming` matters only when there are no entries.
DashboardRankingCard::DashboardRankingCard(UsageItemKind kind, const QList<UsageRankingEntry>& entries,
                                           QSet<QString>* selection, const QSet<QString>& dockIDs,
                                           const QSet<QString>& pinnedIDs, AppLanguage language, bool coming,
                                           int keptAside, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_entries(entries), m_selection(selection), m_language(language)
{
    setObjectName(QStringLiteral("dashboard-ranking-") + toRaw(kind));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    QFont titleFont = QApplication::font();
    titleFont.setPointSizeF(scaled(11.5));
    titleFont.setWeight(QFont::DemiBold);
    auto* symbolMark =
        new DashboardSymbol(symbol(kind), QFontMetrics(titleFont).height(), QPalette::WindowText);
    symbolMark->setObjectName(QStringLiteral("dashboard-ranking-symbol"));
    header->addWidget(symbolMark);
    auto* titleLabel = new QLabel(title(kind, language));
    titleLabel->setObjectName(QStringLiteral("dashboard-ranking-title"));
    titleLabel->setFont(titleFont);
    header->addWidget(titleLabel);
    header->addStretch(1);
    // An empty card gets no link, which is why syncSelection() tests the pointer. The link's text
    // is set there too, not here.
    if (!m_entries.isEmpty()) {
        m_toggleAll = new CardLinkButton;
        m_toggleAll->setObjectName(QStringLiteral("dashboard-ranking-toggle-all"));
        QFont captionFont = QApplication::font();
        captionFont.setPointSizeF(scaled(10));
        m_toggleAll->setFont(captionFont);
        connect(m_toggleAll, &QPushButton::clicked, this, &DashboardRankingCard::toggleAll);
        header->addWidget(m_toggleAll);
    }
    column->addLayout(header);

    // Made once for two uses: the message of an empty card, or a note below the rows of a filled
    // one.
    const QString keptAsideNotice =
        keptAside > 0 ? dockText(DockText::keptAsideNotice, language, {QString::number(keptAside)})
                      : QString();
    // If several reasons apply, loading is named first, then the entries kept aside, and only then
    // that nothing was used.
    if (m_entries.isEmpty()) {
        // Sites still being read, or of a list kept aside, are not known to be unused: their calls
        // are counted already.
        auto* empty =
            new QLabel(coming                       ? language.text(UiText::viewWebsitesLoading)
                       : !keptAsideNotice.isEmpty() ? keptAsideNotice
                                                    : dashboardText(DashboardText::rankingEmpty, language));
        empty->setObjectName(QStringLiteral("dashboard-ranking-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setMinimumHeight(80);
        empty->setForegroundRole(QPalette::PlaceholderText);
        QFont calloutFont = QApplication::font();
        calloutFont.setPointSizeF(scaled(12));
        empty->setFont(calloutFont);
        column->addWidget(empty);
    } else {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(2);
        // Searched for over all entries, so the bars are right whatever order the list has. The
        // entry with the largest count fills its track.
        qint64 maximum = 0;
        for (const UsageRankingEntry& entry : m_entries) {
            maximum = std::max(maximum, entry.count);
        }
        for (int i = 0; i < m_entries.size(); ++i) {
            const QString id = m_entries[i].item.id;
            // The rank is the position in the list, so entries with equal counts still get
            // different numbers.
            auto* row = new DashboardRankingRow(m_entries[i], i + 1, maximum, dockIDs.contains(id),
                                                pinnedIDs.contains(id), language);
            row->setChecked(m_selection && m_selection->contains(id));
            // Connected to `clicked` and not to `toggled`: syncSelection() calls setChecked(),
            // which emits `toggled`, and that would lead back into toggle(). The identifier is
            // captured by value because the loop's variable is gone by the time of a click.
            connect(row, &QAbstractButton::clicked, this, [this, id] { toggle(id); });
            rows->addWidget(row);
            m_rows << row;
        }
        column->addLayout(rows);
        if (!keptAsideNotice.isEmpty()) {
            auto* note = new QLabel(keptAsideNotice);
            note->setObjectName(QStringLiteral("dashboard-ranking-kept-aside"));
            note->setWordWrap(true);
            note->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(note);
        }
    }
    // Takes up spare height, so the rows stay at the top when the card is stretched to match a
    // taller neighbour.
    column->addStretch(1);
    // Gives the link its first text, which depends on whether all entries are already chosen.
    syncSelection();
}

// The switch has no default, so a compiler can warn when a kind is added without a case here.
// Until it gets one, such a kind would be titled as scheduling.
QString DashboardRankingCard::title(UsageItemKind kind, AppLanguage language)
{
    switch (kind) {
    case UsageItemKind::application:
        return dashboardText(DashboardText::kindApplication, language);
    case UsageItemKind::website:
        return dashboardText(DashboardText::kindWebsite, language);
    case UsageItemKind::command:
        return dashboardText(DashboardText::kindCommand, language);
    case UsageItemKind::scheduling:
        break;
    }
    return dashboardText(DashboardText::kindScheduling, language);
}

// Built like title(): a kind without a case of its own falls through to the calendar, so the two
// switches should be extended together.
QString DashboardRankingCard::symbol(UsageItemKind kind)
{
    switch (kind) {
    case UsageItemKind::application:
        return QStringLiteral("app");
    case UsageItemKind::website:
        return QStringLiteral("globe");
    case UsageItemKind::command:
        return QStringLiteral("command.square");
    case UsageItemKind::scheduling:
        break;
    }
    return QStringLiteral("calendar");
}

// The test for entries is needed because std::all_of is true for an empty range, which would count
// an empty card as fully selected.
bool DashboardRankingCard::allSelected() const
{
    return m_selection && !m_entries.isEmpty() &&
           std::all_of(m_entries.cbegin(), m_entries.cend(), [this](const UsageRankingEntry& entry) {
               return m_selection->contains(entry.item.id);
           });
}

void DashboardRankingCard::toggle(const QString& id)
{
    if (!m_selection) {
        return;
    }
    // QSet::remove() tells whether the identifier was there, so one call both tests and removes;
    // only if it was absent is it inserted.
    if (!m_selection->remove(id)) {
        m_selection->insert(id);
    }
    // The set is final and the link updated before the signal goes out, so a listener reads the
    // new state.
    syncSelection();
    emit selectionChanged();
}

// A partial choice is completed first: with 2 of 5 rows chosen, one click selects all 5 and the
// next removes them. Identifiers in the set that this card does not list are left alone, and
// listeners hear one signal for the whole batch.
void DashboardRankingCard::toggleAll()
{
    if (!m_selection || m_entries.isEmpty()) {
        return;
    }
    // Decided once before the loop. Asked again after the first removal, allSelected() would be
    // false and the remaining rows would be inserted instead of removed.
    const bool deselect = allSelected();
    for (const UsageRankingEntry& entry : m_entries) {
        if (deselect) {
            m_selection->remove(entry.item.id);
        } else {
            m_selection->insert(entry.item.id);
        }
    }
    syncSelection();
    emit selectionChanged();
}

// Copies the state of the set to the rows, never the other way round. Calling it repeatedly does
// no harm: setChecked() does nothing for an unchanged row and never emits `clicked`.
void DashboardRankingCard::syncSelection()
{
    for (DashboardRankingRow* row : m_rows) {
        row->setChecked(m_selection && m_selection->contains(row->entry().item.id));
    }
    if (m_toggleAll) {
        m_toggleAll->setText(dashboardText(
            allSelected() ? DashboardText::rankingDeselectAll : DashboardText::rankingSelectAll, m_language));
        // The link's size hint follows its text, and the two texts can differ in width, so the
        // header has to be laid out again.
        m_toggleAll->updateGeometry();
    }
}

// A parent is painted before its children, so this surface lies behind the labels and rows.
void DashboardRankingCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDashboardCardSurface(painter, QRectF(rect()), ColorSchemes::fromPalette(palette()));
}
