#pragma once

#include <QString>

// What one note save hands to the notes store, in the order the store takes it.
struct AppleNotesScriptRequest {
    QString title;       // the first line, cut to 60 characters; shown back after the save
    QString body;        // the note text with markup characters escaped and line feeds as <br>
    QString text;        // the trimmed note text as typed, for stores that keep plain text
    QString folderName;  // "Quorlin" when blank, else as given
    QString accountName; // trimmed; "iCloud" when blank
    bool operator==(const AppleNotesScriptRequest&) const = default;
};

// The pure rules of a note save: its title, its escaped body and the defaults of folder and account.
namespace AppleNotesScriptBuilder {
AppleNotesScriptRequest request(const QString& body, const QString& folderName, const QString& accountName);
// The title of a note: the first non-empty line of the trimmed text, cut to 60 characters, with the
// user and password of every address in it taken out (WebAddressRule::withoutUserInfo);
// "Quorlinメモ" for blank text.
QString title(const QString& body);
} // namespace AppleNotesScriptBuilder
