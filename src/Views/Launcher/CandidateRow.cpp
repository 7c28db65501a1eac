#include "Views/Launcher/CandidateRow.h"

#include "Views/Launcher/LauncherLayout.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/QuorlinVisualTheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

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
constexpr int badgeContentWidth = 64;
constexpr int selectionRadius = 12;

const RowMetrics& metricsFor(bool isCompact)
{
    return isCompact ? compactMetrics : normalMetrics;
}

std::optional<QColor> tintColor(const SearchCandidate& candidate, ColorScheme scheme)
{
    const auto role = CandidateRow::tintRole(candidate);
    if (!role) {
        return std::nullopt;
    }
    return QuorlinVisualTheme::kindTint(*role, scheme);
}

QPainterPath roundedPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The icon block: the picture or the kind's symbol on a plate, the website ring and the small
// kind mark at the lower right.
class CandidateIconView : public QWidget {
public:
    explicit CandidateIconView(const CandidateRow* row, QWidget* parent) : QWidget(parent), m_row(row)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const SearchCandidate& candidate = m_row->candidate();
        const RowMetrics& metrics = metricsFor(m_row->isCompact());
        const ColorScheme scheme = ColorSchemes::fromPalette(palette());
        const std::optional<QColor> tint = tintColor(candidate, scheme);
        const bool isWebsite = candidate.kind == CandidateKind::website;
        const QRectF square(0.5, 0.5, metrics.iconSize - 1, metrics.iconSize - 1);

        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QIcon& icon = m_row->iconImage();
        if (icon.isNull()) {
            painter.fillPath(roundedPath(square, metrics.plateRadius), QColor::fromRgbF(1, 1, 1, 0.08f));
            const QIcon symbol = SymbolIcons::tinted(CandidateKinds::symbolName(candidate.kind),
                                                     LauncherStyle::primaryText(scheme));
            const int side = 18;
            symbol.paint(&painter,
                         QRect((metrics.iconSize - side) / 2, (metrics.iconSize - side) / 2, side, side));
        } else {
            const int side = metrics.iconSize;
            const QPixmap pixmap = icon.pixmap(QSize(side, side) * devicePixelRatioF());
            QSizeF drawn = QSizeF(pixmap.size())
                               .scaled(QSizeF(side, side),
                                       isWebsite ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
            const QRectF target((side - drawn.width()) / 2, (side - drawn.height()) / 2, drawn.width(),
                                drawn.height());
            painter.save();
            painter.setClipPath(roundedPath(QRectF(0, 0, side, side), isWebsite ? 8 : 5));
            painter.drawPixmap(target, pixmap, pixmap.rect());
            painter.restore();
        }
        if (isWebsite && tint) {
            QColor ring = *tint;
            ring.setAlphaF(0.72f);
            painter.setPen(QPen(ring, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(roundedPath(square.adjusted(0.25, 0.25, -0.25, -0.25), metrics.plateRadius));
        }
        if ((isWebsite || candidate.kind == CandidateKind::folder) && tint) {
            // The mark hangs 3 pixels past the lower-right corner, as far as the widget lets it.
            const qreal diameter = 7 + 2 * 2.5;
            const QRectF circle(width() - diameter, height() - diameter, diameter, diameter);
            painter.setPen(Qt::NoPen);
            painter.setBrush(*tint);
            painter.drawEllipse(circle);
            const QColor markColor =
                scheme == ColorScheme::dark ? QColor::fromRgbF(0, 0, 0, 0.9f) : QColor(Qt::white);
            SymbolIcons::tinted(CandidateKinds::symbolName(candidate.kind), markColor)
                .paint(&painter, circle.adjusted(2.5, 2.5, -2.5, -2.5).toAlignedRect());
        }
    }

private:
    const CandidateRow* m_row;
};

// The capsule at the right: the kind's symbol and word (or the extension) in the tint.
class CandidateBadgeView : public QWidget {
public:
    explicit CandidateBadgeView(const CandidateRow* row, QWidget* parent) : QWidget(parent), m_row(row)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(badgeContentWidth + 16);
    }

    QSize sizeHint() const override
    {
        return {badgeContentWidth + 16,
                QFontMetrics(LauncherLayout::systemFont(10, QFont::DemiBold)).height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const SearchCandidate& candidate = m_row->candidate();
        const ColorScheme scheme = ColorSchemes::fromPalette(palette());
        const std::optional<QColor> tint = tintColor(candidate, scheme);
        const QColor foreground = tint.value_or(LauncherStyle::secondaryText(scheme));
        QColor fill = LauncherStyle::quaternaryFill(scheme);
        if (tint) {
            fill = *tint;
            fill.setAlphaF(0.16f);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule(0, (height() - sizeHint().height()) / 2.0, width(), sizeHint().height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

        // Symbol, 4 pixels, text; the text shrinks to 0.8 of its size before it is cut.
        const int symbolSide = 10;
        const QString text = m_row->badgeText();
        QFont font = LauncherLayout::systemFont(10, QFont::DemiBold);
        const int available = badgeContentWidth - symbolSide - 4;
        if (QFontMetrics(font).horizontalAdvance(text) > available) {
            font.setPixelSize(8);
        }
        const QFontMetrics metrics(font);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, available);
        const int contentWidth = symbolSide + 4 + metrics.horizontalAdvance(shown);
        const qreal left = 8 + (badgeContentWidth - contentWidth) / 2.0;
        const QRectF symbolRect(left, capsule.center().y() - symbolSide / 2.0, symbolSide, symbolSide);
        SymbolIcons::tinted(CandidateKinds::symbolName(candidate.kind), foreground)
            .paint(&painter, symbolRect.toAlignedRect());
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(QRectF(left + symbolSide + 4, capsule.top(), contentWidth, capsule.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

private:
    const CandidateRow* m_row;
};

// One line of text cut with an ellipsis where space runs out; the tags give way to the title.
class ElidingLabel : public QWidget {
public:
    explicit ElidingLabel(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void setText(const QString& text)
    {
        m_text = text;
        updateGeometry();
        update();
    }
    const QString& text() const { return m_text; }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(m_text), metrics.height()};
    }
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(m_color);
        painter.setFont(font());
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, contentsRect().width()));
    }

private:
    QString m_text;
    QColor m_color;
};

const QStringList& imageExtensions()
{
    static const QStringList extensions{
        QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("heic"),
        QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("webp")};
    return extensions;
}

std::function<QString(const QString&)>& applicationIconNames()
{
    static std::function<QString(const QString&)> lookup;
    return lookup;
}

QIcon desktopIcon(const QString& path)
{
    if (path.endsWith(QLatin1String(".desktop"))) {
        const QString name = applicationIconNames() ? applicationIconNames()(path) : QString();
        if (!name.isEmpty() && QFileInfo(name).isAbsolute() && QFileInfo::exists(name)) {
            return QIcon(name);
        }
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
        return QIcon();
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            return QIcon::fromTheme(name);
        }
    }
    return QIcon();
}

} // namespace

CandidateRow::CandidateRow(QWidget* parent)
    : QWidget(parent), m_icon(new CandidateIconView(this, this)), m_title(new QLabel(this)),
      m_tags(new ElidingLabel(this)), m_subtitle(new QLabel(this)),
      m_badge(new CandidateBadgeView(this, this))
{
    setAttribute(Qt::WA_Hover);
    setContextMenuPolicy(Qt::CustomContextMenu);
    for (QLabel* label : {m_title, m_subtitle}) {
        // Names and subtitles are user data: never rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    m_tags->setFont(LauncherLayout::systemFont(10, QFont::DemiBold));

    auto* firstLine = new QHBoxLayout;
    firstLine->setContentsMargins(0, 0, 0, 0);
    firstLine->setSpacing(6);
    firstLine->addWidget(m_title, 0, Qt::AlignTop);
    firstLine->addWidget(m_tags, 1, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addLayout(firstLine);
    column->addWidget(m_subtitle);

    auto* row = new QHBoxLayout(this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    row->addSpacing(12);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    applyMetrics();
    applyColors();
}

void CandidateRow::setContent(const SearchCandidate& candidate, bool isSelected, bool isCompact,
                              AppLanguage language)
{
    m_candidate = candidate;
    m_iconImage = candidate.iconURL ? image(*candidate.iconURL) : QIcon();
    m_isSelected = isSelected;
    m_language = language;
    if (isCompact != m_isCompact) {
        m_isCompact = isCompact;
        applyMetrics();
    }
    m_title->setText(candidate.title);
    static_cast<ElidingLabel*>(m_tags)->setText(tagsText(candidate.tags));
    m_tags->setVisible(!candidate.tags.isEmpty());
    m_subtitle->setText(candidate.subtitle);
    m_subtitle->setVisible(!candidate.subtitle.isEmpty());
    setAccessibleName(candidate.title);
    m_icon->update();
    m_badge->update();
    update();
}

void CandidateRow::setSelected(bool isSelected)
{
    if (isSelected != m_isSelected) {
        m_isSelected = isSelected;
        update();
    }
}

QString CandidateRow::titleText() const
{
    return m_title->text();
}

QString CandidateRow::tagsText() const
{
    return m_tags->isVisibleTo(this) ? static_cast<const ElidingLabel*>(m_tags)->text() : QString();
}

QString CandidateRow::subtitleText() const
{
    return m_subtitle->text();
}

bool CandidateRow::showsSubtitle() const
{
    return m_subtitle->isVisibleTo(this);
}

QString CandidateRow::badgeText() const
{
    return badgeText(m_candidate, m_language);
}

void CandidateRow::applyMetrics()
{
    const RowMetrics& metrics = metricsFor(m_isCompact);
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->setSpacing(metrics.spacing);
    row->setContentsMargins(metrics.horizontalInset, metrics.verticalInset, metrics.horizontalInset,
                            metrics.verticalInset);
    m_icon->setFixedSize(metrics.iconSize, metrics.iconSize);
    const QFont titleFont = LauncherLayout::systemFont(metrics.titleSize, QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setMaximumHeight(QFontMetrics(titleFont).lineSpacing() * 2 + 2);
    const QFont subtitleFont = LauncherLayout::systemFont(metrics.subtitleSize);
    m_subtitle->setFont(subtitleFont);
    m_subtitle->setMaximumHeight(QFontMetrics(subtitleFont).lineSpacing() * 2 + 2);
    // The tags sit on the title's first baseline.
    const int baselineOffset = QFontMetrics(titleFont).ascent() - QFontMetrics(m_tags->font()).ascent();
    m_tags->setContentsMargins(0, std::max(0, baselineOffset), 0, 0);
    m_tags->setFixedHeight(QFontMetrics(m_tags->font()).height() + std::max(0, baselineOffset));
}

void CandidateRow::applyColors()
{
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    QPalette title = m_title->palette();
    title.setColor(QPalette::WindowText, LauncherStyle::primaryText(scheme));
    m_title->setPalette(title);
    QPalette subtitle = m_subtitle->palette();
    QColor secondary = LauncherStyle::secondaryText(scheme);
    secondary.setAlphaF(secondary.alphaF() * 0.9f);
    subtitle.setColor(QPalette::WindowText, secondary);
    m_subtitle->setPalette(subtitle);
    static_cast<ElidingLabel*>(m_tags)->setColor(LauncherStyle::tagText(scheme));
}

void CandidateRow::paintEvent(QPaintEvent*)
{
    if (!m_isSelected) {
        return;
    }
    const ColorScheme scheme = ColorSchemes::fromPalette(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(LauncherStyle::highlightOutline(scheme), 1));
    painter.setBrush(LauncherStyle::highlightFill(scheme));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), selectionRadius, selectionRadius);
}

void CandidateRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CandidateRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
        update();
    }
    QWidget::changeEvent(event);
}

std::optional<FileTypeBadgePolicy::Badge> CandidateRow::fileTypeBadge(const SearchCandidate& candidate)
{
    if (candidate.kind != CandidateKind::file) {
        return std::nullopt;
    }
    const auto* open = std::get_if<CandidateActions::OpenFile>(&candidate.action);
    if (!open) {
        return std::nullopt;
    }
    return FileTypeBadgePolicy::badge(QFileInfo(open->url.path()).suffix());
}

std::optional<CandidateTint> CandidateRow::tintRole(const SearchCandidate& candidate)
{
    if (const auto badge = fileTypeBadge(candidate)) {
        return badge->tint;
    }
    return candidate.badgeTint();
}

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
    for (const QString& tag : tags.mid(0, 3)) {
        shown << QStringLiteral("#") + tag;
    }
    return shown.join(QLatin1Char(' '));
}

QIcon CandidateRow::image(const QUrl& url)
{
    // Rows are filled on every keystroke: a picture is read again only when its file changed.
    static QHash<QString, std::pair<QDateTime, QIcon>> cache;
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    const QDateTime modified = QFileInfo(path).lastModified();
    const auto found = cache.constFind(path);
    if (found != cache.constEnd() && found->first == modified) {
        return found->second;
    }
    if (cache.size() > 1024) {
        cache.clear();
    }
    const QIcon icon = readImage(path);
    cache.insert(path, {modified, icon});
    return icon;
}

void CandidateRow::setApplicationIconNames(std::function<QString(const QString&)> lookup)
{
    applicationIconNames() = std::move(lookup);
}

QIcon CandidateRow::readImage(const QString& path)
{
    if (imageExtensions().contains(QFileInfo(path).suffix().toLower())) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            return QIcon(QPixmap::fromImage(picture));
        }
    }
    return desktopIcon(path);
}
