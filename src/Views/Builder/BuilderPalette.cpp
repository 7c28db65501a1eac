/*
 * Picks each colour from the appearance in force at the time of the call. A style sheet from
 * blockStyle() is therefore a snapshot: after a change between light and dark it has to be built
 * and set again.
 */
#include "Views/Builder/BuilderPalette.h"

#include "Views/Shared/ColorScheme.h"

#include <QHash>

namespace BuilderPalette {

namespace {
bool dark()
{
    return ColorSchemes::current() == ColorScheme::dark;
}
QColor rgba(double r, double g, double b, double a = 1)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
} // namespace

QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

QColor accent()
{
    return dark() ? rgba(0.79, 0.84, 0.91) : rgba(0.27, 0.32, 0.40);
}

QColor tint(const QString& name)
{
    // These are the same in light and dark. A name not in the table gets accent(), which does
    // follow the appearance.
    static const QHash<QString, QColor> tints{
        {"cyan", QColor(0x32, 0xAD, 0xE6)},   {"green", QColor(0x34, 0xC7, 0x59)},
        {"indigo", QColor(0x58, 0x56, 0xD6)}, {"blue", QColor(0x00, 0x7A, 0xFF)},
        {"orange", QColor(0xFF, 0x95, 0x00)}, {"purple", QColor(0xAF, 0x52, 0xDE)},
        {"yellow", QColor(0xD9, 0xA4, 0x00)}, {"gray", QColor(0x8E, 0x8E, 0x93)},
        {"mint", QColor(0x00, 0xB3, 0xA4)},   {"red", QColor(0xFF, 0x3B, 0x30)},
        {"pink", QColor(0xFF, 0x2D, 0x55)},
    };
    return tints.value(name, accent());
}

// The selector names one frame, so the labels inside it get no border of their own; the frame must
// already bear objectName. An unselected drop target keeps the plain fill and gets a 2px accent
// outline.
QString blockStyle(const QString& objectName, bool selected, bool dropTarget)
{
    const QColor fill = selected ? (dark() ? rgba(0.36, 0.41, 0.50, 0.38) : rgba(0.77, 0.81, 0.87, 0.64))
                                 : (dark() ? rgba(1, 1, 1, 0.075) : rgba(0, 0, 0, 0.045));
    const QColor outline =
        selected || dropTarget ? accent() : (dark() ? rgba(1, 1, 1, 0.13) : rgba(0, 0, 0, 0.1));
    return QStringLiteral("QFrame#%1 { background: %2; border: %3px solid %4; border-radius: 13px; }")
        .arg(objectName, css(fill), dropTarget ? QStringLiteral("2") : QStringLiteral("1"), css(outline));
}

} // namespace BuilderPalette
