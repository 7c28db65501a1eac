/*
 * Reads a release feed's JSON into a `LatestRelease`, and offers two small text helpers for build
 * numbers and download names. In `decode` the checks run from cheap to specific: size, JSON
 * syntax, member types, value ranges, then the download address, and the first failure ends the
 * reading with nothing. No function here keeps state between calls apart from one constant
 * pattern.
 */
#include "Core/UpdateAvailabilityPolicy.h"

#include "Core/Graphemes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace UpdateAvailabilityPolicy {

std::optional<LatestRelease> decode(const QByteArray& body, const QUrl& feedURL)
{
    if (body.size() > kMaximumFeedBytes) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject feed = document.object();
    const QJsonValue version = feed.value(QLatin1String("version"));
    const QJsonValue build = feed.value(QLatin1String("build"));
    const QJsonValue download = feed.value(QLatin1String("download_url"));
    const QJsonValue notes = feed.value(QLatin1String("notes"));
    // A build must be a whole number: 12.5 or "12" is not a build.
    constexpr double kLargestExactInteger = 9'007'199'254'740'992.0;
    const double buildNumber = build.toDouble();
    // The range is tested before the cast to `qint64`, because converting a double that does not
    // fit is undefined behaviour. After it, 12.5 casts to 12 and compares unequal, so it is
    // refused, while 12.0 passes.
    if (!version.isString() || !build.isDouble() || std::abs(buildNumber) > kLargestExactInteger ||
        buildNumber != double(qint64(buildNumber)) || !download.isString() ||
        !(notes.isUndefined() || notes.isNull() || notes.isString())) {
        return std::nullopt;
    }

    LatestRelease release;
    release.version = version.toString();
    release.build = qint64(buildNumber);
    if (release.build <= 0 || release.version.isEmpty() ||
        Graphemes::count(release.version) > kMaximumVersionCharacters) {
        return std::nullopt;
    }
    release.downloadURL = QUrl(download.toString(), QUrl::StrictMode);
    const QString feedHost = feedURL.host().toLower();
    if (!release.downloadURL.isValid() || release.downloadURL.scheme().toLower() != QLatin1String("https") ||
        release.downloadURL.host().isEmpty() || feedHost.isEmpty() ||
        release.downloadURL.host().toLower() != feedHost) {
        return std::nullopt;
    }
    // Notes that are blank after trimming stay absent, so a present value is never empty text from
    // the feed.
    if (notes.isString()) {
        const QString trimmed = notes.toString().trimmed();
        if (!trimmed.isEmpty()) {
            release.notes = Graphemes::prefix(trimmed, kMaximumNotesCharacters);
        }
    }
    return release;
}

qint64 buildNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(text).hasMatch()) {
        return 0;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Digits alone do not guarantee a fit: a value beyond the `qint64` range clears `ok` and gives
    // 0.
    return ok ? value : 0;
}

QString downloadFileName(const QString& version)
{
    QString kept;
    for (const char32_t c : version.toUcs4()) {
        // Working on whole code points keeps surrogate pairs together. "1.2.0-beta" leaves
        // "1.2.0", and a slash can never get into the file name.
        if (QChar::isNumber(c) || c == U'.') {
            kept.append(QString::fromUcs4(&c, 1));
        }
    }
    return QStringLiteral("Quorlin-%1.dmg").arg(kept.isEmpty() ? QStringLiteral("update") : kept);
}

} // namespace UpdateAvailabilityPolicy
