/*
 * Finds and draws the picture that shows where a command leads. The static resolve does the
 * lookups (installed application, library picture file, fallback symbol) and returns a plain
 * Picture; the static paint only draws such a Picture, so the list's delegate can use it without a
 * widget for each row. The widget wraps the same pair: the constructor and the library's
 * profilesChanged signal refill m_picture, and paintEvent draws it with the palette of the moment.
 */
#include "Views/Builder/WorkflowDestinationIcon.h"

#include "Models/TextTable.h"
#include "Services/WorkflowShortcutLibraryStore.h"
#include "Views/Launcher/CandidateIconProvider.h"
#include "Views/Shared/ColorScheme.h"
#include "Views/Shared/SymbolIcons.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace {

enum class IconText { composite, none };

// clang-format off
constexpr TextEntry<IconText> kDestinationIconTexts[] = {
    {IconText::composite, "複数のアプリ・サービスを使うコマンド", "Uses several apps or services"},
    {IconText::none, "アプリに依存しないコマンド", "Works without a particular app"},
};
// clang-format on

QColor rgba(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

QPainterPath roundedSquare(qreal side, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    return path;
}

} // namespace

WorkflowDestinationIcon::WorkflowDestinationIcon(const WorkflowDestinationSummary& destination,
                                                 WorkflowShortcutLibraryStore* library,
                                                 ApplicationIcon applicationIcon, AppLanguage language,
                                                 QWidget* parent)
    : QWidget(parent), m_destination(destination), m_library(library),
      m_applicationIcon(std::move(applicationIcon)), m_language(language)
{
    setFixedSize(side, side);
    // Without a library there are no profiles to follow, and resolve then skips the custom
    // picture.
    if (library) {
        connect(library, &WorkflowShortcutLibraryStore::profilesChanged, this, [this] {
            resolve();
            update();
        });
    }
    resolve();
}

std::optional<QString>
WorkflowDestinationIcon::customIconPath(const WorkflowDestinationDescriptor& descriptor,
                                        const WorkflowShortcutLibraryStore* library)
{
    if (!descriptor.profileID || !library) {
        return std::nullopt;
    }
    // A profile that is no longer in the library is simply not found, which leads on to the symbol
    // just as a missing custom picture does.
    for (const CustomShortcutProfile& profile : library->profiles()) {
        if (profile.id == *descriptor.profileID) {
            return profile.customIconPath;
        }
    }
    return std::nullopt;
}

void WorkflowDestinationIcon::resolve()
{
    m_picture = resolve(m_destination, m_library, m_applicationIcon, m_language);
    setToolTip(m_picture.toolTip);
}

WorkflowDestinationIcon::Picture
WorkflowDestinationIcon::resolve(const WorkflowDestinationSummary& destination,
                                 const WorkflowShortcutLibraryStore* library,
                                 const ApplicationIcon& applicationIcon, AppLanguage language)
{
    Picture picture;
    picture.kind = destination.kind;
    switch (destination.kind) {
    case WorkflowDestinationSummary::single: {
        // A summary of kind single must come with its descriptor, which is read here directly.
        const WorkflowDestinationDescriptor& descriptor = *destination.descriptor;
        picture.toolTip = descriptor.name;
        // Name and symbol are filled in before the picture lookups: either lookup may fail, and
        // drawn then keeps its default, symbol.
        picture.symbol = descriptor.systemSymbol;
        // The lookup function is tested as well, since calling an empty std::function throws.
        if (descriptor.applicationPath && QFileInfo::exists(*descriptor.applicationPath) && applicationIcon) {
            picture.application = applicationIcon(*descriptor.applicationPath);
            if (!picture.application.isNull()) {
                picture.drawn = Drawn::applicationIcon;
                return picture;
            }
        }
        // Reached also when the application is installed but gave a null icon.
        if (const std::optional<QString> path = customIconPath(descriptor, library)) {
            picture.custom = CandidateIconProvider::readPicture(*path);
            if (!picture.custom.isNull()) {
                picture.drawn = Drawn::customIcon;
                return picture;
            }
        }
        return picture;
    }
    case WorkflowDestinationSummary::composite:
        picture.toolTip = tableText(kDestinationIconTexts, IconText::composite, language);
        picture.symbol = QStringLiteral("square.3.layers.3d");
        break;
    case WorkflowDestinationSummary::none:
        picture.toolTip = tableText(kDestinationIconTexts, IconText::none, language);
        picture.symbol = QStringLiteral("command");
        break;
    }
    return picture;
}

void WorkflowDestinationIcon::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The symbol and its square take their colours from the palette in paint, so a repaint is
    // enough and nothing is looked up again.
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

void WorkflowDestinationIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, m_picture, palette());
}

void WorkflowDestinationIcon::paint(QPainter& painter, const Picture& picture, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect frame(0, 0, side, side);
    const QPainterPath square = roundedSquare(side, 7);
    if (picture.drawn == Drawn::applicationIcon) {
        picture.application.paint(&painter, frame);
    } else if (picture.drawn == Drawn::customIcon) {
        // Only a custom picture is clipped to the rounded corners; the restore at the end takes
        // the clip away again.
        painter.setClipPath(square);
        // The whole picture is fitted and centred: 60 by 40 becomes 30 by 20 and is drawn from (0,
        // 5).
        const QSizeF fitted = QSizeF(picture.custom.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((side - fitted.width()) / 2, (side - fitted.height()) / 2), fitted),
                          picture.custom);
    } else {
        const bool dark = ColorSchemes::fromPalette(palette) == ColorScheme::dark;
        QColor fill;
        QColor symbol;
        if (picture.kind == WorkflowDestinationSummary::single) {
            fill = dark ? rgba(0.36, 0.41, 0.50, 0.38) : rgba(0.77, 0.81, 0.87, 0.64);
            symbol = dark ? rgba(0.79, 0.84, 0.91) : rgba(0.27, 0.32, 0.40);
        } else {
            symbol = palette.color(QPalette::PlaceholderText);
            fill = symbol;
            // setAlphaF replaces whatever alpha the placeholder colour had, in the fill only.
            fill.setAlphaF(picture.kind == WorkflowDestinationSummary::composite ? 0.12f : 0.1f);
        }
        painter.fillPath(square, fill);
        // A 15-point semibold symbol: about 17 pixels of picture in the 30-point square.
        constexpr int glyph = 17;
        // Whole-number division: (30 - 17) / 2 is 6, which leaves 6 pixels on the left and top and
        // 7 on the right and bottom.
        const int inset = (side - glyph) / 2;
        SymbolIcons::tinted(picture.symbol, symbol).paint(&painter, QRect(inset, inset, glyph, glyph));
    }
    painter.restore();
}
