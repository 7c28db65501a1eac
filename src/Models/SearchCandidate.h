#pragma once

#include "Models/CandidateAction.h"
#include "Models/CandidateKind.h"
#include "Models/CandidateTint.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One launcher row. `id` carries its source's prefix ("app:", "website:", "file:", ...) and is
// the merge key of the search and the key of usage statistics, pins and exclusions.
struct SearchCandidate {
    QString id;
    QString title;
    QString subtitle;
    CandidateKind kind = CandidateKind::command;
    CandidateAction action = CandidateActions::None{};
    QString searchableText;
    std::optional<QUrl> iconURL; // absent: the kind's symbol is shown
    double score = 0;
    QStringList tags;
    // The action's name the activity history keeps, for a row the launcher words itself ("予定
    //「x」を作成"): the Japanese form whatever the interface language, as the history keeps its
    // texts in Japanese. Empty when the title is a name (an application's, a command's, a file's),
    // which is kept as shown.
    QString historyTitle;

    // What the activity history records as the action's name.
    QString recordedTitle() const { return historyTitle.isEmpty() ? title : historyTitle; }
    // The kind's badge, except that an AI search shows "AI" (and no tint) whatever its kind.
    QString badge() const;
    std::optional<CandidateTint> badgeTint() const;
};
