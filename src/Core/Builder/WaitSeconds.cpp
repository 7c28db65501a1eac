/*
 * Reads wait values by the workflow validator's own number rule, so both agree on what counts as a
 * number, and writes values rounded to tenths.
 */
#include "Core/Builder/WaitSeconds.h"

#include "Core/Workflow/WorkflowValidator.h"

#include <QLocale>

#include <cmath>

namespace WaitSeconds {

std::optional<double> parse(const QString& text)
{
    return WorkflowValidator::waitNumber(text);
}

double read(const QString& text)
{
    return parse(text).value_or(fallback);
}

QString write(double seconds)
{
    // Rounding comes before the whole-number test, so 1.04 gives 10 tenths and "1", while 1.46
    // gives 15 and "1.5".
    const double tenths = std::round(seconds * 10.0);
    if (std::fmod(tenths, 10.0) == 0.0) {
        return QString::number(qint64(tenths / 10.0));
    }
    // QString::number never localises, so the separator is always ".".
    return QString::number(tenths / 10.0, 'f', 1);
}

} // namespace WaitSeconds
