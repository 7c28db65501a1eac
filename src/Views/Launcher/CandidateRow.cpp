/*
 * Measures and paints one result row of the launcher through static functions that keep no state
 * between calls. content() gathers texts, badge, tint and icon from a candidate, layOut() breaks
 * the texts to the row width and fixes the row height, and paint() draws from both results.
 * layOut() and paint() each work out fonts, column width and text height from the same metrics
 * helpers, so both need the same compact flag and row width; otherwise the lines no longer match
 * the space kept for them. toolTip() depends on the cut flags that layOut() sets.
 */
#include "Views/Launcher/CandidateRow.h"

#include "Core/TextShape.h"
#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace {

// Pixel measures for one density of row. Layout and painting both read them, so a change here
// moves the two together. They also set the smallest row height: 34 + 2 * 8 = 50 normal, 30 + 2 *
// 5 = 40 compact.
struct RowMetrics {
    int spacing;
    int horizontalInset;
    int verticalInset;
    int iconSize;
    int plateRadius;
    int titleSize;
    int subtitleSize;
};

constexpr RowMetrics normalMetrics{13, 12, 8, 34, 9, 15, 12};
constexpr RowMetrics compactMetrics{11, 10, 5, 30, 8, 14, 11};
// The room for symbol and text inside the badge: badgeWidth (80) less 8 pixels at each end.
// paintBadge() adds that 8 itself, so the three numbers have to change together.
constexpr int badgeContentWidth = 64;
constexpr int selectionRadius = 12;
constexpr int lineGap = 3;
constexpr int tagsGap = 6;
// The flexible space before the badge is at least this wide.
constexpr int badgeSpace = 12;

const RowMetrics& metricsFor(bool isCompact)
{
    return isCompact ? compactMetrics : normalMetrics;
}

QFont titleFont(bool isCompact)
{
    return LauncherLayout::systemFont(metricsFor(isCompact).titleSize, QFont::Medium);
}

QFont subtitleFont(bool isCompact)
{
    return LauncherLayout::systemFont(metricsFor(isCompact).subtitleSize);
}

QFont tagsFont()
{
    return LauncherLayout::systemFont(10, QFont::DemiBold);
}

QFont badgeFont()
{
    return LauncherLayout::systemFont(10, QFont::DemiBold);
}

// The width left for title and subtitle once the fixed parts are taken off. A normal row gives up
// 24 + 34 + 39 + 12 + 80 = 189 pixels, so 600 leaves 411; a compact one gives up 175 and keeps
// 425. A row too narrow for its fixed parts gets 0, not a negative width.
int textColumnWidth(bool isCompact, int rowWidth)
{
    const RowMetrics& m = metricsFor(isCompact);
    // icon, text, flexible space and badge, with the row's spacing between each two.
    return std::max(0, rowWidth - 2 * m.horizontalInset - m.iconSize - 3 * m.spacing - badgeSpace -
                           CandidateRow::badgeWidth);
}

// A row's text as its lines lay it out: returns and line breaks become line separators.
QString rowLineText(const QString& text)
{
    QString laidOut = text;
    // A "\r\n" pair becomes a space and one separator, so it makes one break and not two.
    laidOut.replace(QLatin1Char('\r'), QLatin1Char(' '));
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return laidOut;
}

// Breaks between words where it can and inside a word where it must, so a long unspaced word still
// keeps to the line width.
void setRowWrapping(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
}

// The whole pixels a one-line text takes when laid out in a line of at most `limit` pixels, as
// the row's lines lay it out; nothing when it needs a second line. The layout decides, not a
// rounded advance: a line breaks at its fractional width plus the overhang of its last glyph.
std::optional<int> rowOneLineWidth(const QString& text, const QFont& font, int limit)
{
    if (limit <= 0) {
        return std::nullopt;
    }
    const QString laidOut = rowLineText(text);
    QTextLayout layout(laidOut, font);
    setRowWrapping(layout);
    // Lines can only be created between beginLayout() and endLayout(). One is enough: the question
    // is just whether the first line takes the whole text.
    layout.beginLayout();
    QTextLine line = layout.createLine();
    std::optional<int> width;
    if (line.isValid()) {
        line.setLineWidth(limit);
        // A line separator inside the text ends the first line early, so such a text gives no
        // width even when its parts are short.
        if (line.textStart() + line.textLength() >= laidOut.size()) {
            // Rounded up, so a width of 120.2 counts as 121 and what follows starts clear of the
            // last glyph.
            width = int(std::ceil(line.naturalTextWidth()));
        }
    }
    layout.endLayout();
    return width;
}

std::optional<QColor> tintColor(const std::optional<CandidateTint>& tint, ColorScheme scheme)
{
    if (!tint) {
        return std::nullopt;
    }
    return QuorlinVisualTheme::kindTint(*tint, scheme);
}

// Draws the icon, or the kind's symbol if the icon is null, and then the marks on top of it: a
// ring for a tinted website, a corner circle for a tinted website or folder. Pen and brush stay
// changed on return; paint() restores them.
void paintIcon(QPainter& painter, const QRect& block, const CandidateRow::Content& content,
               ColorScheme scheme)
{
    const RowMetrics& metrics = metricsFor(content.isCompact);
    const std::optional<QColor> tint = tintColor(content.tint, scheme);
    const bool isWebsite = content.kind == CandidateKind::website;
    const QRectF square = QRectF(block).adjusted(0.5, 0.5, -0.5, -0.5);
    const int side = metrics.iconSize;
    if (content.icon.isNull()) {
        // A faint white plate in either scheme: it shows on the dark card and all but vanishes
        // on the light one, where the symbol stands alone.
        painter.fillPath(QuorlinVisualTheme::roundedRect(square, metrics.plateRadius),
                         QColor::fromRgbF(1, 1, 1, 0.08f));
        const QIcon symbol =
            SymbolIcons::tinted(CandidateKinds::symbolName(content.kind), LauncherStyle::primaryText(scheme));
        // Centred on the plate: (34 - 18) / 2 = 8 pixels in from each side in a normal row, 6 in a
        // compact one.
        const int symbolSide = 18;
        symbol.paint(&painter, QRect(block.x() + (side - symbolSide) / 2, block.y() + (side - symbolSide) / 2,
                                     symbolSide, symbolSide));
    } else {
        // Asking for the pixmap at the device's own ratio keeps it sharp on high-density screens.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = content.icon.pixmap(QSize(side, side), ratio);
        // The pixmap's size is in device pixels, so it is divided by its ratio before scaling. A
        // website icon fills the square and loses what overhangs: 34 by 17 grows to 68 by 34.
        // Other icons fit inside it whole, so 34 by 17 stays as it is, centred with 8.5 pixels
        // above and below.
        const QSizeF drawn =
            (QSizeF(pixmap.size()) / pixmap.devicePixelRatio())
                .scaled(QSizeF(side, side), isWebsite ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRectF target(block.x() + (side - drawn.width()) / 2, block.y() + (side - drawn.height()) / 2,
                            drawn.width(), drawn.height());
        // The clip rounds the corners and trims the overhang of an expanded icon. It has to be
        // undone before the corner circle, which reaches outside the block.
        painter.save();
        painter.setClipPath(QuorlinVisualTheme::roundedRect(QRectF(block), isWebsite ? 8 : 5),
                            Qt::IntersectClip);
        painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        painter.restore();
    }
    if (isWebsite && tint) {
        QColor ring = *tint;
        ring.setAlphaF(0.72f);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The path lies 0.5 + 0.25 = 0.75 pixels inside the block, half the 1.5 pen, so the ring's
        // outer edge falls on the block's edge.
        painter.drawPath(
            QuorlinVisualTheme::roundedRect(square.adjusted(0.25, 0.25, -0.25, -0.25), metrics.plateRadius));
    }
    if ((isWebsite || content.kind == CandidateKind::folder) && tint) {
        // A 7 pixel symbol with 2.5 pixels around it makes a circle 12 across.
        const qreal diameter = 7 + 2 * 2.5;
        // The mark hangs 3 pixels past the lower-right corner.
        const QRectF circle(block.right() + 1 + 3 - diameter, block.bottom() + 1 + 3 - diameter, diameter,
                            diameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*tint);
        painter.drawEllipse(circle);
        const QColor markColor =
            scheme == ColorScheme::dark ? QColor::fromRgbF(0, 0, 0, 0.9f) : QColor(Qt::white);
        SymbolIcons::tinted(CandidateKinds::symbolName(content.kind), markColor)
            .paint(&painter, circle.adjusted(2.5, 2.5, -2.5, -2.5).toAlignedRect());
    }
}

// Draws the capsule centred vertically in `area`, with the symbol and text centred in it as one
// group. The colours come from the tint if there is one, else from the grey secondary style.
void paintBadge(QPainter& painter, const QRect& area, const CandidateRow::Content& content,
                ColorScheme scheme)
{
    const std::optional<QColor> tint = tintColor(content.tint, scheme);
    const QColor foreground = tint.value_or(LauncherStyle::secondaryText(scheme));
    QColor fill = LauncherStyle::quaternaryFill(scheme);
    if (tint) {
        fill = *tint;
        fill.setAlphaF(0.16f);
    }
    QFont font = badgeFont();
    const int capsuleHeight = QFontMetrics(font).height() + 8;
    const QRectF capsule(area.x(), area.y() + (area.height() - capsuleHeight) / 2.0, area.width(),
                         capsuleHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

    // Symbol, 4 pixels, text; the text shrinks to 0.8 of its size, then gives up the symbol's
    // room, before it is cut.
    int symbolSide = 10;
    // 64 - 10 - 4 leaves 50 pixels for the text beside the symbol.
    int available = badgeContentWidth - symbolSide - 4;
    if (QFontMetrics(font).horizontalAdvance(content.badge) > available) {
        font.setPixelSize(8);
        // The metrics are built afresh because the font has just changed size. Only a text still
        // too wide at 8 pixels costs the symbol its place, which raises the room from 50 to 64.
        if (QFontMetrics(font).horizontalAdvance(content.badge) > available) {
            symbolSide = 0;
            available = badgeContentWidth;
        }
    }
    const QFontMetrics metrics(font);
    // Cut with the font and room settled above; the width is then measured on the cut text, so the
    // group is centred on what really shows.
    const QString shown = CappedLines::line(content.badge, font, available);
    const int gap = symbolSide > 0 ? 4 : 0;
    const int contentWidth = symbolSide + gap + metrics.horizontalAdvance(shown);
    // The 8 is the capsule's side padding. With a symbol and 30 pixels of text the content is 10 +
    // 4 + 30 = 44 wide, so it starts at 8 + (64 - 44) / 2 = 18.
    const qreal left = area.x() + 8 + (badgeContentWidth - contentWidth) / 2.0;
    if (symbolSide > 0) {
        const QRectF symbolRect(left, capsule.center().y() - symbolSide / 2.0, symbolSide, symbolSide);
        SymbolIcons::tinted(CandidateKinds::symbolName(content.kind), foreground)
            .paint(&painter, symbolRect.toAlignedRect());
    }
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(QRectF(left + symbolSide + gap, capsule.top(), contentWidth, capsule.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace

// Badge and tint both go through fileTypeBadge(), so a file's label and colour come from the same
// file-type entry. The texts are taken whole; cutting them is left to layOut().
CandidateRow::Content CandidateRow::content(const SearchCandidate& candidate, const QIcon& icon,
                                            bool isSelected, bool isCompact, AppLanguage language)
{
    Content content;
    content.title = candidate.title;
    content.tags = tagsText(candidate.tags);
    content.subtitle = candidate.subtitle;
    content.kind = candidate.kind;
    content.badge = badgeText(candidate, language);
    content.tint = tintRole(candidate);
    content.icon = icon;
    content.isSelected = isSelected;
    content.isCompact = isCompact;
    return content;
}

// Works in the order title, tags, subtitle, height, because the tags' start depends on the width
// the title took and the height on the number of lines. paint() repeats the text height sum, so a
// change to one belongs in both.
CandidateRow::TextLayout CandidateRow::layOut(const QString& wholeTitle, const QString& tags,
                                              const QString& subtitle, bool isCompact, int rowWidth)
{
    const RowMetrics& metrics = metricsFor(isCompact);
    const int width = textColumnWidth(isCompact, rowWidth);
    // Long titles are shortened before the costlier line breaking. Whatever is dropped here counts
    // as cut further down, where the result is compared with wholeTitle.
    const QString title = TextShape::shownStart(wholeTitle, width * maximumTitleLines);
    TextLayout text;
    // The title keeps its width; the tags take what is left of its first line and give way first.
    const QFontMetrics titleMetrics(titleFont(isCompact));
    const QFontMetrics tagMetrics(tagsFont());
    int titleWidth = width;
    // The title is laid out in the widest line that still leaves the tags their least room; the
    // tags follow what its widest line takes, on its first baseline, and are what gets cut.
    const int minimumTags = tagMetrics.horizontalAdvance(QStringLiteral("#…"));
    // If "#…" measures 14 pixels, a 411 pixel column lets the title have 411 - 6 - 14 = 391. A
    // column too narrow for that leaves nothing for the title, so the tags are dropped instead.
    const int limit = width - tagsGap - minimumTags;
    const bool showsTags = !tags.isEmpty() && limit > 0;
    if (showsTags) {
        titleWidth = limit;
    }
    const CappedLines::Shown titleShown =
        CappedLines::lines(title, titleFont(isCompact), titleWidth, maximumTitleLines);
    if (showsTags) {
        std::optional<int> taken;
        // A title with a line break cannot be one line, so the measuring is skipped.
        if (!title.contains(QLatin1Char('\n'))) {
            taken = rowOneLineWidth(title, titleFont(isCompact), limit);
        }
        if (!taken) {
            // On two lines: the wider of the two as drawn.
            const QFontMetricsF lineMetrics(titleFont(isCompact));
            int widest = 0;
            for (const QString& line : titleShown.lines) {
                widest = std::max(widest, int(std::ceil(lineMetrics.horizontalAdvance(line))));
            }
            // Held to the limit because a line's measured advance can exceed the width it was laid
            // out in; the tags thus keep at least their least room.
            taken = std::min(widest, limit);
        }
        // With a 120 pixel title in a 411 pixel column, the tags start at 126 and have 285 pixels
        // before they are cut.
        text.tags = CappedLines::line(tags, tagsFont(), width - *taken - tagsGap);
        text.tagsLeft = *taken + tagsGap;
    }
    text.titleLines = titleShown.lines;
    // An empty title still holds one line, so the row keeps its height and paint() has a first
    // baseline.
    if (text.titleLines.isEmpty()) {
        text.titleLines << QString();
    }
    const CappedLines::Shown subtitleShown =
        CappedLines::lines(subtitle, subtitleFont(isCompact), width, maximumSubtitleLines);
    text.subtitleLines = subtitleShown.lines;
    // Only a subtitle that has text gets this placeholder line; an empty one adds neither a line
    // nor the gap above it.
    if (!subtitle.isEmpty() && text.subtitleLines.isEmpty()) {
        text.subtitleLines << QString();
    }
    text.isTitleCut = titleShown.isCut || title != wholeTitle;
    text.isSubtitleCut = subtitleShown.isCut;
    int textHeight = titleMetrics.lineSpacing() * int(text.titleLines.size());
    if (!text.subtitleLines.isEmpty()) {
        textHeight +=
            lineGap + QFontMetrics(subtitleFont(isCompact)).lineSpacing() * int(text.subtitleLines.size());
    }
    // The taller of icon and text decides. Two title lines of 18, the gap of 3 and one subtitle
    // line of 15 make 54, so a normal row is 54 + 16 = 70 high.
    text.height = std::max(metrics.iconSize, textHeight) + 2 * metrics.verticalInset;
    return text;
}

QString CandidateRow::toolTip(const QString& title, const QString& subtitle, const TextLayout& text)
{
    QStringList tips{CappedLines::toolTip(title, text.isTitleCut),
                     CappedLines::toolTip(subtitle, text.isSubtitleCut)};
    // A null QString equals an empty one, so this drops both and the join leaves no stray line
    // break.
    tips.removeAll(QString());
    return tips.join(QLatin1Char('\n'));
}

// Expects `text` from layOut() for this content and rect's width. The highlight goes first so that
// everything else lies on top of it.
void CandidateRow::paint(QPainter& painter, const QRect& rect, const Content& content, const TextLayout& text,
                         ColorScheme scheme)
{
    const RowMetrics& metrics = metricsFor(content.isCompact);
    // The helpers change pen, brush and font freely; the matching restore at the end hands the
    // painter back as it came.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (content.isSelected) {
        painter.setPen(QPen(LauncherStyle::highlightOutline(scheme), 1));
        painter.setBrush(LauncherStyle::highlightFill(scheme));
        painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), selectionRadius,
                                selectionRadius);
    }
    const QRect inner = rect.adjusted(metrics.horizontalInset, metrics.verticalInset,
                                      -metrics.horizontalInset, -metrics.verticalInset);
    const QRect iconBlock(inner.x(), inner.y() + (inner.height() - metrics.iconSize) / 2, metrics.iconSize,
                          metrics.iconSize);
    paintIcon(painter, iconBlock, content, scheme);

    const QFont title = titleFont(content.isCompact);
    const QFont subtitle = subtitleFont(content.isCompact);
    const QFontMetrics titleMetrics(title);
    const QFontMetrics subtitleMetrics(subtitle);
    // The same sum as in layOut(), needed here to centre the text block when the icon is the
    // taller part.
    int textHeight = titleMetrics.lineSpacing() * int(text.titleLines.size());
    if (!text.subtitleLines.isEmpty()) {
        textHeight += lineGap + subtitleMetrics.lineSpacing() * int(text.subtitleLines.size());
    }
    // QRect::right() is the last pixel inside, hence the + 1. A normal row at x = 0 has its icon
    // from 12 to 45 and its text from 46 + 13 = 59.
    const int left = iconBlock.right() + 1 + metrics.spacing;
    // The texts stay in their column, clear of the badge, whatever a font makes of them.
    painter.save();
    painter.setClipRect(
        QRect(left, rect.y(), textColumnWidth(content.isCompact, rect.width()), rect.height()),
        Qt::IntersectClip);
    int y = inner.y() + (inner.height() - textHeight) / 2;
    painter.setPen(LauncherStyle::primaryText(scheme));
    painter.setFont(title);
    // Kept before the loop moves y on, because the tags belong to the first title line even when
    // there are two.
    const int firstBaseline = y + titleMetrics.ascent();
    for (const QString& line : text.titleLines) {
        painter.drawText(QPoint(left, y + titleMetrics.ascent()), line);
        y += titleMetrics.lineSpacing();
    }
    if (!text.tags.isEmpty()) {
        // On the title's first baseline.
        painter.setFont(tagsFont());
        painter.setPen(LauncherStyle::tagText(scheme));
        painter.drawText(QPoint(left + text.tagsLeft, firstBaseline), text.tags);
    }
    if (!text.subtitleLines.isEmpty()) {
        y += lineGap;
        QColor secondary = LauncherStyle::secondaryText(scheme);
        secondary.setAlphaF(secondary.alphaF() * 0.9f);
        painter.setPen(secondary);
        painter.setFont(subtitle);
        for (const QString& line : text.subtitleLines) {
            painter.drawText(QPoint(left, y + subtitleMetrics.ascent()), line);
            y += subtitleMetrics.lineSpacing();
        }
    }
    painter.restore();
    // Set from the right edge: in a normal row 600 wide at x = 0 the badge begins at 508, 38
    // pixels after the text column ends at 470.
    const QRect badge(inner.right() + 1 - badgeWidth, inner.y(), badgeWidth, inner.height());
    paintBadge(painter, badge, content, scheme);
    painter.restore();
}

// The kind alone is not enough: the action must also hold an OpenFile, since the extension is read
// from its URL.
std::optional<FileTypeBadgePolicy::Badge> CandidateRow::fileTypeBadge(const SearchCandidate& candidate)
{
    if (candidate.kind != CandidateKind::file) {
        return std::nullopt;
    }
    const auto* open = std::get_if<CandidateActions::OpenFile>(&candidate.action);
    if (!open) {
        return std::nullopt;
    }
    // suffix() gives what follows the last dot, so "notes.tar.gz" asks for "gz". It works on the
    // name only and does not need the file to exist.
    return FileTypeBadgePolicy::badge(QFileInfo(open->url.path()).suffix());
}

std::optional<CandidateTint> CandidateRow::tintRole(const SearchCandidate& candidate)
{
    // The test is for a badge, not for its tint: a badge without a tint returns none and does not
    // fall through to the candidate's own.
    if (const auto badge = fileTypeBadge(candidate)) {
        return badge->tint;
    }
    return candidate.badgeTint();
}

// A file-type label is used as it is in either language; only the candidate's own badge is
// localized.
QString CandidateRow::badgeText(const SearchCandidate& candidate, AppLanguage language)
{
    if (const auto badge = fileTypeBadge(candidate)) {
        return badge->label;
    }
    return language.localized(candidate.badge());
}

QString CandidateRow::tagsText(const QStringList& tags)
{
    QStringList shown;
    // mid() copes with shorter lists. Four tags a, b, c, d give "#a #b #c", and no tags give an
    // empty string, which makes layOut() leave the tags out.
    for (const QString& tag : tags.mid(0, 3)) {
        shown << QStringLiteral("#") + tag;
    }
    return shown.join(QLatin1Char(' '));
}
