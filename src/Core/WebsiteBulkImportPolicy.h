#pragma once

#include "Models/AppLanguage.h"
#include "Models/RegisteredWebsite.h"

#include <QList>
#include <QString>

#include <optional>

// Which pasted websites are new: an address already registered, or met earlier in the text, is
// skipped. Addresses compare by scheme and host in any case, without fragment or one final "/";
// path, query, user and port stay as written. Names play no part.
namespace WebsiteBulkImportPolicy {

// A pasted line that registers nothing, and why.
struct Refusal {
    enum class Reason {
        credentials, // its address names a user or password (`name` is what the refusal names)
        noAddress,   // no usable http(s) address in it
        noName,      // an http(s) address alone, no name beside it
        barUnspaced, // a name and an http(s) address joined by "|" without the spaces around it
    };
    int line = 0; // 1-based, counted as `plan(text, ...)` splits the text
    Reason reason = Reason::noAddress;
    QString name;

    bool operator==(const Refusal&) const = default;
};

struct Plan {
    QList<RegisteredWebsite> newWebsites;
    int skippedCount = 0;
    QList<Refusal> refused; // in line order; filled by `plan(text, ...)` only

    bool operator==(const Plan&) const = default;
};

// The comparison key of an address; nothing without an http(s) scheme and a host.
std::optional<QString> addressKey(const QString& urlString);
// What two addresses share when they are the same site, for the plan and the import alike: the
// comparison key, else the trimmed address itself.
QString sameSiteKey(const QString& urlString);
// Sites without a comparison key are left out, but for an address with a user or password in it
// ("https:user:secret@host/"), kept for the import to refuse with its reason.
Plan plan(const QList<RegisteredWebsite>& parsed, const QList<RegisteredWebsite>& existing);
// The plan of a pasted text, line by line (lines end at the parser's line breaks, "\r\n" being one):
// every line that is not blank either adds a site, is skipped as registered, or is refused with its
// reason, so that the count of sites to add is what the import will add and nothing is refused
// during it. A line that gives no site, read together with the next (as a line break pasted inside
// an address parts it: "https://user:secret" over "@host/", or parts a name and its separator from
// the address: "Wiki |" over "https://user:secret@host/"), and holding an address with a user or
// password, is refused with the next one for that reason. A next line whose own address holds a
// user or password is a line of its own after any other line.
Plan plan(const QString& text, const QList<RegisteredWebsite>& existing);
// The text's lines as the parser splits them, but with "\r\n" as one break, as an editor shows it.
QStringList lines(const QString& text);
// What the sheet says of a refused line (without its number).
QString refusalReason(const Refusal& refusal, AppLanguage language);

} // namespace WebsiteBulkImportPolicy
