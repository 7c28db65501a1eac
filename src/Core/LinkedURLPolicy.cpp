/*
 * Turns typed link text into an address to store or a kind of refusal, returning at the first
 * check that fails.
 */
#include "Core/LinkedURLPolicy.h"

#include "Core/WebAddressRule.h"
#include "Models/LauncherActionText.h"

namespace LinkedURLPolicy {

LinkedURLValidation validate(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Blank text yields the default kind `empty`, which isInvalid() does not count as a refusal.
    if (trimmed.isEmpty()) {
        return {};
    }
    const QString candidate = WebAddressRule::withWebScheme(trimmed);
    const LinkedURLValidation invalid{LinkedURLValidation::Kind::invalid, {}};
    // Tested before the strict parse, so a malformed address with a password still reports
    // `credentials`, not `invalid`.
    if (WebAddressRule::carriesCredentials(candidate)) {
        return {LinkedURLValidation::Kind::credentials, {}};
    }
    QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid()) {
        return invalid;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        return invalid;
    }
    if (url.host().isEmpty()) {
        return invalid;
    }
    url.setScheme(scheme);
    if (!url.isValid()) {
        return invalid;
    }
    return {LinkedURLValidation::Kind::valid, url};
}

QString credentialsRefusal(AppLanguage language)
{
    return LauncherActionTexts::text(LauncherActionText::linkedURLWithCredentials, language);
}

} // namespace LinkedURLPolicy
