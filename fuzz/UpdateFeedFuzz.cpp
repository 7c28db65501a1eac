// The release feed, as the update check receives it from the network.
#include "Core/UpdateAvailabilityPolicy.h"
#include "FuzzSupport.h"

#include "Core/Graphemes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The feed address is fixed, so only the document varies. Its host is what the download
    // address is compared with below.
    static const QUrl feed(QStringLiteral("https://updates.example.com/feed.json"));
    const auto release = UpdateAvailabilityPolicy::decode(Fuzz::bytes(data, size), feed);
    // Refusing a document is a good outcome; the checks below bind only what the policy accepts.
    if (!release) {
        return 0;
    }
    Fuzz::check(release->build > 0 && !release->version.isEmpty() &&
                    Graphemes::count(release->version) <= UpdateAvailabilityPolicy::kMaximumVersionCharacters,
                "update feed: a release with an unusable build or version");
    Fuzz::check(release->downloadURL.scheme().toLower() == QLatin1String("https") &&
                    release->downloadURL.host().toLower() == feed.host(),
                "update feed: a download off the feed's own https host");
    // Notes may be absent, but notes that are present must have content.
    Fuzz::check(!release->notes ||
                    (!release->notes->isEmpty() &&
                     Graphemes::count(*release->notes) <= UpdateAvailabilityPolicy::kMaximumNotesCharacters),
                "update feed: notes empty or too long");
    // The version text comes from the feed and ends up in a file name, so a slash in it must not
    // survive.
    const QString name = UpdateAvailabilityPolicy::downloadFileName(release->version);
    Fuzz::check(!name.contains(QLatin1Char('/')) && name.startsWith(QLatin1String("Quorlin-")),
                "update feed: a download file name that leaves its folder");
    return 0;
}
