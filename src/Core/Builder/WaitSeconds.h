#pragma once

#include <QString>

#include <optional>

// Reading a wait step's value as a number of seconds. Only a plain decimal number is one (an
// exponent is allowed); "nan", "inf", hexadecimal forms, blanks around it and numbers too large to
// be finite are not, so a typed oddity can never become an endless or undefined wait on the slider.
namespace WaitSeconds {

std::optional<double> parse(const QString& text);
// What the inspector shows for a value that is not a number.
constexpr double fallback = 0.5;
double read(const QString& text);
// The value the wait slider writes: a whole number as an integer ("1"), else one rounded decimal
// ("1.5"), always with "." whatever the locale.
QString write(double seconds);

} // namespace WaitSeconds
