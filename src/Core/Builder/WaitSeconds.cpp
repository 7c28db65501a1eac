#include "Core/Builder/WaitSeconds.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace WaitSeconds {

std::optional<double> parse(const QString& text)
{
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!decimal.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

double read(const QString& text)
{
    return parse(text).value_or(fallback);
}

QString write(double seconds)
{
    const double tenths = std::round(seconds * 10.0);
    if (std::fmod(tenths, 10.0) == 0.0) {
        return QString::number(qint64(tenths / 10.0));
    }
    // QString::number never localises, so the separator is always ".".
    return QString::number(tenths / 10.0, 'f', 1);
}

} // namespace WaitSeconds
