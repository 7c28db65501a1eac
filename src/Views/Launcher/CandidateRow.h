#pragma once

#include "Core/FileTypeBadgePolicy.h"
#include "Models/AppLanguage.h"
#include "Models/SearchCandidate.h"
#include "Views/Shared/ColorScheme.h"

#include <QIcon>
#include <QRect>
#include <QStringList>

#include <optional>

class QPainter;

// One result of the launcher list, drawn rather than built from widgets so that a list shows
// only the rows in view: the icon, the title (at most two lines) with up to three tags, the
// subtitle (at most two lines), and the capsule naming the kind or the file's extension. Text is
// laid out once per row and width (`layOut`); painting only draws what was laid out.
class CandidateRow {
public:
    // What a row shows, read from a candidate or from the roles of a list model.
    struct Content {
        QString title;
        QString tags;
        QString subtitle;
        CandidateKind kind = CandidateKind::application;
        QString badge;
        std::optional<CandidateTint> tint;
        QIcon icon; // null: the kind's symbol on a plate
        bool isSelected = false;
        bool isCompact = false;
    };

    // The text of a row broken into the lines it shows, each cut with an ellipsis where the text
    // goes on beyond the line limit.
    struct TextLayout {
        QStringList titleLines;
        QString tags;     // elided to the room left on the title's first line; empty: none shown
        int tagsLeft = 0; // where the tags start, from the text column's left edge
        QStringList subtitleLines;
        bool isTitleCut = false;    // shown in part, so whole in the row's tooltip
        bool isSubtitleCut = false; // the same for the subtitle
        int height = 0;             // of the whole row
    };

    static constexpr int maximumTitleLines = 2;
    static constexpr int maximumSubtitleLines = 2;
    static constexpr int badgeWidth = 80;

    static Content content(const SearchCandidate& candidate, const QIcon& icon, bool isSelected,
                           bool isCompact, AppLanguage language);
    // Breaks the texts for a row of the given width.
    static TextLayout layOut(const QString& title, const QString& tags, const QString& subtitle,
                             bool isCompact, int rowWidth);
    // The title and the subtitle that the row's lines cut, whole; empty when both show whole.
    static QString toolTip(const QString& title, const QString& subtitle, const TextLayout& text);
    static void paint(QPainter& painter, const QRect& rect, const Content& content, const TextLayout& text,
                      ColorScheme scheme);

    // A file opened by the row shows its extension; every other row shows none.
    static std::optional<FileTypeBadgePolicy::Badge> fileTypeBadge(const SearchCandidate& candidate);
    // The file-type badge's role when there is one (even none), else the candidate's own.
    static std::optional<CandidateTint> tintRole(const SearchCandidate& candidate);
    static QString badgeText(const SearchCandidate& candidate, AppLanguage language);
    // The first three tags, each with "#", as stored.
    static QString tagsText(const QStringList& tags);
};
