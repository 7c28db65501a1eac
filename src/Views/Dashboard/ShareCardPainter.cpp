/*
 * Lays out and paints the shareable usage card, and encodes it as a PNG. One walk goes down the
 * card from header to footer, each section starting from where the one above ended and reporting
 * its own extent. Without a painter the walk only measures; with one it draws at the same
 * positions. Painting therefore walks twice: the background needs the card's final height, and it
 * must be down before the text is drawn over it. The PNG path measures first too, to size its
 * image, and then paints at double scale.
 */
#include "Views/Dashboard/ShareCardPainter.h"

#include "Views/Dashboard/DashboardText.h"
#include "Views/Dock/UsageItemIconCache.h"
#include "Views/Dock/UsageItemIconView.h"
#include "Views/Shared/CappedLines.h"
#include "Views/Shared/QuorlinProductIcon.h"
#include "Views/Shared/SymbolIcons.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr double kRadius = 28;
constexpr double kTileIcon = 62;
constexpr double kTileTitleWidth = 96;
constexpr double kRowIcon = 28;
constexpr double kColumnGap = 28;

// Sizes are in pixels, so the resolution set on the exported image does not change them as it
// would point sizes. Without hinting, glyph widths scale evenly, so text measured at single size
// still fits when painted at double.
QFont cardFont(double size, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// White at the given opacity; on the dark card a lower value reads as a dimmer grey.
QColor ink(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

// As tall as a line is drawn, Japanese included (see CappedLines::drawnHeight).
double lineHeight(const QFont& font)
{
    return CappedLines::drawnHeight(font);
}

QString count(qint64 value)
{
    return ShareCardPainter::countText(value);
}

// Lays the card out and, with a painter, draws it: one walk, so that the figures a test reads are
// the ones drawn.
class CardWalk {
public:
    // The content is held by reference and must outlive the walk. A null painter makes it a
    // measuring pass, which needs no icon cache either.
    CardWalk(const ShareCardContent& content, AppLanguage language, QPainter* painter,
             UsageItemIconCache* icons)
        : m_content(content), m_language(language), m_painter(painter), m_icons(icons)
    {}

    // Use an object for one run only: the sections append their rectangles to lists in m_layout,
    // so a second run would record them twice. An optional section adds its gap only when it is
    // there, so an absent one leaves no hole.
    ShareCardPainter::Layout run()
    {
        using namespace ShareCardPainter;
        const double left = kMargin + kPadding;
        double y = kMargin + kPadding;
        m_layout.header = header(left, y);
        y = m_layout.header.bottom() + 30;
        m_layout.headline = headline(left, y);
        y = m_layout.headline.bottom();
        const bool hasApplications = !m_content.applications.isEmpty();
        if (hasApplications) {
            y += 32;
            m_layout.applicationsTitle =
                sectionTitle(DashboardText::cardApplications, left, y, kContentWidth);
            y = applicationTiles(left, m_layout.applicationsTitle.bottom() + 14);
        }
        if (!m_content.websites.isEmpty() || !m_content.commands.isEmpty()) {
            // The rule stands 26 below the application tiles, or 30 below the headline when there
            // are none.
            y += hasApplications ? 26 : 30;
            m_layout.rule = QRectF(left, y, kContentWidth, 1);
            if (m_painter) {
                m_painter->fillRect(m_layout.rule, ink(0.09));
            }
            y = lists(left, m_layout.rule.bottom() + 22);
        }
        m_layout.footer = footer(left, y + 30);
        // The card's height is known only here, once the last section has been placed.
        const double cardBottom = m_layout.footer.bottom() + kPadding;
        m_layout.card = QRectF(kMargin, kMargin, kCardWidth, cardBottom - kMargin);
        // The height is rounded up to a whole pixel so that the lower margin is not cut: 700.2
        // becomes 701.
        m_layout.size = QSizeF(kWidth, std::ceil(cardBottom + kMargin));
        return m_layout;
    }

    // The light margin and the dark card behind the sections.
    static void paintBackground(QPainter& painter, const ShareCardPainter::Layout& layout)
    {
        QLinearGradient margin(0, 0, 0, layout.size.height());
        margin.setColorAt(0, QColor::fromRgbF(0.965f, 0.965f, 0.965f));
        margin.setColorAt(1, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
        painter.fillRect(QRectF(QPointF(0, 0), layout.size), margin);

        QPainterPath shape;
        shape.addRoundedRect(layout.card, kRadius, kRadius);
        // A soft shadow 12 below, fading out over about 24: rings of faint black.
        painter.save();
        painter.setPen(Qt::NoPen);
        constexpr int kRings = 12;
        // The rings overlap, so their faint fills add up. Each has an opacity of 0.22 / 12, about
        // 0.018; where all twelve lie on top of each other they reach about 0.2, and at the outer
        // edge only the largest is left.
        for (int ring = kRings; ring >= 1; --ring) {
            // For the outermost ring the spread is 24, so it reaches 12 past each side and, with
            // the shift of 12, 24 below the card. Its corner radius grows by the same 12, to 40,
            // which keeps the corners parallel to the card's.
            const double spread = ring * 2.0;
            QPainterPath blur;
            blur.addRoundedRect(
                layout.card.translated(0, 12).adjusted(-spread / 2, -spread / 2 + 4, spread / 2, spread / 2),
                kRadius + spread / 2, kRadius + spread / 2);
            painter.fillPath(blur, QColor::fromRgbF(0, 0, 0, 0.22f / kRings));
        }
        painter.restore();

        QLinearGradient base(layout.card.topLeft(), layout.card.bottomRight());
        base.setColorAt(0, QColor::fromRgbF(0.075f, 0.075f, 0.075f));
        base.setColorAt(1, QColor::fromRgbF(0.13f, 0.13f, 0.13f));
        painter.fillPath(shape, base);
        // The light comes from the top right corner and is gone at a distance of 360.
        QRadialGradient glow(layout.card.topRight(), 360, layout.card.topRight(), 10);
        glow.setColorAt(0, ink(0.13));
        glow.setColorAt(1, ink(0));
        painter.fillPath(shape, glow);
        painter.save();
        // The clip keeps the border's soft edge from spilling outside the card; the restore below
        // lifts it again.
        painter.setClipPath(shape);
        QPainterPath border;
        // Moved in by half the pen's width, with the radius reduced to match, so the line follows
        // the card's edge.
        border.addRoundedRect(layout.card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
        painter.setPen(QPen(ink(0.08), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
        painter.restore();
    }

private:
    QString text(DashboardText key, const QStringList& arguments = {}) const
    {
        return dashboardText(key, m_language, arguments);
    }

    void drawText(const QRectF& rect, const QString& value, const QFont& font, const QColor& color,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
    {
        // Callers work out their rectangles before calling and take nothing back, so skipping this
        // cannot alter the layout.
        if (!m_painter) {
            return;
        }
        m_painter->setFont(font);
        m_painter->setPen(color);
        // The text is cut here to the rectangle's width, rounded to the nearest pixel.
        const QString shown = CappedLines::line(value, font, int(rect.width() + 0.5));
        // Clipping is turned off because the text has already been cut to width, and a glyph
        // slightly taller than its rectangle should still show whole.
        m_painter->drawText(rect, int(alignment) | Qt::TextSingleLine | Qt::TextDontClip, shown);
    }

    void drawIcon(const QRectF& square, const UsageItemIcon& icon, double glyphOpacity)
    {
        if (m_painter && m_icons) {
            // Always asks for the dark scheme, since the card is dark whatever appearance the
            // application has.
            UsageItemIconView::paint(*m_painter, square, icon,
                                     {ColorScheme::dark, ink(glyphOpacity), ink(0.1)}, *m_icons);
        }
    }

    QRectF header(double left, double top)
    {
        const QFont titleFont = cardFont(19, QFont::Bold);
        const QFont periodFont = cardFont(12, QFont::Medium);
        const double textHeight = lineHeight(titleFont) + 3 + lineHeight(periodFont);
        // The icon is 38 high; whichever of icon and text block is shorter is centred against the
        // other.
        const double height = std::max(38.0, textHeight);
        const QRectF icon(left, top + (height - 38) / 2, 38, 38);
        if (m_painter) {
            m_painter->save();
            QPainterPath rounded;
            rounded.addRoundedRect(icon, 8.55, 8.55);
            m_painter->setClipPath(rounded);
            m_painter->drawImage(icon, QuorlinProductIcon::image());
            // The clip goes off before the outline is drawn, so the rounded clip does not eat into
            // the line's edge.
            m_painter->setClipping(false);
            m_painter->setPen(QPen(ink(0.14), 1));
            m_painter->setBrush(Qt::NoBrush);
            m_painter->drawRoundedRect(icon.adjusted(0.5, 0.5, -0.5, -0.5), 8.05, 8.05);
            m_painter->restore();
        }
        const double textLeft = icon.right() + 12;
        const double textWidth = left + ShareCardPainter::kContentWidth - textLeft;
        const double textTop = top + (height - textHeight) / 2;
        drawText(QRectF(textLeft, textTop, textWidth, lineHeight(titleFont)), text(DashboardText::cardTitle),
                 titleFont, ink(1));
        QString period = m_content.periodTitle;
        // The date range is optional and is read only inside this check; without it the period
        // stands alone, with no dangling dot.
        if (m_content.dateRangeText) {
            period += QStringLiteral("  \u00B7  ") + *m_content.dateRangeText;
        }
        drawText(QRectF(textLeft, textTop + lineHeight(titleFont) + 3, textWidth, lineHeight(periodFont)),
                 period, periodFont, ink(0.55));
        return QRectF(left, top, ShareCardPainter::kContentWidth, height);
    }

    QRectF headline(double left, double top)
    {
        const double width = ShareCardPainter::kContentWidth;
        // Returning here leaves out the breakdown as well as the total, since both would reveal
        // counts.
        if (m_content.hidesCounts) {
            const QFont font = cardFont(34, QFont::Bold);
            const QRectF rect(left, top, width, lineHeight(font));
            drawText(rect, text(DashboardText::cardMostUsed), font, ink(1));
            return rect;
        }
        const QFont totalFont = cardFont(60, QFont::Bold);
        const QFont labelFont = cardFont(16, QFont::DemiBold);
        const QFontMetricsF totalMetrics(totalFont);
        const QString total = count(m_content.total);
        const double totalWidth = std::ceil(totalMetrics.horizontalAdvance(total));
        // Digits only: the Latin font's height holds them, and keeps the baseline the label sits on.
        const double totalHeight = std::ceil(totalMetrics.height());
        // One extra pixel over the rounded-up width keeps the total from being cut with "…": an
        // advance of 118.3 becomes 119 and the rectangle 120.
        drawText(QRectF(left, top, totalWidth + 1, totalHeight), total, totalFont, ink(1));
        // The label sits on the total's baseline.
        const double baseline = top + totalMetrics.ascent();
        const QFontMetricsF labelMetrics(labelFont);
        // With the total's baseline at 158 and a label ascent of 15, the label's top is at 143, so
        // both texts stand on one line despite their sizes.
        const QRectF label(left + totalWidth + 10, baseline - labelMetrics.ascent(), width - totalWidth - 10,
                           labelMetrics.height());
        drawText(label, text(DashboardText::cardCalls), labelFont, ink(0.6));
        double bottom = top + totalHeight;
        // An empty breakdown adds no line and no gap. Otherwise the parts share one line, which
        // drawText() shortens if it is too long.
        if (!m_content.breakdown.isEmpty()) {
            QStringList pieces;
            for (const ShareCardBreakdown& line : m_content.breakdown) {
                pieces << line.title + QLatin1Char(' ') + count(line.count);
            }
            const QFont font = cardFont(12, QFont::Medium);
            drawText(QRectF(left, bottom + 6, width, lineHeight(font)),
                     pieces.join(QStringLiteral("   \u00B7   ")), font, ink(0.42));
            bottom += 6 + lineHeight(font);
        }
        return QRectF(left, top, width, bottom - top);
    }

    QRectF sectionTitle(DashboardText key, double left, double top, double width)
    {
        QFont font = cardFont(12, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        const QRectF rect(left, top, width, lineHeight(font));
        drawText(rect, text(key), font, ink(0.5));
        return rect;
    }

    // Five equal columns whatever the number of applications, filled from the left.
    double applicationTiles(double left, double top)
    {
        const double column = ShareCardPainter::kContentWidth / 5;
        const QFont titleFont = cardFont(12, QFont::DemiBold);
        const QFont countFont = cardFont(11, QFont::Medium);
        const QFont badgeFont = cardFont(11, QFont::Bold);
        double bottom = top;
        // Entries after the fifth are ignored, and fewer than five leave the right-hand columns
        // empty.
        for (qsizetype i = 0; i < m_content.applications.size() && i < 5; ++i) {
            const ShareCardEntry& entry = m_content.applications[i];
            const double x = left + double(i) * column;
            const QRectF icon(x + (column - kTileIcon) / 2, top, kTileIcon, kTileIcon);
            drawIcon(icon, entry.icon, 0.9);
            // The badge hangs 5 over the icon's top left corner, so it reaches above the tile's
            // recorded rectangle, which starts at the icon's top.
            const QRectF badge(icon.left() - 5, icon.top() - 5, 20, 20);
            if (m_painter) {
                m_painter->setPen(Qt::NoPen);
                m_painter->setBrush(ink(1));
                m_painter->drawEllipse(badge);
            }
            drawText(badge, QString::number(i + 1), badgeFont, QColor::fromRgbF(0, 0, 0, 0.85f),
                     Qt::AlignCenter);
            const double titleWidth = std::min(kTileTitleWidth, column);
            double y = icon.bottom() + 7;
            drawText(QRectF(x + (column - titleWidth) / 2, y, titleWidth, lineHeight(titleFont)), entry.title,
                     titleFont, ink(0.92), Qt::AlignCenter);
            y += lineHeight(titleFont);
            // Hidden counts take up no space: the tile ends at its title and everything below
            // moves up.
            if (!m_content.hidesCounts) {
                const QRectF countRect(x, y + 7, column, lineHeight(countFont));
                drawText(countRect, text(DashboardText::cardCount, {count(entry.count)}), countFont,
                         ink(0.48), Qt::AlignCenter);
                // Recorded in the measuring pass too, so the layout tells where counts stand
                // without drawing.
                m_layout.countRects << countRect;
                y = countRect.bottom();
            }
            m_layout.tiles << QRectF(x, top, column, y - top);
            bottom = std::max(bottom, y);
        }
        return bottom;
    }

    double lists(double left, double top)
    {
        const bool both = !m_content.websites.isEmpty() && !m_content.commands.isEmpty();
        // Two lists share the width less the gap: a content width of 428 would give two columns of
        // 200. A single list gets all of it.
        const double width =
            both ? (ShareCardPainter::kContentWidth - kColumnGap) / 2 : ShareCardPainter::kContentWidth;
        double x = left;
        double bottom = top;
        const std::pair<DashboardText, const QList<ShareCardEntry>*> sections[] = {
            {DashboardText::cardWebsites, &m_content.websites},
            {DashboardText::cardCommands, &m_content.commands}};
        for (const auto& [title, entries] : sections) {
            if (entries->isEmpty()) {
                continue;
            }
            const QRectF column = listSection(title, *entries, x, top, width);
            m_layout.listColumns << column;
            bottom = std::max(bottom, column.bottom());
            // Advances only past a list that was placed, so commands without websites start at the
            // left edge.
            x += width + kColumnGap;
        }
        return bottom;
    }

    // The title sits on top and the rows follow; the list is not capped here, so its length sets
    // the height returned.
    QRectF listSection(DashboardText title, const QList<ShareCardEntry>& entries, double left, double top,
                       double width)
    {
        double y = sectionTitle(title, left, top, width).bottom();
        const QFont rankFont = cardFont(13, QFont::Bold);
        const QFont titleFont = cardFont(13, QFont::DemiBold);
        const QFont countFont = cardFont(12, QFont::Medium);
        const double rowHeight = std::max({kRowIcon, lineHeight(titleFont), lineHeight(countFont)});
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const ShareCardEntry& entry = entries[i];
            // The gap comes before each row, so none trails after the last: three rows 28 high add
            // 3 × (12 + 28) = 120 below the title.
            y += 12;
            drawText(QRectF(left, y, 14, rowHeight), QString::number(i + 1), rankFont, ink(0.34));
            drawIcon(QRectF(left + 24, y + (rowHeight - kRowIcon) / 2, kRowIcon, kRowIcon), entry.icon, 0.88);
            // Rank, icon and title start at fixed offsets of 0, 24 and 24 + 28 + 10 = 62, so they
            // line up from row to row.
            const double titleLeft = left + 24 + kRowIcon + 10;
            double titleRight = left + width - 10 - 6; // the spacer keeps at least 6 after the title
            if (!m_content.hidesCounts) {
                const QString shown = text(DashboardText::cardCount, {count(entry.count)});
                const double countWidth = std::ceil(QFontMetricsF(countFont).horizontalAdvance(shown)) + 1;
                const QRectF countRect(left + width - countWidth, y, countWidth, rowHeight);
                drawText(countRect, shown, countFont, ink(0.48), Qt::AlignRight | Qt::AlignVCenter);
                m_layout.countRects << countRect;
                // The title gives way to the count, not the other way round. In a column 300 wide
                // with a count 31 wide, it runs from 62 to 300 - 31 - 26 = 243; with counts hidden
                // it may run to 284.
                titleRight = countRect.left() - 10 - 6 - 10;
            }
            drawText(QRectF(titleLeft, y, titleRight - titleLeft, rowHeight), entry.title, titleFont,
                     ink(0.92));
            y += rowHeight;
        }
        return QRectF(left, top, width, y - top);
    }

    QRectF footer(double left, double top)
    {
        const QFont font = cardFont(11, QFont::Medium);
        const QFont nameFont = cardFont(12, QFont::Bold);
        const double height = std::max(lineHeight(font), lineHeight(nameFont));
        const double width = ShareCardPainter::kContentWidth;
        if (m_painter) {
            const QRectF lock(left, top + (height - 10) / 2, 10, 10);
            // QIcon paints into whole pixels, so the square is widened to the smallest whole-pixel
            // rectangle that holds it.
            SymbolIcons::tinted(QStringLiteral("lock.fill"), ink(0.36))
                .paint(m_painter, lock.toAlignedRect());
        }
        // Leaves 16 at the left for the lock and 80 at the right for the name, so a long text is
        // cut before it runs into either.
        drawText(QRectF(left + 16, top, width - 16 - 80, height), text(DashboardText::cardFooter), font,
                 ink(0.36));
        drawText(QRectF(left + width - 80, top, 80, height), QStringLiteral("Quorlin"), nameFont, ink(0.55),
                 Qt::AlignRight | Qt::AlignVCenter);
        return QRectF(left, top, width, height);
    }

    const ShareCardContent& m_content;
    AppLanguage m_language;
    QPainter* m_painter;
    UsageItemIconCache* m_icons;
    ShareCardPainter::Layout m_layout;
};

} // namespace

namespace ShareCardPainter {

QString countText(qint64 value)
{
    // The system's number style, not the interface language's; the C locale would leave out the
    // grouping, which a card showing 12345 calls needs.
    QLocale locale = QLocale::system();
    // Clears this one flag and keeps the system's other number options. Where the system groups
    // with commas, 12345 becomes "12,345".
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

Layout layout(const ShareCardContent& content, AppLanguage language)
{
    return CardWalk(content, language, nullptr, nullptr).run();
}

QSize size(const ShareCardContent& content, AppLanguage language)
{
    return layout(content, language).size.toSize();
}

void paint(QPainter& painter, const ShareCardContent& content, AppLanguage language,
           UsageItemIconCache& icons)
{
    // The walk leaves its own font, pen and brush on the painter; the matching restore hands the
    // caller's state back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    CardWalk::paintBackground(painter, layout(content, language));
    CardWalk(content, language, &painter, &icons).run();
    painter.restore();
}

// Returns an empty array when the image cannot be allocated or encoded, so callers should check
// for that before using the result.
QByteArray pngData(const ShareCardContent& content, AppLanguage language, UsageItemIconCache& icons)
{
    const QSize cardSize = size(content, language);
    QImage image(cardSize * 2, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    // 144 dots per inch is 5669 per metre after rounding. At that resolution two pixels make one
    // point, so a reader that honours it shows the doubled image at the card's laid-out size.
    const int dotsPerMeter = qRound(144.0 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        // The painter lives in a scope of its own so that it has finished with the image before
        // the image is saved.
        QPainter painter(&image);
        // The layout stays in single-size coordinates; only the painter doubles them.
        painter.scale(2, 2);
        paint(painter, content, language, icons);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

} // namespace ShareCardPainter
