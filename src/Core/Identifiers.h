#pragma once

#include <QString>
#include <QUuid>

// The one place UUID texts are made. Identifier forms say which case they use: lower-case for
// "website:", "user.", "user.imported." and mirrors; upper-case for "quick:", icons and steps.
// Readers accept either case (QUuid parses both).
namespace Identifiers {
inline QString lowerUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toLower();
}
inline QString upperUuid(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}
inline QString newLowerUuid()
{
    return lowerUuid(QUuid::createUuid());
}
inline QString newUpperUuid()
{
    return upperUuid(QUuid::createUuid());
}
} // namespace Identifiers
