/*
 * Maps each kind of launcher row to two fixed strings: the short label and the symbol name. Both
 * functions are pure switches over the same enum, with no shared state, so they can be called in
 * any order. A new kind needs a case in each of them, besides its row in the raw-value table of
 * the header.
 */
#include "Models/CandidateKind.h"

namespace CandidateKinds {

QString label(CandidateKind kind)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point at
    // a kind left out here.
    switch (kind) {
    case CandidateKind::application:
        return QStringLiteral("App");
    case CandidateKind::file:
        return QStringLiteral("File");
    case CandidateKind::folder:
        return QStringLiteral("Folder");
    case CandidateKind::command:
        return QStringLiteral("Command");
    case CandidateKind::snippet:
        return QStringLiteral("Snippet");
    case CandidateKind::workflow:
        return QStringLiteral("Workflow");
    case CandidateKind::webSearch:
        return QStringLiteral("Google");
    case CandidateKind::website:
        return QStringLiteral("Web");
    case CandidateKind::agent:
        return QStringLiteral("Local AI");
    case CandidateKind::integration:
        return QStringLiteral("Skill");
    case CandidateKind::note:
        return QStringLiteral("Appleメモ");
    }
    // Reached only by a value outside the listed cases, such as one cast from an integer; the
    // caller then gets a null string.
    return {};
}

QString symbolName(CandidateKind kind)
{
    switch (kind) {
    case CandidateKind::application:
        return QStringLiteral("app.fill");
    case CandidateKind::file:
        return QStringLiteral("doc.fill");
    case CandidateKind::folder:
        return QStringLiteral("folder.fill");
    case CandidateKind::command:
        return QStringLiteral("command");
    case CandidateKind::snippet:
        return QStringLiteral("text.quote");
    case CandidateKind::workflow:
        return QStringLiteral("point.3.connected.trianglepath.dotted");
    case CandidateKind::webSearch:
        return QStringLiteral("magnifyingglass");
    case CandidateKind::website:
        return QStringLiteral("globe");
    case CandidateKind::agent:
        return QStringLiteral("sparkles");
    case CandidateKind::integration:
        return QStringLiteral("arrow.up.forward.app.fill");
    case CandidateKind::note:
        return QStringLiteral("note.text");
    }
    return {};
}

} // namespace CandidateKinds
