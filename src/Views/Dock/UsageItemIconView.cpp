#include "Views/Dock/UsageItemIconView.h"

#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Launcher/LauncherStyle.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QPainter>
#include <QUrl>

UsageItemIconView::UsageItemIconView(std::shared_ptr<CandidateIconProvider> icons, int size, QWidget* parent)
    : QWidget(parent), m_icons(std::move(icons))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void UsageItemIconView::setIcon(const UsageItemIcon& icon)
{
    m_icon = icon;
    m_picture =
        iconFor(icon, m_icons.get(), LauncherStyle::secondaryText(ColorSchemes::fromPalette(palette())));
    update();
}

QIcon UsageItemIconView::iconFor(const UsageItemIcon& icon, CandidateIconProvider* icons,
                                 const QColor& symbolColor)
{
    switch (icon.kind) {
    case UsageItemIcon::Kind::file:
    case UsageItemIcon::Kind::image: {
        const QUrl location =
            icon.kind == UsageItemIcon::Kind::file ? QUrl::fromLocalFile(icon.value) : QUrl(icon.value);
        QIcon picture = icons ? icons->icon(location) : QIcon();
        if (picture.isNull() && location.isLocalFile()) {
            picture = QIcon(location.toLocalFile());
        }
        if (!picture.isNull() && !picture.availableSizes().isEmpty()) {
            return picture;
        }
        if (!picture.isNull() && !picture.pixmap(16, 16).isNull()) {
            return picture;
        }
        // An application without a picture, or a website icon that went missing.
        return SymbolIcons::icon(icon.kind == UsageItemIcon::Kind::file ? QStringLiteral("app.fill")
                                                                        : QStringLiteral("globe"),
                                 symbolColor);
    }
    case UsageItemIcon::Kind::symbol:
        break;
    }
    return SymbolIcons::icon(icon.value, symbolColor);
}

void UsageItemIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_picture.paint(&painter, rect());
}

void UsageItemIconView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && m_icon.kind == UsageItemIcon::Kind::symbol) {
        setIcon(m_icon);
    }
    QWidget::changeEvent(event);
}
