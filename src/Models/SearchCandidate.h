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

    // The kind's badge, except that an AI search shows "AI" (and no tint) whatever its kind.
    QString badge() const;
    std::optional<CandidateTint> badgeTint() const;
};
