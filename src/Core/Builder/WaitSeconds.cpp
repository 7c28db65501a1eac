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

} // namespace WaitSeconds
