#pragma once

#include "Models/AppLanguage.h"

#include <QString>

#include <optional>

// The one rule for a web address the user gives the program (a registered website, from its editor
// or the bulk import; a web service of the shortcut library, typed or imported; the link of a
// reminder or event; a command's address, built, imported or made from the launcher): no user name
// or password in it. They would be written into a data file and shown in lists in the clear.
//
// The address is read as a browser reads it, not as QUrl does: "https:user:secret@host/" has no
// slashes, so QUrl sees a path and no host, while a browser opens host "host" as user "user".
namespace WebAddressRule {

// The parts of an address as a browser's URL parser finds them once the program has trimmed it.
// Blanks and control characters around it, any other white space there (what QString::trimmed
// drops, as the fields do before they store an address), the invisible format characters there
// (zero-width space, joiners, word joiner, byte order mark), and tabs and line breaks anywhere in
// it are dropped. After a web scheme (http, https, ftp, ws, wss) any run of "/" and "\" leads to the
// authority, which "\" ends as "/" does; the user information is all before the authority's last
// "@". Other schemes have an authority only after "//". Nothing is decoded or lower-cased but the
// scheme.
struct Reading {
    QString scheme;    // lower case; empty when the text begins with none
    QString authority; // user information, host and port as written; empty when none
    QString rest;      // path, query and fragment as written

    // Absent when the authority has no "@"; an empty "@" counts.
    std::optional<QString> userInfo() const;
    // The authority without user information and port (an IPv6 literal keeps its brackets).
    QString host() const;
};

Reading read(const QString& address);

// Whether the address, read as a browser reads it, names a user, a password, or an empty one
// ("https://@host"), or holds such an address anywhere, as a free text is judged below. One
// judgement for every place that takes an address or a text: the two answer alike for any text.
bool carriesCredentials(const QString& address);

// Whether the address, perhaps still being typed, may name a password: it carries credentials as
// above, or an authority in it (read as above, the address whole or each one in it) has a ":" that
// no port follows, as in "https://user:secret" before its "@host" is typed. "https://host:8080/"
// and "https://host:" do not; an IPv6 literal's own colons do not count. For what is kept of an
// address while the user types it: nothing that may be a password is written to a file.
bool mayCarryCredentials(const QString& address);

// Stricter, for what is written while the user types an address: it may carry credentials as
// above, read as typed or as the address fields take it ("user:secret@host/x" as
// "https://user:secret@host/x"), or its authority is a name of one label and a port with nothing
// after them ("https://alice:4821", "https://user:123456"), which may be a user and a password of
// digits whose "@host" is still to come. A name with a "." ("https://example.com:8080"),
// "localhost", an IPv6 literal, or anything after the port ("https://intranet:8080/") makes it a
// host and a port. A finished "https://intranet:8080" is an address like any other: the user's own
// save stores it.
bool mayCarryCredentialsBeingTyped(const QString& address);

// Whether a free text (typed into the panel, say) holds such an address: read whole, or in any run
// of it between white space, read from every scheme in it on, as an address is ("open
// https:user:secret@host/"), once tabs and line breaks are dropped as a browser drops them. The
// invisible format characters are judged both where they stand and as if they were not there, so
// none of them hides a scheme. Reads each character a bounded number of times, so any length of
// text is judged at once.
bool mentionsAddressWithCredentials(const QString& text);

// Whether a free text holds an address, read and found as above, whose user information has a
// password in it (a ":", "https://user:secret@host/"); a user name alone does not count.
bool mentionsAddressWithPassword(const QString& text);

// `text` with the user information (up to its authority's last "@") taken out of every address in
// it, for names made from a free text, such as a note's title and file name: scanned as above, but
// with every line break inside an address read as nothing, so that a line separator pasted before
// the "@" does not leave the password on the first line. Where an invisible character or a break
// hides a scheme, the text loses those characters too. What is left mentions no address with
// credentials (it is empty when nothing else would do). Reads each character a bounded number of
// times.
QString withoutUserInfo(const QString& text);

// `text` without what is dropped around an address (above): blanks, control characters, white
// space and the invisible format characters.
QString trimmed(const QString& text);

// `text` made an absolute address the way the address fields take it: as it is when it names a web
// scheme or "://", else with "https://" before it ("example.com/x").
QString withWebScheme(const QString& text);

// The refusal shown for such an address (or one that is not http/https), naming what it belongs to.
QString credentialsRefusal(const QString& name, AppLanguage language);

} // namespace WebAddressRule
