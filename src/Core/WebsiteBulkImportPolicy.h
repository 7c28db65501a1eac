#pragma once

#include "Models/RegisteredWebsite.h"

#include <QList>
#include <QString>

#include <optional>

// Which pasted websites are new: an address already registered, or met earlier in the text, is
// skipped. Addresses compare by scheme and host in any case, without fragment or one final "/";
// path, query, user and port stay as written. Names play no part.
namespace WebsiteBulkImportPolicy {

struct Plan {
    QList<RegisteredWebsite> newWebsites;
    int skippedCount = 0;
};

// The comparison key of an address; nothing without an http(s) scheme and a host.
std::optional<QString> addressKey(const QString& urlString);
// What two addresses share when they are the same site, for the plan and the import alike: the
// comparison key, else the trimmed address itself.
QString sameSiteKey(const QString& urlString);
// Sites without a comparison key are left out, but for an address with a user or password in it
// ("https:user:secret@host/"), kept for the import to refuse with its reason.
Plan plan(const QList<RegisteredWebsite>& parsed, const QList<RegisteredWebsite>& existing);

} // namespace WebsiteBulkImportPolicy
