#include "Views/Dashboard/ShareCardPainter.h"

#include "Views/Dashboard/DashboardText.h"
#include "Views/Dock/UsageItemIconView.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargin = 32;
constexpr int kRowHeight = 30;
constexpr int kSectionGap = 18;
constexpr int kHeaderHeight = 150;

QFont cardFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QString sectionTitle(int section, AppLanguage language)
{
    const DashboardText titles[] = {DashboardText::cardApplications, DashboardText::cardWebsites,
                                    DashboardText::cardCommands};
    return dashboardText(titles[section], language);
}

int sectionHeight(const QList<ShareCardEntry>& entries)
{
    return entries.isEmpty() ? 0 : 24 + int(entries.size()) * kRowHeight + kSectionGap;
}

} // namespace

namespace ShareCardPainter {

QSize size(const ShareCardContent& content)
{
    int height = kHeaderHeight;
    height += sectionHeight(content.applications) + sectionHeight(content.websites) +
              sectionHeight(content.commands);
    height += content.breakdown.isEmpty() ? 0 : 28;
    height += 40 + kMargin; // the footer
    return {kWidth, height};
}

void paint(QPainter& painter, const ShareCardContent& content, AppLanguage language,
           CandidateIconProvider* icons)
{
    const QSize cardSize = size(content);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient background(0, 0, cardSize.width(), cardSize.height());
    background.setColorAt(0, QColor(38, 52, 120));
    background.setColorAt(1, QColor(92, 38, 120));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(cardSize)), 28, 28);
    painter.fillPath(shape, background);

    const QColor ink = Qt::white;
    QColor softInk = ink;
    softInk.setAlphaF(0.72f);
    const QLocale locale(language == AppLanguage::english ? QLocale::English : QLocale::Japanese);
    const int inner = cardSize.width() - 2 * kMargin;

    painter.setPen(softInk);
    painter.setFont(cardFont(16, QFont::DemiBold));
    painter.drawText(QRect(kMargin, kMargin, inner, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     content.periodTitle);
    if (content.dateRangeText) {
        painter.setFont(cardFont(14));
        painter.drawText(QRect(kMargin, kMargin, inner, 22), Qt::AlignRight | Qt::AlignVCenter,
                         *content.dateRangeText);
    }
    painter.setPen(ink);
    painter.setFont(cardFont(52, QFont::Bold));
    const QString total = content.hidesCounts ? QStringLiteral("—") : locale.toString(content.total);
    painter.drawText(QRect(kMargin, kMargin + 30, inner, 64), Qt::AlignLeft | Qt::AlignVCenter, total);
    painter.setPen(softInk);
    painter.setFont(cardFont(14));
    painter.drawText(QRect(kMargin, kMargin + 92, inner, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     dashboardText(DashboardText::cardCalls, language));

    int y = kHeaderHeight;
    const QList<ShareCardEntry>* sections[] = {&content.applications, &content.websites, &content.commands};
    for (int section = 0; section < 3; ++section) {
        const QList<ShareCardEntry>& entries = *sections[section];
        if (entries.isEmpty()) {
            continue;
        }
        painter.setPen(softInk);
        painter.setFont(cardFont(13, QFont::DemiBold));
        painter.drawText(QRect(kMargin, y, inner, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         sectionTitle(section, language));
        y += 24;
        for (int i = 0; i < entries.size(); ++i) {
            const ShareCardEntry& entry = entries[i];
            painter.setPen(softInk);
            painter.setFont(cardFont(14));
            painter.drawText(QRect(kMargin, y, 20, kRowHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(i + 1));
            const QIcon icon = UsageItemIconView::iconFor(entry.icon, icons, ink);
            icon.paint(&painter, QRect(kMargin + 30, y + 3, 24, 24));
            painter.setPen(ink);
            painter.setFont(cardFont(16));
            const int countWidth = content.hidesCounts ? 0 : 90;
            const QRect titleRect(kMargin + 64, y, inner - 64 - countWidth, kRowHeight);
            painter.drawText(
                titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                painter.fontMetrics().elidedText(entry.title, Qt::ElideRight, titleRect.width()));
            if (!content.hidesCounts) {
                painter.setPen(softInk);
                painter.drawText(QRect(kMargin + inner - countWidth, y, countWidth, kRowHeight),
                                 Qt::AlignRight | Qt::AlignVCenter, locale.toString(entry.count));
            }
            y += kRowHeight;
        }
        y += kSectionGap;
    }
    if (!content.breakdown.isEmpty()) {
        QStringList pieces;
        for (const ShareCardBreakdown& line : content.breakdown) {
            pieces << (content.hidesCounts ? line.title
                                           : line.title + QLatin1Char(' ') + locale.toString(line.count));
        }
        painter.setPen(softInk);
        painter.setFont(cardFont(13));
        painter.drawText(QRect(kMargin, y, inner, 22), Qt::AlignLeft | Qt::AlignVCenter,
                         pieces.join(QStringLiteral(" · ")));
        y += 28;
    }
    painter.setPen(softInk);
    painter.setFont(cardFont(13, QFont::DemiBold));
    painter.drawText(QRect(kMargin, y + 10, inner, 24), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Quorlin"));
    painter.restore();
}

QByteArray pngData(const ShareCardContent& content, AppLanguage language, CandidateIconProvider* icons)
{
    const QSize cardSize = size(content);
    QImage image(cardSize * 2, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.fill(Qt::transparent);
    // 144 dots per inch: image viewers then show the card at its own size on a normal screen.
    const int dotsPerMeter = qRound(144.0 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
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
